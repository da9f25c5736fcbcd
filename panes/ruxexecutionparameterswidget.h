#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

#include "iruxoperationwidget.h"
#include "optional.h"
#include "ruxgivenvalue.h"
#include "ruxpaneoperations.h"
#include "transformer.h"

class QPushButton;
class QRUVCodeEditor;
class QRUVComboBox;
class QRUVListViewAccordionItem;

// Object names of the pane's widgets.
inline const QString kFeatureComboBox = QStringLiteral("FeatureCombobox");
inline const QString kExecutionCodeEditor = QStringLiteral("ExecutionCodeEditor");
inline const QString kExecutionEditorPushButton = QStringLiteral("executionEditorPushButton");
inline const QString kParameterAccordian = QStringLiteral("ParameterAccordian");

// The execution instructions of the version on show: the feature-holding mode and the
// instruction template, with the form's parameters offered for insertion.
//
// The template is one text in the editor and a list of lines in the model: joined with "\n"
// to be shown, split at every "\n" (empty lines kept) to be stored; an empty text is no lines.
// What the version holds is stored back as it was while the pane shows it unedited (no lines
// and one empty line look alike, so do no mode and "None"), and a stored line that the editor
// shows as more than one (it holds a carriage return or another line break) is stored back as
// it was unless the user edits that line. Whatever the user changes becomes one undo step when
// focus leaves the pane (endOperation).
class RuxExecutionParameters : public QWidget, public IRuxOperationWidget
{
    Q_OBJECT

public:
    explicit RuxExecutionParameters(QWidget* parent = nullptr);
    ~RuxExecutionParameters() override;

    // One entry per parameter name, standing for "$(" + name + ")". The entries are no
    // edit of the version: changing them is never undone.
    void setAccordianParameters(const QList<QString>& names);
    // Shows the version's mode and template and starts a fresh pending edit.
    void setExecutionParameters(const ui::xform::def::TransformerVersion& version);
    // Writes the mode and the template shown into `version`. While the mode shown is the one
    // shown for the version's own (also none, or one this pane does not know), that is written;
    // while no mode is shown at all, the mode passed in is kept.
    void getExecutionParameters(ui::xform::def::TransformerVersion& version) const;

    // The combo box's current index (0 None, 1 Grouped, 2 All; -1 when none is shown). The
    // setters leave the pending edit alone.
    void setFeatureHoldingIndex(int index);
    int getFeatureHoldingIndex() const;
    void setExecutionEditorText(const QString& text);
    QString getExecutionEditorText() const;

    // The mode and the template as they are shown now.
    RuxExecutionParametersValues shownValues() const;
    // The edit in progress; null until a version is shown.
    RuxExecutionParametersOperation* pendingOperation() const { return m_pendingOperation.get(); }

    int endOperation(bool& invalid) override;
    QString getWarningMessage() const override;
    bool holdsPendingChange() const override;

private:
    // For each line the editor shows of the version's template, the stored line it comes
    // from; empty when every stored line shows as one.
    struct ShownTemplate
    {
        QList<QString> shownLines;
        QList<qsizetype> storedLineOf;
    };
    // The lines to store for the editor's text: the version's own while the text is unedited;
    // else those lines the user has not edited as stored, the others as shown.
    QList<QString> templateLines(const QString& text) const;
    QList<QString> editedTemplateLines(const QString& text) const;

    void setupUi();

    QRUVComboBox* m_featureHolding = nullptr;
    QRUVCodeEditor* m_templateEditor = nullptr;
    QRUVListViewAccordionItem* m_parameterItem = nullptr;
    // The names the parameter entries show, in order (only setAccordianParameters fills them).
    QList<QString> m_shownParameters;
    QPushButton* m_optionsButton = nullptr;
    std::unique_ptr<RuxExecutionParametersOperation> m_pendingOperation;
    // What the version on show holds, with the combo box index and the text shown for it.
    RuxGivenValue<bexa::dll::optional<int>, int> m_givenMode;
    RuxGivenValue<QList<QString>> m_givenTemplate;
    ShownTemplate m_shownTemplate;
};
