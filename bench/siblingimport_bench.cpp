// The sibling-database import's copy: a stand-in with 20,000 parties, 50,000 invoices and
// 200,000 invoice lines (SQLite, the program's own tables) into an empty company database of
// each engine, against a bare copy of the same rows and columns (one read per source table,
// keys given by the copier and translated through hash maps, terms found once per text,
// prepared multi-row INSERTs in one transaction, the engines' C APIs). Medians of five turns.
// Usage: bench_siblingimport_bench [scale]
#include "benchsupport.h"
#include "core/data/dialect.h"
#include "core/data/sqlitesource.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "interop/siblingimport.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <libpq-fe.h>
#include <optional>
#include <string>
#include <unordered_map>

namespace {

// Generates a SQLite source file, then times CopySiblingDatabase against the hand-written
// BareCopy, both reading that file and writing to the same target connection; the import may take
// at most Target times as long. main must scale the counts and set SourcePath before measure runs,
// because the functions here read them as globals. tables() describes the bare copy's columns as
// data, BareCopy::copy turns each source row into Values by those rules, and write() sends them in
// batches to the engine in use. Parties and products are copied before invoices, and invoices
// before their lines, since each copy fills key maps that later ones read.
constexpr double Target = 2.0;
int Parties = 20000;
int Invoices = 50000;
int Lines = 200000;
// Not scaled: lines refer to product keys 1 to 500 at any scale.
constexpr int Items = 500;
QString SourcePath;

// The expression (i % Parties) + 1 stays within 1 to Parties, so each invoice names an existing
// party, which the check in measure relies on. At full size the 200,000 lines spread over 50,000
// invoices, four to each. Terms takes just ten texts, "Net 0" to "Net 9", so few term rows are
// created however many invoices there are.
bool fillSource(Connection& c)
{
    const Dialect& d = c.dialect();
    const QString n = "i";
    return CreateTables(c) && bench::makeNumbers(c, std::max({Parties, Invoices, Lines}))
           && bench::run(c, bench::numberedRows(
                                "Customer (CustomerKey, CustomNomer, CompanyName, ShortName, BillingAddress1, "
                                "BillingAddress2, Phone1, Email, Salesperson, KeyCode)",
                                "i, " + d.concat("'C'", n) + ", " + d.concat("'Company '", n) + ", 'Short', '1 Main Street', "
                                    + d.iif("i % 4 = 0", "'Suite 5'", "NULL") + ", '555-0100', 'c@example.com', 'Ann', 'Retail'",
                                Parties))
           && bench::run(c, bench::numberedRows("Product (ProductKey, ProductCode, InvDescription, YourCost, TaxInv)",
                                                "i, " + d.concat("'ITEM'", n) + ", " + d.concat("'Item '", n) + ", i * 0.1, i % 2",
                                                Items))
           && bench::run(c, bench::numberedRows(
                                "Invoice (InvKey, InvNomer, Customer, Date, Terms, Salesperson, TaxRate, Subtotal, Tax, "
                                "Total, CalcTax, Notes)",
                                "i, " + d.concat("'I'", n) + ", (i % " + QString::number(Parties) + ") + 1, "
                                    + d.dateLiteral(QDate(2024, 1, 5)) + ", " + d.concat("'Net '", "(i % 10)")
                                    + ", 'Bob', 7, i, i * 0.07, i * 1.07, 1, NULL",
                                Invoices))
           && bench::run(c, bench::numberedRows(
                                "InvoiceDetail (InvDetKey, InvKey, InvNomer, ProductKey, ProductCode, Description, "
                                "Quantity, UnitPrice, Extention, Taxable)",
                                "i, (i % " + QString::number(Invoices) + ") + 1, " + d.concat("'I'", "((i % " + QString::number(Invoices) + ") + 1)")
                                    + ", (i % " + QString::number(Items) + ") + 1, 'ITEM', 'An item', 2, 1.5, 3, 'Y'",
                                Lines));
}

bool resetTarget(Connection& c)
{
    // PaymentTerms must be emptied too: each bare turn starts with no known terms and inserts them
    // again, so rows would otherwise pile up from turn to turn.
    for (const char* t : {"Company", "Vendor", "Customer", "Product", "Invoice", "InvoiceDetail", "PaymentTerms", "PaymentMethod"})
        if (!bench::run(c, QString("delete from ") + t))
            return false;
    return true;
}

// ---- The bare copy: the same target columns the import writes for the filled tables.

struct Col {
    std::string target;
    char how;           // 's' source column, 'k' the new key, 'm' a key through a map, 't' terms,
                        // 'n' the number text, 'f' fixed text, 'u' the user, 'd' now
    std::string arg;    // source column, map name or fixed value
};
struct Table {
    // name serves as both source and target table. key is the source's key column, and own names
    // the map that receives old key to new key; both are empty when no later table refers to the
    // rows.
    std::string name, key, own;
    std::vector<Col> cols;
};

std::vector<Col> same(std::initializer_list<const char*> names)
{
    std::vector<Col> out;
    for (const char* n : names)
        out.push_back({n, 's', n});
    return out;
}

std::vector<Table> tables()
{
    // Takes the list by value and returns it extended with the two edit-stamp columns; the invoice
    // lines go without them.
    auto stamp = [](std::vector<Col> v) {
        v.push_back({"UserKey", 'u', ""});
        v.push_back({"DateEdit", 'd', ""});
        return v;
    };
    // CustomNomer and FullName both receive the number text that copy() builds, so they are equal
    // in each copied party.
    std::vector<Col> party{{"CustomerKey", 'k', ""}, {"CustomNomer", 'n', ""}, {"FullName", 'n', ""}};
    for (const Col& c : same({"CompanyName", "ShortName", "BillingAddress1", "BillingAddress2", "BillingAddress3",
                              "BillingAddress4", "ShippAddress1", "ShippAddress2", "ShippAddress3", "ShippAddress4",
                              "Phone1", "Phone2", "Email", "PrintNotesInv", "PrintNotesSt", "Comments", "Salesperson",
                              "KeyCode"}))
        party.push_back(c);
    std::vector<Col> product{{"ProductKey", 'k', ""}, {"ProdType", 'f', "2"}};
    for (const Col& c : same({"ProductCode", "InvDescription", "PODescription"}))
        product.push_back(c);
    // ProductCode feeds three target columns but is selected once, because copy() reuses the
    // position of a column it already reads.
    product.push_back({"ProductName", 's', "ProductCode"});
    product.push_back({"FullName", 's', "ProductCode"});
    for (const Col& c : same({"ListPrice", "YourCost", "Weight", "KeyCode", "TaxInv", "TaxPO", "NonStock", "NonDepleting",
                              "MaxQuantity", "MinQuantity", "TargetQuantity", "PercentList", "PercentSales", "MethodList",
                              "MethodSales", "HoldSales", "Comments"}))
        product.push_back(c);
    std::vector<Col> invoice{{"InvKey", 'k', ""}, {"InvNomer", 's', "InvNomer"}, {"Customer", 'm', "Customer"}};
    for (const Col& c : same({"ShipTo1", "ShipTo2", "ShipTo3", "ShipTo4", "Date", "Salesperson", "Comments", "KeyCode", "Statement"}))
        invoice.push_back(c);
    invoice.push_back({"TermPkey", 't', "Terms"});
    for (const Col& c : same({"DateRequired", "TaxRate", "TaxRate2", "DiscountProc", "Discount", "Subtotal", "Shipping",
                              "Tax", "Tax2", "Total", "CalcTax", "CalcTax2", "TaxShipping", "TaxShipping2", "PaidAmount",
                              "BalanceDue", "Notes", "signature", "OrdNomer"}))
        invoice.push_back(c);
    // mapOf turns this into "Invoice.OrdKey", a map that no table fills, so each invoice gets 0
    // here; OrdDetKey on the lines works the same way.
    invoice.push_back({"OrdKey", 'm', "OrdKey"});
    invoice.push_back({"Serialized", 's', "Serialized"});
    std::vector<Col> lines{{"ProductKey", 'm', "ProductKey"}};
    for (const Col& c : same({"ProductCode", "Quantity", "Description", "UnitPrice", "Extention"}))
        lines.push_back(c);
    lines.push_back({"InvKey", 'm', "InvKey"});
    for (const Col& c : same({"Taxable", "InvNomer", "Serial"}))
        lines.push_back(c);
    lines.push_back({"OrdDetKey", 'm', "OrdDetKey"});
    return {{"Customer", "CustomerKey", "Customer", stamp(party)},
            {"Product", "ProductKey", "Product", stamp(product)},
            {"Invoice", "InvKey", "Invoice", stamp(invoice)},
            {"InvoiceDetail", "", "", lines}};
}

// The map a translated column reads.
std::string mapOf(const std::string& table, const std::string& column)
{
    if (column == "Customer")
        return "Customer";
    if (column == "ProductKey")
        return "Product";
    if (column == "InvKey")
        return "Invoice";
    return table + "." + column; // nothing imported: 0
}

using Maps = std::unordered_map<std::string, std::unordered_map<long long, long long>>;

// A value to write: Null, a whole number, or text (SQLite: the source value bound as it is).
struct Value {
    enum { Null, Int, Text, Source } kind = Null;
    long long i = 0;
    std::string text;
    // Made by sqlite3_value_dup and freed by flush in copy(). Value has no destructor, so copying
    // one copies just the pointer, and it must be freed once.
    sqlite3_value* source = nullptr;
};

Value whole(long long i)
{
    Value v;
    v.kind = Value::Int;
    v.i = i;
    return v;
}

class BareCopy {
public:
    // The caller passes either lite or pg and leaves the other null; a non-null pg_ selects the
    // PostgreSQL path throughout.
    BareCopy(sqlite3* src, sqlite3* lite, PGconn* pg) : src_(src), lite_(lite), pg_(pg) {}

