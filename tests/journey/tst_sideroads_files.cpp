// Files off the main road, in the real window: definitions whose lists are empty or hold one
// empty line, versions without a feature-holding mode and the samples, each opened and saved
// without an edit; a port added next to two output ports with equal identifiers (twins); and
// the conversion dialog's messages about a path. Driven only as a user drives velmora.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <functional>

#include "documenttestsupport.h"
#include "journeymain.h"
#include "jsonconversiondialog.h"
#include "qruvapplicationoperationstack.h"
#include "qruvmodalresponder.h"
#include "ruxeditorwindow.h"
#include "ruxportmgrwidget.h"
#include "transformer.h"
#include "windowdriver.h"

using documenttest::readDefinitionFile;
using documenttest::readFile;
using documenttest::writeFile;
using ui::xform::def::InputPort;
using ui::xform::def::OutputPort;
using ui::xform::def::Transformer;
using ui::xform::def::TransformerVersion;
using ui::xform::def::UpgradeProperties;

using namespace journey;

namespace {

// One version with a line in every list, a mode and a warning; what a row changes of it is
// what the row is about.
Transformer filled()
{
    TransformerVersion version;
    version.version = 1;
    version.comments = { QStringLiteral("Version 1") };
    version.changeLog = { QStringLiteral("Initial version") };
    version.executionTemplate = { QStringLiteral("FACTORY_DEF {*} TeeFactory") };
    version.featureHolding = 0;
    version.upgradeWarning = QString();
    version.inputPorts = { portOf<InputPort>("Input") };
    version.outputPorts = { portOf<OutputPort>("Output") };
    Transformer transformer;
    transformer.info.name = QStringLiteral("velmora.sideroads.Files");
    transformer.info.categories = { QStringLiteral("Strings") };
    transformer.info.aliases = { QStringLiteral("FilesOffTheRoad") };
    transformer.info.comments = { QStringLiteral("Opened and saved.") };
    transformer.versions.append(version);
    return transformer;
}

QByteArray filledWith(const std::function<void(Transformer&, TransformerVersion&)>& change)
{
    Transformer transformer = filled();
    change(transformer, transformer.versions.first());
    return asWritten(transformer);
}

// The bytes velmora writes for a file it opened and saved without an edit: the file's own,
// but that the version on show (the first of the file) carries an upgrade warning, also an
// empty one, as the window always stores it.
QByteArray savedUnedited(const QByteArray& file)
{
    QList<QString> errors;
    Transformer read = ui::xform::def::toTransformer(file, errors);
    if (!errors.isEmpty() || read.versions.isEmpty())
        return QByteArray();
    TransformerVersion& shown = read.versions.first();
    if (shown.upgradeWarning.has_value())
        return file;
    shown.upgradeWarning = QString();
    return asWritten(read);
}

// Outputs "Output2" (out2), then twins "Output0" shown as "Zero" (outA, outB).
Transformer twinsLast()
{
    Transformer transformer = filled();
    transformer.versions.first().inputPorts = { portOf<InputPort>("Input", {}, "in0") };
    transformer.versions.first().outputPorts = { portOf<OutputPort>("Output2", {}, "out2"),
        portOf<OutputPort>("Output0", "Zero", "outA"), portOf<OutputPort>("Output0", "Zero", "outB") };
    return transformer;
}

// The ports by description, or by name where they have none, inputs, then "|", then outputs.
QString portsOf(const Transformer& transformer)
{
    QStringList words;
    const TransformerVersion& version = transformer.versions.constFirst();
    for (const InputPort& port : version.inputPorts)
        words.append(port.description.value_or(port.name));
    words.append(QStringLiteral("|"));
    for (const OutputPort& port : version.outputPorts)
        words.append(port.description.value_or(port.name));
    return words.join(QLatin1Char(' '));
}

// Opens the menu of the tool bar button of `action` with a click and clicks the entry; false
// when the entry is missing or disabled or the menu does not open.
bool chooseOnToolBar(RuxEditorWindow& window, const QString& action, const QString& entryName)
{
    auto* bar = window.findChild<QToolBar*>(QStringLiteral("RuxEditorToolbar"));
    auto* button = bar ? qobject_cast<QToolButton*>(
                       bar->widgetForAction(window.findChild<QAction*>(action)))
                       : nullptr;
    QMenu* menu = button ? button->menu() : nullptr;
    QAction* entry = menu ? entryOf(*menu, entryName) : nullptr;
    if (!entry)
        return false;
    bool chosen = false;
    // The menu runs a loop of its own while it is open.
    QTimer::singleShot(0, menu, [menu, entry, &chosen] {
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }))
            return;
        if (!entry->isEnabled()) {
            menu->close();
            return;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        chosen = true;
    });
    click(button);
    chosen = chosen && QTest::qWaitFor([menu] { return !menu->isVisible(); });
    QCoreApplication::processEvents();
    activate(&window);
    return chosen;
}

