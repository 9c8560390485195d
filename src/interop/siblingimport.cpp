/*
 * Copies the company row and the business tables of another database of the same kind into an open
 * target, inside one transaction. The list built by mappings() says for each table which source
 * column fills which target column and how, and Copier walks it in order, one source row at a
 * time. New rows get new keys, so tables that others refer to record old key and new key in
 * SiblingKeyMaps, and later tables look their references up there; a table must therefore come
 * after those it refers to. Errors travel as Failure or AppError up to CopySiblingDatabase, which
 * turns them into the outcome.
 */
#include "siblingimport.h"

#include "columnsize.h"
#include "foldednames.h"
#include "multirowinsert.h"
#include "core/base/apperror.h"
#include "core/base/filenumber.h"
#include "core/base/textfit.h"
#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/data/dialect.h"
#include "core/data/recordset.h"
#include "core/data/sourcedatabase.h"
#include "core/login.h"
#include "core/lookups.h"
#include "core/smtppassword.h"
#include "database/schemacatalog.h"

#include <QDate>
#include <QSet>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace {

using Map = SiblingKeyMaps::Map;

// How a target column gets its value.
enum class Take {
    Same,           // the source column named
    Finder,         // the source column's key through a map
    Term,           // the source text's PaymentTerms row, found or added
    Method,         // the source text's PaymentMethod row, found or added
    NumberText,     // the party's number text
    Fixed,          // a constant
    UserKey,        // the importing user
    Now,            // the time of the import
    PaymentLineKey, // the document key through the map of the line's kind
};

// One target column and its recipe. The field map counts only for Take::Finder and fixed only for
// Take::Fixed; a rule with an empty source reads nothing from the source row.
struct Rule {
    QString target;
    Take take = Take::Same;
    QString source;
    Map map = SiblingKeyMaps::MapCount;
    QVariant fixed = {};
};

// The recipe for one table. MapCount in own means that no other table needs this one's keys: then
// no key column is written and none is recorded. When own is a real map, key must name the key
// column, as it is both read from the source and written to the target.
struct Mapping {
    QString table;          // in the source and the target
    QString key;            // the key column both spell alike; empty when no map is filled
    Map own = SiblingKeyMaps::MapCount;
    // After this table run() calls the caller's tableDone.
    bool letEventsRun = false;
    QString numberColumn;   // parties: the number column
    bool trimNumber = false;
    QVector<QPair<QString, Map>> kinds; // payment lines: the kinds whose documents are linked
    QVector<Rule> rules;
};

QVector<Rule> same(const QStringList& names)
{
    QVector<Rule> out;
    for (const QString& n : names)
        out.append({n, Take::Same, n});
    return out;
}

// Both ends are included: numbered("ShipTo", 1, 4) gives ShipTo1, ShipTo2, ShipTo3 and ShipTo4.
QStringList numbered(const QString& stem, int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << stem + QString::number(i);
    return out;
}

Rule finder(const QString& target, Map map, const QString& source) { return {target, Take::Finder, source, map}; }
// The empty source keeps the column out of sourceColumns() and gives the rule position -1 in
// copyTable(), so the value comes from the import options alone.
Rule stamp(const QString& target, Take take) { return {target, take, QString()}; }

// Vendors and customers. The number column and FullName both receive the text PartyNumberText()
// makes of number and company name, not the bare source number. Of the two, only Vendor lets the
// caller's events run afterwards.
Mapping party(const QString& table, const QString& key, Map own, const QString& number, bool trim)
{
    Mapping m{table, key, own, table == QLatin1String("Vendor"), number, trim, {}, {}};
    m.rules = {{number, Take::NumberText, number}, {QStringLiteral("FullName"), Take::NumberText, number}};
    m.rules += same(QStringList{"CompanyName", "ShortName"} + numbered("BillingAddress", 1, 4)
                    + numbered("ShippAddress", 1, 4)
                    + QStringList{"Phone1", "Phone2", "Email", "PrintNotesInv", "PrintNotesSt", "Comments",
                                  "Salesperson", "KeyCode"});
    m.rules << stamp("UserKey", Take::UserKey) << stamp("DateEdit", Take::Now);
    return m;
}

const QStringList kTotals = {"TaxRate",  "TaxRate2", "DiscountProc", "Discount",     "Subtotal",
                             "Shipping", "Tax",      "Tax2",         "Total",        "CalcTax",
                             "CalcTax2", "TaxShipping", "TaxShipping2", "PaidAmount", "BalanceDue",
                             "Notes",    "signature"};
const QStringList kHeaderTexts = {"Date", "Salesperson", "Comments", "KeyCode", "Statement"};

