// The GUI-line to JSON dialog: how it prepares the lines, converting as the input changes,
// loading and saving files with the answers of the file selectors, the messages of failed
// loads and saves, and its size.
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

#include "formjson.h"
#include "jsonconversiondialog.h"
#include "qruvappsettings.h"
#include "qruvcodeeditor.h"
#include "qruvmessagebox.h"
#include "qruvmodalresponder.h"
#include "ruvsettingsmanager.h"
#include "uiparammodelguilines.h"

namespace {

// The second line gives the parameter of the first its default value, so the JSON depends on both
// lines being read together.
const QString kTwoLines
    = QStringLiteral("GUI TEXT GREETING Greeting:\nDEFAULT_VALUE GREETING Hello");

// Computes the expected output with the same line preparation and conversion calls, in compact
// form. Comparisons with it check when and what the dialog converts; the conversion itself is
// checked where a test spells out JSON.
QString convertedJson(const QString& guiText)
{
    return ui::param::def::json::toJsonString(
        ui::param::model::formFromGuiLines(JSONConversionDialog::guiLinesOf(guiText)),
        QJsonDocument::Compact);
}

// Compares the whole text, an ampersand for a shortcut included, and returns null if no button
// matches.
QPushButton* buttonNamed(const QDialog& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Replaces the content of an existing file. A failed QVERIFY leaves just this helper, not the
// calling test; the file is closed when the QFile goes out of scope.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// What a file selector was asked: its kind, caption, starting directory and filter.
QStringList selectorAsked(const ModalCall& call)
{
    return { ModalCall::kindName(call.kind), call.title, call.directory, call.filter };
}

// What an error box showed: its kind, text, informative text and title.
QStringList errorShown(const ModalCall& call)
{
    return { ModalCall::kindName(call.kind), call.text, call.informativeText, call.title };
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // The substitute text makes a file that cannot be opened differ from an empty one in a failed
    // comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Files may grow to at most `bytes` while it lives; a write beyond fails (EFBIG) instead of
// stopping the program.
class FileSizeLimit
{
public:
    // The limit holds for the whole process, so an object of this class should live just for the
    // write under test.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // By default this signal ends the process. Ignored, it lets the write return an error that
        // the dialog can report.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_old;
        // Lowers the soft limit alone. The hard limit stays as copied, since an unprivileged
        // process could not raise it again afterwards.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the handler, so there is no moment in which the low limit
        // applies while the signal could end the program.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

// Modal boxes would block a test, so a ModalResponder gets its answers queued before the call that
// opens them. All tests share one scratch directory, hence the different file names; "missing"
// must not be created in it.
class TestJsonConversionDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The dialog keeps its size in the settings: a scratch file for this program.
        QStandardPaths::setTestModeEnabled(true);
        // Runs once, before the first test. A size left by an earlier run could otherwise decide
        // how large the dialogs open.
        QFile::remove(ui::core::SettingsManager::instance()->applicationSettingsPath(
            QCoreApplication::applicationName()));
        QVERIFY(m_dir.isValid());
    }
    // The provider is static and outlives the test that set it. Clearing it after each test keeps
    // the screen sizes made up in defaultSize() away from other dialogs.
    void cleanup() { QRUVDialog::setMaximumRuvDialogSizeProvider({}); }

    void guiLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // Input without any text still counts as one line, so the result is a list with one empty
        // string, not an empty list.
        QTest::newRow("empty input: one empty line") << "" << QStringList { "" };
        QTest::newRow("empty lines kept") << "a\n\n b" << QStringList { "a", "", "b" };
        // Runs of blanks and tabs become one blank, and those at the ends go.
        QTest::newRow("spacing normalised")
            << "GUI  TEXT\tA   label  " << QStringList { "GUI TEXT A label" };
        QTest::newRow("quotes kept")
            << R"(GUI TEXT A "two  words")" << QStringList { R"(GUI TEXT A "two  words")" };
        QTest::newRow("one leading dash goes") << "-GUI TEXT A" << QStringList { "GUI TEXT A" };
        QTest::newRow("of two dashes one goes") << "--GUI  TEXT A" << QStringList { "-GUI TEXT A" };
        // The line is blanked, not removed, so the lines after it keep their positions.
        QTest::newRow("default with a reference") << "DEFAULT_VALUE A $(B)x" << QStringList { "" };
        QTest::newRow("default without a reference")
            << "DEFAULT_VALUE  A  plain" << QStringList { "DEFAULT_VALUE A plain" };
        // The keyword is matched in capitals, so this line passes through with its reference.
        QTest::newRow("default in lower case")
            << "default_value A $(B)" << QStringList { "default_value A $(B)" };
        // The dash is taken off before the keyword is looked for, otherwise this line would be
        // kept.
        QTest::newRow("dash, then a default with a reference")
            << "-DEFAULT_VALUE A a$(B)" << QStringList { "" };
        // The keyword must start the line as typed. Trimming comes after that test, so the leading
        // blank keeps the line, and the result then looks like one that would have been blanked.
        QTest::newRow("blank before the default")
            << " DEFAULT_VALUE A $(B)" << QStringList { "DEFAULT_VALUE A $(B)" };
    }

    void guiLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(JSONConversionDialog::guiLinesOf(text), lines);
    }