// The number of lines the box's informative text takes.
int informativeLines(const QMessageBox& box)
{
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    if (!label)
        return 0;
    return label->contentsRect().height() / QFontMetrics(label->font()).lineSpacing();
}

} // namespace

class SideroadsFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void openingAndSavingWithoutAnEditKeepsTheFile_data();
    void openingAndSavingWithoutAnEditKeepsTheFile();
    void legacySampleSavedWithoutAnEditReopensAsRead();
    void portAddedOnATwinGoesBelowThatTwin_data();
    void portAddedOnATwinGoesBelowThatTwin();
    void conversionDialogShowsAPathWholeOnItsLine_data();
    void conversionDialogShowsAPathWholeOnItsLine();

private:
    QTemporaryDir m_dir;
};

void SideroadsFiles::openingAndSavingWithoutAnEditKeepsTheFile_data()
{
    QTest::addColumn<QByteArray>("file");
    using Version = TransformerVersion;
    QTest::newRow("a version without template lines")
        << filledWith([](Transformer&, Version& v) { v.executionTemplate = {}; });
    QTest::newRow("a template of one empty line")
        << filledWith([](Transformer&, Version& v) { v.executionTemplate = { QString() }; });
    QTest::newRow("a template ending in an empty line")
        << filledWith([](Transformer&, Version& v) { v.executionTemplate = { "a", "" }; });
    QTest::newRow("a transformer without comments")
        << filledWith([](Transformer& t, Version&) { t.info.comments = {}; });
    QTest::newRow("transformer comments of one empty line")
        << filledWith([](Transformer& t, Version&) { t.info.comments = { QString() }; });
    QTest::newRow("a version without comments or change log")
        << filledWith([](Transformer&, Version& v) { v.comments = {}, v.changeLog = {}; });
    QTest::newRow("version comments and change log of one empty line")
        << filledWith([](Transformer&, Version& v) { v.comments = { "" }, v.changeLog = { "" }; });
    QTest::newRow("lines with blanks at their ends and empty last lines")
        << filledWith([](Transformer&, Version& v) {
               v.changeLog = { "changed  ", "" };
               v.comments = { "  indented", "", "" };
           });
    QTest::newRow("a version without a feature-holding mode")
        << filledWith([](Transformer&, Version& v) { v.featureHolding = {}; });
    QTest::newRow("no alternate names, no categories")
        << filledWith([](Transformer& t, Version&) { t.info.aliases = {}, t.info.categories = {}; });
    QTest::newRow("nothing in any list") << filledWith([](Transformer& t, Version& v) {
        t.info = ui::xform::def::TransformerInfo();
        t.info.name = QStringLiteral("velmora.sideroads.Empty");
        v.comments = {}, v.changeLog = {}, v.executionTemplate = {};
        v.featureHolding = {};
    });
    QTest::newRow("ports with empty display names and descriptions")
        << filledWith([](Transformer&, Version& v) {
               v.inputPorts[0].displayName = QString(), v.inputPorts[0].description = QString();
               v.outputPorts[0].displayName = QString(), v.outputPorts[0].description = QString();
           });
    QTest::newRow("upgrade properties present and empty")
        << filledWith([](Transformer&, Version& v) { v.upgradeProperties = UpgradeProperties(); });
    QTest::newRow("replaced by a record without a name")
        << filledWith([](Transformer&, Version& v) {
               UpgradeProperties upgrade;
               upgrade.replacedBy = UpgradeProperties::ReplacedBy();
               upgrade.replacedBy->version = 2;
               v.upgradeProperties = upgrade;
           });
    QTest::newRow("port mappings, one without a direction")
        << filledWith([](Transformer&, Version& v) {
               UpgradeProperties upgrade;
               upgrade.replacedBy = UpgradeProperties::ReplacedBy();
               upgrade.replacedBy->transformerName = QStringLiteral("velmora.sideroads.Next");
               UpgradeProperties::PortMapping input;
               input.currentPort = input.newPort = QStringLiteral("Input");
               UpgradeProperties::PortMapping output;
               output.currentPort = output.newPort = QStringLiteral("Output");
               output.direction = 1;
               upgrade.portMappings = { input, output };
               v.upgradeProperties = upgrade;
           });
    for (const QFileInfo& sample :
        QDir(QStringLiteral(VELMORA_EXAMPLES_DIR)).entryInfoList({ "*.ruxj" }, QDir::Files))
        QTest::newRow(qPrintable(sample.fileName())) << readFile(sample.filePath());
}

