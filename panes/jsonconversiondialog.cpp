/*
 * Builds a two-pane dialog that turns GUI lines on the left into parameter-form JSON on the right.
 * An input change starts a single-shot timer whose timeout runs updateJson, while openFile calls
 * updateJson directly and saveFile does so only if the timer is still running. From there the text
 * passes through guiLinesOf, jsonOf and shownJson, three static steps that touch no widget, before
 * it reaches the read-only output. Saving takes its text from that output, so a waiting conversion
 * must finish first.
 */
#include "jsonconversiondialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include "formjson.h"
#include "qruvcodeeditor.h"
#include "qruvmessagebox.h"
#include "qruvselectfile.h"
#include "ruvfilefilter.h"
#include "ruvsavefile.h"
#include "ruvstringlist.h"
#include "uiparammodelguilines.h"

namespace {

const QSize kLargestDefaultSize(1100, 725);
const QString kDefaultValueKeyword = QStringLiteral("DEFAULT_VALUE");
const QString kParameterReference = QStringLiteral("$(");

// The editor and button may arrive with another parent: adding them to a layout installed on the
// group makes the group their parent, and so their owner.
QGroupBox* groupAround(
    const QString& title, QRUVCodeEditor* editor, QPushButton* button, QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(editor);
    layout->addWidget(button);
    return group;
}

} // namespace

JSONConversionDialog::JSONConversionDialog(QWidget* parent)
    : QRUVDialog(parent, Qt::WindowFlags())
{
    setDefaultSize(
        QRUVDialog::maximumRuvDialogSize(QPoint(0, 0), false).boundedTo(kLargestDefaultSize));

    auto* loadButton = new QPushButton(tr("Load File..."), this);
    auto* saveButton = new QPushButton(tr("Save..."), this);
    for (QPushButton* button : { loadButton, saveButton })
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(loadButton, &QPushButton::released, this, &JSONConversionDialog::openFile);
    connect(saveButton, &QPushButton::released, this, &JSONConversionDialog::saveFile);

    auto* layout = new QVBoxLayout(this);
    m_input = new QRUVCodeEditor(QRUVCodeEditor::PlainText, this);
    m_output = new QRUVCodeEditor(QRUVCodeEditor::Json, this);
    m_output->setReadOnly(true);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(groupAround(tr("GUI Line Input"), m_input, loadButton, splitter));
    splitter->addWidget(groupAround(tr("JSON Output"), m_output, saveButton, splitter));
    layout->addWidget(splitter);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Horizontal, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_typingPause = new QTimer(this);
    m_typingPause->setSingleShot(true);
    m_typingPause->setInterval(kTypingPause);
    connect(m_typingPause, &QTimer::timeout, this, &JSONConversionDialog::updateJson);
    connect(m_input, &QRUVCodeEditor::textChanged, m_typingPause, qOverload<>(&QTimer::start));
    layout->addWidget(buttons);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // Tab goes through the dialog from the input on, as it reads: input, Load, output, Save,
    // Close.
    for (QRUVCodeEditor* editor : { m_input, m_output })
        editor->textEdit()->setTabChangesFocus(true);
    // Each call places its second widget right after its first, so the calls must follow the chain
    // from input to Close.
    setTabOrder(m_input->textEdit(), loadButton);
    setTabOrder(loadButton, m_output->textEdit());
    setTabOrder(m_output->textEdit(), saveButton);
    setTabOrder(saveButton, buttons->button(QDialogButtonBox::Close));
    m_input->textEdit()->setFocus();
}

