/*
 * Parses the example definition from disk, shows its first version in a real window and checks
 * that the definition read back from the window equals the parsed one. A second test checks the
 * static instance pointer once the window is gone.
 */
#include <QFile>
#include <QtTest>

#include "porttestwindow.h"
#include "qruvapplicationoperationstack.h"
#include "xformdef.h"

// The test window shows a version and assembles the definition back unchanged.
class TestPortTestWindow : public QObject
{
    Q_OBJECT

private slots:
    void showsAndAssemblesTheSample()
    {
        QFile file(QStringLiteral(VELMORA_EXAMPLES_DIR "/sample.ruxj"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QList<QString> errors;
        const ui::xform::def::Transformer sample =
            ui::xform::def::toTransformer(QString::fromUtf8(file.readAll()), errors);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        QVERIFY(!sample.versions.isEmpty());

        PortTestWindow window;
        QCOMPARE(IRuxEditorWindow::instance(), &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.showVersion(sample, sample.versions.first().version);
        // Filling the window from a definition must not count as an edit, so nothing may be left
        // to undo.
        QCOMPARE(window.operationStack()->undoCount(), 0);
        QCOMPARE(window.getActiveConfigurationPane(), 0);
        QVERIFY(window.currentTransformer() == sample);
    }

    void instanceIsClearedWithTheWindow()
    {
        {
            // The inner scope destroys the window before the pointer is compared.
            PortTestWindow window;
        }
        QCOMPARE(IRuxEditorWindow::instance(), nullptr);
    }
};

QTEST_MAIN(TestPortTestWindow)
#include "tst_porttestwindow.moc"