// What the file holds is what the window holds, and Save As writes it back as it was.
void SideroadsFiles::openingAndSavingWithoutAnEditKeepsTheFile()
{
    QFETCH(QByteArray, file);
    const QByteArray expected = savedUnedited(file);
    QVERIFY(!expected.isEmpty());
    const QString path = m_dir.filePath(QStringLiteral("opened.ruxj"));
    const QString saved = m_dir.filePath(QStringLiteral("saved unedited.ruxj"));
    QFile::remove(saved);
    QVERIFY(writeFile(path, file));
    const Transformer opened = readDefinitionFile(path);
    QVERIFY(!opened.versions.isEmpty());

    Velmora velmora({ path });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    QCOMPARE(window.currentTransformer(), opened);
    // Looked at, page by page, and nothing typed.
    RuxPortMgrWidget& panel = *window.portManager();
    clickRow(panel, 1);
    clickRow(panel, 0);
    QCOMPARE(window.operationStack()->undoCount(), 0);

    ModalResponder responder;
    responder.chooseFileToSave(saved);
    QVERIFY(choose(window, "menuFile", "FileSaveAs"));
    QVERIFY(responder.allAnswered());
    QCOMPARE(readDefinitionFile(saved), opened);
    QCOMPARE(readFile(saved), expected);
}

// The legacy sample opened and saved as JSON without an edit: the window holds what the file
// holds, and the JSON file reopens as the same definition, every version of it.
void SideroadsFiles::legacySampleSavedWithoutAnEditReopensAsRead()
{
    const QString legacy = documenttest::copyOfExample(QStringLiteral("greeter.rux"), m_dir.path());
    const QString saved = m_dir.filePath(QStringLiteral("greeter.ruxj"));
    QFile::remove(saved);
    Transformer read;
    {
        Velmora velmora({});
        RuxEditorWindow& window = velmora.window();
        QVERIFY(velmora.isActive());
        ModalResponder responder;
        responder.chooseFileToOpen(legacy).answerWarning(true);
        QVERIFY(choose(window, "menuFile", "FileOpen"));
        QVERIFY(responder.allAnswered());
        read = window.transformer();
        QCOMPARE(read.versions.size(), 2);
        QCOMPARE(window.currentTransformer(), read);

        responder.chooseFileToSave(saved);
        QVERIFY(choose(window, "menuFile", "FileSave"));
        QVERIFY(responder.allAnswered());
        QCOMPARE(window.filePath(), saved);
    }
    QCOMPARE(readDefinitionFile(saved), read);
    Velmora again({ saved });
    QVERIFY(again.isActive());
    QCOMPARE(again.window().currentTransformer(), read);
}

void SideroadsFiles::portAddedOnATwinGoesBelowThatTwin_data()
{
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("ports");
    // Rows: 0 the header, 1 Input (in0), 2 Output2 (out2), 3 and 4 the twins (outA, outB).
    QTest::newRow("output on the second twin")
        << 4 << "addOutputPort" << "in0 | out2 outA outB NewOutput";
    QTest::newRow("output on the first twin")
        << 3 << "addOutputPort" << "in0 | out2 outA NewOutput outB";
    QTest::newRow("rejected on the second twin")
        << 4 << "addRejectedPort" << "in0 | out2 outA outB <REJECTED>";
    QTest::newRow("output with the header selected: below the last twin")
        << 0 << "addOutputPort" << "in0 | out2 outA outB NewOutput";
    QTest::newRow("output with an input selected: below the last twin")
        << 1 << "addOutputPort" << "in0 | out2 outA outB NewOutput";
}

