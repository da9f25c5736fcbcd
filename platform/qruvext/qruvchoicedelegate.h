#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>

#include "uiparammodelvalidator.h"

class QComboBox;

// The cell editor of a table column whose texts come from a list of choices:
// a drop-down of the choices, or, when the column is editable, a text field
// with the choices offered as completions.
//
// A validator may judge the cell texts. With update-validity on, every text
// written through this delegate (by the user or by writeCell) is judged and
// the cell marked or unmarked; refreshValidity does the same on request. A
// marked cell keeps the validator's message under ValidationMessageRole, is
// drawn in red with a red corner, and shows the message as its tool tip.
//
// A choice made of dashes only (such as "-----") is shown as a separator line
// in the drop-down and cannot be picked there.
class QRUVChoiceDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using SingleStringValidator = ui::param::model::SingleStringValidator;

    // The cell role holding the validation message of a marked cell (unset when the cell is valid).
    static constexpr int ValidationMessageRole = Qt::UserRole + 0x5256;

    explicit QRUVChoiceDelegate(QObject* parent = nullptr);
    ~QRUVChoiceDelegate() override;

    void setChoices(const QList<QString>& choices);
    QList<QString> choices() const { return m_choices; }

    // Editable: any text may be typed. `validator` judges the texts (null:
    // every text is valid). A validator without a parent becomes the
    // delegate's child and is freed with it; one with a parent stays its
    // parent's. Passing the validator already held again keeps it.
    void setEditable(bool editable, SingleStringValidator* validator);
    bool isEditable() const { return m_editable; }
    SingleStringValidator* validator() const { return m_validator; }

    void setUpdateValidity(bool update);
    bool updatesValidity() const { return m_updateValidity; }

    // A drop-down of fixed choices opens its list as soon as editing starts,
    // so one click on the cell and one on a choice make the entry.
    void setOpenListOnEdit(bool open);
    bool opensListOnEdit() const { return m_openListOnEdit; }

    // Writes `text` into the cell at `index` of `model` (as the edit text)
    // and, with update-validity on, judges and marks it.
    void writeCell(const QString& text, QAbstractItemModel* model, const QModelIndex& index) const;

    // Judges `text` and marks the cell at `index` of `model` when it is
    // refused, or unmarks it. Answers whether the text is valid.
    bool refreshValidity(const QString& text, QAbstractItemModel* model, const QModelIndex& index) const;

    // Whether the validator accepts `text` (true without one); on refusal
    // `message` gets its reasons.
    bool isValidText(const QString& text, QString* message = nullptr) const;

    // The mark of a cell: its message, empty when the cell is not marked.
    static QString validationMessage(const QModelIndex& index);
    static bool isMarkedInvalid(const QModelIndex& index) { return !validationMessage(index).isEmpty(); }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    void fillChoices(QComboBox* combo) const;
    void showTypedValidity(QComboBox* combo, const QString& text) const;

    QList<QString> m_choices;
    QPointer<SingleStringValidator> m_validator;
    bool m_editable = false;
    bool m_updateValidity = false;
    bool m_openListOnEdit = false;
};
