/*
 * Describes the program's tables in compact strings and parses them once into the catalogue that
 * the rest of the code reads. The strings pass from tableDefs through buildTables, parseColumns
 * and parseIndexes into the lists that CatalogTables keeps. TableStatements renders those lists as
 * DDL for a dialect. resolvedViews runs that DDL and the view texts in an in-memory SQLite
 * database to learn the columns of the views, and nameIndex merges both into lookups by name.
 * SchemaCatalog answers from these results, which are built on first use and never change
 * afterwards. MissingProgramTables compares the same catalogue with a real database.
 */
#include "schemacatalog.h"

#include "viewregistry.h"
#include "core/data/connection.h"
#include "core/data/dialect.h"
#include "core/data/recordset.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <sqlite3.h>

namespace {

// Column lists in a compact notation: "Name:Kind" separated by blanks, kinds K key, I integer,
// N number, B Yes/No, D date, M long text, X bytes, T<n> text of n characters (T alone 50);
// "=v" adds a default, "!" NOT NULL; "Name#1-5" stands for Name1 .. Name5.
const QString kTaxAndTotals = QStringLiteral(
    "TaxCode:I TaxCode2:I TaxRate:N TaxRate2:N CalcTax:B CalcTax2:B TaxShipping:B TaxShipping2:B "
    "DiscountProc:N Discount:N SubTotal:N Shipping:N Tax:N Tax2:N Total:N PaidAmount:N BalanceDue:N ");

// Invoice, SOrder and Estimate share one header layout: the sales editor binds the same columns in each.
const QString kSalesHeader = QStringLiteral(
    "InvKey:K InvNomer:T30 TxnType:I Customer:I Date:D DateRequired:D DateShip:D Salesperson:T50 "
    "TermPkey:I Terms:T50 ShipMethod:I BillAddress#1-5:T100 ShipTo#1-5:T100 Warehouse:I ")
    + kTaxAndTotals
    + QStringLiteral("OrdKey:I OrdNomer:T255 KeyCode:T50 Notes:T255 Comments:M Statement:M FOB:T50 "
                     "ItemLocation:B Serialized:B Status:I TemplateKey:I UserKey:I DateEdit:D "
                     "POrder:T50 Payment:T10 signature:M TaxCodeCust:I Tobeemailed:B TOBEPRINTED:B");

// InvoiceDetail, OrderDetail and EstimateDetail are all built from this text, so a change here
// alters three tables. Their indexes name InvNomer, OrdDetKey, ProductKey and other columns by
// hand; renaming one here means renaming it in those index texts too.
const QString kSalesLine = QStringLiteral(
    "InvDetKey:K InvKey:I InvNomer:T30 ProductKey:I ProductCode:T255 Description:T255 Taxable:T1 "
    "Quantity:N UnitPrice:N Extention:N Serial:T50 Warranty:T50 Warehouse:I VendorK:I OrdDetKey:I "
    "ItemType:I PrintItemsGroup:B Status:I");

// Payment and PaymentVen share this layout, so the vendor table has a Customer column as well, and
// both index it together with Status and PaidAmount.
const QString kPaymentHeader = QStringLiteral(
    "PaymentKey:K PaymentNomer:T30 Customer:I Date:D DatePaid:D Deposit:N PaymentMethod:I PaymentKind:T50 "
    "CreditCard:T50 Total:N PaidAmount:N KeyCode:T50 Comments:M Status:I UserKey:I DateEdit:D "
    "TemplateKey:I cc:T255");

// Lines of both PaymentDetail and PaymentDetailVen. Payment is text of 20 characters here but of
// 10 in the sales header, a difference addByName settles in favour of 20.
const QString kPaymentLine = QStringLiteral(
    "PayDetKey:K PaymentNomer:T30 Payment:T20 InvKey:I InvNomer:T30 Date:D BalanceDue:N PaidAmount:N "
    "Notes:T255 Status:I");

// Name, contact, address, phone, mail, web and job columns: customers and vendors alike.
const QString kPartyNames = QStringLiteral(
    "FullName:T255 CompanyName:T100 ShortName:T50 FirstName:T50 LastName:T50 Contact:T100 AltContact:T100 "
    "BillingAddress#1-4:T100 BillingCity:T50 BillingState:T50 BillingPostalCode:T30 BillingCountry:T50 "
    "ShippAddress#1-4:T100 ShippCity:T50 ShippState:T50 ShippPostalCode:T30 ShippCountry:T50 "
    "Phone1:T30 Phone2:T30 Fax:T30 Email:T255 Web:T255 AccountNumber:T50 ResaleNumber:T50 "
    "CreditLimit:N CurrBalance:N ");
// The blank at the end has to stay: tableDefs appends "Salesperson:T50" directly, and without the
// blank the two tokens would run together and no longer parse.
const QString kJob = QStringLiteral(
    "JobType:I JobStatus:I JobDesc:T255 JobStartDate:D JobProjectedEndDate:D JobEndDate:D ");

// Ends without a blank, so it can only stand last in a column text. Each user puts its key and its
// own name column in front, which keeps the key in first place.
const QString kTypeList = QStringLiteral("FullName:T255 Parent:T255 Sublevel:I Inactive:B ListID:T50");

// One table as written by hand, before parsing. The column text is a QString because many entries
// are joined from the shared fragments above.
struct TableDef {
    const char* name;
    QString columns;
    // Indexes: "name:col,col" (plain) or "!name:col" (unique), separated by blanks.
    QString indexes;
};

// The order of the entries becomes the order of the CREATE TABLE statements and of the reports on
// missing tables. In each entry a key must be the first column, since keyColumn looks nowhere
// else. Index texts repeat column names that nothing here checks against the column text.
QVector<TableDef> tableDefs(TableVariant variant)
{
    // Only InvDescription and PODescription of Product use this; every other column is the same in
    // both variants.
    const QString description = variant == TableVariant::ShortDescriptions ? "T50" : "T255";
    return {
        // Balances and sales orders sum a party's or an order's invoices by these (balance views).
        {"Invoice", kSalesHeader,
         "!Invoice_InvNomer:InvNomer Invoice_Customer:Customer,TxnType,Status,Total Invoice_OrdKey:OrdKey"},
        // Stock sums read this index alone (item, location, status, marker, quantity, price).
        {"InvoiceDetail", kSalesLine,
         "InvoiceDetail_InvNomer:InvNomer InvoiceDetail_OrdDetKey:OrdDetKey "
         "InvoiceDetail_Stock:ProductKey,Warehouse,Status,InvKey,Quantity,UnitPrice"},
        {"SOrder", kSalesHeader, "!SOrder_InvNomer:InvNomer"},
        {"OrderDetail", kSalesLine, "OrderDetail_InvNomer:InvNomer OrderDetail_ProductKey:ProductKey"},
        {"Estimate", kSalesHeader, "!Estimate_InvNomer:InvNomer"},
        {"EstimateDetail", kSalesLine, "EstimateDetail_InvNomer:InvNomer"},
        {"Receiver",
         "ReceiverKey:K ReceiverNomer:T30 TxnType:I Vendor:I VendorInv:T50 POrdKey:I POrdNomer:T30 Date:D "
         "DateReceived:D TermsKey:I Terms:T50 Salesperson:T50 Warehouse:I "
             + kTaxAndTotals
             + "KeyCode:T50 Notes:T255 Comments:M Statement:M ShipTo4:T100 ItemLocation:B Serialized:B Status:I "
               "TemplateKey:I UserKey:I DateEdit:D Payment:T10 signature:M DateRequired:D ReceivedOn:D",
         "!Receiver_ReceiverNomer:ReceiverNomer Receiver_Vendor:Vendor,Status,Total Receiver_POrdKey:POrdKey"},
        // A transfer's incoming rows are read by key; the index holds only those rows (a query
        // naming "Transfer > 0"), so the sums over receipts (Transfer = 0) keep their index.
        {"ReceiverDetail",
         "RecDetKey:K ReceiverNomer:T30 ProductKey:I ProductCode:T50 Description:T255 Taxable:T1 ToDayReceiv:N "
         "Quantity:N Received:N ReceivPrice:N UnitPrice:N Costs:N Extention:N POrdKey:I POrdDetKey:I "
         "Serial:T50 Warranty:T50 Warehouse:I Customer:I ItemType:I Transfer:I=0 Status:I PrintItemsGroup:B",
         "ReceiverDetail_ReceiverNomer:ReceiverNomer ReceiverDetail_POrdDetKey:POrdDetKey "
         "ReceiverDetail_Transfer:Transfer|Transfer>0 "
         "ReceiverDetail_Stock:ProductKey,Warehouse,Status,Transfer,ToDayReceiv,Costs"},
        {"POrder",
         "POrdKey:K POrdNomer:T30 Vendor:I Date:D DateRequired:D DateReceived:D ShipTo#1-4:T100 TermPKey:I "
         "ShipMethod:I Warehouse:I "
             + kTaxAndTotals
             + "KeyCode:T50 Status:I UserKey:I DateEdit:D Terms:T50 Notes:T255 Salesperson:T50 Comments:M "
               "Statement:M Payment:T10 signature:M ReceivedOn:D",
         "!POrder_POrdNomer:POrdNomer"},
        {"POrderDetail",
         "POrdDetKey:K POrdKey:I POrdNomer:T30 ProductKey:I ProductCode:T255 Description:T255 Taxable:T1 "
         "Quantity:N UnitPrice:N Extention:N Received:N Serial:T50 Warranty:T50 Warehouse:I Customer:I Status:I",
         "POrderDetail_POrdNomer:POrdNomer"},
        {"Payment", kPaymentHeader, "!Payment_PaymentNomer:PaymentNomer Payment_Customer:Customer,Status,PaidAmount"},
        {"PaymentDetail", kPaymentLine,
         "PaymentDetail_PaymentNomer:PaymentNomer PaymentDetail_InvKey:InvKey,Payment,Status,PaidAmount"},
        {"PaymentVen", kPaymentHeader,
         "!PaymentVen_PaymentNomer:PaymentNomer PaymentVen_Customer:Customer,Status,PaidAmount"},
        {"PaymentDetailVen", kPaymentLine,
         "PaymentDetailVen_PaymentNomer:PaymentNomer PaymentDetailVen_InvKey:InvKey,Payment,Status,PaidAmount"},
        {"Customer",
         "CustomerKey:K CustomNomer:T100 " + kPartyNames
             + "Terms:I PaymentTerm:T50 SalesTaxCode:I ItemSalesTax:I CustomerType:I " + kJob
             + "Salesperson:T50 PrintNotesInv:T50 PrintNotesSt:T50 Comments:M Hold:B KeyCode:T50 Parent:T255 "
               "Sublevel:I TemplateKey:I ListID:T50 UserKey:I DateEdit:D",
         ""},
        {"Vendor",
         "VendorKey:K VendorNomer:T100 " + kPartyNames + "CustomerType:I Type:T50 PaymentTerm:T50 Terms:I " + kJob
             + "Salesperson:T50 PrintNotesInv:T50 PrintNotesSt:T50 Comments:M Hold:B KeyCode:T50 Parent:T255 "
               "Sublevel:I TemplateKey:I ListID:T50 UserKey:I DateEdit:D",
         ""},
        {"Product",
         "ProductKey:K ProductCode:T50 ProductName:T100 FullName:T255 Parent:T255 Sublevel:I InvDescription:"
             + description + " PODescription:" + description
             + " ProdType:I SalesPrice:N ListPrice:N YourCost:N MethodSales:T50 MethodList:T50 PercentSales:N "
               "PercentList:N TaxInv:B TaxPO:B TaxCode:I TaxAgency:I NonStock:B NonDepleting:B HoldSales:B "
               "MinQuantity:N MaxQuantity:N TargetQuantity:N Weight:N KeyCode:T50 StorageLoc:T50 BarCode:T50 "
               "Serial:T50 Adjust:T50 PrefVendorKey:I PrefVendor:T255 PrintItemsGroup:B Comments:M "
               "TemplateKey:I ListID:T50 UserKey:I DateEdit:D Stock:N PaymentMethod:I",
         "Product_FullName:FullName"},
        {"ProductSet", "Pkey:K ProductGroup:I Component:I Quantity:N", "ProductSet_ProductGroup:ProductGroup"},
        {"ImageP", "PKey:K ProductKey:I=0! ImageI:X", "ImageP_ProductKey:ProductKey"},
        {"Warehouse",
         "PKey:K WarehouseName:T100 FullName:T255 Parent:T255 Sublevel:I Address#1-4:T100 Phone:T30 "
         "Comments:T255 Inactive:B ListID:T50",
         ""},
        {"PaymentTerms",
         "PKey:K PaymentTerm:T50 StdDueDays:N DiscountPct:N StdDiscountDays:N DayOfMonthDue:N DueNextMonthDays:N "
         "DiscountDayOfMonth:N DateDriven:B Inactive:B ListID:T50",
         ""},
        {"PaymentMethod", "PKey:K PaymentMethod:T50 PaymentType:T50 Inactive:B ListID:T50", ""},
        {"ShipMethod", "PKey:K ShippingMethod:T50 Inactive:B ListID:T50", ""},
        {"SalesTaxCode", "PKey:K TaxCode:T50 Description:T100 Taxable:B Inactive:B ListID:T50", ""},
        {"Comments", "PKey:K Comments:T255 Inactive:B", ""},
        {"CustomerType", "PKey:K CustomerType:T100 " + kTypeList, ""},
        {"VendorType", "PKey:K VendorType:T100 " + kTypeList, ""},
        {"JobType", "PKey:K JobType:T100 " + kTypeList, ""},
        {"JobStatus", "PKey:K JobStatus:T50", ""},
        {"Company",
         "CompanyKey:K CompanyNomer:T20 CompanyName:T100 ShortName:T50 BillingAddress#1-5:T100 "
         "ShippAddress#1-5:T100 Phone1:T30 Phone2:T30 Email:T255 SMTP:T255 DefaultEmail:B AdminName:T50 "
         "AdminPwd:T255 TaxInv:B TaxPO:B Comments:M Salesperson:T50 TaxRate:N PrintNotesInv:T50 "
         "PrintNotesSt:T50 FileOpen:T255 ServerName:T255 DateEdit:D BarCode:I DataProvider:I PaymentTerm:T255 "
         "Type:T255 TaxHead:T50",
         ""},
        {"LastNum",
         "InvNomer:T30 EstimateNomer:T30 SOrdNomer:T30 ReceiverNomer:T30 POrdNomer:T30 CustomNomer:T100 "
         "VendorNomer:T100 ProductCode:T50 Transfer:T30 WorkOrder:T30",
         ""},
        {"Users",
         "UserKey:K UserName:T50 UserPwd:T255 Company:B CustomerList:B CustomerNew:B VendorList:B VendorNew:B "
         "ProductList:B ProductNew:B InvoiceList:B InvoiceNew:B OrderList:B OrderNew:B EstimateList:B "
         "EstimateNew:B POrderList:B POrderNew:B ReceiveList:B ReceiveNew:B PayList:B PayNew:B PaymentList:B "
         "PaymentNew:B Report:B DbBackup:B DbRestore:B TransferList:B TransferNew:B WorkOrderList:B "
         "WorkOrderNew:B SalesReceiptList:B SalesReceiptNew:B AdjustingList:B AdjustingNew:B",
         ""},
        {"Template", "PKey:K FormName:T50 TemplateName:T100 TemplatePrint:M TemplateScreen:M Inactive:B", ""},
        {"Status", "StatusCode:K StatusName:T50", ""},
        {"ItemType", "PKey:K iType:T50 ItemKey:I", ""},
    };
}

// Expands a column text into columns, in the order written. "ProductKey:I=0!" becomes an integer
// column with default "0" and NOT NULL, while "ShipTo#1-4:T100" becomes four text columns of 100
// characters, ShipTo1 to ShipTo4. Tokens are split at blanks, so a default cannot contain one, and
// neither can it contain "!", which ends it.
QVector<CatalogColumn> parseColumns(const QString& text)
{
    // Captures: 1 the name, 2 and 3 the range, 4 the kind letter, 5 the text length, 6 the
    // default, 7 the NOT NULL mark. Digits within a name such as "Tax2" belong to capture 1; only
    // "#" starts a range.
    static const QRegularExpression token(R"(^(\w+?)(?:#(\d+)-(\d+))?:([KINBDMXT])(\d*)(?:=([^!]+))?(!)?$)");
    QVector<CatalogColumn> out;
    for (const QString& part : text.split(' ', Qt::SkipEmptyParts)) {
        const auto m = token.match(part);
        // A mistyped token stops a debug build here and shows its text, before the switch reads
        // the kind letter that only a match captures.
        Q_ASSERT_X(m.hasMatch(), "parseColumns", qPrintable(part));
        CatalogColumn c;
        switch (m.captured(4).at(0).toLatin1()) {
        case 'K': c.kind = ColumnKind::Key; break;
        case 'I': c.kind = ColumnKind::Integer; break;
        case 'N': c.kind = ColumnKind::Number; break;
        case 'B': c.kind = ColumnKind::YesNo; break;
        case 'D': c.kind = ColumnKind::Date; break;
        case 'M': c.kind = ColumnKind::Memo; break;
        case 'X': c.kind = ColumnKind::Bytes; break;
        // The pattern lets no other letter than T get here. "T30" gives size 30 and a bare "T"
        // gives 50; the other kinds keep size 0.
        default: c.kind = ColumnKind::Text; c.size = m.captured(5).isEmpty() ? 50 : m.captured(5).toInt();
        }
        c.defaultValue = m.captured(6);
        c.notNull = !m.captured(7).isEmpty();
        if (m.captured(2).isEmpty()) {
            c.name = m.captured(1);
            out.append(c);
        } else {
            // Both ends of the range are included. Kind, size, default and NOT NULL were set on c
            // before the loop, so the numbered columns differ in name alone.
            for (int i = m.captured(2).toInt(); i <= m.captured(3).toInt(); ++i) {
                c.name = m.captured(1) + QString::number(i);
                out.append(c);
            }
        }
    }
    return out;
}

// Takes an index text apart from the outside in: first the "!" mark, then the condition after "|",
// then name and columns around ":". "ReceiverDetail_Transfer:Transfer|Transfer>0" gives that name,
// the single column Transfer and the condition "Transfer>0". Conditions must be written without
// blanks, because a blank starts the next index.
QVector<CatalogIndex> parseIndexes(const QString& text)
{
    QVector<CatalogIndex> out;
    for (QString part : text.split(' ', Qt::SkipEmptyParts)) {
        CatalogIndex ix;
        ix.unique = part.startsWith('!');
        if (ix.unique)
            part.remove(0, 1);
        // The condition is taken before the next line cuts it off; with no "|" in the text it is
        // empty, which means an index over all rows.
        ix.where = part.section('|', 1);
        part = part.section('|', 0, 0);
        ix.name = part.section(':', 0, 0);
        ix.columns = part.section(':', 1).split(',');
        out.append(ix);
    }
    return out;
}

QVector<CatalogTable> buildTables(TableVariant variant)
{
    QVector<CatalogTable> out;
    for (const TableDef& def : tableDefs(variant))
        out.append({def.name, parseColumns(def.columns), parseIndexes(def.indexes)});
    return out;
}

// TableStatements adds no primary key clause of its own, so whatever makes a key column a key has
// to come from keyColumnType. The switch has no default, which lets a compiler warn when a new
// ColumnKind is not handled.
QString columnType(const CatalogColumn& c, const Dialect& d)
{
    switch (c.kind) {
    case ColumnKind::Key: return d.keyColumnType();
    case ColumnKind::Integer: return d.integerType();
    case ColumnKind::Number: return d.doubleType();
    case ColumnKind::YesNo: return d.yesNoType();
    case ColumnKind::Date: return d.dateType();
    case ColumnKind::Text: return d.textType(c.size);
    case ColumnKind::Memo: return d.memoType();
    case ColumnKind::Bytes: return d.binaryType();
    }
    return {};
}

// ---- Views: their columns as SQLite resolves the registry texts against the tables.

struct ResolvedViews {
    QHash<QString, QVector<ViewColumn>> columns; // by lower-case view name
    QHash<QString, QString> names;               // lower-case view name -> spelling
};

// Creates the catalogue's tables and the registry's views in an empty SQLite database, then asks
// SQLite for the columns of each view. The work is done once, on the first call. If the database
// cannot be opened, the empty result is kept for the rest of the run and every view counts as
// unknown. The code in here must not call nameIndex, which needs this result while it is being
// built itself.
const ResolvedViews& resolvedViews()
{
    static const ResolvedViews resolved = [] {
        ResolvedViews r;
        sqlite3* db = nullptr;
        if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
            // SQLite usually hands out a handle even when opening fails, and it has to be released
            // all the same.
            sqlite3_close(db);
            return r;
        }
        const Dialect& lite = Dialect::forKind(0);
        QStringList statements = TableStatements(lite);
        for (const ViewText& v : AllViews())
            statements.append(v.sqlite);
        for (const QString& s : std::as_const(statements))
            sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, nullptr); // a bad view is skipped below
        for (const ViewText& v : AllViews()) {
            sqlite3_stmt* st = nullptr;
            // Preparing is enough, no row is ever read: SQLite expands the star and resolves where
            // each column comes from while it compiles the statement. A view that was not created,
            // or that names an unknown column, fails here and is left out.
            const QByteArray sql = "SELECT * FROM \"" + v.name.toUtf8() + "\"";
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
                sqlite3_finalize(st);
                continue;
            }
            QVector<ViewColumn> cols;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                ViewColumn vc;
                vc.name = QString::fromUtf8(sqlite3_column_name(st, i));
                // For a plain column these give the underlying table and column, even when the
                // view reads it through another view or under an alias. For an expression, such as
                // a sum, they are null and info stays empty. SQLite offers both functions only
                // when built with SQLITE_ENABLE_COLUMN_METADATA.
                const char* table = sqlite3_column_table_name(st, i);
                const char* origin = sqlite3_column_origin_name(st, i);
                if (table && origin)
                    if (const CatalogTable* t = FindCatalogTable(QString::fromUtf8(table)))
                        if (const CatalogColumn* c = t->column(QString::fromUtf8(origin)))
                            vc.info = CatalogColumnInfo(*c);
                // Columns without info are kept too, so the list has the view's full width and
                // order.
                cols.append(vc);
            }
            // Has to come after the names are copied, as their pointers end with the statement,
            // and before sqlite3_close, which refuses to close a database with open statements.
            sqlite3_finalize(st);
            r.columns.insert(v.name.toLower(), cols);
            r.names.insert(v.name.toLower(), v.name);
        }
        sqlite3_close(db);
        return r;
    }();
    return resolved;
}

