#include "versioncheck.h"

#include "schemacatalog.h"
#include "viewregistry.h"
#include "core/base/version.h"
#include "core/data/connection.h"
#include "core/data/dialect.h"
#include "core/data/recordset.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <algorithm>

namespace {
// Up to this version TransferReport had another text; before the purge version an Access
// database could keep lines whose header was deleted.
constexpr long RebuildTransferReportUpTo = 100001;
constexpr long PurgeOrphansBefore = 300001;

// A part of the stamp; beyond the range of an int it is no number either (and the version
// number then cannot overflow).
long wholeNumber(const QString& part)
{
    bool ok = false;
    const int v = part.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Keeps the errors of a failed step across the rollback, which clears the connection's list.
void rollbackKeepingErrors(Connection& conn)
{
    const QList<DbError> errors = conn.errors();
    conn.rollbackTrans();
    conn.clearErrors();
    for (const DbError& e : errors)
        conn.addError(e.number, e.description);
}

QString viewText(const ViewText& v, const Dialect& dialect)
{
    const QString text = dialect.engineText(v.sqlite, v.postgres);
    // The registry's texts are whole statements; a bare select still gets its head.
    if (text.trimmed().startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive))
        return text;
    return QStringLiteral("CREATE VIEW ") + v.name + QStringLiteral(" AS ") + text;
}

bool failWith(Connection& conn, const QString& description)
{
    if (conn.errors().isEmpty())
        conn.addError(-1, description);
    return false;
}

// SQLite accepts a view naming a column that is gone; reading it shows the fault.
bool readable(Connection& conn, const QString& view)
{
    return conn.query(QStringLiteral("SELECT * FROM ") + view + QStringLiteral(" WHERE 1 = 0")) != nullptr;
}

bool rebuildTransferReport(Connection& conn, const Dialect& dialect)
{
    const ViewText* v = FindView(QStringLiteral("TransferReport"));
    if (!v)
        return failWith(conn, QStringLiteral("The text of view TransferReport is missing."));
    // IF EXISTS: a failed statement would abort the whole transaction on PostgreSQL.
    return conn.execute(QStringLiteral("DROP VIEW IF EXISTS TransferReport")) && conn.execute(viewText(*v, dialect))
        && readable(conn, QStringLiteral("TransferReport"));
}

// Lines whose header is gone; work-order outputs ("m") and transfers in ("t") have none.
bool purgeOrphanLines(Connection& conn)
{
    return conn.execute(QStringLiteral(
               "DELETE FROM ReceiverDetail WHERE RecDetKey IN (SELECT ReceiverDetail.RecDetKey FROM ReceiverDetail "
               "LEFT JOIN Receiver ON ReceiverDetail.ReceiverNomer = Receiver.ReceiverNomer "
               "WHERE Receiver.ReceiverNomer IS NULL AND ReceiverDetail.ReceiverNomer<>'m' "
               "AND ReceiverDetail.ReceiverNomer<>'t')"))
        && conn.execute(QStringLiteral(
               "DELETE FROM InvoiceDetail WHERE InvDetKey IN (SELECT InvoiceDetail.InvDetKey FROM InvoiceDetail "
               "LEFT JOIN Invoice ON InvoiceDetail.InvNomer = Invoice.InvNomer WHERE Invoice.InvNomer IS NULL)"));
}

bool runCheck(Connection& conn, const Dialect& dialect)
{
    auto rs = conn.query(QStringLiteral("SELECT CompanyKey, TaxHead FROM Company ORDER BY CompanyKey"));
    if (!rs)
        return false;
    long version = 0;
    QVariant companyKey;
    bool stamped = false; // the row carries this build's stamp already
    if (rs->eof()) {
        version = ProgramVersionNumber();
        // The new row's mail settings stay empty: there is no system mail account to copy.
        companyKey = conn.insertReturningKey(
            QStringLiteral("INSERT INTO Company (CompanyNomer, BarCode, DataProvider, SMTP, Email) VALUES (?, ?, ?, ?, ?)"),
            {QStringLiteral("01"), 2, 2, QString(""), QString("")}, QStringLiteral("CompanyKey"));
        if (!companyKey.isValid())
            return false;
    } else {
        const QVariant taxHead = rs->value(QStringLiteral("TaxHead"));
        version = DatabaseVersionNumber(taxHead);
        stamped = !taxHead.isNull() && taxHead.toString().trimmed() == ProgramVersionStamp();
        companyKey = rs->value(QStringLiteral("CompanyKey"));
    }
    rs.reset();

    if (version <= RebuildTransferReportUpTo && !rebuildTransferReport(conn, dialect))
        return false;
    if (dialect.upgradePurgesOrphanLines() && version < PurgeOrphansBefore && !purgeOrphanLines(conn))
        return false;
    // The same stamp again would change nothing, and a database the user may only read (on a
    // read-only medium or folder) refuses any write.
    if (stamped)
        return true;
    return conn.execute(QStringLiteral("UPDATE Company SET TaxHead = ? WHERE CompanyKey = ?"),
                        {ProgramVersionStamp(), companyKey});
}

} // namespace