    void convertsAsTheInputChanges()
    {
        QWidget parent;
        JSONConversionDialog dialog(&parent);
        QCOMPARE(dialog.parentWidget(), &parent);
        QVERIFY(dialog.inputEditor()->text().isEmpty());
        QVERIFY(dialog.outputEditor()->text().isEmpty());
        QVERIFY(dialog.outputEditor()->isReadOnly());

        // Once the input has rested for the pause.
        dialog.inputEditor()->setText(kTwoLines);
        // Setting the text starts the pause but converts nothing yet, so the output is still empty
        // on the next line.
        QVERIFY(dialog.isConversionPending());
        QVERIFY(dialog.outputEditor()->text().isEmpty());
        // Polls while events are processed, which lets the timer of the pause fire.
        QTRY_COMPARE(dialog.outputEditor()->text(), convertedJson(kTwoLines));
        QVERIFY(!dialog.isConversionPending());
        // Looks for literal JSON, independent of the helper that computes the expected text.
        QVERIFY(dialog.outputEditor()->text().contains(
            QLatin1String(R"("defaultValue":{"QString":"Hello"})")));
        dialog.inputEditor()->setText(QString());
        // Emptied input is converted like any other and gives a form without parameters. The
        // output is empty just before the first conversion.
        QTRY_COMPARE(dialog.outputEditor()->text(), QStringLiteral(R"({"parameters":[]})"));
    }

    void typedLinesAreConvertedOnceTheTypingPauses()
    {
        JSONConversionDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Counts changes of the output, so the number of signals stands for the number of
        // conversions that showed something new.
        QSignalSpy shown(dialog.outputEditor(), &QRUVCodeEditor::textChanged);
        QPlainTextEdit* input = dialog.inputEditor()->textEdit();
        // Keys faster than the pause: no conversion in between, one after the last.
        QElapsedTimer typing;
        typing.start();
        for (const QChar key : QStringLiteral("GUI TEXT GREETING Greeting:")) {
            QTest::keyClicks(input, QString(key));
            // Gives a timer that has run out the chance to fire between two keys; a conversion
            // that came too early would be counted.
            QCoreApplication::processEvents();
        }
        // On a slow machine the typing may itself outlast the pause, and a conversion in between
        // would then be right. The check applies when all keys fitted into one pause.
        if (typing.elapsed() < JSONConversionDialog::kTypingPause)
            QCOMPARE(shown.count(), 0);
        QTRY_COMPARE(shown.count(), 1);
        QCOMPARE(dialog.outputEditor()->text(),
            convertedJson(QStringLiteral("GUI TEXT GREETING Greeting:")));
        // Nothing more follows.
        QTest::qWait(2 * JSONConversionDialog::kTypingPause);
        QCOMPARE(shown.count(), 1);
    }

