/*
 * Finds the next list row containing a text and makes it current. SearchList turns each cell into
 * text through searchText, which asks numericField whether the cell is compared as a formatted
 * number or as plain text. ListSearchText gives the same conversion for a single cell.
 */
#include "listsearch.h"

#include "core/base/numberformat.h"
#include "core/base/values.h"
#include "core/data/recordset.h"

namespace {

bool numericField(const Recordset& rs, int field, const QVariant& value)
{
    const FieldType t = rs.field(field).type;
    if (t == FieldType::Integer || t == FieldType::Double)
        return true;
    // A computed column of the embedded engine may come without a declared kind.
    return (t == FieldType::Empty) && IsNumberKind(value);
}

QString searchText(const Recordset& rs, int field, const QVariant& value, const PreparedNumberFormat& twoDecimals)
{
    if (numericField(rs, field, value))
        return twoDecimals.format(ToDouble(NzZero(value)));
    return VariantText(NzText(value));
}

} // namespace

QString ListSearchText(const Recordset& rs, int row, int field)
{
    return searchText(rs, field, rs.valueAt(row, field), PreparedNumberFormat(QStringLiteral("0.00")));
}

ListSearchResult SearchList(Recordset& rs, const QString& text)
{
    ListSearchResult r;
    const QString wanted = text.trimmed().toUpper();
    const int rows = rs.recordCount();
    if (wanted.isEmpty() || rows == 0)
        return r;
    int start = 0;
    if (!rs.bof() && !rs.eof()) {
        // A 1-based position used as a 0-based index is already the next row: of 5 rows with the
        // 2nd current, start is 2, the third row. Position 5 gives 5, past the end, and is reset
        // to 0.
        start = rs.absolutePosition(); // the row after the current one (positions are 1-based)
        if (start >= rows)
            start = 0;
    }
    r.startRow = start;
    const PreparedNumberFormat twoDecimals(QStringLiteral("0.00"));
    const int fields = rs.fieldCount();
    for (int row = start; row < rows && !r.found; ++row) {
        for (int f = 1; f < fields; ++f) {
            if (searchText(rs, f, rs.valueAt(row, f), twoDecimals).toUpper().contains(wanted)) {
                r.found = true;
                r.row = row;
                break;
            }
        }
    }
    // Adds 1 to return to 1-based positions. Without a match the cursor still moves to the start
    // row, so repeating the search begins one row further on.
    rs.setAbsolutePosition((r.found ? r.row : start) + 1);
    return r;
}