// Sales orders and invoices share this layout, and both use InvKey as key column. Only an invoice
// has a link back to its order, which is why SOrder must be copied before Invoice.
Mapping salesHeader(const QString& table, Map own, bool invoice)
{
    Mapping m{table, "InvKey", own, false, {}, false, {}, {}};
    m.rules = same({"InvNomer"});
    m.rules << finder("Customer", SiblingKeyMaps::Customer, "Customer");
    m.rules += same(numbered("ShipTo", 1, 4) + kHeaderTexts);
    m.rules << Rule{"TermPkey", Take::Term, "Terms"};
    m.rules += same(QStringList{"DateRequired"} + kTotals + QStringList{"OrdNomer"});
    if (invoice)
        m.rules << finder("OrdKey", SiblingKeyMaps::SOrder, "OrdKey");
    m.rules += same({"Serialized"});
    m.rules << stamp("UserKey", Take::UserKey) << stamp("DateEdit", Take::Now);
    return m;
}

// Lines of orders and invoices; header is the map that InvKey is looked up in. With own given as
// MapCount the key name stays empty and the lines' keys are not kept, as for InvoiceDetail, while
// order lines fill OrderLine so that invoice lines can find them.
Mapping salesLines(const QString& table, Map header, Map own)
{
    Mapping m{table, own == SiblingKeyMaps::MapCount ? QString() : QStringLiteral("InvDetKey"), own, !(own == SiblingKeyMaps::OrderLine), {}, false, {}, {}};
    m.rules << finder("ProductKey", SiblingKeyMaps::Product, "ProductKey");
    m.rules += same({"ProductCode", "Quantity", "Description", "UnitPrice", "Extention"});
    m.rules << finder("InvKey", header, "InvKey");
    m.rules += same({"Taxable", "InvNomer", "Serial"});
    // In OrderDetail this looks in the very map the table is filling, so it finds the lines read
    // so far, the current one included, because copyTable() records a row's key before it applies
    // the rules.
    m.rules << finder("OrdDetKey", SiblingKeyMaps::OrderLine, "OrdDetKey");
    return m;
}

// The target column Customer holds the key of whichever party is given: a vendor's key in
// PaymentVen, a customer's in Payment.
Mapping paymentHeader(const QString& table, Map party)
{
    Mapping m{table, QString(), SiblingKeyMaps::MapCount, false, {}, false, {}, {}};
    m.rules = same({"PaymentNomer"});
    m.rules << finder("Customer", party, "Customer");
    m.rules += same({"DatePaid", "Date", "Deposit", "Comments", "KeyCode", "cc"});
    m.rules << Rule{"PaymentMethod", Take::Method, "PaymentKind"};
    m.rules += same({"CreditCard", "Total", "PaidAmount"});
    m.rules << stamp("UserKey", Take::UserKey) << stamp("DateEdit", Take::Now);
    return m;
}

// A payment line's InvKey can point into different tables. The pairs in kinds tell, by the text of
// the line's Payment column, which map the key belongs to; the text must match exactly, including
// case.
Mapping paymentLines(const QString& table, QVector<QPair<QString, Map>> kinds, bool letEventsRun)
{
    Mapping m{table, QString(), SiblingKeyMaps::MapCount, letEventsRun, {}, false, std::move(kinds), {}};
    m.rules << Rule{"InvKey", Take::PaymentLineKey, "InvKey"};
    m.rules += same({"InvNomer", "Date", "BalanceDue", "PaidAmount", "Notes", "PaymentNomer", "Payment"});
    return m;
}

