/*
 * Finds a stored transfer's number by its key, opens the lines stored under that number and hands
 * them to the shared document paste.
 */
#include "transferpaste.h"

#include "core/base/values.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"
#include "sales/invoicepaste.h"

QString TransferNumberOf(long key, Connection& db)
{
    auto rs = QueryOrThrow(db, QStringLiteral("select InvNomer from Invoice where InvKey = ?"), {qlonglong(key)});
    // A key without a row gives an empty number, for which OpenTransferLines returns a null
    // pointer, so callers must test it.
    return rs->eof() ? QString() : NzText(rs->value(0)).toString().trimmed();
}

std::unique_ptr<Recordset> OpenTransferLines(const QString& number, Connection& db)
{
    // An empty number would take stray lines stored without one.
    if (number.isEmpty())
        return nullptr;
    return QueryOrThrow(db, PasteSourceLinesQuery(), {number});
}

int PasteTransferLines(LineRecordsetModel& lines, Recordset& source, const QVariant& number)
{
    return PasteDocumentLines(lines, source, number, false);
}
