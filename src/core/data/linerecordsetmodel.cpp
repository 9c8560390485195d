/*
 * Presents a Recordset as an editable table for Qt views, with a caption, format and alignment for
 * each column and an optional empty row at the end for a new line. The values stay in the
 * recordset; a write or a delete first moves it to the line with moveTo, because it works on its
 * current record. lines_ is the number of lines the views have been told of, while
 * recordsetLines() is the number there is now, and code that changes the recordset directly calls
 * syncRows or sync to bring them together. Between beginBulk and the matching endBulk signals are
 * held back, and the outermost endBulk catches up with one sync.
 */
#include "linerecordsetmodel.h"

#include "recordset.h"
#include "core/base/datetext.h"
#include "core/base/values.h"

#include <QDateTime>
#include <cmath>

namespace {

// A typed null, such as valueOfText makes from blank text, is a valid variant, so both tests are
// needed.
bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// The value a typed text stands for in a field of a type; false when it cannot be read.
bool valueOfText(FieldType type, const QString& text, QVariant* out)
{
    const bool blank = TrimBlanks(text).isEmpty();
    switch (type) {
    case FieldType::Integer:
    case FieldType::Double: {
        // Clearing a number stores a null of the number type, not 0; dates below do the same with
        // their own type.
        if (blank) {
            *out = QVariant(QMetaType::fromType<double>());
            return true;
        }
        const std::optional<double> n = ParseNumber(text);
        // Infinity and NaN are refused, since llround has no defined result for them. An Integer
        // field rounds halves away from zero: 2.5 is stored as 3 and -2.5 as -3.
        if (!n || !std::isfinite(*n))
            return false;
        *out = type == FieldType::Integer ? QVariant(qlonglong(std::llround(*n))) : QVariant(*n);
        return true;
    }
    case FieldType::Date: {
        if (blank) {
            *out = QVariant(QMetaType::fromType<QDateTime>());
            return true;
        }
        const QDate d = ParseDateText(text);
        if (!d.isValid())
            return false;
        *out = QDateTime(d, QTime(0, 0));
        return true;
    }
    case FieldType::Boolean: {
        // Blank text means false here, not null as for numbers and dates.
        const QString t = text.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1")
            || t.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0)
            *out = true;
        else if (blank || t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0")
                 || t.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
            *out = false;
        else
            return false;
        return true;
    }
    case FieldType::Binary: return false;
    // Other kinds take the text just as typed, with its outer blanks; blank text stays text and
    // does not become null.
    default: *out = text; return true;
    }
}

} // namespace

LineRecordsetModel::LineRecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

// Starts the columns afresh with the field names as captions, so captions, formats, alignments,
// locks and buttons must be set after this call. A null recordset gives an empty model. Whether
// the new row shows is not changed.
void LineRecordsetModel::setRecordset(Recordset* rs)
{
    beginResetModel();
    rs_ = rs;
    columns_.clear();
    formats_.clear();
    const int n = rs_ ? rs_->fieldCount() : 0;
    for (int i = 0; i < n; ++i) {
        Column c;
        c.caption = rs_->field(i).name;
        columns_.append(c);
        // formats_ runs parallel to columns_, one entry each; displayText indexes both with the
        // same column number.
        formats_.append(PreparedNumberFormat());
    }
    lines_ = recordsetLines();
    endResetModel();
}

// The count as it is now. Outside a reset or a begin/end pair it must not be copied into lines_,
// or views would miss the change.
int LineRecordsetModel::recordsetLines() const { return rs_ && rs_->isOpen() ? rs_->recordCount() : 0; }

const LineRecordsetModel::Column& LineRecordsetModel::column(int column) const
{
    // Static, because a reference is returned: a column out of range still gets an object that
    // outlives the call.
    static const Column none;
    return column >= 0 && column < columns_.size() ? columns_[column] : none;
}

void LineRecordsetModel::setCaption(int column, const QString& caption)
{
    if (column < 0 || column >= columns_.size() || columns_[column].caption == caption)
        return;
    columns_[column].caption = caption;
    // Nothing is lost in bulk: the sync at its end announces the whole header and every cell.
    if (!inBulk())
        emit headerDataChanged(Qt::Horizontal, column, column);
}