// Built on the first call and kept. It uses the string lists defined above at namespace scope, so
// it must not be called while other static objects are still being initialised.
const QVector<Mapping>& mappings()
{
    static const QVector<Mapping> all = [] {
        QVector<Mapping> v;
        // The order of this list is the order of copying, and it is a rule, not a matter of taste:
        // parties and products come first, then each header before its lines, and documents before
        // the payments that link to them. A lookup in a map not yet filled gives 0, with no error.
        v << party("Vendor", "VendorKey", SiblingKeyMaps::Vendor, "VendorNomer", false);
        v << party("Customer", "CustomerKey", SiblingKeyMaps::Customer, "CustomNomer", true);

        Mapping product{"Product", "ProductKey", SiblingKeyMaps::Product, true, {}, false, {}, {}};
        product.rules << Rule{"ProdType", Take::Fixed, {}, SiblingKeyMaps::MapCount, 2};
        product.rules += same({"ProductCode", "InvDescription", "PODescription"});
        // The target's ProductName and FullName have no source column of their own here: all three
        // name columns take the product code.
        product.rules << Rule{"ProductName", Take::Same, "ProductCode"} << Rule{"FullName", Take::Same, "ProductCode"};
        product.rules += same({"ListPrice", "YourCost", "Weight", "KeyCode", "TaxInv", "TaxPO", "NonStock",
                               "NonDepleting", "MaxQuantity", "MinQuantity", "TargetQuantity", "PercentList",
                               "PercentSales", "MethodList", "MethodSales", "HoldSales", "Comments"});
        product.rules << stamp("UserKey", Take::UserKey) << stamp("DateEdit", Take::Now);
        v << product;

        v << salesHeader("SOrder", SiblingKeyMaps::SOrder, false);
        v << salesLines("OrderDetail", SiblingKeyMaps::SOrder, SiblingKeyMaps::OrderLine);
        v << salesHeader("Invoice", SiblingKeyMaps::Invoice, true);
        v << salesLines("InvoiceDetail", SiblingKeyMaps::Invoice, SiblingKeyMaps::MapCount);

        Mapping po{"POrder", "POrdKey", SiblingKeyMaps::POrder, false, {}, false, {}, {}};
        po.rules = same({"POrdNomer"});
        po.rules << finder("Vendor", SiblingKeyMaps::Vendor, "Vendor");
        po.rules += same(numbered("ShipTo", 1, 4) + kHeaderTexts);
        po.rules << Rule{"TermPkey", Take::Term, "Terms"};
        po.rules += same(QStringList{"DateRequired", "DateReceived"} + kTotals + QStringList{"Payment", "ReceivedOn"});
        po.rules << stamp("UserKey", Take::UserKey) << stamp("DateEdit", Take::Now);
        v << po;

        Mapping poLines{"POrderDetail", QString(), SiblingKeyMaps::MapCount, true, {}, false, {}, {}};
        poLines.rules << finder("ProductKey", SiblingKeyMaps::Product, "ProductKey");
        poLines.rules += same({"ProductCode", "Quantity", "Description", "UnitPrice", "Extention"});
        poLines.rules << finder("POrdKey", SiblingKeyMaps::POrder, "POrdKey");
        poLines.rules += same({"Taxable", "POrdNomer", "Received"});
        v << poLines;

        Mapping receiver{"Receiver", "ReceiverKey", SiblingKeyMaps::Receiver, false, {}, false, {}, {}};
        receiver.rules = same({"ReceiverNomer"});
        receiver.rules << finder("Vendor", SiblingKeyMaps::Vendor, "Vendor");
        receiver.rules += same({"VendorInv", "POrdNomer"});
        receiver.rules << finder("POrdKey", SiblingKeyMaps::POrder, "POrdKey");
        receiver.rules += same(QStringList{"ShipTo4"} + kHeaderTexts);
        receiver.rules << Rule{"TermsKey", Take::Term, "Terms"};
        receiver.rules += same(QStringList{"DateRequired", "DateReceived"} + kTotals
                               + QStringList{"Payment", "ReceivedOn", "Serialized"});
        receiver.rules << stamp("UserKey", Take::UserKey) << stamp("DateEdit", Take::Now);
        v << receiver;

        // The lines carry the key of the purchase order, not that of the Receiver row, so the
        // Receiver map is used only by the vendor payment lines.
        Mapping receiverLines{"ReceiverDetail", QString(), SiblingKeyMaps::MapCount, true, {}, false, {}, {}};
        receiverLines.rules << finder("ProductKey", SiblingKeyMaps::Product, "ProductKey");
        receiverLines.rules += same({"ProductCode", "Quantity", "Description", "UnitPrice", "Extention",
                                     "ToDayReceiv", "Taxable", "ReceiverNomer", "Received"});
        receiverLines.rules << finder("POrdKey", SiblingKeyMaps::POrder, "POrdKey");
        receiverLines.rules += same({"Costs", "ReceivPrice", "Serial"});
        v << receiverLines;

        v << paymentHeader("PaymentVen", SiblingKeyMaps::Vendor);
        v << paymentLines("PaymentDetailVen", {{"POrder", SiblingKeyMaps::POrder}, {"Receive", SiblingKeyMaps::Receiver}}, true);
        v << paymentHeader("Payment", SiblingKeyMaps::Customer);
        v << paymentLines("PaymentDetail", {{"Order", SiblingKeyMaps::SOrder}, {"Invoice", SiblingKeyMaps::Invoice}}, false);
        return v;
    }();
    return all;
}