    void saveBeforeThePauseSavesWhatWasTyped()
    {
        const QString path = m_dir.filePath(QStringLiteral("typed.json"));
        JSONConversionDialog dialog;
        dialog.inputEditor()->setText(kTwoLines);
        // Lets the first conversion finish, so that a pending one further down comes from the
        // typed keys alone.
        QTRY_VERIFY(!dialog.isConversionPending());
        // Moves to the end of the text, so the new line is added behind the two existing ones.
        QTest::keyClick(dialog.inputEditor()->textEdit(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(dialog.inputEditor()->textEdit(), Qt::Key_Return);
        QTest::keyClicks(
            dialog.inputEditor()->textEdit(), QStringLiteral("GUI CHECKBOX LOUD Loud"));
        const QString typed = dialog.inputEditor()->text();
        // Confirms that the click below falls into the pause, with the output still lacking the
        // typed line.
        QVERIFY(dialog.isConversionPending());

        ModalResponder responder;
        responder.chooseFileToSave(path);
        buttonNamed(dialog, QStringLiteral("Save..."))->click();
        QVERIFY(responder.allAnswered());
        // The file is laid out over several lines while the expected JSON is compact, so both are
        // parsed and compared by content.
        QCOMPARE(QJsonDocument::fromJson(readFile(path)),
            QJsonDocument::fromJson(convertedJson(typed).toUtf8()));
        // Checked without waiting: saving has brought the output up to date as well.
        QCOMPARE(dialog.outputEditor()->text(), convertedJson(typed));
    }

    void longJsonIsShownInLines()
    {
        // Labels with what a break must not split: commas and escaped quotes in strings.
        QStringList lines;
        // Enough parameters to exceed the length limit more than twice. In the label, a doubled
        // quote stands for a quote within the quoted text.
        for (int i = 0; i < 400; ++i)
            lines.append(QStringLiteral(R"(GUI TEXT P%1 "a, ""b"", c,")").arg(i));
        const QString text = lines.join(QLatin1Char('\n'));
        const QString json = convertedJson(text);
        QVERIFY(json.size() > 2 * JSONConversionDialog::kLongestShownLine);
        const QString shown = JSONConversionDialog::shownJson(json);

        QVERIFY(shown.count(QLatin1Char('\n')) >= 2);
        // Taking the breaks out must give the JSON back exactly, so breaking may insert line feeds
        // and change nothing else.
        QCOMPARE(QString(shown).remove(QLatin1Char('\n')), json);
        for (const QString& line : shown.split(QLatin1Char('\n'))) {
            // A break has to wait for a suitable comma, so a line may run past the limit by part
            // of an entry; 100 characters are allowed for that.
            QVERIFY(line.size() < JSONConversionDialog::kLongestShownLine + 100);
            QVERIFY2(line.endsWith(QLatin1Char(',')) || line.endsWith(QLatin1String("]}")),
                qPrintable(line.right(20)));
        }
        // Two texts that both fail to parse would compare equal below, so a valid document is
        // required first.
        QVERIFY(!QJsonDocument::fromJson(shown.toUtf8()).isNull());
        QCOMPARE(QJsonDocument::fromJson(shown.toUtf8()), QJsonDocument::fromJson(json.toUtf8()));
        // What is short enough stays one line, as written.
        QCOMPARE(
            JSONConversionDialog::shownJson(convertedJson(kTwoLines)), convertedJson(kTwoLines));

        JSONConversionDialog dialog;
        dialog.inputEditor()->setText(text);
        // Converts at once instead of waiting for the pause. The output must be the broken-up
        // text, not the single long line.
        dialog.updateJson();
        QCOMPARE(dialog.outputEditor()->text(), shown);
    }

    void loadReplacesTheInput()
    {
        const QString path = m_dir.filePath(QStringLiteral("lines.txt"));
        // Mixes both line endings: "\r\n" within the first two lines and a plain "\n" before the
        // third. The string literal is split after \x9c because the hex escape would otherwise
        // swallow the letters "be" of "ber".
        writeFile(path,
            kTwoLines.toUtf8().replace("\n", "\r\n")
                + "\nGUI CHECKBOX LOUD \xc3\x9c"
                  "ber");
        JSONConversionDialog dialog;
        // Must be gone after loading; the file replaces the input and is not appended to it.
        dialog.inputEditor()->setText(QStringLiteral("GUI TEXT OLD old"));

        ModalResponder responder;
        responder.chooseFileToOpen(path);
        buttonNamed(dialog, QStringLiteral("Load File..."))->click();
        QVERIFY(responder.allAnswered());
        QCOMPARE(selectorAsked(responder.calls().constFirst()),
            (QStringList { ModalCall::kindName(ModalCall::Kind::OpenFile), "Input File", "",
                "All Files (*)" }));
        QCOMPARE(responder.calls().constFirst().parent, &dialog);

        const QString expected = kTwoLines + QStringLiteral("\nGUI CHECKBOX LOUD Über");
        QCOMPARE(dialog.inputEditor()->text(), expected);
        // No waiting here: loading converts immediately, unlike typing.
        QCOMPARE(dialog.outputEditor()->text(), convertedJson(expected));
    }

    void saveWritesTheJsonLaidOut()
    {
        const QString path = m_dir.filePath(QStringLiteral("form.json"));
        // A long old content, so that anything of it left behind the new JSON would show in the
        // comparison.
        writeFile(path, QByteArray(4096, 'x'));
        JSONConversionDialog dialog;
        dialog.inputEditor()->setText(QStringLiteral("GUI TEXT GREETING Grüße"));

        ModalResponder responder;
        responder.chooseFileToSave(path);
        buttonNamed(dialog, QStringLiteral("Save..."))->click();
        QVERIFY(responder.allAnswered());
        QCOMPARE(selectorAsked(responder.calls().constFirst()),
            (QStringList { ModalCall::kindName(ModalCall::Kind::SaveFile), "Save JSON as", "",
                "Json Files (*.json);;All Files (*)" }));
        QCOMPARE(responder.calls().constFirst().parent, &dialog);

        const QByteArray written = readFile(path);
        // The editor may hold compact JSON, but the file gets the formatted version of it, encoded
        // as UTF-8.
        QCOMPARE(written, QRUVCodeEditor::formatJSON(dialog.outputEditor()->text()).toUtf8());
        QVERIFY(written.contains('\n'));
        QVERIFY(written.contains("Grüße"));
        QVERIFY(QJsonDocument::fromJson(written).isObject());
    }

    void cancelledSelectorsChangeNothing()
    {
        const QString path = m_dir.filePath(QStringLiteral("kept.json"));
        writeFile(path, "kept");
        JSONConversionDialog dialog;
        dialog.inputEditor()->setText(kTwoLines);
        ModalResponder responder;
        // An empty path is the answer of a cancelled selector. The answers are queued in the order
        // of the two calls below.
        responder.chooseFileToOpen(QString()).chooseFileToSave(QString());
        dialog.openFile();
        dialog.saveFile();
        QVERIFY(responder.allAnswered());
        // Two selectors and nothing else: cancelling must not bring up an error box.
        QCOMPARE(responder.calls().size(), 2);
        QCOMPARE(dialog.inputEditor()->text(), kTwoLines);
        QCOMPARE(readFile(path), QByteArray("kept"));
    }

    void failedSaveKeepsTheFile()
    {
        // The name contains markup characters because the error text is rich text and has to show
        // them literally.
        const QString path = m_dir.filePath(QStringLiteral("a <b> & c.json"));
        writeFile(path, "old");
        JSONConversionDialog dialog;
        dialog.inputEditor()->setText(kTwoLines);
        ModalResponder responder;
        // The selector is answered first, then the error box that the failed write brings up.
        responder.chooseFileToSave(path).closeError();
        {
            // The JSON is longer than the limit allows; the old content is not.
            const FileSizeLimit limit(16);
            // With 16 bytes allowed, the write breaks off partway. The limit ends with this block,
            // before the file is read back.
            dialog.saveFile();
        }
        QVERIFY(responder.allAnswered());
        const ModalCall& error = responder.calls().at(1);
        QCOMPARE(errorShown(error),
            (QStringList { ModalCall::kindName(ModalCall::Kind::Error), "Cannot save file",
                QStringLiteral("We were unable to save <b>%1</b>.")
                    .arg(QRUVMessageBox::htmlPath(path)),
                "Saving JSON" }));
        // The message has a bold tag of its own, but followed by the path. Finding "<b> &" would
        // mean that the file name went in unescaped.
        QVERIFY(!error.informativeText.contains(QLatin1String("<b> &")));
        QCOMPARE(error.parent, &dialog);
        QCOMPARE(readFile(path), QByteArray("old"));
        // Nothing half-written is left beside it.
        QCOMPARE(QDir(m_dir.path()).entryList({ QStringLiteral("a <b>*") }, QDir::Files),
            QStringList { "a <b> & c.json" });
        QCOMPARE(dialog.inputEditor()->text(), kTwoLines);
    }

    void saveIntoAMissingFolder()
    {
        const QString path = m_dir.filePath(QStringLiteral("missing/form.json"));
        JSONConversionDialog dialog;
        ModalResponder responder;
        responder.chooseFileToSave(path).closeError();
        dialog.saveFile();
        QVERIFY(responder.allAnswered());
        QCOMPARE(errorShown(responder.calls().at(1)).at(1), QStringLiteral("Cannot save file"));
        // The missing folder is reported as a failed save; no file appears at the path.
        QVERIFY(!QFile::exists(path));
    }

    void unreadableFileIsReported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "missing <1> & 2.txt";
        // A folder exists at the path but cannot be read as a file, so checking for existence
        // alone would not catch it.
        QTest::newRow("a folder") << "folder";
    }

    void unreadableFileIsReported()
    {
        QFETCH(QString, name);
        // Runs for both rows; mkpath() also succeeds if the folder is already there.
        QDir(m_dir.path()).mkpath(QStringLiteral("folder"));
        const QString path = m_dir.filePath(name);
        JSONConversionDialog dialog;
        dialog.inputEditor()->setText(kTwoLines);
        // Taken before the pause has passed, so this is the output as it was before the new input
        // is converted. The failed load must not trigger that conversion.
        const QString output = dialog.outputEditor()->text();

        ModalResponder responder;
        responder.chooseFileToOpen(path).closeError();
        dialog.openFile();
        QVERIFY(responder.allAnswered());
        const ModalCall& error = responder.calls().at(1);
        QCOMPARE(errorShown(error),
            (QStringList { ModalCall::kindName(ModalCall::Kind::Error), "Cannot open file",
                QStringLiteral("We were unable to open <b>%1</b>.")
                    .arg(QRUVMessageBox::htmlPath(path)),
                "Opening File" }));
        QCOMPARE(error.parent, &dialog);
        QCOMPARE(dialog.inputEditor()->text(), kTwoLines);
        QCOMPARE(dialog.outputEditor()->text(), output);
    }

    void defaultSize_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("size");
        // Width and height are capped separately: 1100 by 725 fits here, the next screen limits
        // both, and on 1920 by 700 just the height shrinks to 700.
        QTest::newRow("large screen") << QSize(2560, 1400) << QSize(1100, 725);
        QTest::newRow("small screen") << QSize(1000, 600) << QSize(1000, 600);
        QTest::newRow("wide and low") << QSize(1920, 700) << QSize(1100, 700);
    }

