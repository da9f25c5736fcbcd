/*
 * Edits and paints the cells of a table column described by a parameter definition. A cell holds
 * plain text, the choice's value and not its shown text; editorKind picks the widget, createEditor
 * builds it, setEditorData fills it from the cell and setModelData writes it back. Combo boxes and
 * lists commit at each pick through commitNow, without waiting for the editor to close. m_choices
 * is a copy derived from the definition and is renewed together with it in updateDefinition.
 */
#include "qruvparameterdelegate.h"

#include "qruvcombobox.h"
#include "qruvlineedit.h"
#include "qruvparameter.h"
#include "uiparammodelparameter.h"

#include <QListWidget>

namespace pm = ui::param::model;
namespace pd = ui::param::def;

namespace {
// Also the role under which QComboBox::addItem stores its user data, so the entry setEditorData
// adds for an unlisted value can be read back the same way.
constexpr int kValueRole = Qt::UserRole;
constexpr int kVisibleListRows = 6;
} // namespace

// The context is kept as a plain pointer and used again by updateDefinition, so it must stay valid
// for as long as that can be called.
QRUVParameterDelegate::QRUVParameterDelegate(const pd::Parameter& column,
                                             const pd::IUIContext* context, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_parameter(new pm::Parameter(column, nullptr, this))
    , m_context(context)
    , m_choices(pm::choicesOf(column, context))
{
}

QRUVParameterDelegate::~QRUVParameterDelegate() = default;

const pd::Parameter& QRUVParameterDelegate::definition() const
{
    return m_parameter->definition();
}

// The choices are renewed before the signal, so a listener that repaints the column already gets
// the new texts and icons.
void QRUVParameterDelegate::updateDefinition(const pd::Parameter& definition)
{
    m_parameter->updateDefinition(definition);
    m_choices = pm::choicesOf(definition, m_context);
    emit definitionChanged(m_parameter->definition());
}

// Worked out from the definition at each call, so an updated definition takes effect with the next
// editor or repaint. Kinds without a case of their own get an editable combo box if they have
// choices and a line edit if not.
QRUVParameterDelegate::EditorKind QRUVParameterDelegate::editorKind() const
{
    switch (m_parameter->kind()) {
    case pd::SettingsKind::Checkbox:
        return EditorKind::None;
    case pd::SettingsKind::Listbox:
        return EditorKind::List;
    case pd::SettingsKind::Dropdown:
        return pm::acceptsFreeText(definition()) ? EditorKind::EditableCombo : EditorKind::Combo;
    default:
        return definition().choice.has_value() ? EditorKind::EditableCombo : EditorKind::Line;
    }
}

// The delegate's editing methods are const while the commitData signal is not, hence the cast. The
// view answers by calling setModelData, and the editor stays open because closeEditor is not
// emitted.
void QRUVParameterDelegate::commitNow(QWidget* editor) const
{
    emit const_cast<QRUVParameterDelegate*>(this)->commitData(editor);
}

QWidget* QRUVParameterDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                             const QModelIndex&) const
{
    const QString name = m_parameter->name();
    switch (editorKind()) {
    case EditorKind::None:
        return nullptr;
    case EditorKind::Line: {
        auto* edit = new QRUVLineEdit(parent);
        edit->setObjectName(name + QStringLiteral("_cellEdit"));
        edit->setFrame(false);
        return edit;
    }
    case EditorKind::EditableCombo:
    case EditorKind::Combo: {
        auto* combo = new QRUVComboBox(name + QStringLiteral("_cellCombo"), parent);
        if (editorKind() == EditorKind::EditableCombo)
            combo->setLineEdit(new QRUVLineEdit);
        addChoiceItems(*combo, m_choices);
        connect(combo, &QComboBox::activated, this, [this, combo](int index) {
            // An editable combo box now shows the picked display text, but setModelData takes its
            // text as the value, so the value is put in first. Without a line edit, setModelData
            // reads the item data and nothing needs replacing.
            if (QLineEdit* edit = combo->lineEdit())
                edit->setText(combo->itemData(index, kValueRole).toString());
            commitNow(combo);
        });
        return combo;
    }
    case EditorKind::List: {
        auto* list = new QListWidget(parent);
        list->setObjectName(name + QStringLiteral("_cellList"));
        list->setSelectionMode(QAbstractItemView::NoSelection);
        for (const pm::Choice& choice : m_choices) {
            auto* item = new QListWidgetItem(choiceIcon(choice), choice.shownText, list);
            item->setData(kValueRole, choice.value);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        // Connected after the items are built, so setting their initial check states does not
        // commit an empty list to the cell.
        connect(list, &QListWidget::itemChanged, this, [this, list] { commitNow(list); });
        return list;
    }
    }
    return nullptr;
}

void QRUVParameterDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* list = qobject_cast<QListWidget*>(editor)) {
        // Without the blocker each setCheckState would commit a half-filled list over the cell
        // being read.
        const QSignalBlocker block(list);
        const QList<QString> selected = pm::listItems(text);
        // The entries after the choices are values kept from the cell.
        while (list->count() > m_choices.size())
            delete list->takeItem(list->count() - 1);
        QList<QString> known;
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            const QString value = item->data(kValueRole).toString();
            known.append(value);
            item->setCheckState(selected.contains(value) ? Qt::Checked : Qt::Unchecked);
        }
        // Values in the cell that are no choice get a ticked row of their own, so they are not
        // lost unseen. With choices a and b and a cell holding b and x, the list shows a unticked,
        // b and x ticked. A value occurring twice gets one row.
        for (const QString& value : selected) {
            if (known.contains(value))
                continue;
            known.append(value);
            auto* item = new QListWidgetItem(value, list);
            item->setData(kValueRole, value);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
        // What the list started from, so that ticking keeps the cell's order.
        list->setProperty("ruvCellValue", text);
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const int found = combo->findData(text, kValueRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (combo->isEditable()) {
            // Selecting an entry puts its display text into the line edit, so the raw value has to
            // be set afterwards.
            combo->setCurrentIndex(found);
            combo->setEditText(text);
        } else if (found >= 0) {
            combo->setCurrentIndex(found);
        } else {
            // A value that is no choice is added as an entry; otherwise committing the untouched
            // editor would replace it with another choice's value.
            combo->addItem(text, text);
            combo->setCurrentIndex(combo->count() - 1);
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(text);
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void QRUVParameterDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                         const QModelIndex& index) const
{
    if (auto* list = qobject_cast<QListWidget*>(editor)) {
        // Starts from the recorded cell value instead of the row order. With choices a, b, c and a
        // cell holding c, a, ticking b gives c, a, b, and unticking c then gives a, b.
        QList<QString> selected = pm::listItems(list->property("ruvCellValue").toString());
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem* item = list->item(row);
            const QString value = item->data(kValueRole).toString();
            if (item->checkState() == Qt::Checked) {
                if (!selected.contains(value))
                    selected.append(value);
            } else {
                selected.removeAll(value);
            }
        }
        const QString text = pm::listValue(selected);
        // Recorded before setData, since the changed cell may be read back into this editor during
        // that call, and the text recorded then must stand.
        list->setProperty("ruvCellValue", text);
        model->setData(index, text, Qt::EditRole);
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QString text = combo->isEditable()
            ? combo->currentText()
            : combo->itemData(combo->currentIndex(), kValueRole).toString();
        model->setData(index, text, Qt::EditRole);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, edit->text(), Qt::EditRole);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

void QRUVParameterDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const
{
    if (auto* list = qobject_cast<QListWidget*>(editor)) {
        // Shows between 1 and 6 rows and scrolls beyond that. For an empty list sizeHintForRow
        // gives -1, so the cell's height is used. Ten entries of height 20 with a frame of 1 give
        // 6 * 20 + 2 = 122.
        const int rows = qBound(1, list->count(), kVisibleListRows);
        const int rowHeight = qMax(list->sizeHintForRow(0), option.rect.height());
        QRect rect = option.rect;
        rect.setHeight(rows * rowHeight + 2 * list->frameWidth());
        rect.setWidth(qMax(rect.width(), list->sizeHintForColumn(0) + 2 * list->frameWidth() + 8));
        editor->setGeometry(rect);
        return;
    }
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

QString QRUVParameterDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    const QString text = value.toString();
    switch (editorKind()) {
    case EditorKind::None:
        return QString();
    case EditorKind::List: {
        QList<QString> shown;
        for (const QString& item : pm::listItems(text))
            shown.append(pm::shownTextOf(m_choices, item));
        return shown.join(QStringLiteral(", "));
    }
    case EditorKind::EditableCombo:
    case EditorKind::Combo:
        return pm::shownTextOf(m_choices, text);
    case EditorKind::Line:
        // Plain values are left to the base class, which formats them by the locale.
        break;
    }
    return QStyledItemDelegate::displayText(value, locale);
}

void QRUVParameterDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (editorKind() == EditorKind::None) {
        // Only the text goes; a check mark the base class has set up is still painted.
        option->text.clear();
        option->features &= ~QStyleOptionViewItem::HasDisplay;
        return;
    }
    // Matches the raw value, because option->text already holds the shown text. The first choice
    // with this value and an icon path supplies the icon.
    const QString value = index.data(Qt::EditRole).toString();
    for (const pm::Choice& choice : m_choices) {
        if (choice.value == value && !choice.iconPath.isEmpty()) {
            option->icon = QIcon(choice.iconPath);
            option->features |= QStyleOptionViewItem::HasDecoration;
            break;
        }
    }
}