// The names are read from the source and written to the target under the same spelling.
// copyCompany() relies on the position of each name here to find its value in the row.
const QStringList kCompanyColumns = QStringList{"CompanyNomer", "CompanyName", "ShortName", "Type", "PaymentTerm"}
                                    + numbered("BillingAddress", 1, 4) + numbered("ShippAddress", 1, 4)
                                    + QStringList{"Phone1",  "Phone2",     "Email",        "PrintNotesInv", "PrintNotesSt",
                                                  "Comments", "Salesperson", "TaxRate",     "TaxInv",        "TaxPO",
                                                  "BarCode", "SMTP",        "DefaultEmail", "FileOpen",      "DataProvider",
                                                  "ServerName", "AdminName", "AdminPwd"};
// What an import into the open database leaves of its company row: its two logins.
const QStringList kKeptCompanyColumns = {"AdminName", "AdminPwd", "PaymentTerm", "Type"};

// The source columns a mapping reads, each once, in a fixed order.
QStringList sourceColumns(const Mapping& m)
{
    QStringList out;
    auto take = [&](const QString& c) {
        // Names are told apart without regard to case, but copyTable() later finds their positions
        // by exact spelling. A mapping must therefore spell a source column the same way wherever
        // it names it, or the second spelling is not found.
        if (!c.isEmpty() && !out.contains(c, Qt::CaseInsensitive))
            out << c;
    };
    if (m.own != SiblingKeyMaps::MapCount)
        take(m.key);
    for (const Rule& r : m.rules)
        take(r.source);
    // The party number text needs the company name, and the payment line key needs Payment, even
    // if no rule were to read them.
    if (!m.numberColumn.isEmpty())
        take(QStringLiteral("CompanyName"));
    if (!m.kinds.isEmpty())
        take(QStringLiteral("Payment"));
    return out;
}

// Thrown inside the copy to stop it, with the table at fault; the table is empty when the
// transaction itself fails.
class Failure {
public:
    Failure(QString table, QString error) : table(std::move(table)), error(std::move(error)) {}
    QString table;
    QString error;
};

// The fallback stands in only when the connection reported nothing; otherwise the descriptions are
// joined, one to a line.
QString errorsText(const QList<DbError>& errors, const QString& fallback)
{
    QStringList lines;
    for (const DbError& e : errors)
        lines << e.description;
    return lines.isEmpty() ? fallback : lines.join('\n');
}

const CatalogColumn* catalogColumn(const QString& table, const QString& column)
{
    const CatalogTable* t = FindCatalogTable(table);
    return t ? t->column(column) : nullptr;
}

// A source value in the kind of its target column, texts cut to the column's size, a text in a
// number column read as files write numbers. Throws Failure when the value has no form of that kind.
QVariant toTarget(const QString& table, const QString& column, const QVariant& v)
{
    const CatalogColumn* c = catalogColumn(table, column);
    const bool null = !v.isValid() || v.isNull();
    // A column the catalog does not know has no kind to convert to, so its value passes unchanged.
    if (!c)
        return v;
    auto refuse = [&](const char* kind) -> QVariant {
        throw Failure(table, QStringLiteral("Column %1: the value \"%2\" is no %3.")
                                 .arg(column, VariantText(v), QLatin1String(kind)));
    };
    switch (c->kind) {
    // A number counts as yes when it is not 0, so -1 and 1 both become 1. Only a value that is no
    // number is compared with the words true, yes, false and no, trimmed and in either case.
    case ColumnKind::YesNo: {
        if (null) // the column takes no Null: its default
            return 0;
        if (const auto n = FileNumber(v))
            return *n != 0 ? 1 : 0;
        const QString t = v.toString().trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("yes"))
            return 1;
        if (t == QLatin1String("false") || t == QLatin1String("no"))
            return 0;
        return refuse("Yes/No value");
    }
    case ColumnKind::Key:
    case ColumnKind::Integer:
        // A Null keeps the type of its column, here and in the cases below, instead of turning
        // into 0 or an empty text.
        if (null)
            return QVariant(QMetaType(QMetaType::LongLong));
        // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3. Infinity and NaN are
        // turned away first, since llround has no defined result for them.
        if (const auto n = FileNumber(v); n && std::isfinite(*n))
            return qlonglong(std::llround(*n));
        return refuse("whole number");
    case ColumnKind::Number:
        if (null)
            return QVariant(QMetaType(QMetaType::Double));
        if (const auto n = FileNumber(v))
            return *n;
        return refuse("number");
    case ColumnKind::Date:
        if (null || v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
            return v;
        if (v.typeId() == QMetaType::QString) {
            const QString t = v.toString().trimmed();
            // Three forms are tried in turn: ISO date and time, the same with a blank between
            // them, and a date alone, which becomes the start of that day. A text that fits none
            // is refused.
            QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
            if (!dt.isValid())
                dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (!dt.isValid())
                dt = QDate::fromString(t, Qt::ISODate).startOfDay();
            if (dt.isValid())
                return dt;
        }
        return refuse("date");
    case ColumnKind::Text:
    case ColumnKind::Memo: {
        if (null)
            return QVariant(QMetaType(QMetaType::QString));
        // Each type gets a fixed written form before it is cut: a boolean becomes 1 or 0, and a
        // double is written with 15 significant digits, so that 0.1 + 0.2 reads 0.3 and not
        // 0.30000000000000004. Raw bytes have no text form and are refused.
        QString t;
        if (v.typeId() == QMetaType::QString)
            t = v.toString();
        else if (v.typeId() == QMetaType::Bool)
            t = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        else if (v.typeId() == QMetaType::Double)
            t = QString::number(v.toDouble(), 'g', 15);
        else if (v.typeId() == QMetaType::QDateTime)
            t = Dialect::sqliteDateText(v.toDateTime());
        else if (v.typeId() == QMetaType::QByteArray)
            return refuse("text");
        else
            t = v.toString();
        return CutToColumn(table, column, t);
    }
    case ColumnKind::Bytes: break;
    }
    return v;
}

