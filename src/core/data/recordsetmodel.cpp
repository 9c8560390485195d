/*
 * Presents a recordset to Qt views as a table, mapping each column to a field index once and then
 * reading cells by position, so painting leaves the cursor alone. setRecordset, requery and reload
 * each wrap their work in a model reset and go through resolveFields, which renews the field
 * indexes, formats, key index and row count together. The other methods rely on these cached
 * values, so they are out of date after a direct change to the recordset until reload runs.
 */
#include "recordsetmodel.h"

#include "recordcriteria.h"
#include "recordset.h"
#include "core/base/values.h"

namespace {

// An unset value counts as Null too, so neither gives cell text or serves as a key.
bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

} // namespace

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordsetModel::setRecordset(Recordset* rs, const QVector<GridColumn>& columns)
{
    beginResetModel();
    rs_ = rs;
    columns_ = columns;
    // The generated list is stored like a given one, so requery() and reload() keep it.
    if (columns_.isEmpty() && rs_) {
        for (int i = 0; i < rs_->fieldCount(); ++i)
            columns_.append({rs_->field(i).name, QString(), QString(), Qt::AlignLeft | Qt::AlignVCenter});
    }
    for (GridColumn& c : columns_)
        if (c.caption.isEmpty())
            c.caption = c.field;
    resolveFields();
    endResetModel();
}

void RecordsetModel::setKeyField(const QString& field)
{
    keyField_ = field;
    resolveKey();
}

void RecordsetModel::resolveKey()
{
    // With no key name the first field serves; -1 makes keyAt() and rowOfKey() find nothing.
    keyIndex_ = !rs_ ? -1 : keyField_.isEmpty() ? (rs_->fieldCount() > 0 ? 0 : -1) : rs_->fieldIndex(keyField_);
}

void RecordsetModel::resolveFields()
{
    // Both lists are rebuilt in step with columns_, because data() uses one column number for all
    // of them.
    fieldIndex_.clear();
    formats_.clear();
    for (const GridColumn& c : columns_) {
        fieldIndex_.append(rs_ ? rs_->fieldIndex(c.field) : -1);
        formats_.append(PreparedNumberFormat(c.format));
    }
    resolveKey();
    // A closed recordset counts as empty, which keeps every row check below from reaching it.
    rows_ = rs_ && rs_->isOpen() ? rs_->recordCount() : 0;
}

int RecordsetModel::columnOf(const QString& field) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant RecordsetModel::keyAt(int row) const
{
    if (!rs_ || keyIndex_ < 0 || row < 0 || row >= rows_)
        return {};
    return rs_->valueAt(row, keyIndex_);
}

int RecordsetModel::rowOfKey(const QVariant& key) const
{
    if (!rs_ || keyIndex_ < 0 || isNull(key))
        return -1;
    // This is a linear search in the current order, and the first of several equal keys wins.
    for (int row = 0; row < rows_; ++row) {
        const QVariant v = rs_->valueAt(row, keyIndex_);
        if (!isNull(v) && CompareValues(v, key) == 0)
            return row;
    }
    return -1;
}

int RecordsetModel::currentRow() const
{
    if (!rs_ || rs_->bof() || rs_->eof())
        return -1;
    const int position = rs_->absolutePosition();
    // Positions are 1-based and the BOF, EOF and unknown codes are negative: position 3 is row 2,
    // PosEOF gives -1.
    return position > 0 ? position - 1 : -1;
}

bool RecordsetModel::setCurrentRow(int row)
{
    if (!rs_ || row < 0 || row >= rows_)
        return false;
    rs_->setAbsolutePosition(row + 1);
    // The move returns nothing, so the position is read back to learn whether it worked.
    return currentRow() == row;
}

bool RecordsetModel::requery()
{
    if (!rs_)
        return false;
    // The key is taken before the query runs again, since the same row number may then hold
    // another record. Without a current row it is invalid, and no row is looked up afterwards.
    const QVariant key = keyAt(currentRow());
    beginResetModel();
    const bool ok = rs_->requery();
    // This runs after a failure too, so the cached count matches what the recordset now holds.
    resolveFields();
    endResetModel();
    if (!ok)
        return false;
    const int row = rowOfKey(key);
    if (row >= 0)
        setCurrentRow(row);
    return true;
}

void RecordsetModel::reload()
{
    beginResetModel();
    resolveFields();
    endResetModel();
}

int RecordsetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int RecordsetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QString RecordsetModel::displayText(const QVariant& value, int column) const
{
    if (isNull(value))
        return QString();
    if (!columns_[column].format.isEmpty() && IsNumberKind(value))
        return formats_[column].format(value.toDouble());
    return VariantText(value);
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const
{
    // This check bounds row and column, so the per-column lists can be indexed directly.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !rs_)
        return {};
    const GridColumn& column = columns_[index.column()];
    switch (role) {
    case Qt::DisplayRole: {
        const int field = fieldIndex_[index.column()];
        return field < 0 ? QString() : displayText(rs_->valueAt(index.row(), field), index.column());
    }
    case ValueRole: {
        const int field = fieldIndex_[index.column()];
        return field < 0 ? QVariant() : rs_->valueAt(index.row(), field);
    }
    case Qt::TextAlignmentRole: return int(column.alignment);
    case FormatRole: return column.format;
    case FieldRole: return column.field;
    default: return {};
    }
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const GridColumn& column = columns_[section];
    switch (role) {
    case Qt::DisplayRole: return column.caption;
    case Qt::TextAlignmentRole: return int(column.alignment);
    case FormatRole: return column.format;
    case FieldRole: return column.field;
    default: return {};
    }
}

bool RecordsetModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size()
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    // The caption lives in columns_, so it outlasts a requery but not a new setRecordset().
    columns_[section].caption = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