void LineRecordsetModel::setFormat(int column, const QString& format)
{
    if (column < 0 || column >= columns_.size() || columns_[column].format == format)
        return;
    columns_[column].format = format;
    // Made once per change of format, not for each cell that displayText shows.
    formats_[column] = PreparedNumberFormat(format);
    if (!inBulk() && rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void LineRecordsetModel::setAlignment(int column, Qt::Alignment alignment)
{
    if (column < 0 || column >= columns_.size() || columns_[column].alignment == alignment)
        return;
    columns_[column].alignment = alignment;
    if (!inBulk()) {
        emit headerDataChanged(Qt::Horizontal, column, column);
        if (rowCount() > 0)
            emit dataChanged(index(0, column), index(rowCount() - 1, column));
    }
}

// Sends no signal; flags() and LockedRole give the new state when next asked.
void LineRecordsetModel::setLocked(int column, bool locked)
{
    if (column >= 0 && column < columns_.size())
        columns_[column].locked = locked;
}

void LineRecordsetModel::setButton(int column, bool button)
{
    if (column < 0 || column >= columns_.size() || columns_[column].button == button)
        return;
    columns_[column].button = button;
    if (!inBulk() && rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void LineRecordsetModel::setNewRowShown(bool shown)
{
    // In bulk a wish is noted even when it equals the present state, because it must replace an
    // earlier one: show, then hide, has to end hidden.
    if (!inBulk() && newRow_ == shown)
        return;
    if (inBulk()) {
        wantedNewRow_ = shown;
        return;
    }
    if (shown) {
        // The new row stands right after the last line: with 3 lines (rows 0 to 2) it is row 3.
        beginInsertRows(QModelIndex(), lines_, lines_);
        newRow_ = true;
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), lines_, lines_);
        newRow_ = false;
        endRemoveRows();
    }
}

QVariant LineRecordsetModel::value(int row, int column) const
{
    if (!validLine(row))
        return {};
    return rs_->valueAt(row, column);
}

bool LineRecordsetModel::moveTo(int row)
{
    if (!validLine(row))
        return false;
    // Recordset positions count from 1 and rows from 0, so row 4 is position 5. A move to the
    // place it already holds is skipped, and the check after it reports a move that did not
    // succeed.
    if (rs_->absolutePosition() != row + 1)
        rs_->setAbsolutePosition(row + 1);
    return rs_->absolutePosition() == row + 1;
}

int LineRecordsetModel::currentLine() const
{
    // There is no current line when the recordset is missing, closed, before its first record or
    // past its last.
    if (!rs_ || !rs_->isOpen() || rs_->bof() || rs_->eof())
        return -1;
    const int position = rs_->absolutePosition();
    return position > 0 && position <= recordsetLines() ? position - 1 : -1;
}

// Leaves the recordset standing on this line. The whole line is announced as changed, not just the
// one cell.
bool LineRecordsetModel::setValue(int row, int column, const QVariant& value)
{
    if (!validLine(row) || column < 0 || column >= columns_.size() || !moveTo(row))
        return false;
    rs_->setValue(column, value);
    changed(row, row);
    return true;
}

bool LineRecordsetModel::setText(int row, int column, const QString& text)
{
    if (!validLine(row) || column < 0 || column >= columns_.size())
        return false;
    QVariant v;
    // Text the field's type cannot take leaves the stored value as it was.
    if (!valueOfText(rs_->field(column).type, text, &v))
        return false;
    return setValue(row, column, v);
}

// Numbers come without the column's format, unlike in displayText, so that editing starts from the
// value itself.
QString LineRecordsetModel::editText(int row, int column) const
{
    const QVariant v = value(row, column);
    if (isNull(v))
        return QString();
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return ShortDateText(v.toDate());
    return VariantText(v);
}

int LineRecordsetModel::appendLine()
{
    if (!rs_ || !rs_->isOpen())
        return -1;
    // In bulk lines_ stays behind until endBulk, so the new row's number comes from the
    // recordset's own count.
    if (inBulk()) {
        if (!rs_->addNew())
            return -1;
        rs_->update();
        return rs_->recordCount() - 1;
    }
    // Qt wants the insertion announced before the data changes. With 3 lines the row announced is
    // 3, lines_ becomes 4 and 3 is returned.
    beginInsertRows(QModelIndex(), lines_, lines_);
    const bool added = rs_->addNew();
    if (added) {
        rs_->update();
        lines_ = recordsetLines();
    }
    endInsertRows();
    if (!added)
        return -1;
    // The pending new row moved down one; its cells show nothing either way.
    return lines_ - 1;
}

bool LineRecordsetModel::removeLine(int row)
{
    if (!validLine(row) || !moveTo(row))
        return false;
    if (inBulk()) {
        if (!rs_->deleteCurrent())
            return false;
        rs_->moveNext();
        return true;
    }
    // The removal too is announced while the line still exists, so views can let go of it first.
    beginRemoveRows(QModelIndex(), row, row);
    // A view moves its current row off the one going away, and may move the recordset with it.
    moveTo(row);
    const bool removed = rs_->deleteCurrent();
    if (removed) {
        rs_->moveNext(); // the deleted line leaves the recordset's order
        lines_ = recordsetLines();
    }
    endRemoveRows();
    return removed;
}

// Compares counts only and treats the difference as lines at the end: going from 5 to 7 inserts
// rows 5 and 6, from 5 to 3 removes rows 3 and 4. After a change in the middle the cells also need
// the refresh that sync() gives.
void LineRecordsetModel::syncRows()
{
    const int now = recordsetLines();
    if (now > lines_) {
        beginInsertRows(QModelIndex(), lines_, now - 1);
        lines_ = now;
        endInsertRows();
    } else if (now < lines_) {
        beginRemoveRows(QModelIndex(), now, lines_ - 1);
        lines_ = now;
        endRemoveRows();
    }
}

void LineRecordsetModel::sync()
{
    if (inBulk())
        return;
    syncRows();
    if (rowCount() > 0 && !columns_.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, int(columns_.size()) - 1));
    emit headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
}

void LineRecordsetModel::refreshLine(int row) { changed(row, row); }

void LineRecordsetModel::changed(int firstRow, int lastRow)
{
    // Quiet in bulk, as endBulk refreshes everything, and for rows outside the table, so callers
    // may pass a row that has gone.
    if (inBulk() || columns_.isEmpty() || firstRow < 0 || lastRow >= rowCount())
        return;
    emit dataChanged(index(firstRow, 0), index(lastRow, int(columns_.size()) - 1));
}

void LineRecordsetModel::beginBulk() { ++bulk_; }

void LineRecordsetModel::endBulk()
{
    // Pairs may nest: only the last endBulk goes on to sync. One without a beginBulk is ignored,
    // so the count cannot fall below zero.
    if (bulk_ == 0 || --bulk_ > 0)
        return;
    sync();
    // The pending new row may have been switched while the signals were held.
    if (wantedNewRow_) {
        // bulk_ is 0 by now, so setNewRowShown acts at once instead of noting the wish again. It
        // runs after sync() because the new row's place depends on lines_.
        const bool wanted = *wantedNewRow_;
        wantedNewRow_.reset();
        setNewRowShown(wanted);
    }
}

int LineRecordsetModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children, hence 0 for a valid parent. Counts lines_, not recordsetLines(), so
    // that views see only rows already announced.
    return parent.isValid() ? 0 : lines_ + (newRow_ ? 1 : 0);
}

int LineRecordsetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QString LineRecordsetModel::displayText(const QVariant& value, int column) const
{
    if (isNull(value))
        return QString();
    // The format applies to numbers alone; a text or date in a formatted column is shown as usual.
    if (!columns_[column].format.isEmpty() && IsNumberKind(value))
        return formats_[column].format(value.toDouble());
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
        return ShortDateText(value.toDate());
    return VariantText(value);
}

QVariant LineRecordsetModel::data(const QModelIndex& index, int role) const
{
    // checkIndex also refuses rows and columns out of range and indexes of another model, so
    // columns_ can be indexed below without a further test.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !rs_)
        return {};
    const Column& c = columns_[index.column()];
    switch (role) {
    case Qt::DisplayRole: return displayText(value(index.row(), index.column()), index.column());
    case Qt::EditRole: return editText(index.row(), index.column());
    case ValueRole: return value(index.row(), index.column());
    case Qt::TextAlignmentRole: return int(c.alignment);
    case FormatRole: return c.format;
    case FieldRole: return rs_->field(index.column()).name;
    case ButtonRole: return c.button;
    case LockedRole: return c.locked;
    default: return {};
    }
}

QVariant LineRecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (section < 0 || section >= rowCount())
            return {};
        // Lines get empty text, which replaces the row numbers Qt shows by default; only the new
        // row is marked.
        if (role == Qt::DisplayRole)
            return isNewRow(section) ? QStringLiteral("*") : QString();
        return {};
    }
    if (section < 0 || section >= columns_.size())
        return {};
    switch (role) {
    case Qt::DisplayRole: return columns_[section].caption;
    case Qt::TextAlignmentRole: return int(columns_[section].alignment);
    // The field's own name, which stays the same when setCaption changes the heading.
    case FieldRole: return rs_ ? rs_->field(section).name : QString();
    default: return {};
    }
}

bool LineRecordsetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !validLine(index.row()))
        return false;
    // The value passes through text, so a number or date from an editor is read by the same rules
    // as typed input. The change signal comes from setValue.
    return setText(index.row(), index.column(), value.toString());
}

Qt::ItemFlags LineRecordsetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // A lock only withdraws the edit flag from views; setText and setValue called from code still
    // write.
    if (!columns_[index.column()].locked)
        f |= Qt::ItemIsEditable;
    return f;
}
