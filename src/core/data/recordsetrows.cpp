/*
 * Walks a recordset row by row to build text or HTML, or to add up a column. Both text forms share
 * one loop that differs only in its delimiters and Null text; it starts at the current row and
 * ends at EOF, while the sum covers all rows and then puts the cursor back.
 */
#include "recordsetrows.h"

#include "recordset.h"
#include "core/base/presenter.h"
#include "core/base/values.h"

namespace {

QString recordsetRows(Recordset* rs, const QString& rowStart, const QString& separator, const QString& rowEnd,
                      const QString& nullText)
{
    QString out;
    if (!rs || rs->bof() || rs->eof())
        return out;
    const int n = rs->fieldCount();
    while (!rs->eof()) {
        out += rowStart;
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                out += separator;
            const QVariant v = rs->value(i);
            // A row of a, Null, b becomes "a,,b" as text, and its middle HTML cell reads "(NULL)".
            out += (v.isValid() && v.isNull()) ? nullText : VariantText(v);
        }
        out += rowEnd;
        rs->moveNext();
    }
    return out;
}

} // namespace

QString RecordsetToText(Recordset* rs)
{
    if (!rs) {
        MsgBox(QStringLiteral("Report is empty"), Vb::OKOnly);
        return QString();
    }
    return recordsetRows(rs, QString(), QStringLiteral(","), QStringLiteral("\r\n"), QString());
}

QString RecordsetToHtmlRows(Recordset* rs)
{
    return recordsetRows(rs, QStringLiteral("<TR><TD>"), QStringLiteral("</TD><TD>"), QStringLiteral("</TD></TR>\r\n"),
                         QStringLiteral("(NULL)"));
}

double SumColumn(Recordset* rs, int fieldIndex)
{
    if (!rs || rs->recordCount() == 0 || fieldIndex < 0 || fieldIndex >= rs->fieldCount())
        return 0;
    const bool atEnd = rs->eof();
    const bool atStart = rs->bof();
    // The 0 is a filler that is never used, as a bookmark is restored only from a real row.
    const Bookmark here = (atEnd || atStart) ? 0 : rs->bookmark();
    double sum = 0;
    rs->moveFirst();
    while (!rs->eof()) {
        sum += ToDouble(rs->value(fieldIndex));
        rs->moveNext();
    }
    // BOF is reached again by stepping back from the first row; EOF needs nothing, as the loop
    // ends there.
    if (atStart) {
        rs->moveFirst();
        rs->movePrevious();
    } else if (!atEnd) {
        rs->setBookmark(here);
    }
    return sum;
}