// The single-column unique index of a table (its document number); empty when none.
QString uniqueNumberColumn(const QString& table)
{
    if (const CatalogTable* t = FindCatalogTable(table))
        for (const CatalogIndex& i : t->indexes)
            if (i.unique && i.columns.size() == 1)
                return i.columns.first();
    return QString();
}

// Holds the state of one import: the key maps, the lookup caches and the count of party numbers.
// It keeps references to source, target and options, which must outlive it, and it expects the
// caller to have a transaction open.
class Copier {
public:
    Copier(SourceDatabase& source, Connection& target, const SiblingImportOptions& options)
        : source_(source), target_(target), options_(options)
    {
    }

    void run(SiblingImportOutcome& out)
    {
        // Must come before anything is read from the target, since copyTable() takes the first
        // free key once and counts on from there.
        lockTables();
        copyCompany();
        for (const Mapping& m : mappings()) {
            copyTable(m);
            // The callback runs inside the open transaction, after the table's rows are written
            // and before the next table is read.
            if (m.letEventsRun && options_.tableDone)
                options_.tableDone(m.table);
        }
        // Party numbers made from number and name may coincide; that does not stop the import by
        // itself but is reported.
        for (const auto& [folded, entry] : numbers_)
            if (entry.count > 1)
                out.sharedNumbers << QStringLiteral("%1 \"%2\" (%3 rows)").arg(entry.table, entry.text).arg(entry.count);
        // The map has no fixed order of iteration, so sorting makes the report the same from run
        // to run.
        out.sharedNumbers.sort();
    }

    SiblingKeyMaps maps;

private:
    QString targetErrors(const QString& fallback) const { return errorsText(target_.errors(), fallback); }

    // Others wait until the copy ends, so the keys and numbers read stay free.
    void lockTables()
    {
        QStringList tables{QStringLiteral("Company")};
        tables += SiblingTables();
        for (const QString& t : tables) {
            const CatalogTable* c = FindCatalogTable(t);
            // The lock statement wants a column; the table's first one from the catalog serves, or
            // the constant 1 when the catalog has no such table.
            if (!target_.execute(target_.dialect().lockTableStatement(t, c ? c->columns.first().name : QStringLiteral("1"))))
                throw Failure(t, targetErrors(QStringLiteral("The table cannot be locked.")));
        }
    }

