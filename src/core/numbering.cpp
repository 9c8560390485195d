#include "numbering.h"

#include "core/base/apperror.h"
#include "core/base/filenumber.h"
#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/dialect.h"
#include "core/data/recordset.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Whole numbers as "0000000" (or "000000" + suffix): zero-padded to width, longer when needed.
QString padded(qlonglong n, int width, const QString& suffix = QString())
{
    const QString digits = QString::number(n < 0 ? -n : n).rightJustified(width, QLatin1Char('0'));
    return (n < 0 ? "-" : "") + digits + suffix;
}

struct KindInfo {
    QString table;       // document table
    QString column;      // its number column
    QString lastNum;     // LastNum column; empty: none
    QString suffix;      // suffixed kinds
    int txnType = -1;    // Invoice.TxnType of a suffixed kind
    qlonglong restartAt = 1; // first number of the search after a non-numeric candidate clashed
    // Customer and vendor numbers and item codes: after a clash the search restarts from a
    // random number from 0 to 99 and counts up unpadded.
    bool randomRestart = false;
};

const KindInfo* kindInfo(const QString& kind)
{
    static const QHash<QString, KindInfo> kinds{
        {"Invoice", {"Invoice", "InvNomer", "InvNomer", {}, -1, 1}},
        {"Receiver", {"Receiver", "ReceiverNomer", "ReceiverNomer", {}, -1, 1}},
        // Estimates and sales orders step past a clashed candidate before the first lookup.
        {"Estimate", {"Estimate", "InvNomer", "EstimateNomer", {}, -1, 2}},
        {"Order", {"SOrder", "InvNomer", "SOrdNomer", {}, -1, 2}},
        {"SaleReceipt", {"Invoice", "InvNomer", {}, "sr", 1, 1}},
        {"WorkOrder", {"Invoice", "InvNomer", "WorkOrder", "wo", 2, 1}},
        {"Transfer", {"Invoice", "InvNomer", "Transfer", "tr", 3, 1}},
        // Purchase orders step on as estimates do.
        {"POrder", {"POrder", "POrdNomer", "POrdNomer", {}, -1, 2}},
        {"Customer", {"Customer", "CustomNomer", "CustomNomer", {}, -1, 0, true}},
        {"Vendor", {"Vendor", "VendorNomer", "VendorNomer", {}, -1, 0, true}},
        {"Product", {"Product", "ProductCode", "ProductCode", {}, -1, 0, true}},
    };
    const auto it = kinds.constFind(kind);
    return it == kinds.constEnd() ? nullptr : &*it;
}

bool isTaken(Connection& db, const KindInfo& k, const QString& number)
{
    auto rs = QueryOrThrow(db, "select " + k.column + " from " + k.table + " where " + db.dialect().textEquals(k.column),
                           {number});
    return !rs->eof();
}

