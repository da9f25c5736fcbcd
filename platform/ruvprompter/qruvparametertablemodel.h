#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <vector>

#include "parameter.h"

// The rows of a parameter table, one text per cell, plus one blank row at the end where the
// user starts a new row. Entering a text into the blank row (or ticking its check box) makes
// it a real row, whose other cells take their columns' default values. Check-box columns
// show their value as a check state and keep it as the column's checked or unchecked text.
class QRUVParameterTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    QRUVParameterTableModel(const std::vector<ui::param::def::Parameter>& columns, QObject* parent);
    ~QRUVParameterTableModel() override;

    // The real rows (without the blank row).
    const QList<QList<QString>>& realRows() const { return m_rows; }
    int realRowCount() const { return static_cast<int>(m_rows.size()); }
    bool isBlankRow(int row) const { return row == realRowCount(); }

    // Replaces every row (each row holds exactly one cell per column afterwards).
    void setRealRows(const QList<QList<QString>>& rows);
    // Writes one cell; rows up to `row` are created first, with default values.
    void setCell(int row, int column, const QString& text);
    // A new row of default values.
    QList<QString> defaultRow() const;

    const ui::param::def::Parameter& columnDefinition(int column) const;
    void setColumnDefinition(int column, const ui::param::def::Parameter& definition);
    bool isCheckBoxColumn(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

signals:
    // The real rows changed (a cell, a new row, removed rows or all of them).
    void rowsEdited();

private:
    void appendRealRow();

    std::vector<ui::param::def::Parameter> m_columns;
    QList<QList<QString>> m_rows;
};
