#include "ruxexecutionparameterswidget.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "qruvcodeeditor.h"
#include "qruvcombobox.h"
#include "qruvlistviewaccordionitem.h"
#include "qruvparameter.h"

namespace {

constexpr int kTemplateMinimumColumns = 32;

// Besides "\n", what the code editor takes for the end of a line.
bool holdsLineBreak(const QString& line)
{
    return line.contains(u'\r') || line.contains(QChar::ParagraphSeparator)
        || line.contains(QChar::LineSeparator);
}

// The lines the code editor shows for `stored` joined with "\n", each with the index of the
// stored line it comes from: a carriage return, alone or before a "\n" (also the one that
// joins the next line), and a paragraph or line separator start a new line.
void shownLinesOf(
    const QList<QString>& stored, QList<QString>& shown, QList<qsizetype>& storedLineOf)
{
    for (qsizetype index = 0; index < stored.size(); ++index) {
        QString line = stored.at(index);
        if (index + 1 < stored.size() && line.endsWith(u'\r'))
            line.chop(1);
        line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        for (const QChar lineBreak :
            { QChar(u'\r'), QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator) })
            line.replace(lineBreak, u'\n');
        for (const QString& part : line.split(u'\n')) {
            shown.append(part);
            storedLineOf.append(index);
        }
    }
}

} // namespace

// The combo box, the editor and the button start without a parent; the layouts built in setupUi
// give them one, so each must be added there to be owned.
RuxExecutionParameters::RuxExecutionParameters(QWidget* parent)
    : QWidget(parent)
    , m_featureHolding(new QRUVComboBox(kFeatureComboBox, nullptr))
    , m_templateEditor(new QRUVCodeEditor(QRUVCodeEditor::PlainText, nullptr))
    , m_parameterItem(new QRUVListViewAccordionItem(kParameterAccordian, nullptr, nullptr))
    , m_optionsButton(new QPushButton(nullptr))
{
    m_templateEditor->setObjectName(kExecutionCodeEditor);
    // Tab moves on to the parameters and the options, as everywhere in the editor; the
    // templates are indented with blanks.
    m_templateEditor->textEdit()->setTabChangesFocus(true);
    // A narrow dock squeezes the parameters beside the template, never the template into a
    // column of letters.
    QPlainTextEdit* text = m_templateEditor->textEdit();
    // The width follows the editor's own font: with an "x" 8 pixels wide, the minimum is 256
    // pixels.
    text->setMinimumWidth(
        kTemplateMinimumColumns * text->fontMetrics().horizontalAdvance(QLatin1Char('x')));
    m_optionsButton->setObjectName(kExecutionEditorPushButton);
    setupUi();
}

RuxExecutionParameters::~RuxExecutionParameters() = default;

void RuxExecutionParameters::setupUi()
{
    auto* outer = new QVBoxLayout;
    outer->setAlignment(Qt::AlignTop);

    auto* modeRow = new QHBoxLayout;
    auto* modeLabel = new QLabel(tr("Feature Holding:"));
    modeLabel->setBuddy(m_featureHolding);
    modeRow->addWidget(modeLabel, 0);
    modeRow->addWidget(m_featureHolding, 0);
    modeRow->addStretch(1);
    // The position of an entry is the number stored in the version, so reordering these entries or
    // inserting one before the end would change the meaning of stored modes.
    m_featureHolding->addItem(tr("None"));
    m_featureHolding->addItem(tr("Grouped"));
    m_featureHolding->addItem(tr("All"));
    outer->addLayout(modeRow);

    auto* group = new QGroupBox(tr("Execution Instruction Template"));
    auto* groupLayout = new QVBoxLayout(group);
    group->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_parameterItem->setTitle(tr("Parameters"));
    m_templateEditor->addAccordionItem(m_parameterItem);
    groupLayout->addWidget(m_templateEditor);

    // The pane is made the menu's parent because QPushButton::setMenu does not take ownership.
    auto* menu = new QMenu(this);
    m_templateEditor->populateMenu(menu, false);
    m_optionsButton->setText(tr("&Options"));
    m_optionsButton->setMenu(menu);
    groupLayout->addWidget(m_optionsButton, 0, Qt::AlignLeft);

    outer->addWidget(group);
    setLayout(outer);
}

void RuxExecutionParameters::setAccordianParameters(const QList<QString>& names)
{
    // A rename changes one entry of a long list: when the number stays, only the entries whose
    // name changed are rewritten.
    const bool sameCount = m_shownParameters.size() == names.size();
    if (!sameCount) {
        m_parameterItem->clear();
        m_shownParameters.clear();
    }
    const QIcon icon = QRUVParameter::icon(QRUVParameter::ParameterIcon);
    for (qsizetype row = 0; row < names.size(); ++row) {
        const QString& name = names.at(row);
        if (sameCount && m_shownParameters.at(row) == name)
            continue;
        const QString insertion = QStringLiteral("$(") + name + QLatin1Char(')');
        const int length = static_cast<int>(insertion.size());
        if (sameCount)
            m_parameterItem->setItem(static_cast<int>(row), icon, name, insertion, length, 0, true);
        else
            m_parameterItem->addItem(icon, name, insertion, length, 0, true);
    }
    m_shownParameters = names;
}

