#pragma once

#include <QList>
#include <QString>

#include "parameter.h"
#include "qruvparameter.h"

class QTableView;
class QRUVParameterDelegate;
class QRUVParameterTableModel;

// A table parameter: one row per entry and one column per column parameter of the table
// settings, each column edited through its own QRUVParameterDelegate. The table's value is
// its rows in one string (ui::param::model::tableValue; for one column, listToString of the
// cells); setting the empty value empties the table. A blank row at the end takes new
// entries; it is never part of the value. Selected rows are removed with Delete or the
// context menu. The column header is hidden where the table settings ask for it. Tab enters
// and leaves the table in one stop (an open cell editor hands its text over first); the arrow
// keys move between the cells.
class QRUVParameterGuiLineTable : public QRUVParameter
{
    Q_OBJECT

public:
    QRUVParameterGuiLineTable(ui::param::model::Parameter& parameter,
                              const ui::param::def::IUIContext* context, QWidget* parent);
    ~QRUVParameterGuiLineTable() override;

    bool wantsFullWidth() const override { return true; }

    // Finishes a cell edit that is still open, so that its text reaches the table.
    void forceEditCommit();

    // Every real row as cell texts in column order, read with the item-data role `role`
    // (Qt::DisplayRole and Qt::EditRole give the cell values; check-box cells hold their
    // checked or unchecked value). The blank row is never included.
    QList<QList<QString>> getRowData(int role = Qt::DisplayRole) const;
    // Writes one cell with the role `role` (Qt::EditRole, 2, for a cell's text); the rows up
    // to `row` are created first.
    void setCellData(int row, int column, const QString& text, int role = Qt::EditRole);
    void removeRows(int row, int count);
    int rowCount() const;
    int columnCount() const;

    // The delegate of a column; null for a column the table does not have.
    QRUVParameterDelegate* getParameterDelegate(int column) const;
    QTableView* tableView() const;
    QRUVParameterTableModel* tableModel() const { return m_model; }

protected:
    void showValue(const QString& value) override;

private:
    void onRowsEdited();
    void onColumnDefinitionChanged(int column, const ui::param::def::Parameter& definition);
    void removeSelectedRows();
    void fitHeight();

    class View;
    View* m_view = nullptr;
    QRUVParameterTableModel* m_model = nullptr;
    QList<QRUVParameterDelegate*> m_delegates;
};