// Lookups by name over tables, their columns, views and view columns.
struct NameIndex {
    QHash<QString, QString> canonical;                  // lower case -> first spelling met
    QHash<QString, std::optional<ColumnInfo>> byName;   // nullopt: kinds disagree
};

// Merges one more column of the same name into the index. The comparison is by FieldType and not
// by ColumnKind, so a key agrees with an integer and long text with short text: Comments is M in
// Invoice and T255 in Warehouse, and ends with the long text's size. Once a name is marked as
// disagreeing it stays so, because the branch for known names is skipped when the value is empty.
void addByName(NameIndex& ix, const QString& name, const ColumnInfo& info)
{
    const QString key = name.toLower();
    auto it = ix.byName.find(key);
    if (it == ix.byName.end()) {
        ix.byName.insert(key, info);
    } else if (it->has_value()) {
        // CustomerType is an integer in Customer but text in the table CustomerType, so the bare
        // name has no single answer and becomes nullopt.
        if ((*it)->type != info.type)
            *it = std::nullopt;
        else // same kind, sizes differ: the larger one never cuts a value short
            (*it)->definedSize = std::max((*it)->definedSize, info.definedSize);
    }
}

// Collects tables first and views after them, once, on the first call. Tables, views and columns
// share the one map of spellings, so it cannot tell which of them a name belongs to.
const NameIndex& nameIndex()
{
    static const NameIndex index = [] {
        NameIndex ix;
        auto name = [&ix](const QString& n) {
            // The first spelling wins. Invoice writes TermPkey and POrder, further down the
            // catalogue, TermPKey; both are found under "termpkey" and the answer is TermPkey.
            if (!ix.canonical.contains(n.toLower()))
                ix.canonical.insert(n.toLower(), n);
        };
        for (const CatalogTable& t : CatalogTables()) {
            name(t.name);
            for (const CatalogColumn& c : t.columns) {
                name(c.name);
                addByName(ix, c.name, CatalogColumnInfo(c));
            }
        }
        const ResolvedViews& views = resolvedViews();
        // Follows the registry's order instead of walking the hash, whose order is arbitrary, so
        // the spelling met first is the same in each run.
        for (const QString& view : ViewCreationOrder()) {
            auto it = views.columns.constFind(view.toLower());
            // A view that SQLite could not resolve adds nothing here, not even its own name.
            if (it == views.columns.constEnd())
                continue;
            name(view);
            for (const ViewColumn& vc : *it) {
                name(vc.name);
                // A computed column adds its spelling but no kind, so it neither answers for a
                // name nor makes the kinds of real columns disagree.
                if (vc.info)
                    addByName(ix, vc.name, *vc.info);
            }
        }
        return ix;
    }();
    return index;
}

} // namespace

