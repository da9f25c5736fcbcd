// Native windows while the editor shows a version: each port row's widgets have their parent
// before anything shows them, so that no part of a row becomes a window of its own, not even
// for a moment. Run on the offscreen platform and on a real X display, where each such window
// is a round trip to the server.
#include <QApplication>
#include <QComboBox>
#include <QPlatformSurfaceEvent>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include "editortestsupport.h"
#include "portfixtures.h"
#include "qruvcombobox.h"
#include "ruxeditorversionselector.h"
#include "ruxeditorwindow.h"
#include "ruxportmgrwidget.h"
#include "transformerjson.h"

using namespace portfixtures;

namespace {

// Counts the top-level native windows made while it lives, with the class of the widget each
// was made for.
class TopLevelWindows : public QObject
{
public:
    TopLevelWindows() { QCoreApplication::instance()->installEventFilter(this); }
    ~TopLevelWindows() override { QCoreApplication::instance()->removeEventFilter(this); }

    QStringList made;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::PlatformSurface
            || static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType()
                != QPlatformSurfaceEvent::SurfaceCreated)
            return false;
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window || window->parent())
            return false;
        QString owner = QStringLiteral("(no widget)");
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->windowHandle() == window)
                owner = QString::fromLatin1(widget->metaObject()->className());
        }
        made.append(owner);
        return false;
    }
};

// A definition of versions 2 and 1, each with `inputs` input and `outputs` output ports.
ui::xform::def::Transformer twoVersions(int inputs, int outputs)
{
    QStringList inputNames;
    for (int i = 0; i < inputs; ++i)
        inputNames.append(QStringLiteral("Input%1").arg(i));
    QStringList outputNames;
    for (int i = 0; i < outputs; ++i)
        outputNames.append(QStringLiteral("Output%1").arg(i));
    ui::xform::def::Transformer transformer = transformerWith(inputNames, outputNames);
    transformer.versions.prepend(transformer.versions.constFirst());
    transformer.versions.first().version = 2;
    return transformer;
}

bool write(const ui::xform::def::Transformer& transformer, const QString& path)
{
    QList<QString> errors;
    const QByteArray json = ui::xform::def::toJsonByteArray(transformer, errors, QJsonDocument::Indented);
    QSaveFile file(path);
    return errors.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(json) == json.size()
        && file.commit();
}

} // namespace

class TestPortRowsWindows : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;

private slots:
    void initTestCase()
    {
        editortest::useOwnSettingsFolder();
        QVERIFY(m_folder.isValid());
        QVERIFY(write(twoVersions(60, 40), m_folder.filePath(QStringLiteral("ports.ruxj"))));
    }

    // Opening a file and picking another version in the tool bar, as the user does: the only
    // native top-level window made is the editor window's own.
    void showingAVersionMakesNoWindowButTheEditors_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("pickOlderVersion");
        QTest::addColumn<int>("rows");

        const QString sample = QStringLiteral(VELMORA_EXAMPLES_DIR "/sample.ruxj");
        const QString generated = m_folder.filePath(QStringLiteral("ports.ruxj"));
        QTest::newRow("the sample opened") << sample << false << 3;
        QTest::newRow("100 ports opened") << generated << false << 100;
        QTest::newRow("100 ports, the older version picked") << generated << true << 100;
    }

    void showingAVersionMakesNoWindowButTheEditors()
    {
        QFETCH(QString, path);
        QFETCH(bool, pickOlderVersion);
        QFETCH(int, rows);

        TopLevelWindows windows;
        {
            RuxEditorWindow editor;
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            editor.openTransformer(path);
            if (pickOlderVersion) {
                editor.versionSelector()->comboBox()->setCurrentIndex(1);
                QCOMPARE(editor.currentVersion(), 1);
            }
            QCoreApplication::processEvents();
            const RuxPortMgrWidget* panel = editor.portManager();
            QCOMPARE(int(panel->inputPorts().size() + panel->outputPorts().size()), rows);
        }
        QCOMPARE(windows.made, QStringList { QStringLiteral("RuxEditorWindow") });
    }
};

QTEST_MAIN(TestPortRowsWindows)
#include "tst_portrows_windows.moc"
