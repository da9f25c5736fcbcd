/*
 * Edits a table cell with a combo box over a list of texts and marks cells whose text the
 * validator refuses. createEditor() reads the settings when an editor opens, setEditorData() loads
 * the cell into it, and setModelData() brings the text back through writeCell() or
 * refreshValidity(). The verdict is stored in the model as a message under ValidationMessageRole,
 * so the tooltip takes its text from the cell instead of validating again.
 */
#include "qruvchoicedelegate.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace {

const QColor kInvalidColour(0xd0, 0x21, 0x21);

// Three or more characters, all of them dashes: "---" is a separator, while "--" and "---a" are
// ordinary choices.
bool isSeparatorChoice(const QString& choice)
{
    return choice.size() >= 3 && choice.count(u'-') == choice.size();
}

} // namespace

QRUVChoiceDelegate::QRUVChoiceDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QRUVChoiceDelegate::~QRUVChoiceDelegate() = default;

void QRUVChoiceDelegate::setChoices(const QList<QString>& choices)
{
    m_choices = choices;
}

void QRUVChoiceDelegate::setEditable(bool editable, SingleStringValidator* validator)
{
    m_editable = editable;
    // A validator without a parent is adopted by this delegate; one that has a parent keeps its
    // owner. Null turns checking off, and every text is then valid.
    if (validator && !validator->parent())
        validator->setParent(this);
    m_validator = validator;
}

void QRUVChoiceDelegate::setUpdateValidity(bool update)
{
    m_updateValidity = update;
}

void QRUVChoiceDelegate::setOpenListOnEdit(bool open)
{
    m_openListOnEdit = open;
}

bool QRUVChoiceDelegate::isValidText(const QString& text, QString* message) const
{
    if (!m_validator)
        return true;
    const bool valid = m_validator->validate(text);
    if (!valid && message)
        *message = m_validator->message();
    return valid;
}

void QRUVChoiceDelegate::writeCell(const QString& text, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (!model || !index.isValid() || index.model() != model)
        return;
    // Row and column are noted first, because the write can change the model's rows and make the
    // old index stale. On a QRUVBlankRowModel it turns the blank row into a source row under the
    // same number, and the mark then goes to that new row.
    const int row = index.row();
    const int column = index.column();
    model->setData(index, text, Qt::EditRole);
    if (m_updateValidity)
        refreshValidity(text, model, model->index(row, column, index.parent()));
}

bool QRUVChoiceDelegate::refreshValidity(const QString& text, QAbstractItemModel* model,
                                         const QModelIndex& index) const
{
    QString message;
    const bool valid = isValidText(text, &message);
    if (!model || !index.isValid() || index.model() != model)
        return valid;
    if (!valid && message.isEmpty())
        message = tr("The value is not valid.");
    const QVariant mark = valid ? QVariant() : QVariant(message);
    // Writes only a real change, so repeated checks send no needless change signals; a valid text
    // clears the mark with an invalid QVariant.
    if (index.data(ValidationMessageRole) != mark)
        model->setData(index, mark, ValidationMessageRole);
    return valid;
}

QString QRUVChoiceDelegate::validationMessage(const QModelIndex& index)
{
    return index.data(ValidationMessageRole).toString();
}

void QRUVChoiceDelegate::fillChoices(QComboBox* combo) const
{
    for (const QString& choice : m_choices) {
        if (isSeparatorChoice(choice))
            combo->insertSeparator(combo->count());
        else
            combo->addItem(choice);
    }
}

void QRUVChoiceDelegate::showTypedValidity(QComboBox* combo, const QString& text) const
{
    QString message;
    const bool valid = isValidText(text, &message);
    // Needs an editable combo, since others have no line edit. The normal colour comes from the
    // combo, because the line edit's own palette may still be red from the last text.
    QPalette palette = combo->lineEdit()->palette();
    palette.setColor(QPalette::Text, valid ? combo->palette().color(QPalette::Text) : kInvalidColour);
    combo->lineEdit()->setPalette(palette);
    combo->lineEdit()->setToolTip(valid ? QString() : message);
}

QWidget* QRUVChoiceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("choiceEditor"));
    combo->setFrame(false);
    combo->setEditable(m_editable);
    fillChoices(combo);
    auto* self = const_cast<QRUVChoiceDelegate*>(this);
    if (m_editable) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        // Port names and the like differ by case; completion must not change it.
        combo->completer()->setCaseSensitivity(Qt::CaseSensitive);
        connect(combo->lineEdit(), &QLineEdit::textChanged, combo,
                [this, combo](const QString& text) { showTypedValidity(combo, text); });
    } else if (m_openListOnEdit) {
        // Queued, so the list opens after the view has placed and filled the editor, which happens
        // once this method has returned.
        QMetaObject::invokeMethod(combo, &QComboBox::showPopup, Qt::QueuedConnection);
    }
    // Picking a choice from the list is the whole entry.
    connect(combo, &QComboBox::activated, self, [self, combo] {
        // The text must be committed before the editor closes, as closing lets the view dispose of
        // the combo.
        emit self->commitData(combo);
        emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
    });
    return combo;
}

void QRUVChoiceDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const QString text = index.data(Qt::EditRole).toString();
    const QSignalBlocker blocker(combo);
    if (combo->isEditable()) {
        combo->setEditText(text);
        // Called by hand, because textChanged() stays silent when the cell's text equals what the
        // line edit already shows.
        showTypedValidity(combo, text);
        return;
    }
    // With choices A and B and a cell holding C, the list becomes C, A, B with C selected. An
    // empty cell without a matching choice ends at -1, nothing selected.
    int found = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found < 0 && !text.isEmpty()) {
        // A text that is no longer among the choices stays what it is until the user picks another.
        combo->insertItem(0, text);
        combo->setItemData(0, QColor(kInvalidColour), Qt::ForegroundRole);
        found = 0;
    }
    combo->setCurrentIndex(found);
}

void QRUVChoiceDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const QString text = combo->currentText();
    // An unchanged text is not written, so opening and leaving a cell does not edit it; at most
    // its mark is brought up to date.
    if (text != index.data(Qt::EditRole).toString()) {
        writeCell(text, model, index);
    } else if (m_updateValidity) {
        refreshValidity(text, model, index);
    }
}

void QRUVChoiceDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (isMarkedInvalid(index))
        option->palette.setColor(QPalette::Text, kInvalidColour);
}

void QRUVChoiceDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!isMarkedInvalid(index))
        return;
    // A red corner, as spreadsheets mark a cell that needs attention.
    const QRect rect = option.rect;
    // A third of the cell's height but at least 6: height 30 gives 10, height 15 gives 6 rather
    // than 5.
    const int size = qMax(6, rect.height() / 3);
    QPainterPath corner;
    corner.moveTo(rect.topLeft());
    corner.lineTo(rect.topLeft() + QPoint(size, 0));
    corner.lineTo(rect.topLeft() + QPoint(0, size));
    corner.closeSubpath();
    // Restoring keeps the antialiasing hint from leaking into whatever is painted next.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(corner, kInvalidColour);
    painter->restore();
}

bool QRUVChoiceDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    if (event && event->type() == QEvent::ToolTip && isMarkedInvalid(index)) {
        QToolTip::showText(event->globalPos(), validationMessage(index).toHtmlEscaped(), view->viewport(),
                           option.rect);
        // True marks the event as handled, so the base class's tooltip is not shown for a marked
        // cell.
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
