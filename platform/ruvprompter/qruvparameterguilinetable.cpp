/*
 * Shows a table parameter in a view over a QRUVParameterTableModel and keeps the parameter's
 * single string in step with the model's rows. A new value is split into rows by showValue; an
 * edit reaches the model through a delegate or setCellData, and the model's rowsEdited signal
 * makes onRowsEdited join the rows and commit them. A delegate's changed definition is copied into
 * the model and into the table parameter. Model rows exclude the blank row, while the view's
 * height counts it.
 */
#include "qruvparameterguilinetable.h"

#include "qruvparameterdelegate.h"
#include "qruvparametertablemodel.h"
#include "qruvtableview.h"
#include "uiparammodelparameter.h"
#include "uiparammodelsettings.h"

#include <QAction>
#include <QHeaderView>
#include <QTableView>

#include <set>

namespace pm = ui::param::model;
namespace pd = ui::param::def;

namespace {
// Limits for fitHeight, in rows including the blank one.
constexpr int kMinimumVisibleRows = 3;
constexpr int kMaximumVisibleRows = 12;

std::vector<pd::Parameter> columnsOf(const pd::Parameter& table)
{
    // A parameter without table settings yields no columns, and the table is then built with none.
    if (const auto* settings = std::get_if<pd::TableSettings>(&table.settings))
        return settings->columns;
    return {};
}
} // namespace

// The table view: Tab leaves the table (see QRUVTableView); rows keep one height and plain
// colours.
class QRUVParameterGuiLineTable::View : public QRUVTableView
{
public:
    explicit View(QWidget* parent)
        : QRUVTableView(parent)
    {
        setAlternatingRowColors(false);
        setTabLeavesTable(true);
        verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    }
};