    // The first row of the source's Company over the target's first row (or a new one).
    void copyCompany()
    {
        const QString table = QStringLiteral("Company");
        QVariantList row;
        const bool read = source_.readRows(table, kCompanyColumns, [&](const QVariantList& values) {
            row = values;
            // Returning false ends the reading after the first row.
            return false;
        });
        // Stopping early may look like a failed read, so only reported errors count as failure.
        // With no row and no error the target's company row is left as it is.
        if (!read && !source_.errors().isEmpty())
            throw Failure(table, errorsText(source_.errors(), QString()));
        if (row.isEmpty())
            return;
        QStringList columns;
        QVariantList values;
        for (int i = 0; i < kCompanyColumns.size(); ++i) {
            const QString& c = kCompanyColumns[i];
            // An import into a database already in use keeps its own values for these columns; a
            // new database takes them from the source.
            if (!options_.newDatabase && kKeptCompanyColumns.contains(c))
                continue;
            QVariant v = toTarget(table, c, row[i]);
            if (c == QLatin1String("AdminPwd")) { // kept as a digest; the login compares it trimmed
                const QString plain = TrimBlanks(NzText(v).toString());
                // An empty password stays empty, and one that is already a digest is not digested
                // a second time, which would make it match nothing.
                v = plain.isEmpty() || IsPasswordDigest(plain) ? plain : PasswordDigest(plain);
            } else if (c == QLatin1String("Type")) { // the SMTP password, sealed
                v = ProtectSmtpPassword(NzText(v).toString());
            }
            columns << c;
            values << v;
        }
        columns << QStringLiteral("DateEdit");
        values << options_.now;

        // The minimum is Null when the table is empty, and the result may also be invalid after a
        // failed query, so the errors are checked before the value decides between update and
        // insert.
        const QVariant first = target_.scalar(QStringLiteral("select min(CompanyKey) from Company"));
        if (!target_.errors().isEmpty())
            throw Failure(table, targetErrors(QStringLiteral("The company row cannot be read.")));
        QString sql;
        if (first.isValid() && !first.isNull()) {
            QStringList sets;
            for (const QString& c : std::as_const(columns))
                sets << target_.dialect().quoteIdentifier(c) + QStringLiteral("=?");
            sql = QStringLiteral("update Company set ") + sets.join(',') + QStringLiteral(" where CompanyKey=?");
            // The key binds to the last question mark, so it must follow the column values.
            values << first;
        } else {
            QStringList quoted;
            for (const QString& c : std::as_const(columns))
                quoted << target_.dialect().quoteIdentifier(c);
            // One mark for each column, with the last comma cut off: three columns give ?,?,?.
            sql = QStringLiteral("insert into Company (") + quoted.join(',') + QStringLiteral(") values (")
                  + QStringLiteral("?,").repeated(int(columns.size())).chopped(1) + QLatin1Char(')');
        }
        if (!target_.execute(sql, values))
            throw Failure(table, targetErrors(QStringLiteral("The company row cannot be written.")));
    }

    // The key of a payment term or method text, found or added once per text.
    long lookupKey(const QString& table, const QVariant& value, const QString& lookupTable, const QString& column,
                   FoldedNames& cache, long (*add)(QString&, Connection&))
    {
        // The text is trimmed and cut to the lookup column before the search, so source texts that
        // differ only in outer blanks or beyond that size share one row. An empty text has no row
        // and gives key 0.
        QString text = CutToColumn(lookupTable, column, TrimBlanks(NzText(value).toString()));
        if (text.isEmpty())
            return 0;
        if (cache.contains(text))
            return cache.key(text);
        // The function add takes the text by reference and may change it, so the text as asked is
        // kept for the cache and the error message.
        const QString asked = text;
        const long key = add(text, target_);
        if (key == 0)
            throw Failure(table, targetErrors(QStringLiteral("\"%1\" cannot be added to %2.").arg(asked, lookupTable)));
        cache.insert(asked, key);
        return key;
    }