// The pointer leads into this table's own list and lives as long as that does; for the tables of
// CatalogTables that is until the program ends.
const CatalogColumn* CatalogTable::column(const QString& name) const
{
    for (const CatalogColumn& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// LastNum begins with the text column InvNomer and so gives an empty name, which callers have to
// expect.
QString CatalogTable::keyColumn() const
{
    return !columns.isEmpty() && columns.first().kind == ColumnKind::Key ? columns.first().name : QString();
}

// The first call builds both variants, whichever is asked for. The lists are never changed later,
// so references and pointers into them may be kept.
const QVector<CatalogTable>& CatalogTables(TableVariant variant)
{
    static const QVector<CatalogTable> standard = buildTables(TableVariant::Standard);
    static const QVector<CatalogTable> shortDescriptions = buildTables(TableVariant::ShortDescriptions);
    return variant == TableVariant::ShortDescriptions ? shortDescriptions : standard;
}

// Searches the standard variant only. Table and column names are the same in both, but the size
// found for Product.InvDescription is 255 even if the database was created with the short one.
const CatalogTable* FindCatalogTable(const QString& name)
{
    for (const CatalogTable& t : CatalogTables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Key and Integer give the same answer, so a caller that must know the key asks keyColumn instead.
ColumnInfo CatalogColumnInfo(const CatalogColumn& c)
{
    // Sizes as ADO reports them for the Jet kinds: long integer 4, double 8, Boolean 2,
    // date 8, long text and binary their maximum.
    switch (c.kind) {
    case ColumnKind::Key:
    case ColumnKind::Integer: return {FieldType::Integer, 4};
    case ColumnKind::Number: return {FieldType::Double, 8};
    case ColumnKind::YesNo: return {FieldType::Boolean, 2};
    case ColumnKind::Date: return {FieldType::Date, 8};
    case ColumnKind::Text: return {FieldType::Text, c.size};
    case ColumnKind::Memo: return {FieldType::Text, 536870910};
    case ColumnKind::Bytes: return {FieldType::Binary, 1073741823};
    }
    return {};
}

// Tables and indexes are gathered in two lists so that each index is created after its table.
// ImageP's second column comes out as "ProductKey", the dialect's integer type, "DEFAULT 0 NOT
// NULL".
QStringList TableStatements(const Dialect& dialect, TableVariant variant)
{
    QStringList tables, indexes;
    for (const CatalogTable& t : CatalogTables(variant)) {
        QStringList cols;
        for (const CatalogColumn& c : t.columns) {
            QString def = c.name + ' ' + columnType(c, dialect);
            // The default goes into the statement as it stands, so a text default would need its
            // SQL quotes in the catalogue.
            if (!c.defaultValue.isEmpty())
                def += " DEFAULT " + c.defaultValue;
            if (c.notNull)
                def += " NOT NULL";
            cols.append(def);
        }
        tables.append("CREATE TABLE " + t.name + " (\n  " + cols.join(",\n  ") + "\n)");
        // The partial index on transfers becomes "CREATE INDEX ReceiverDetail_Transfer ON
        // ReceiverDetail (Transfer) WHERE Transfer>0".
        for (const CatalogIndex& ix : t.indexes)
            indexes.append(QString("CREATE %1INDEX %2 ON %3 (%4)")
                               .arg(ix.unique ? "UNIQUE " : "", ix.name, t.name, ix.columns.join(", "))
                           + (ix.where.isEmpty() ? QString() : " WHERE " + ix.where));
    }
    return tables + indexes;
}

// The extension comes first so that the tables after it can use its type. It is skipped where it
// exists already, but the CREATE TABLE statements have no such clause and fail on a database that
// holds the tables.
QString TableScriptText()
{
    QString script = "CREATE EXTENSION IF NOT EXISTS citext;\n";
    for (const QString& s : TableStatements(Dialect::forKind(2)))
        script += s + ";\n";
    return script;
}

// The first call, for whatever view, pays for resolving all of them.
QVector<ViewColumn> ViewColumns(const QString& view)
{
    return resolvedViews().columns.value(view.toLower());
}

// Tables are asked before views, and a known table without the column ends the search. For a view,
// nullopt can mean an absent column or a computed one; columnSpelling tells the two apart.
std::optional<ColumnInfo> SchemaCatalog::column(const QString& table, const QString& column) const
{
    if (const CatalogTable* t = FindCatalogTable(table)) {
        if (const CatalogColumn* c = t->column(column))
            return CatalogColumnInfo(*c);
        return std::nullopt;
    }
    for (const ViewColumn& vc : ViewColumns(table))
        if (vc.name.compare(column, Qt::CaseInsensitive) == 0)
            return vc.info;
    return std::nullopt;
}

// An unknown name and a name whose kinds disagree both give nullopt. Where only the sizes differ,
// the answer carries the largest.
std::optional<ColumnInfo> SchemaCatalog::columnByName(const QString& column) const
{
    return nameIndex().byName.value(column.toLower(), std::nullopt);
}

// A view has no key here: its name is not found among the tables and the result is empty.
QString SchemaCatalog::keyColumn(const QString& table) const
{
    const CatalogTable* t = FindCatalogTable(table);
    return t ? t->keyColumn() : QString();
}

QString SchemaCatalog::canonicalName(const QString& anyCase) const
{
    return nameIndex().canonical.value(anyCase.toLower());
}

// Unlike column, this also finds the computed columns of a view, since it needs the name and not
// the kind.
QString SchemaCatalog::columnSpelling(const QString& relation, const QString& column) const
{
    if (const CatalogTable* t = FindCatalogTable(relation)) {
        const CatalogColumn* c = t->column(column);
        return c ? c->name : QString();
    }
    for (const ViewColumn& vc : ViewColumns(relation))
        if (vc.name.compare(column, Qt::CaseInsensitive) == 0)
            return vc.name;
    return {};
}

// SetSchemaInfo is given a pointer, so the object is static and outlives this call. It holds no
// data itself; the catalogue is built when the first question arrives.
void InstallSchemaInfo()
{
    static const SchemaCatalog catalog;
    SetSchemaInfo(&catalog);
}

// Reads all table and column names, then all view names, and only then compares. Both queries have
// to deliver names in lower case, because only the catalogue's side is lowered here. When either
// fails, *missing and *holdsTables are left as they were. Types, sizes, defaults and indexes are
// not compared, and additional tables or columns are not reported.
bool MissingProgramTables(Connection& db, QStringList* missing, bool* holdsTables)
{
    std::unique_ptr<Recordset> rs = db.query(db.dialect().tableColumnsQuery());
    if (!rs)
        return false;
    QHash<QString, QSet<QString>> columns;
    for (; !rs->eof(); rs->moveNext())
        columns[rs->value(0).toString()].insert(rs->value(1).toString());
    // The loop can also end because reading broke off. Without this check the tables not yet read
    // would be reported as missing.
    if (!rs->isOpen())
        return false;
    rs = db.query(db.dialect().viewNamesQuery());
    if (!rs)
        return false;
    QSet<QString> views;
    for (; !rs->eof(); rs->moveNext())
        views.insert(rs->value(0).toString());
    if (!rs->isOpen())
        return false;
    // Counts any table the query returned, including those the program does not know.
    if (holdsTables)
        *holdsTables = !columns.isEmpty();
    missing->clear();
    for (const CatalogTable& t : CatalogTables()) {
        const QString table = t.name.toLower();
        const auto found = columns.constFind(table);
        // A missing table is reported once, without a line for each of its columns.
        if (found == columns.constEnd()) {
            *missing << QStringLiteral("table ") + table;
            continue;
        }
        for (const CatalogColumn& c : t.columns)
            if (!found->contains(c.name.toLower()))
                *missing << QStringLiteral("column ") + table + QLatin1Char('.') + c.name.toLower();
    }
    for (const ViewText& v : AllViews())
        if (!views.contains(v.name.toLower()))
            *missing << QStringLiteral("view ") + v.name.toLower();
    return true;
}

// Works on the texts MissingProgramTables writes, so both must build "table x" and "column x.y"
// alike. One table that has its key is enough for false; so is an empty list. If another program's
// database has a table named users without a userkey column, that table still counts as lacking.
bool LacksEveryProgramTable(const QStringList& missing)
{
    const QSet<QString> lacked(missing.cbegin(), missing.cend());
    for (const CatalogTable& t : CatalogTables()) {
        const QString table = t.name.toLower();
        if (lacked.contains(QStringLiteral("table ") + table))
            continue;
        const QString key = t.keyColumn().toLower();
        // LastNum has no key to look for, so it counts as lacking only when the whole table is
        // missing; if it is there, the answer is false.
        if (key.isEmpty() || !lacked.contains(QStringLiteral("column ") + table + QLatin1Char('.') + key))
            return false;
    }
    return true;
}

// With 43 entries the text names three and ends in " and 40 more"; with three or fewer it names
// them all, and an empty list gives an empty text.
QString MissingProgramTablesText(const QStringList& missing)
{
    constexpr int Named = 3;
    QString text = missing.mid(0, Named).join(QStringLiteral(", "));
    if (missing.size() > Named)
        text += QStringLiteral(" and %1 more").arg(missing.size() - Named);
    return text;
}
