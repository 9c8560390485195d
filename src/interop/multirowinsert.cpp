/*
 * Gathers rows into one flat list of bound values and writes them in batches, by row copy or by
 * multi-row INSERT. The constructor settles the way and the batch size once; add() calls flush()
 * whenever a batch is full, and the caller must call flush() once more for the partial batch left
 * at the end.
 */
#include "multirowinsert.h"

#include "core/data/connection.h"
#include "core/data/dialect.h"

#include <algorithm>

namespace {
constexpr int MaxRows = 500;
constexpr int MaxValues = 16000;
constexpr int MaxCopiedValues = 1000000;
} // namespace

MultiRowInsert::MultiRowInsert(Connection& db, const QString& table, const QStringList& columns)
    : db_(db), table_(table), columns_(columns)
{
    for (const QString& c : columns)
        quoted_ << db.dialect().quoteIdentifier(c);
    copy_ = !columns.isEmpty() && db.canCopyRows();
    if (copy_) {
        perStatement_ = std::max(1, MaxCopiedValues / int(columns.size()));
    } else {
        head_ = QStringLiteral("insert into ") + table + QStringLiteral(" (") + quoted_.join(',') +
                QStringLiteral(") values ");
        rowText_ = QLatin1Char('(') + QStringLiteral("?,").repeated(int(columns.size())).chopped(1) + QLatin1Char(')');
        // With 10 columns 16000 / 10 = 1600 is cut to 500 rows; with 40 columns it is 400. The
        // inner max keeps an empty column list from dividing by zero.
        perStatement_ = std::clamp(MaxValues / std::max(1, int(columns.size())), 1, MaxRows);
        fullStatement_ = statement(perStatement_);
    }
    pending_.reserve(std::min(perStatement_, MaxRows) * columns.size()); // a copy's rows grow as they come
}

MultiRowInsert::~MultiRowInsert()
{
    if (!copy_)
        db_.forgetPrepared(fullStatement_);
}

QString MultiRowInsert::statement(int rows) const
{
    QString sql = head_;
    sql.reserve(head_.size() + rows * (rowText_.size() + 1));
    for (int i = 0; i < rows; ++i) {
        if (i)
            sql += QLatin1Char(',');
        sql += rowText_;
    }
    return sql;
}

bool MultiRowInsert::add(const QVariantList& row)
{
    pending_ += row;
    ++pendingRows_;
    return pendingRows_ < perStatement_ || flush();
}

bool MultiRowInsert::flush()
{
    if (pendingRows_ == 0)
        return true;
    bool ok = true;
    // No values are bound here, so pendingRows_ alone tells how many rows to write.
    if (columns_.isEmpty()) { // rows of nothing but defaults
        for (int i = 0; ok && i < pendingRows_; ++i)
            ok = db_.execute(QStringLiteral("insert into ") + table_ + QStringLiteral(" default values"));
    } else if (copy_) {
        ok = db_.copyRows(table_, quoted_, pending_);
    } else {
        // Only a full batch matches the prepared text; a shorter one gets its own.
        ok = pendingRows_ == perStatement_ ? db_.executePrepared(fullStatement_, pending_)
                                           : db_.execute(statement(pendingRows_), pending_);
    }
    if (ok)
        written_ += pendingRows_;
    // Emptied after a failure too, so a failed batch is neither retried nor counted in written_.
    pending_.clear();
    pendingRows_ = 0;
    return ok;
}