long DatabaseVersionNumber(const QVariant& taxHead)
{
    const QString text = taxHead.isNull() ? QString() : taxHead.toString().trimmed();
    const int first = text.indexOf(QLatin1Char('.'));
    if (first < 0)
        return 0;
    const long major = wholeNumber(text.left(first));
    const int second = text.indexOf(QLatin1Char('.'), first + 1);
    if (second < 0)
        return major * 100000;
    const long minor = wholeNumber(text.mid(first + 1, second - first - 1));
    const long revision = wholeNumber(text.mid(second + 1));
    return major * 100000 + minor * 1000 + revision;
}

bool CheckDatabaseVersion(Connection& conn, long providerKind)
{
    if (!conn.beginTrans())
        return false;
    if (!runCheck(conn, Dialect::forKind(int(providerKind)))) {
        rollbackKeepingErrors(conn);
        return false;
    }
    if (!conn.commitTrans()) {
        rollbackKeepingErrors(conn);
        return false;
    }
    return true;
}

bool MissingAfterVersionCheck(Connection& conn, QStringList* missing, bool* holdsTables)
{
    // Both engines change their schema within a transaction, and take it back with it.
    if (!conn.beginTrans())
        return false;
    const bool checked = runCheck(conn, conn.dialect()) && MissingProgramTables(conn, missing, holdsTables);
    conn.rollbackTrans();
    if (checked)
        return true;
    // The check cannot run (the database lacks what it reads, or may only be read): the
    // database as it stands.
    conn.clearErrors();
    return MissingProgramTables(conn, missing, holdsTables);
}

bool TableExists(const QString& table, Connection* conn)
{
    if (!conn || !conn->isOpen())
        return false;
    const QStringList tables = conn->database().tables(QSql::Tables);
    return tables.contains(table, Qt::CaseInsensitive);
}

const QStringList& UpgradeViewNames()
{
    static const QStringList names = {"ReceivReport", "Stock",   "CustomerBalance1",  "VendorBalance1",
                                      "WorkOrderReport", "Profit", "TransferWarehouse", "TransferReport"};
    return names;
}

namespace {

// Whether a view's text names another view (as a whole word, in any letter case).
bool mentions(const QString& text, const QString& name)
{
    const QRegularExpression re(QStringLiteral("\\b") + QRegularExpression::escape(name) + QStringLiteral("\\b"),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(text).hasMatch();
}

struct RebuildPlan {
    QStringList drops;   // dependents first
    QStringList creates; // a view after the views it reads
};

// The eight views and every view built on them: a server refuses to drop a view that another
// one reads, and a view left out would be missing afterwards.
RebuildPlan planRebuild(const ViewTextSource& source, const Dialect& dialect)
{
    const QStringList& order = ViewCreationOrder();
    QHash<QString, QString> texts;
    for (const QString& name : order)
        if (const ViewText* v = source(name))
            texts.insert(name, viewText(*v, dialect));

    QSet<QString> set(UpgradeViewNames().begin(), UpgradeViewNames().end());
    for (bool grown = true; grown;) {
        grown = false;
        for (const QString& name : order) {
            if (set.contains(name) || !texts.contains(name))
                continue;
            const QString text = texts.value(name);
            const bool dependent = std::any_of(set.cbegin(), set.cend(),
                                               [&](const QString& member) { return mentions(text, member); });
            if (dependent) {
                set.insert(name);
                grown = true;
            }
        }
    }

    RebuildPlan plan;
    for (auto it = order.crbegin(); it != order.crend(); ++it)
        if (set.contains(*it))
            plan.drops << *it;
    for (const QString& name : UpgradeViewNames())
        if (!order.contains(name))
            plan.drops << name;

    // The eight in their own order, then the dependents in creation order; a view's inputs
    // that are rebuilt too come before it.
    QStringList wanted = UpgradeViewNames();
    for (const QString& name : order)
        if (set.contains(name) && !wanted.contains(name))
            wanted << name;
    QSet<QString> visiting;
    std::function<void(const QString&)> visit = [&](const QString& name) {
        if (plan.creates.contains(name) || visiting.contains(name))
            return;
        visiting.insert(name);
        for (const QString& other : wanted)
            if (other != name && mentions(texts.value(name), other))
                visit(other);
        plan.creates << name;
    };
    for (const QString& name : wanted)
        visit(name);
    return plan;
}

} // namespace

bool RebuildUpgradeViews(Connection& conn, long providerKind, QString* failedView, const ViewTextSource& given)
{
    const ViewTextSource source = given ? given : ViewTextSource([](const QString& n) { return FindView(n); });
    const Dialect& dialect = Dialect::forKind(int(providerKind));
    const RebuildPlan plan = planRebuild(source, dialect);
    if (!conn.beginTrans())
        return false;
    auto fail = [&](const QString& view) {
        if (failedView)
            *failedView = view;
        rollbackKeepingErrors(conn);
        return false;
    };
    for (const QString& name : plan.drops)
        if (!conn.execute(QStringLiteral("DROP VIEW IF EXISTS ") + name))
            return fail(name);
    for (const QString& name : plan.creates) {
        const ViewText* v = source(name);
        if (!v) {
            conn.addError(-1, QStringLiteral("The text of view ") + name + QStringLiteral(" is missing."));
            return fail(name);
        }
        if (!conn.execute(viewText(*v, dialect)) || !readable(conn, name))
            return fail(name);
    }
    if (!conn.commitTrans())
        return fail(QString());
    return true;
}