QRUVParameterGuiLineTable::QRUVParameterGuiLineTable(pm::Parameter& parameter,
                                                     const pd::IUIContext* context, QWidget* parent)
    : QRUVParameter(parameter, context, parent)
{
    const std::vector<pd::Parameter> columns = columnsOf(parameter.definition());
    m_model = new QRUVParameterTableModel(columns, this);
    m_view = new View(this);
    m_view->setObjectName(parameter.name() + QStringLiteral("_table"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // CurrentChanged opens an editor as soon as a cell becomes current, so text not yet in the
    // model is common while the user is in the table. Code that replaces or removes rows has to
    // reckon with it.
    m_view->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked
                            | QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->setVisible(false);
    m_view->horizontalHeader()->setVisible(pm::showsColumnHeader(parameter.definition()));
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    for (int column = 0; column < static_cast<int>(columns.size()); ++column) {
        auto* delegate = new QRUVParameterDelegate(columns[static_cast<std::size_t>(column)], context, m_view);
        m_view->setItemDelegateForColumn(column, delegate);
        // Appended in column order, so the position in m_delegates is the column number
        // getParameterDelegate looks up.
        m_delegates.append(delegate);
        connect(delegate, &QRUVParameterDelegate::definitionChanged, this,
                [this, column](const pd::Parameter& definition) {
                    onColumnDefinitionChanged(column, definition);
                });
    }

    auto* removeAction = new QAction(tr("Remove Rows"), m_view);
    removeAction->setObjectName(QStringLiteral("removeRowsAction"));
    removeAction->setShortcut(QKeySequence::Delete);
    // Limits Delete to the moments when the view itself has the focus; inside an open cell editor
    // the key still erases text.
    removeAction->setShortcutContext(Qt::WidgetShortcut);
    connect(removeAction, &QAction::triggered, this, &QRUVParameterGuiLineTable::removeSelectedRows);
    m_view->addAction(removeAction);
    // Builds the context menu from the view's actions, so the one action serves both the key and
    // the menu.
    m_view->setContextMenuPolicy(Qt::ActionsContextMenu);

    setField(m_view);
    useValueValidator();
    refresh();
    // Connected after refresh(), so filling in the initial rows is not committed as an edit.
    connect(m_model, &QRUVParameterTableModel::rowsEdited, this, &QRUVParameterGuiLineTable::onRowsEdited);
}

QRUVParameterGuiLineTable::~QRUVParameterGuiLineTable() = default;

void QRUVParameterGuiLineTable::forceEditCommit()
{
    m_view->commitOpenEditor();
}

QList<QList<QString>> QRUVParameterGuiLineTable::getRowData(int role) const
{
    QList<QList<QString>> rows;
    for (int row = 0; row < m_model->realRowCount(); ++row) {
        QList<QString> cells;
        for (int column = 0; column < m_model->columnCount(); ++column)
            cells.append(m_model->data(m_model->index(row, column), role).toString());
        rows.append(cells);
    }
    return rows;
}

void QRUVParameterGuiLineTable::setCellData(int row, int column, const QString& text, int role)
{
    if (row < 0 || column < 0 || column >= m_model->columnCount())
        return;
    // Goes to setCell directly because the model's setData refuses an empty text for the blank
    // row; here an empty text does create the row.
    if (role == Qt::EditRole || role == Qt::DisplayRole) {
        m_model->setCell(row, column, text);
        return;
    }
    // setData needs an index that exists, so the missing rows are made first, one per round, by
    // writing the first column's default into the blank row. For row 2 of an empty table the count
    // goes 0, 1, 2, 3. Each round emits rowsEdited and so commits the table's value.
    while (m_model->realRowCount() <= row)
        m_model->setCell(m_model->realRowCount(), 0, m_model->defaultRow().value(0));
    m_model->setData(m_model->index(row, column), text, role);
}

void QRUVParameterGuiLineTable::removeRows(int row, int count)
{
    m_model->removeRows(row, count);
}

int QRUVParameterGuiLineTable::rowCount() const
{
    return m_model->realRowCount();
}

int QRUVParameterGuiLineTable::columnCount() const
{
    return m_model->columnCount();
}

QRUVParameterDelegate* QRUVParameterGuiLineTable::getParameterDelegate(int column) const
{
    // A column outside the list, negative ones included, gives null.
    return m_delegates.value(column, nullptr);
}

QTableView* QRUVParameterGuiLineTable::tableView() const
{
    return m_view;
}

void QRUVParameterGuiLineTable::showValue(const QString& value)
{
    // Must come before the rows are replaced: the open editor's text then goes into the row it was
    // typed for, not into whatever the new value puts there.
    m_view->commitOpenEditor();
    // setRealRows emits rowsEdited, so after construction this also runs onRowsEdited, which hands
    // the joined rows to commitValue.
    m_model->setRealRows(pm::tableRows(value, m_model->columnCount()));
    fitHeight();
}

void QRUVParameterGuiLineTable::onRowsEdited()
{
    commitValue(pm::tableValue(m_model->realRows(), m_model->columnCount()));
    fitHeight();
}

void QRUVParameterGuiLineTable::onColumnDefinitionChanged(int column, const pd::Parameter& definition)
{
    m_model->setColumnDefinition(column, definition);
    // Changes one column in a copy, so updateDefinition receives a whole table definition with the
    // other columns as they were.
    pd::Parameter table = parameter().definition();
    if (auto* settings = std::get_if<pd::TableSettings>(&table.settings)) {
        if (column < static_cast<int>(settings->columns.size()))
            settings->columns[static_cast<std::size_t>(column)] = definition;
        parameter().updateDefinition(table);
    }
    // Repaints because the delegate derives shown texts from its choices: a cell can look
    // different although its value is the same.
    m_view->viewport()->update();
}

void QRUVParameterGuiLineTable::removeSelectedRows()
{
    // A selected row contributes one index per column; the set reduces these to one row number.
    // Descending order keeps the remaining numbers right: with rows 1 and 3 selected, 3 goes first
    // and 1 is still row 1. The other way round, removing 1 would make the old row 4 the new row
    // 3.
    std::set<int, std::greater<int>> rows;
    for (const QModelIndex& index : m_view->selectionModel()->selectedIndexes()) {
        if (!m_model->isBlankRow(index.row()))
            rows.insert(index.row());
    }
    // Committing may turn the blank row into a real one, but that adds at the end and leaves the
    // collected numbers valid.
    m_view->commitOpenEditor();
    for (int row : rows)
        m_model->removeRows(row, 1);
}

// The table is as tall as its rows (within limits), so a form that does not scroll itself
// shows them all.
void QRUVParameterGuiLineTable::fitHeight()
{
    // An empty table has only its blank row and gets the height of 3; 5 entries make 6 rows; 20
    // entries make 21 and are held to 12.
    const int rows = qBound(kMinimumVisibleRows, m_model->rowCount(), kMaximumVisibleRows);
    const int rowHeight = m_view->verticalHeader()->defaultSectionSize();
    // isHidden() tells whether the header was hidden on purpose. isVisible() would also be false
    // while the form is not yet on screen, and the header's height would be missed.
    const int header =
        m_view->horizontalHeader()->isHidden() ? 0 : m_view->horizontalHeader()->sizeHint().height();
    m_view->setMinimumHeight(rows * rowHeight + header + 2 * m_view->frameWidth());
}