void RuxExecutionParameters::setExecutionParameters(
    const ui::xform::def::TransformerVersion& version)
{
    setFeatureHoldingIndex(version.featureHolding.has_value() ? *version.featureHolding : 0);
    m_givenMode.give(version.featureHolding, getFeatureHoldingIndex());
    const QList<QString>& lines = version.executionTemplate;
    m_templateEditor->setText(lines.join(QLatin1Char('\n')));
    m_givenTemplate.give(lines, getExecutionEditorText());
    m_shownTemplate = {};
    if (std::any_of(lines.cbegin(), lines.cend(), holdsLineBreak)) {
        ShownTemplate shown;
        shownLinesOf(lines, shown.shownLines, shown.storedLineOf);
        // Only lines the editor shows as worked out here can be told apart again.
        if (shown.shownLines.join(QLatin1Char('\n')) == m_givenTemplate.shown())
            m_shownTemplate = std::move(shown);
    }
    // The baseline is what the widgets show, so that loading never counts as an edit: a mode
    // the combo box does not offer shows as -1, a "\r" in the template as a line break.
    m_pendingOperation = std::make_unique<RuxExecutionParametersOperation>(*this, shownValues());
}

void RuxExecutionParameters::getExecutionParameters(
    ui::xform::def::TransformerVersion& version) const
{
    const int index = getFeatureHoldingIndex();
    version.featureHolding = m_givenMode.readBack(index, [index, &version] {
        return index >= 0 ? bexa::dll::optional<int>(index) : version.featureHolding;
    });
    version.executionTemplate = templateLines(getExecutionEditorText());
}

QList<QString> RuxExecutionParameters::templateLines(const QString& text) const
{
    return m_givenTemplate.readBack(text, [this, &text] { return editedTemplateLines(text); });
}

QList<QString> RuxExecutionParameters::editedTemplateLines(const QString& text) const
{
    const ShownTemplate& loaded = m_shownTemplate;
    if (text.isEmpty() || loaded.storedLineOf.isEmpty())
        return linesOfText(text);
    const QList<QString> current = text.split(QLatin1Char('\n'));
    const QList<QString>& stored = m_givenTemplate.value();
    const QList<QString>& shown = loaded.shownLines;
    const qsizetype storedCount = stored.size();
    // The first shown line of stored line `index` (storedLineOf ascends).
    const auto firstShownOf = [&loaded](qsizetype index) {
        return qsizetype(
            std::lower_bound(loaded.storedLineOf.cbegin(), loaded.storedLineOf.cend(), index)
            - loaded.storedLineOf.cbegin());
    };

    // The lines the user has not touched: the same at the start and at the end.
    const qsizetype limit = std::min(current.size(), shown.size());
    qsizetype same = 0;
    while (same < limit && current.at(same) == shown.at(same))
        ++same;
    qsizetype sameAtEnd = 0;
    while (sameAtEnd < limit - same
        && current.at(current.size() - 1 - sameAtEnd) == shown.at(shown.size() - 1 - sameAtEnd))
        ++sameAtEnd;

    // A stored line is kept when all the lines it shows are untouched.
    const qsizetype keptAtStart = same < shown.size() ? loaded.storedLineOf.at(same) : storedCount;
    qsizetype keptAtEnd = sameAtEnd < shown.size()
        ? storedCount - 1 - loaded.storedLineOf.at(shown.size() - 1 - sameAtEnd)
        : storedCount;
    keptAtEnd = std::min(keptAtEnd, storedCount - keptAtStart);
    const qsizetype shownAtStart
        = keptAtStart < storedCount ? firstShownOf(keptAtStart) : shown.size();
    const qsizetype shownAtEnd
        = keptAtEnd > 0 ? shown.size() - firstShownOf(storedCount - keptAtEnd) : 0;

    QList<QString> lines = stored.mid(0, keptAtStart);
    lines.append(current.mid(shownAtStart, current.size() - shownAtEnd - shownAtStart));
    lines.append(stored.mid(storedCount - keptAtEnd));
    return lines;
}

void RuxExecutionParameters::setFeatureHoldingIndex(int index)
{
    m_featureHolding->setCurrentIndex(index);
}

int RuxExecutionParameters::getFeatureHoldingIndex() const
{
    return m_featureHolding->currentIndex();
}

// Undo and redo restore the template through here; showValues in the operation then moves the
// pending baseline itself.
void RuxExecutionParameters::setExecutionEditorText(const QString& text)
{
    m_templateEditor->replaceText(text, true);
}

QString RuxExecutionParameters::getExecutionEditorText() const
{
    return m_templateEditor->text();
}

// Serves both as the baseline and as the later reading, so the two sides of a comparison have
// passed through the same widgets.
RuxExecutionParametersValues RuxExecutionParameters::shownValues() const
{
    return { getFeatureHoldingIndex(), getExecutionEditorText() };
}

// This pane checks nothing: `invalid` stays as the caller set it, and getWarningMessage is always
// empty.
int RuxExecutionParameters::endOperation(bool& invalid)
{
    (void)invalid;
    return commitPendingSnapshot(m_pendingOperation, [this] { return shownValues(); });
}

QString RuxExecutionParameters::getWarningMessage() const
{
    return QString();
}

bool RuxExecutionParameters::holdsPendingChange() const
{
    return m_pendingOperation && m_pendingOperation->isChanged();
}