    void defaultSize()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, size);
        // Set before the dialog is built, with the size captured by value. The provider stays in
        // force until cleanup() clears it.
        QRUVDialog::setMaximumRuvDialogSizeProvider(
            [screen](const QPoint&, bool) { return screen; });
        JSONConversionDialog dialog;
        QCOMPARE(dialog.defaultSize(), size);
    }

    void sizeIsKept()
    {
        // Removes a size that dialogs of earlier tests may have stored, so the one read below
        // comes from this test.
        qruvext::applicationSettings()->remove(kJSONConversionDialogSettingsContext);
        {
            JSONConversionDialog dialog;
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            // Resized after the window is up, so that showing it cannot replace this size with the
            // initial one.
            dialog.resize(640, 480);
            dialog.reject();
        }
        // Read after the first dialog is gone, under the key made from its class name.
        QCOMPARE(qruvext::applicationSettings()
                     ->value(QRUVDialog::sizeSettingsKey("JSONConversionDialog"))
                     .toSize(),
            QSize(640, 480));
        JSONConversionDialog again;
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        // A new dialog shares nothing with the first but the settings, so the size must have come
        // from there.
        QCOMPARE(again.size(), QSize(640, 480));
    }

    void tabMovesThroughTheDialog()
    {
        JSONConversionDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The walk needs a known start: the input editor has the focus when the dialog opens.
        QCOMPARE(QApplication::focusWidget(), dialog.inputEditor()->textEdit());
        QStringList order;
        for (int i = 0; i < 5; ++i) {
            QWidget* focus = QApplication::focusWidget();
            // The shortcut ampersand is dropped, so the expected order can be written with the
            // visible texts.
            if (auto* button = qobject_cast<QPushButton*>(focus))
                order << QString(button->text()).remove(QLatin1Char('&'));
            else if (focus == dialog.outputEditor()->textEdit())
                order << "output";
            else if (focus == dialog.inputEditor()->textEdit())
                order << "input";
            else
                order << (focus ? focus->metaObject()->className() : "none");
            // Sent after the name is recorded, so five rounds list five stops, beginning with the
            // input. Both editors must pass the focus on instead of typing a tab.
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        QCOMPARE(order, (QStringList { "input", "Load File...", "output", "Save...", "Close" }));
    }

private:
    // Created with the test object and deleted with everything in it when that object is
    // destroyed.
    QTemporaryDir m_dir;
};

// Provides main() and the application object; the generated code included below is needed for
// QtTest to find the private slots and run them.
QTEST_MAIN(TestJsonConversionDialog)
#include "tst_jsonconversiondialog.moc"
