#include "ruxexecutionparameterswidget.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "qruvcodeeditor.h"
#include "qruvcombobox.h"
#include "qruvlistviewaccordionitem.h"
#include "qruvparameter.h"

namespace {
constexpr int kTemplateMinimumColumns = 32;
}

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
    m_templateEditor->setText(version.executionTemplate.join(QLatin1Char('\n')));
    // The baseline is what the widgets show, so that loading never counts as an edit: a mode
    // the combo box does not offer shows as -1, a "\r" in the template as a line break.
    m_pendingOperation = std::make_unique<RuxExecutionParametersOperation>(*this, shownValues());
}

void RuxExecutionParameters::getExecutionParameters(
    ui::xform::def::TransformerVersion& version) const
{
    const int index = getFeatureHoldingIndex();
    if (index >= 0)
        version.featureHolding = index;
    version.executionTemplate = getExecutionEditorText().split(QLatin1Char('\n'));
}

void RuxExecutionParameters::setFeatureHoldingIndex(int index)
{
    m_featureHolding->setCurrentIndex(index);
}

int RuxExecutionParameters::getFeatureHoldingIndex() const
{
    return m_featureHolding->currentIndex();
}

void RuxExecutionParameters::setExecutionEditorText(const QString& text)
{
    m_templateEditor->replaceText(text, true);
}

QString RuxExecutionParameters::getExecutionEditorText() const
{
    return m_templateEditor->text();
}

RuxExecutionParametersValues RuxExecutionParameters::shownValues() const
{
    return { getFeatureHoldingIndex(), getExecutionEditorText() };
}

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