    // Copies one table. First it works out where each value sits in the source row, then it reads
    // what the target already holds, and then it converts and writes row by row inside the
    // reader's callback. The order of the target columns, the key first and then one for each
    // rule, must equal the order in which values are appended below.
    void copyTable(const Mapping& m)
    {
        const QStringList from = sourceColumns(m);
        auto at = [&](const QString& column) { return int(from.indexOf(column)); };
        QVector<int> sourceAt;
        QStringList to;
        if (m.own != SiblingKeyMaps::MapCount)
            to << m.key;
        for (const Rule& r : m.rules) {
            // This list runs parallel to m.rules, not to the target columns, which may have the
            // key in front.
            sourceAt << (r.source.isEmpty() ? -1 : at(r.source));
            to << r.target;
        }
        const int keyAt = m.own != SiblingKeyMaps::MapCount ? at(m.key) : -1;
        const int nameAt = m.numberColumn.isEmpty() ? -1 : at(QStringLiteral("CompanyName"));
        const int kindAt = m.kinds.isEmpty() ? -1 : at(QStringLiteral("Payment"));
        const CatalogColumn* numberColumn = m.numberColumn.isEmpty() ? nullptr : catalogColumn(m.table, m.numberColumn);
        const int numberSize = numberColumn ? numberColumn->size : 0;

        // Document numbers are unique: one the target holds, or two rows share, stops the copy.
        const QString unique = uniqueNumberColumn(m.table);
        int uniqueAt = -1;
        FoldedNames held;
        if (!unique.isEmpty()) {
            // Stays -1 when no rule fills the unique column; then the rows are not checked for it.
            uniqueAt = int(to.indexOf(unique));
            auto rs = target_.query(QStringLiteral("select ") + unique + QStringLiteral(" from ") + m.table);
            if (!rs)
                throw Failure(m.table, targetErrors(QStringLiteral("The numbers cannot be read.")));
            for (; !rs->eof(); rs->moveNext())
                if (!rs->value(0).isNull())
                    held.insert(rs->value(0).toString(), 1);
        }

        // Keys are given out here and not by the database, because the new key must be known at
        // once to be recorded in the map. If the first free key is 41, the rows get 41, 42, 43 and
        // so on in reading order.
        qlonglong nextKey = 0;
        if (m.own != SiblingKeyMaps::MapCount) {
            const QVariant k = target_.scalar(target_.dialect().firstFreeKeyQuery(m.table, m.key));
            if (!k.isValid() || k.isNull())
                throw Failure(m.table, targetErrors(QStringLiteral("No key can be given to the new rows.")));
            nextKey = k.toLongLong();
        }

        MultiRowInsert writer(target_, m.table, to);
        std::optional<Failure> failed;
        QVariantList values;
        values.reserve(to.size());
        const bool read = source_.readRows(m.table, from, [&](const QVariantList& row) {
            try {
                values.clear();
                if (keyAt >= 0) {
                    // Recorded before the rules run. Each row uses up a new key, even one whose
                    // source key is not recorded because it is missing or came before.
                    maps.add(m.own, row[keyAt], long(nextKey));
                    values << nextKey++;
                }
                QString numberText;
                if (nameAt >= 0)
                    numberText = PartyNumberText(row[at(m.numberColumn)], row[nameAt], m.trimNumber, numberSize);
                for (int i = 0; i < m.rules.size(); ++i) {
                    const Rule& r = m.rules[i];
                    // Rules without a source get an empty value, which their cases do not use.
                    const QVariant& v = sourceAt[i] >= 0 ? row[sourceAt[i]] : QVariant();
                    switch (r.take) {
                    case Take::Same: values << toTarget(m.table, r.target, v); break;
                    // A reference whose row was not copied becomes 0, not Null.
                    case Take::Finder: values << qlonglong(maps.find(r.map, v)); break;
                    case Take::Term:
                        values << qlonglong(lookupKey(m.table, v, "PaymentTerms", "PaymentTerm", terms_, &AddPaymentTerm));
                        break;
                    case Take::Method:
                        values << qlonglong(
                            lookupKey(m.table, v, "PaymentMethod", "PaymentMethod", methods_, &AddPaymentMethod));
                        break;
                    case Take::NumberText: values << CutToColumn(m.table, r.target, numberText); break;
                    case Take::Fixed: values << r.fixed; break;
                    case Take::UserKey: values << qlonglong(options_.userKey); break;
                    case Take::Now: values << options_.now; break;
                    case Take::PaymentLineKey: {
                        const QString kind = NzText(row[kindAt]).toString();
                        // Here the two cases differ: a kind not listed leaves Null, while a listed
                        // kind whose document is not found gives 0.
                        QVariant key(QMetaType(QMetaType::LongLong)); // other kinds name no document
                        for (const auto& [name, map] : m.kinds)
                            if (kind == name)
                                key = qlonglong(maps.find(map, v));
                        values << key;
                        break;
                    }
                    }
                }
                if (uniqueAt >= 0) {
                    const QVariant& number = values[uniqueAt];
                    // The same set holds the target's numbers and those of the rows read so far,
                    // so one insert finds both clashes. It compares the converted value, as it
                    // will be stored, and Null numbers are left out.
                    if (!number.isNull() && !held.insert(number.toString(), 1))
                        throw Failure(m.table, QStringLiteral("%1 number \"%2\" is already in the database, or the "
                                                              "source holds it twice.")
                                                   .arg(m.table, number.toString()));
                }
                if (nameAt >= 0)
                    noteNumber(m.table, numberText);
                if (!writer.add(values))
                    throw Failure(m.table, targetErrors(QStringLiteral("The rows cannot be written.")));
                return true;
            } catch (const Failure& f) {
                // The failure is stored and the reader told to stop, so that the exception does
                // not pass through the source's reading code; it is thrown again once readRows()
                // has returned.
                failed.emplace(f);
            } catch (const AppError& e) {
                failed.emplace(m.table, e.description());
            }
            return false;
        });
        // Looked at before the result of the read, because a stop from the callback would
        // otherwise be reported as a table that cannot be read.
        if (failed)
            throw *failed;
        if (!read)
            throw Failure(m.table, errorsText(source_.errors(), QStringLiteral("The table cannot be read.")));
        // The writer gathers rows, so the last ones reach the table only here, and an error in
        // them shows only now.
        if (!writer.flush())
            throw Failure(m.table, targetErrors(QStringLiteral("The rows cannot be written.")));
        if (m.own != SiblingKeyMaps::MapCount) {
            // The rows brought their own keys, so a database that counts keys itself must be told
            // to go on after them. An empty query means that this dialect needs no such step.
            const QString catchUp = target_.dialect().keyCounterCatchUpQuery(m.table, m.key);
            if (!catchUp.isEmpty() && !target_.query(catchUp))
                throw Failure(m.table, targetErrors(QStringLiteral("The key counter cannot be set.")));
        }
    }