QList<QString> JSONConversionDialog::guiLinesOf(const QString& text)
{
    // Empty parts are kept and unwanted lines are blanked below, not removed, so entry i of the
    // result still stands for line i of the text.
    QList<QString> lines = text.split(QLatin1Char('\n'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    for (QString& line : lines) {
        // The dash goes before the keyword test, so "-DEFAULT_VALUE $(x)" is emptied just like
        // "DEFAULT_VALUE $(x)". Only one is taken: "--a" goes on as "-a".
        if (line.startsWith(QLatin1Char('-')))
            line.remove(0, 1);
        if (line.startsWith(kDefaultValueKeyword) && line.contains(kParameterReference))
            line.clear();
        else
            line = ui::core::tokenizeLine(line, nullptr, false, true, false).join(QLatin1Char(' '));
    }
    return lines;
}

QString JSONConversionDialog::jsonOf(const QString& text)
{
    // The form the lines define, as the parameter model reads GUI lines.
    return ui::param::def::json::toJsonString(
        ui::param::model::formFromGuiLines(guiLinesOf(text)), QJsonDocument::Compact);
}

QString JSONConversionDialog::shownJson(const QString& json)
{
    if (json.size() <= kLongestShownLine)
        return json;
    QString shown;
    // Each break ends a line of at least kLongestShownLine characters, so this bounds the final
    // length: 50000 characters of JSON get at most 2 breaks, and 50003 are reserved.
    shown.reserve(json.size() + json.size() / kLongestShownLine + 1);
    bool inString = false;
    bool escaped = false;
    qsizetype lineStart = 0;
    // Commas inside strings must not be broken at, so the loop tracks whether it is in one. A
    // backslash shields just the next character: in "a\"b" the middle quote does not end the
    // string, while in "a\\" the second backslash is the shielded one and the last quote does.
    for (const QChar c : json) {
        shown.append(c);
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == u'\\')
                escaped = true;
            else if (c == u'"')
                inString = false;
        } else if (c == u'"') {
            inString = true;
        } else if (c == u',' && shown.size() - lineStart >= kLongestShownLine) {
            // The comma already counts in the line length, so a comma that is the 20000th
            // character gets the break. A line grows past the limit until such a comma comes,
            // however long a single string is.
            shown.append(u'\n');
            lineStart = shown.size();
        }
    }
    return shown;
}

bool JSONConversionDialog::isConversionPending() const
{
    // A single-shot timer is active from the last change until it fires or updateJson stops it.
    return m_typingPause->isActive();
}

void JSONConversionDialog::updateJson()
{
    // Without the stop, a direct call would be followed by a second conversion of the same input
    // when the timer ran out.
    m_typingPause->stop();
    const QString shown = shownJson(jsonOf(m_input->text()));
    if (shown != m_output->text())
        m_output->setText(shown);
}

void JSONConversionDialog::openFile()
{
    static const QString filterList
        = ui::core::toQtFileFilter(ui::core::toFilterList(tr("All Files (*)|*")));
    // The dialog is the selector's parent, so the selector opens in front of it.
    const QString path = QRUVSelectFileToOpen(this, tr("Input File"), QString(), filterList);
    if (path.isEmpty())
        return;
    // Text mode turns "\r\n" into "\n" on reading, so lines from such a file do not keep a
    // carriage return at their end.
    QFile file(path);
    // Texts the whole program shares are translated in the general context (QObject).
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QRUVMessageBox::showError(this, QObject::tr("Cannot open file"),
            QObject::tr("We were unable to open <b>%1</b>.").arg(QRUVMessageBox::htmlPath(path)),
            QObject::tr("Opening File"), QString());
        return;
    }
    QTextStream in(&file);
    // If setting the text starts the typing timer, the updateJson call below stops it again.
    m_input->setText(in.readAll());
    // The whole text came at once: no typing to wait for.
    updateJson();
}

void JSONConversionDialog::saveFile()
{
    static const QString filterList = ui::core::toQtFileFilter(
        ui::core::toFilterList(tr("Json Files (*.json)|*.json|") + tr("All Files (*)|*")));
    // The JSON of the input as it is now, also when the typing has not paused yet.
    if (isConversionPending())
        updateJson();
    const QString path = QRUVSelectFileToSave(this, tr("Save JSON as"), QString(), filterList);
    // An empty path ends the save without a message; a conversion done above stays in the output.
    if (path.isEmpty())
        return;
    // All or nothing: the file keeps its old content unless the whole text was written.
    if (ui::core::saveWholeFile(path, QRUVCodeEditor::formatJSON(m_output->text()).toUtf8()))
        return;
    QRUVMessageBox::showError(this, QObject::tr("Cannot save file"),
        QObject::tr("We were unable to save <b>%1</b>.").arg(QRUVMessageBox::htmlPath(path)),
        QObject::tr("Saving JSON"), QString());
}

void JSONConversionDialog::loadSettings()
{
    // The context must be the one saveSettings uses, or the stored size is not found again.
    loadSizeSettings(kJSONConversionDialogSettingsContext);
}

void JSONConversionDialog::saveSettings()
{
    saveSizeSettings(kJSONConversionDialogSettingsContext);
}