// The new port goes below the row the user chose, not below the first port equal to it; Undo
// gives back the file, Redo the port where it was.
void SideroadsFiles::portAddedOnATwinGoesBelowThatTwin()
{
    QFETCH(int, clicked);
    QFETCH(QString, entry);
    QFETCH(QString, ports);
    const Transformer opened = twinsLast();
    const QString path = m_dir.filePath(QStringLiteral("twins.ruxj"));
    QVERIFY(writeFile(path, asWritten(opened)));
    Velmora velmora({ path });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    RuxPortMgrWidget& panel = *window.portManager();

    clickRow(panel, clicked);
    if (entry == QStringLiteral("addRejectedPort"))
        QVERIFY(chooseOnToolBar(window, "addPort", entry));
    else
        QVERIFY(choose(window, "menuEdit", entry));
    QCOMPARE(portsOf(window.currentTransformer()), ports);
    // The new port is the one selected.
    QCOMPARE(panel.selectedFrames(false).size(), 1);
    QCOMPARE(panel.selectedPort().name,
        entry == QStringLiteral("addRejectedPort") ? "<REJECTED>" : "NewOutput");
    const Transformer added = window.currentTransformer();
    QCOMPARE(window.operationStack()->undoCount(), 1);

    QVERIFY(choose(window, "menuEdit", "undo"));
    QCOMPARE(window.currentTransformer(), opened);
    QVERIFY(choose(window, "menuEdit", "redo"));
    QCOMPARE(window.currentTransformer(), added);
    QVERIFY(choose(window, "menuEdit", "undo"));
    QCOMPARE(asWritten(window.currentTransformer()), asWritten(opened));
}

void SideroadsFiles::conversionDialogShowsAPathWholeOnItsLine_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("a folder opened as the input file") << "Load File...";
    QTest::newRow("the JSON saved into a missing folder") << "Save...";
}

// The dialog's message about a file it could not open or save shows the path on one line,
// as the window's own messages do.
void SideroadsFiles::conversionDialogShowsAPathWholeOnItsLine()
{
    QFETCH(QString, button);
    const QString folder = m_dir.filePath(QStringLiteral("drafts of the greeting forms"));
    QVERIFY(QDir().mkpath(folder));
    const bool opening = button == QStringLiteral("Load File...");
    const QString path = opening ? folder : QDir(folder).filePath("gone/form.json");
    Velmora velmora({});
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());

    QString informative;
    int lines = 0;
    bool clicked = false;
    ModalResponder responder;
    responder.runDialog([&](QDialog& dialog) {
        if (!qobject_cast<JSONConversionDialog*>(&dialog))
            return int(QDialog::Rejected);
        activate(&dialog);
        QPushButton* chosen = buttonWithText(dialog, button);
        if (chosen) {
            click(chosen);
            clicked = true;
        }
        click(buttonWithText(dialog, "Close"));
        return dialog.result();
    });
    if (opening)
        responder.chooseFileToOpen(path);
    else
        responder.chooseFileToSave(path);
    responder.lookAtBox(ModalCall::Kind::Error, [&](QMessageBox& box) {
        informative = box.informativeText();
        lines = informativeLines(box);
        return QMessageBox::Ok;
    });
    QVERIFY(choose(window, "menuTools", "JsonConversion"));
    QVERIFY(clicked);
    QVERIFY(responder.allAnswered());
    QVERIFY2(informative.contains(QStringLiteral("drafts of the greeting forms")),
        qPrintable(informative));
    QVERIFY2(lines == 1, qPrintable(QStringLiteral("%1 lines: %2").arg(lines).arg(informative)));
}

VELMORA_JOURNEY_MAIN(SideroadsFiles)

#include "tst_sideroads_files.moc"