    void noteNumber(const QString& table, const QString& text)
    {
        // The key joins table and folded text with a separator, so a vendor and a customer of the
        // same text are counted apart, and no table name can run into the text. The entry keeps
        // the spelling that came first.
        Shared& s = numbers_[table.toStdU32String() + U'\x1f' + FoldedNames::fold(text)];
        if (s.count++ == 0) {
            s.table = table;
            s.text = text;
        }
    }

    struct Shared {
        QString table;
        QString text;
        int count = 0;
    };

    SourceDatabase& source_;
    Connection& target_;
    const SiblingImportOptions& options_;
    // Kept over all tables, so a term first met in a sales order is not searched for or added
    // again for a purchase order.
    FoldedNames terms_, methods_;
    std::unordered_map<std::u32string, Shared> numbers_;
};

} // namespace

// The tables in the order they are copied, without Company, which is handled apart.
const QStringList& SiblingTables()
{
    static const QStringList tables = [] {
        QStringList t;
        for (const Mapping& m : mappings())
            t << m.table;
        return t;
    }();
    return tables;
}

// Joins number and name with one blank: "100 " and "Acme" give "100 Acme" when trimmed and "100
// Acme" when not. The blank is put in even if one part is missing, so no number gives " Acme". The
// result is fitted to the given size.
QString PartyNumberText(const QVariant& number, const QVariant& companyName, bool trimNumber, int size)
{
    QString n = number.isNull() ? QString() : number.toString();
    if (trimNumber)
        n = TrimBlanks(n);
    const QString name = companyName.isNull() ? QString() : companyName.toString();
    const QString text = n + QLatin1Char(' ') + name;
    return FitText(text, size);
}

void SiblingKeyMaps::add(Map map, const QVariant& sourceKey, long newKey)
{
    // A key that is Null or no whole number becomes 0 here, and keys of 0 or less are not
    // recorded, so such a row is copied but cannot be referred to.
    const long key = FileWholeNumber(sourceKey).value_or(0);
    if (key > 0 && map < MapCount && !maps_[map].contains(key))
        maps_[map].insert(key, newKey); // a key that comes again keeps its first row
}

// Gives 0 for a source key that is missing, not positive or not recorded, and also for MapCount.
long SiblingKeyMaps::find(Map map, const QVariant& sourceKey) const
{
    const long key = FileWholeNumber(sourceKey).value_or(0);
    if (key <= 0 || map >= MapCount)
        return 0;
    return maps_[map].value(key, 0);
}

// Names the first table or column the copy would need and the source lacks; an empty text means
// that all are there. It asks for the columns of sourceColumns(), the same the copy reads, so a
// new rule is covered without a change here. Case is ignored.
QString MissingSiblingColumns(SourceDatabase& source)
{
    QVector<QPair<QString, QStringList>> needs{{QStringLiteral("Company"), kCompanyColumns}};
    for (const Mapping& m : mappings())
        needs.append({m.table, sourceColumns(m)});
    for (const auto& [table, columns] : std::as_const(needs)) {
        const auto has = source.columns(table);
        if (!has)
            return QStringLiteral("The source database has no table %1.").arg(table);
        QSet<QString> names;
        for (const SourceColumn& c : *has)
            names.insert(c.name.toLower());
        for (const QString& c : columns)
            if (!names.contains(c.toLower()))
                return QStringLiteral("The table %1 of the source database has no column %2.").arg(table, c);
    }
    return QString();
}

// All or nothing: a throw leaves the block before the commit, and ok turns true only after the
// commit succeeded.
SiblingImportOutcome CopySiblingDatabase(SourceDatabase& source, Connection& target, const SiblingImportOptions& options)
{
    SiblingImportOutcome out;
    try {
        Transaction tx(target);
        if (!tx.ok())
            throw Failure(QString(), errorsText(target.errors(), QStringLiteral("The transaction cannot be started.")));
        Copier copier(source, target, options);
        copier.run(out);
        if (!tx.commit())
            throw Failure(QString(), errorsText(target.errors(), QStringLiteral("The transaction cannot be committed.")));
        out.ok = true;
    } catch (const Failure& f) {
        // Starts afresh, so shared numbers gathered before the failure are not reported for rows
        // that were not kept.
        out = SiblingImportOutcome();
        out.table = f.table;
        out.error = f.error;
    } catch (const AppError& e) {
        out = SiblingImportOutcome();
        out.error = e.description();
    }
    return out;
}
