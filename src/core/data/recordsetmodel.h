#pragma once
// The grid model over a Recordset: a read-only table of the recordset's rows in its current
// order (filter and sort applied), with columns chosen by field name, each with its caption,
// display format and alignment. Rows are read by position when a view asks for them, so a
// large result costs the view only the rows it shows.
//
// Does not: edit cells (flags are selectable and enabled only; only captions change), own or open the recordset, follow
// changes made through the recordset by itself (call reload() after a filter, sort or edit),
// or move the recordset's cursor except through setCurrentRow() and requery().
#include "core/base/numberformat.h"

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

class Recordset;

struct GridColumn {
    QString field;   // the recordset's field, by name in any letter case
    QString caption; // the header; the field's name when empty
    // A number format of core/base/numberformat.h ("###,##0.00"): numbers are shown by it,
    // other values as their plain text. Empty: every value as its plain text.
    QString format;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        // Qt::DisplayRole: the text; Qt::TextAlignmentRole: the column's alignment (an int).
        ValueRole = Qt::UserRole + 1, // the field's value as the recordset gives it (Null, dates, numbers)
        FormatRole,                   // the column's display format (a QString, empty for none)
        FieldRole,                    // the column's field name (also in headerData)
    };

    explicit RecordsetModel(QObject* parent = nullptr);

    // Shows rs (not owned; it must outlive the model or be replaced first) with these columns;
    // no columns: every field, captioned by its name. A column naming no field of the
    // recordset shows empty cells. The key field, by which requery() finds the current row
    // again, is the recordset's first field unless setKeyField() names another.
    void setRecordset(Recordset* rs, const QVector<GridColumn>& columns = {});
    Recordset* recordset() const { return rs_; }
    const QVector<GridColumn>& columns() const { return columns_; }
    void setKeyField(const QString& field);
    QString keyField() const { return keyField_; }

    // The column of a field (by name, any letter case); -1 when no column shows it.
    int columnOf(const QString& field) const;
    // The key of a row, and the row of a key (numbers by value, text without regard to letter
    // case); an invalid QVariant / -1 when there is none.
    QVariant keyAt(int row) const;
    int rowOfKey(const QVariant& key) const;

    // The row of the recordset's current record; -1 at BOF or EOF.
    int currentRow() const;
    // Makes the row the recordset's current record; false (nothing moved) out of range.
    bool setCurrentRow(int row);

    // Reads the recordset again and makes the row with the key of the current record current
    // again (the first row when that key is gone). False when the query failed; the rows shown
    // are then those read before.
    bool requery();
    // The same rows again after the recordset's filter, sort or rows changed.
    void reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A column's caption (DisplayRole or EditRole of a horizontal section); false otherwise.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void resolveFields(); // the columns' fields, the key and the row count
    void resolveKey();
    QString displayText(const QVariant& value, int column) const;

    Recordset* rs_ = nullptr;
    QVector<GridColumn> columns_;
    QVector<int> fieldIndex_; // per column; -1 for a field the recordset lacks
    QVector<PreparedNumberFormat> formats_; // per column, read when the columns are set
    QString keyField_;
    int keyIndex_ = -1;
    int rows_ = 0;
};