// The first free number from n on, formatted to width with the suffix. Reads the used numbers
// of a range per query and marks the candidates they match (without regard to letter case);
// a range never spans two lengths. The first range is small and read through the number's
// index; the rest of the length is read in one pass compared as plain text, which on the
// server is far cheaper than its case-insensitive comparison over many rows.
QString firstFree(Connection& db, const KindInfo& k, qlonglong n, int width)
{
    bool firstRange = true;
    for (;;) {
        const int digits = std::max(width, int(QString::number(n).size()));
        qlonglong top = 1;
        for (int i = 0; i < digits; ++i)
            top *= 10;
        const qlonglong hi = firstRange ? std::min(n + 255, top - 1) : top - 1;
        const QString low = padded(n, width);
        const QString sql = firstRange
            ? "select " + k.column + " from " + k.table + " where " + k.column + ">=? and " + k.column + "<=?"
            : "select " + k.column + " from " + k.table + " where CAST(" + k.column + " AS TEXT)>=? and CAST("
                  + k.column + " AS TEXT)<?";
        const QString high = firstRange ? padded(hi, width, k.suffix) : padded(hi, width) + QChar(0x7f);
        auto rs = QueryOrThrow(db, sql, {low, high});
        std::vector<bool> used(size_t(hi - n + 1), false);
        for (; !rs->eof(); rs->moveNext()) {
            const QString number = rs->value(0).toString();
            if (number.size() != digits + k.suffix.size()
                || number.right(k.suffix.size()).compare(k.suffix, Qt::CaseInsensitive) != 0)
                continue;
            const QStringView head = QStringView(number).left(digits);
            if (!std::all_of(head.begin(), head.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
                continue;
            const qlonglong value = head.toLongLong();
            if (value >= n && value <= hi)
                used[size_t(value - n)] = true;
        }
        for (qlonglong i = n; i <= hi; ++i) {
            if (!used[size_t(i - n)])
                return padded(i, width, k.suffix);
        }
        n = hi + 1;
        firstRange = false;
    }
}

QString nextCounterNumber(Connection& db, const KindInfo& k)
{
    auto last = QueryOrThrow(db, "select * from LastNum");
    const QString candidate = last->eof() ? QStringLiteral("0000001") : NextNumber(last->value(k.lastNum));
    if (!isTaken(db, k, candidate))
        return candidate;
    if (k.randomRestart)
        return firstFree(db, k, qlonglong(QRandomGenerator::global()->bounded(100)), 1);
    const std::optional<double> numeric = FileNumber(candidate);
    const qlonglong start = numeric && std::fabs(*numeric) < 1e18 ? qlonglong(std::llround(*numeric)) : k.restartAt;
    return firstFree(db, k, std::max<qlonglong>(start, 0), 7);
}

QString nextSuffixedNumber(Connection& db, const KindInfo& k)
{
    auto newest = QueryOrThrow(db, "select InvKey,InvNomer from Invoice where TxnType=? order by InvKey desc limit 1",
                               {k.txnType});
    const QString last = newest->eof() ? QString() : NzText(newest->value("InvNomer")).toString();
    static const QRegularExpression leading(R"(^\d{1,15})");
    const auto m = leading.match(last);
    const qlonglong n = m.hasMatch() ? m.captured(0).toLongLong() : 0;
    const QString candidate = padded(n + 1, 6, k.suffix);
    if (!isTaken(db, k, candidate))
        return candidate;
    return firstFree(db, k, 1, 6);
}

QString nextNumberOf(Connection& db, const KindInfo& k)
{
    return k.suffix.isEmpty() ? nextCounterNumber(db, k) : nextSuffixedNumber(db, k);
}

// Holds LastNum (and on SQLite the whole database) for writing until the transaction ends.
bool lockNumbers(Connection& db) { return db.execute(db.dialect().lockTableStatement("LastNum", "InvNomer")); }

bool writeLastNumber(Connection& db, const KindInfo& k, const QString& number)
{
    if (k.lastNum.isEmpty())
        return true;
    int rows = 0;
    if (!db.execute("update LastNum set " + k.lastNum + "=?", {number}, &rows))
        return false;
    return rows > 0 || db.execute("insert into LastNum (" + k.lastNum + ") values (?)", {number});
}

} // namespace

QString NextNumber(const QVariant& value)
{
    try {
        if (!value.isValid() || value.isNull())
            return "0000001";
        const QString text = value.toString();
        // A stored number, read as files write it: "0001234" and "12.5" alike in every locale.
        if (const std::optional<double> stored = FileNumber(value)) {
            const double next = *stored + 1;
            if (std::fabs(next) >= 1e18)
                return "0000001";
            return padded(qlonglong(std::llround(next)), 7);
        }
        if (text.trimmed().isEmpty())
            return "0000001";
        const ushort c = text.at(text.size() - 1).unicode();
        const QChar replacement = (c > 125 || c < 48) ? QLatin1Char('0') : QChar(ushort(c + 1));
        return text.left(text.size() - 1) + replacement;
    } catch (...) {
        return "0000001";
    }
}

QString NextInvoiceNumber(Connection& db) { return nextNumberOf(db, *kindInfo("Invoice")); }
QString NextEstimateNumber(Connection& db) { return nextNumberOf(db, *kindInfo("Estimate")); }
QString NextSOrderNumber(Connection& db) { return nextNumberOf(db, *kindInfo("Order")); }
QString NextReceiverNumber(Connection& db) { return nextNumberOf(db, *kindInfo("Receiver")); }
QString NextSaleReceiptNumber(Connection& db) { return nextNumberOf(db, *kindInfo("SaleReceipt")); }
QString NextWorkOrderNumber(Connection& db) { return nextNumberOf(db, *kindInfo("WorkOrder")); }
QString NextTransferNumber(Connection& db) { return nextNumberOf(db, *kindInfo("Transfer")); }
QString NextPOrderNumber(Connection& db) { return nextNumberOf(db, *kindInfo("POrder")); }
QString NextCustomerNumber(Connection& db) { return nextNumberOf(db, *kindInfo("Customer")); }
QString NextVendorNumber(Connection& db) { return nextNumberOf(db, *kindInfo("Vendor")); }
QString NextProductCode(Connection& db) { return nextNumberOf(db, *kindInfo("Product")); }

QString UniqueProductCode(const QString& code, Connection& db)
{
    const KindInfo& k = *kindInfo("Product");
    QString candidate = code;
    for (qlonglong n = 1; isTaken(db, k, candidate); ++n)
        candidate = code + QString::number(n);
    return candidate;
}

NumberClaim ClaimDocumentNumber(const QString& kind, const QString& number, bool untouched, Connection& db)
{
    const KindInfo* k = kindInfo(kind);
    if (!k) {
        db.clearErrors();
        db.addError(5, "Invalid procedure call or argument");
        return {};
    }
    if (db.transactionDepth() == 0) {
        db.clearErrors();
        db.addError(3251, "A document number is claimed only inside the save transaction.");
        return {};
    }
    try {
        if (!lockNumbers(db))
            return {};
        if (untouched) {
            // The proposal is drawn again under the lock: the numbers may have moved on since it was
            // made (another desk's save) or back (the database restored from a backup), and keeping
            // it would then double or skip one.
            const QString next = nextNumberOf(db, *k);
            return writeLastNumber(db, *k, next)
                       ? NumberClaim{next == number ? ClaimStatus::Claimed : ClaimStatus::Renumbered, next}
                       : NumberClaim{};
        }
        if (!isTaken(db, *k, number))
            return writeLastNumber(db, *k, number) ? NumberClaim{ClaimStatus::Claimed, number} : NumberClaim{};
        return {ClaimStatus::Duplicate, number};
    } catch (const AppError& e) {
        if (db.errors().isEmpty())
            db.addError(e.number(), e.description());
        return {};
    }
}

QString AutoReceiverNumber()
{
    // Random digits rather than the time: two saves in one second must not share a number,
    // since the saved row is found again by it.
    QString s = "m";
    QRandomGenerator* r = QRandomGenerator::system();
    for (int i = 0; i < 13; ++i)
        s += QChar('0' + int(r->bounded(10)));
    s += '|';
    return s;
}
