#pragma once

#include <QList>
#include <QStyledItemDelegate>

#include "parameter.h"
#include "uiparammodelsettings.h"

namespace ui::param::model {
class Parameter;
}
namespace ui::param::def {
class IUIContext;
}

// The cell editor of one column of a parameter table, made from the column's parameter
// definition (held by the delegate's own model parameter):
//   - a text column: a RUV line edit, or an editable combo box over the column's choices;
//   - a drop-down over attribute types: an editable combo box of the types;
//     other drop-downs: a combo box of their choices;
//   - a list-box column: a list of the choices to tick, the cell holding the ticked values
//     joined by ui::core::listToString (values that are not among the choices are kept);
//   - a check-box column: no editor; the cell shows a check box (see the table model).
// Choosing from a combo box or ticking in a list writes the cell at once. Cells show the
// shown text of the choice their value names.
class QRUVParameterDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    QRUVParameterDelegate(const ui::param::def::Parameter& column,
                          const ui::param::def::IUIContext* context, QObject* parent);
    ~QRUVParameterDelegate() override;

    // The column's model parameter; its definition is the column's current definition.
    ui::param::model::Parameter* parameter() const { return m_parameter; }
    const ui::param::def::Parameter& definition() const;
    // Replaces the column's definition (its choices, say); editors opened later use it.
    void updateDefinition(const ui::param::def::Parameter& definition);
    // The choices the column offers now.
    const QList<ui::param::model::Choice>& choices() const { return m_choices; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    QString displayText(const QVariant& value, const QLocale& locale) const override;

signals:
    void definitionChanged(const ui::param::def::Parameter& definition);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    enum class EditorKind { None, Line, EditableCombo, Combo, List };
    EditorKind editorKind() const;
    void commitNow(QWidget* editor) const;

    ui::param::model::Parameter* m_parameter = nullptr;
    const ui::param::def::IUIContext* m_context = nullptr;
    QList<ui::param::model::Choice> m_choices;
};
