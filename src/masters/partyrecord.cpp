/*
 * Maps a party kind to its table and columns, then checks and fills a save of one such row. The
 * PartyTable from PartyTableOf steers the SQL and the wording, so one set of functions serves both
 * kinds. A save runs CheckPartySave first, and the full name it returns is what the caller hands
 * to WritePartyColumns. Writing only fills the current row; the caller sends it to the database.
 */
#include "partyrecord.h"

#include "core/base/apperror.h"
#include "core/data/dberrors.h"
#include "core/data/dialect.h"
#include "core/data/recordset.h"

PartyTable PartyTableOf(const QString& regim)
{
    if (regim.compare(QLatin1String("Customer"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("Customer"), QStringLiteral("Customer"), QStringLiteral("CustomerKey"),
                QStringLiteral("CustomNomer"), Chain::Customer};
    if (regim.compare(QLatin1String("Vendor"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("Vendor"), QStringLiteral("Vendor"), QStringLiteral("VendorKey"),
                QStringLiteral("VendorNomer"), Chain::Vendor};
    throw AppError(5, QStringLiteral("Invalid procedure call or argument"));
}

const QStringList& JobStatusNames()
{
    static const QStringList names = {QStringLiteral("None"),        QStringLiteral("Pending"),
                                      QStringLiteral("Awarded"),     QStringLiteral("In progress"),
                                      QStringLiteral("Closed"),      QStringLiteral("Not awarded")};
    return names;
}

QString PartyFullName(bool job, const QString& parentFullName, const QString& name)
{
    // A job named " Roof " under "North" gives "North:Roof". The parent text goes in untouched, so
    // a parent that is itself a job brings its own colons along.
    return job ? parentFullName + QLatin1Char(':') + name.trimmed() : name.trimmed();
}

long OtherPartyWithFullName(Connection& db, const PartyTable& t, const QString& fullName, long key)
{
    // The two placeholders take the values in list order, the name and then the key. A key of -1
    // excludes no stored row, so a new record is compared with every row; the ordering makes the
    // lowest key the answer.
    auto rs = QueryOrThrow(db,
                           QStringLiteral("select %1 from %2 where %3 and %1<>? order by %1")
                               .arg(t.keyColumn, t.table, db.dialect().textEquals(QStringLiteral("FullName"))),
                           {fullName, qlonglong(key)});
    return rs->eof() ? 0 : long(rs->value(0).toLongLong());
}

PartySaveCheck CheckPartySave(Connection& db, const PartyTable& t, const PartySaveInput& in)
{
    PartySaveCheck check;
    // Fills the three texts and returns the result, so the first failing check ends the checking
    // and fullName stays empty.
    auto refuse = [&check](const QString& message, const QString& title, const QString& focus) {
        check.message = message;
        check.title = title;
        check.focus = focus;
        return check;
    };
    if (in.name.trimmed().isEmpty())
        return refuse(QStringLiteral("Please enter ") + t.regim + QStringLiteral(" Name"), QString(),
                      QStringLiteral("name"));
    if (in.job && in.parentText.trimmed().isEmpty())
        return refuse(QStringLiteral("Please enter Parent ") + t.regim + QStringLiteral(" Name"), QString(),
                      QStringLiteral("parent"));
    if (const int bad = FirstNotNumeric(in.numbers); bad >= 0)
        return refuse(NotNumericMessage(in.numbers[bad].caption, in.numbers[bad].text), QString(), in.numbers[bad].field);
    // A new record has no key yet, so nothing can hang below it and the chain walk is skipped.
    if (in.job && in.key > 0 && in.parentKey > 0 && ChainReaches(db, t.chain, in.parentKey, in.key)) {
        const QString text = t.chain == Chain::Customer
                                 ? QStringLiteral("A customer cannot be a job of itself or of one of its own jobs.")
                                 : QStringLiteral("A vendor cannot be placed under itself or under one of its own "
                                                  "sub-vendors.");
        return refuse(text, t.regim, QStringLiteral("parent"));
    }
    const QString fullName = PartyFullName(in.job, in.parentText, in.name);
    if (OtherPartyWithFullName(db, t, fullName, in.key) != 0)
        // The title names the number column for both kinds, as the lists call the name.
        return refuse(QStringLiteral("This  Name is already in use.\n Please use another Name."),
                      QStringLiteral("Customer Number"), QStringLiteral("name"));
    check.fullName = fullName;
    return check;
}

void WritePartyColumns(Recordset& rs, const PartyRowWrite& w)
{
    rs.setValue(QStringLiteral("FullName"), w.fullName);
    rs.setValue(QStringLiteral("Sublevel"), w.job ? 1 : 0);
    // Clearing the job tick drops the parent here: parentKey 7 is written as "7" for a job and as
    // "0" otherwise.
    rs.setValue(QStringLiteral("Parent"), w.job ? QString::number(w.parentKey) : QStringLiteral("0"));
    rs.setValue(QStringLiteral("UserKey"), qlonglong(w.userKey));
    rs.setValue(QStringLiteral("DateEdit"), w.now);
}