    // Works in two steps: it first collects the source columns needed into one select, then reads
    // the rows in a single pass, giving out new keys and writing a batch whenever enough rows are
    // pending.
    void copy(const Table& t)
    {
        std::vector<std::string> from;
        // Returns the column's position in the select list, appending it when it is new. All calls
        // must come before the select text is built.
        auto at = [&](const std::string& c) {
            for (size_t i = 0; i < from.size(); ++i)
                if (from[i] == c)
                    return int(i);
            from.push_back(c);
            return int(from.size() - 1);
        };
        // The key has to be registered first, because the row loop reads the old key from column
        // 0.
        if (!t.own.empty())
            at(t.key);
        std::vector<int> src(t.cols.size(), -1);
        for (size_t i = 0; i < t.cols.size(); ++i)
            if (t.cols[i].how == 's' || t.cols[i].how == 'm' || t.cols[i].how == 't')
                src[i] = at(t.cols[i].arg);
        // For parties this adds CustomNomer at the end of the list, while CompanyName is found at
        // position 1, already there as a copied column. Elsewhere -1 turns the number text off.
        const int number = t.name == "Customer" ? at("CustomNomer") : -1;
        const int name = t.name == "Customer" ? at("CompanyName") : -1;
        std::string select = "select ";
        for (size_t i = 0; i < from.size(); ++i)
            select += (i ? "," : "") + from[i];
        select += " from " + t.name;

        // New keys count up from 1, so they collide with nothing only while the target table is
        // empty.
        long long next = 1;
        // Caps a statement at 16,000 parameters and 500 rows. Invoice has 36 columns, so 16000 /
        // 36 gives 444 rows; InvoiceDetail has 11, which would allow 1454 and is cut to 500.
        const int cols = int(t.cols.size()), per = std::clamp(16000 / cols, 1, 500);
        std::vector<Value> pending;
        // The duplicated source values are freed after write() has run the insert, as they are
        // bound to it. Freeing a null source does nothing, so all kinds of Value can pass through
        // the loop.
        auto flush = [&](int rows) {
            if (rows)
                write(t, rows, per, pending);
            for (Value& v : pending)
                sqlite3_value_free(v.source);
            pending.clear();
        };
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(src_, select.c_str(), -1, &read, nullptr);
        int rows = 0;
        while (sqlite3_step(read) == SQLITE_ROW) {
            const long long key = next++;
            if (!t.own.empty())
                maps_[t.own][sqlite3_column_int64(read, 0)] = key;
            std::string numberText;
            if (number >= 0) {
                const char* n = reinterpret_cast<const char*>(sqlite3_column_text(read, number));
                const char* c = reinterpret_cast<const char*>(sqlite3_column_text(read, name));
                // A NULL part counts as empty, so party 7 becomes "C7 Company 7". The cut is at
                // 100 bytes, and the min keeps shorter texts from being padded with zero bytes.
                numberText = std::string(n ? n : "") + " " + (c ? c : "");
                numberText.resize(std::min<size_t>(numberText.size(), 100));
            }
            for (int i = 0; i < cols; ++i) {
                const Col& c = t.cols[size_t(i)];
                Value v;
                switch (c.how) {
                case 's':
                    v.kind = Value::Source;
                    if (!pg_) // a copy: the row's own values go with the next step
                        v.source = sqlite3_value_dup(sqlite3_column_value(read, src[size_t(i)]));
                    if (pg_) {
                        // PostgreSQL gets the value in its text form, copied because SQLite's
                        // pointer does not outlast the next step; NULL stays NULL rather than
                        // becoming an empty text.
                        const unsigned char* text = sqlite3_column_text(read, src[size_t(i)]);
                        v.kind = text ? Value::Text : Value::Null;
                        if (text)
                            v.text.assign(reinterpret_cast<const char*>(text));
                    }
                    break;
                case 'k': v = whole(key); break;
                case 'm': {
                    // Asking for a name that was never filled creates an empty map, so its lookups
                    // miss like those of an unknown key. A miss writes 0, the value that counted()
                    // in measure looks for in Invoice.Customer.
                    const auto& map = maps_[mapOf(t.name, c.arg)];
                    const auto found = map.find(sqlite3_column_int64(read, src[size_t(i)]));
                    v = whole(found == map.end() ? 0 : found->second);
                    break;
                }
                case 't': {
                    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(read, src[size_t(i)]));
                    // A NULL or empty term gives key 0 and adds no row to PaymentTerms.
                    v = whole(text && *text ? termKey(text) : 0);
                    break;
                }
                case 'n': v.kind = Value::Text; v.text = numberText; break;
                case 'f': v.kind = Value::Text; v.text = c.arg; break;
                case 'u': v = whole(1); break;
                // The same moment as options.now in measure, as the 1 above equals
                // options.userKey, so both sides store the same stamps.
                case 'd': v.kind = Value::Text; v.text = "2025-03-04 10:30:00"; break;
                }
                // Values lie row after row in column order, which is the order in which insertText
                // numbers its placeholders.
                pending.push_back(std::move(v));
            }
            if (++rows == per) {
                flush(per);
                rows = 0;
            }
        }
        // Writes the short last batch: 50,000 invoices make 112 batches of 444 and leave 272. With
        // nothing left over, flush skips the write, as an insert without rows would not be valid
        // SQL.
        flush(rows);
        sqlite3_finalize(read);
    }

private:
    // Looks the text up among those already met and inserts it on a miss. The insert runs at once,
    // while the invoice that needs the key is still pending, so the term is stored before any row
    // that refers to it.
    long long termKey(const std::string& text)
    {
        const auto found = terms_.find(text);
        if (found != terms_.end())
            return found->second;
        long long key = 0;
        if (pg_) {
            const char* p[] = {text.c_str()};
            PGresult* r = PQexecParams(pg_, "insert into PaymentTerms (PaymentTerm) values ($1) returning PKey", 1,
                                       nullptr, p, nullptr, nullptr, 0);
            key = std::atoll(PQgetvalue(r, 0, 0));
            PQclear(r);
        } else {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(lite_, "insert into PaymentTerms (PaymentTerm) values (?)", -1, &st, nullptr);
            sqlite3_bind_text(st, 1, text.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_finalize(st);
            // Must be read before anything else is inserted on this connection, since it reports
            // the latest insert.
            key = sqlite3_last_insert_rowid(lite_);
        }
        terms_[text] = key;
        return key;
    }

    // PostgreSQL parameters are numbered on through all rows: two rows of three columns give
    // ($1,$2,$3),($4,$5,$6). SQLite numbers plain question marks by their position.
    std::string insertText(const Table& t, int rows) const
    {
        std::string sql = "insert into " + t.name + " (";
        for (size_t i = 0; i < t.cols.size(); ++i)
            sql += (i ? "," : "") + t.cols[i].target;
        sql += ") values ";
        int p = 0;
        for (int r = 0; r < rows; ++r) {
            sql += r ? ",(" : "(";
            for (size_t i = 0; i < t.cols.size(); ++i) {
                sql += i ? "," : "";
                if (pg_) {
                    sql += '$';
                    sql += std::to_string(++p);
                } else {
                    sql += '?';
                }
            }
            sql += ")";
        }
        return sql;
    }

    // Full batches share one prepared statement per table, while a shorter last batch has a text
    // of its own and runs as a one-off. The values must stay alive until the call returns, because
    // text is passed by pointer on both engines.
    void write(const Table& t, int rows, int per, const std::vector<Value>& values)
    {
        if (pg_) {
            // Sized up front because params keeps pointers into these strings; growing the vector
            // later could move them.
            std::vector<std::string> ints(values.size());
            std::vector<const char*> params(values.size());
            for (size_t i = 0; i < values.size(); ++i) {
                const Value& v = values[i];
                if (v.kind == Value::Int) {
                    ints[i] = std::to_string(v.i);
                    params[i] = ints[i].c_str();
                } else {
                    params[i] = v.kind == Value::Null ? nullptr : v.text.c_str();
                }
            }
            // The hash is written as digits, so the name is a plain identifier that DEALLOCATE can
            // take unquoted.
            const std::string name = "bare_" + std::to_string(std::hash<std::string>()(t.name));
            if (rows == per && !prepared_.count(name)) {
                PQclear(PQprepare(pg_, name.c_str(), insertText(t, per).c_str(), 0, nullptr));
                prepared_[name] = true;
            }
            PGresult* r = rows == per ? PQexecPrepared(pg_, name.c_str(), int(params.size()), params.data(), nullptr, nullptr, 0)
                                      : PQexecParams(pg_, insertText(t, rows).c_str(), int(params.size()), nullptr,
                                                     params.data(), nullptr, nullptr, 0);
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                std::fprintf(stderr, "bare insert: %s\n", PQerrorMessage(pg_));
            PQclear(r);
            return;
        }
        // A reference into the map, so the statement prepared for the first full batch is kept for
        // the following ones.
        sqlite3_stmt*& full = statements_[t.name];
        sqlite3_stmt* st = nullptr;
        if (rows == per) {
            if (!full)
                sqlite3_prepare_v2(lite_, insertText(t, per).c_str(), -1, &full, nullptr);
            st = full;
        } else {
            sqlite3_prepare_v2(lite_, insertText(t, rows).c_str(), -1, &st, nullptr);
        }
        for (size_t i = 0; i < values.size(); ++i) {
            const Value& v = values[i];
            const int at = int(i) + 1;
            switch (v.kind) {
            case Value::Null: sqlite3_bind_null(st, at); break;
            case Value::Int: sqlite3_bind_int64(st, at, v.i); break;
            // SQLITE_STATIC makes SQLite use the text in place without copying it, which holds
            // because the insert is stepped before the batch is cleared.
            case Value::Text: sqlite3_bind_text(st, at, v.text.c_str(), int(v.text.size()), SQLITE_STATIC); break;
            case Value::Source: sqlite3_bind_value(st, at, v.source); break;
            }
        }
        if (sqlite3_step(st) != SQLITE_DONE)
            std::fprintf(stderr, "bare insert: %s\n", sqlite3_errmsg(lite_));
        // Readies the statement for its next batch. Old bindings need no clearing, as the next
        // batch binds each parameter again before stepping.
        sqlite3_reset(st);
        // The one-off statement ends here; the shared one lives until the destructor.
        if (st != full)
            sqlite3_finalize(st);
    }

public:
    ~BareCopy()
    {
        for (auto& [name, st] : statements_)
            sqlite3_finalize(st);
        // Prepared statements last as long as the PostgreSQL session, not the transaction. Left in
        // place, they would make the next turn's PQprepare fail on a name already in use.
        for (const auto& [name, made] : prepared_)
            PQclear(PQexec(pg_, ("DEALLOCATE " + name).c_str()));
    }

private:
    sqlite3* src_;
    sqlite3* lite_;
    PGconn* pg_;
    // Kept across calls of copy(): map name, then old key to new key.
    Maps maps_;
    std::unordered_map<std::string, long long> terms_;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
    std::unordered_map<std::string, bool> prepared_;
};

void bareCopy(Connection& target, bool server)
{
    sqlite3* src = nullptr;
    sqlite3_open_v2(SourcePath.toUtf8().constData(), &src, SQLITE_OPEN_READONLY, nullptr);
    const QVariant handle = target.database().driver()->handle();
    // Qt's handle is a QVariant holding the native pointer, so its data is read as a pointer to
    // that pointer. The bare copy thus uses the very connection the import writes through.
    PGconn* pg = server ? *static_cast<PGconn* const*>(handle.constData()) : nullptr;
    sqlite3* lite = server ? nullptr : *static_cast<sqlite3* const*>(handle.constData());
    if (pg)
        PQclear(PQexec(pg, "BEGIN"));
    else
        sqlite3_exec(lite, "BEGIN", nullptr, nullptr, nullptr);
    {
        // The inner scope ends before the commit, so the destructor releases the statements while
        // the transaction is still open.
        BareCopy copy(src, lite, pg);
        for (const Table& t : tables())
            copy.copy(t);
    }
    if (pg)
        PQclear(PQexec(pg, "COMMIT"));
    else
        sqlite3_exec(lite, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(src);
}

bool measure(const char* engine, Connection& target)
{
    if (!CreateTables(target)) {
        std::fprintf(stderr, "%s: tables not created: %s\n", engine, qPrintable(target.errors().value(0).description));
        return false;
    }
    QList<DbError> errors;
    auto source = SqliteSourceDatabase::open(SourcePath, &errors);
    if (!source)
        return false;
    SiblingImportOptions options;
    options.userKey = 1;
    options.now = QDateTime(QDate(2025, 3, 4), QTime(10, 30));
    bool ok = true;
    // Checks that all lines arrived and that no invoice lost its party, which a missed key lookup
    // would show as Customer 0.
    auto counted = [&] {
        return target.scalar("select count(*) from InvoiceDetail").toInt() == Lines
               && target.scalar("select count(*) from Invoice where Customer = 0").toInt() == 0;
    };
    // Turns of the two, each on an emptied target; what a run stored is counted before the next
    // one empties it (neither is timed).
    bool ran = false;
    const auto ms = bench::takeTurns(
        5,
        {[&] {
             const SiblingImportOutcome out = CopySiblingDatabase(*source, target, options);
             if (!out.ok)
                 std::fprintf(stderr, "import failed at %s: %s\n", qPrintable(out.table), qPrintable(out.error));
             ok = out.ok && ok;
         },
         [&] { bareCopy(target, bench::isServer(engine)); }},
        [&] {
            // Before the first turn there is nothing to count. ok stands last, so an earlier
            // failure does not by itself skip the count and the emptying.
            ok = (!ran || counted()) && resetTarget(target) && ok;
            ran = true;
        });
    // No emptying follows the last turn, so its rows are counted here.
    ok = counted() && ok;
    const QString what = QString("%1 parties, %2 invoices, %3 lines").arg(Parties).arg(Invoices).arg(Lines);
    // The report comes first in the condition so that the times are printed even when a check
    // failed. Indexes 0 and 1 are the import and the bare copy.
    return bench::reportTurns(engine, qPrintable(what), ms, 0, 1, Target) && ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallSchemaInfo();
    const auto scaled = bench::scaledBy(argc, argv, 100);
    // The counts have to be scaled before fillSource uses them, and measure later compares the
    // stored lines with the same Lines.
    Parties = scaled(Parties);
    Invoices = scaled(Invoices);
    Lines = scaled(Lines);
    // Declared at this level because the source file inside it is opened again in each bare turn,
    // until main returns.
    QTemporaryDir dir;
    SourcePath = dir.filePath("pennard.mdb");
    {
        // The scope closes the connection that filled the source before measure opens the file for
        // reading.
        Connection c;
        if (!bench::openNewSqlite(c, SourcePath) || !fillSource(c) || !bench::run(c, "drop table N")) {
            std::fprintf(stderr, "source not made: %s\n", qPrintable(c.errors().value(0).description));
            return 1;
        }
    }
    return bench::onBothEngines(measure);
}
