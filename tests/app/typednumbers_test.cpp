// Every number box of every window the openers registry opens, found by walking the window's
// widgets and its binders, typed by keys under C.UTF-8, de_DE, es_ES, en_IN and ar_EG: a number
// in the other common form ("1,234.5" under de_DE, "1.234,5" under en_IN) is refused and told
// where it was typed, naming the form the locale takes, and the save refuses it with nothing
// stored; typed in the locale's own form (past 1000 and 100000, negatives, the locale's digits
// and group signs) it is stored as typed. The line grids' cells are the seeded line walk's
// (linewalk_test.cpp); a group's components grid is typed here.
#include "programsession.h"

#include "core/base/inifile.h"
#include "core/base/localenumberform.h"
#include "core/base/programfolder.h"
#include "core/ui/linegrid.h"
#include "core/ui/openers.h"
#include "core/ui/rowbinder.h"
#include "core/ui/statusline.h"
#include "masters/itemcomponents.h"
#include "sales/ui/documenteditorbase.h"
#include "support/localescope.h"

#include <QPushButton>

namespace {

// A locale a person works in.
struct Setting {
    const char* name;
    QLocale locale;
};

const Setting Settings[] = {
    {"C.UTF-8", QLocale::c()},
    {"de_DE", QLocale(QLocale::German, QLocale::Germany)},
    {"es_ES", QLocale(QLocale::Spanish, QLocale::Spain)},
    {"en_IN", QLocale(QLocale::English, QLocale::India)},
    {"ar_EG", QLocale(QLocale::Arabic, QLocale::Egypt)},
};

// A number typed: the locale's own form as a person of the country types it (its digits and
// group signs, a plain "-"), the other common form, and what the refusal advises.
struct Typed {
    double value;
    int decimals;
    QString own;
    QString foreign;
    QString advice;
};

// The other form keeps two decimals for a whole number: "1,234" is 1,234 under de_DE.
Typed TypedFor(const QLocale& locale, double value, int decimals)
{
    const std::shared_ptr<const LocaleNumberForm> form = LocaleNumberForm::of(locale);
    const int otherDecimals = decimals == 0 ? 2 : decimals;
    Typed t{value, decimals, form->text(value, decimals, true), {}, form->text(value, otherDecimals)};
    for (const QChar mark : {QChar(0x200e), QChar(0x200f), QChar(0x061c)})
        t.own.remove(mark);
    t.own.replace(QChar(0x2212), QLatin1Char('-'));
    // The other common form: comma groups and a point where the locale writes a comma decimal,
    // else point groups and a comma.
    QLocale other = locale.decimalPoint() == QLatin1String(",") ? QLocale::c() : QLocale(QLocale::German, QLocale::Germany);
    other.setNumberOptions(QLocale::DefaultNumberOptions);
    t.foreign = other.toString(value, 'f', otherDecimals);
    return t;
}

// Past 1000, past 100000, a negative; whole numbers for whole-number columns.
Typed NumberFor(const QLocale& locale, int turn, bool whole)
{
    const double values[] = {1234.5, 123456.75, -2345.25};
    const double v = values[turn % 3];
    return whole ? TypedFor(locale, std::trunc(v), 0) : TypedFor(locale, v, turn % 3 == 0 ? 1 : 2);
}

// How a window of a kind is opened for the walk: the record (by a statement giving its key, or
// a new one), its presets, and what a record needs before its first box.
struct Opening {
    const char* name;
    OpenerKind kind;
    const char* keySql; // nullptr: a new record
    QVariantMap presets = {};
    std::function<void(QWidget*)> prepare = {};
    // Boxes that hold numbers without a binder: the control and where it is kept ("Section/Key"
    // of the main settings file, or a statement whose "?" is the document's number).
    QList<QPair<const char*, const char*>> unboundBoxes = {};
    const char* componentsGrid = nullptr; // a grid whose quantity cells are typed too
    QStringList computed = {};            // fields the window computes in this opening, not typed
};

// The kinds whose windows are outputs (previews, prints, mail, exports, the import) or the
// template designer (whose coordinate and size dialogs are its own tests'): nothing typed there
// is stored in a record.
bool IsOutput(OpenerKind k)
{
    switch (k) {
    case OpenerKind::TemplateDesigner: case OpenerKind::Preview: case OpenerKind::FixedPreview:
    case OpenerKind::SalesDocumentOutput: case OpenerKind::ReceiptOutput: case OpenerKind::Import:
    case OpenerKind::MailWindow: case OpenerKind::EmailDocument: case OpenerKind::HtmlExport:
        return true;
    default:
        return false;
    }
}

// A box found by the walk: its control, the field, and where the field is written.
struct Stop {
    QString control;
    QString field;
    bool whole = false;
    QString table, keyColumn; // of the binder's recordset
    QString kept;             // for a box without a binder: "Section/Key", or a statement
    int column = -1;          // a grid's cell
};

class TypedNumbers : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addItem("BOLT", "Bolt", 2, 1, 2);
        addItem("VAT", "VAT", 7, 0, 10);
        addItem("SET", "Set", 0, 0, 7);
        addItem("KIT", "Kit", 30, 15, 12);
        run("insert into ProductSet (ProductGroup, Component, Quantity) select g.ProductKey, c.ProductKey, 1 from "
            "Product g, Product c where g.ProductCode = 'SET' and c.ProductCode = 'BOLT'");
        run("insert into Customer (FullName, CustomNomer, CreditLimit, CurrBalance, Hold) values ('Ann', 'C1', 0, 0, 0)");
        run("insert into Vendor (VendorNomer, FullName, CompanyName, Sublevel) values ('MILL', 'MILL', 'Mill', 0)");
        run("insert into PaymentTerms (PaymentTerm, DiscountPct, StdDueDays, Inactive, DateDriven) "
            "values ('Net', 0, 30, 0, 0)");
        addLocation("Back");
    }

    long keyOf(const char* sql) { return sql ? session->rows(QString::fromLatin1(sql)).toLong() : -1; }

    QList<Opening> openings()
    {
        const auto calcTax = [](QWidget* w) {
            // The tax rates take typing while the taxes are computed.
            for (const char* name : {"chkFields_0", "chkFields_5"})
                if (auto* calc = w->findChild<QCheckBox*>(QLatin1String(name)); calc && calc->isVisible() && !calc->isChecked())
                    ProgramSession::click(calc);
        };
        const auto stockHeader = [](QWidget* w) { ProgramSession::typeStockHeader(w); };
        const QStringList taxes = {"Tax", "Tax2"}; // computed from the rates while Calc Tax is ticked
        const char* bolt = "select ProductKey from Product where ProductCode = 'BOLT'";
        return {
            {"an inventory part", OpenerKind::Item, bolt},
            {"a sales tax item", OpenerKind::Item, "select ProductKey from Product where ProductCode = 'VAT'"},
            {"a group", OpenerKind::Item, "select ProductKey from Product where ProductCode = 'SET'", {}, {}, {}, "DataGrid1"},
            {"a customer", OpenerKind::Customer, "select CustomerKey from Customer"},
            {"a vendor", OpenerKind::Vendor, "select VendorKey from Vendor"},
            {"a location", OpenerKind::Location, "select PKey from Warehouse where FullName = 'Back'"},
            {"the company", OpenerKind::Company, "select CompanyKey from Company"},
            {"payment terms", OpenerKind::PaymentTerms, "select PKey from PaymentTerms where PaymentTerm = 'Net'"},
            {"a tax code", OpenerKind::TaxCode, nullptr},
            {"a ship method", OpenerKind::ShipMethod, nullptr},
            {"a payment method", OpenerKind::PaymentMethod, nullptr},
            {"the invoice screen options", OpenerKind::ScreenOptions, nullptr, {{Preset::DocumentKind, "Invoice"}}},
            {"the comments", OpenerKind::Comments, nullptr},
            {"a job type", OpenerKind::JobType, nullptr},
            {"a vendor type", OpenerKind::VendorType, nullptr},
            {"a customer type", OpenerKind::CustomerType, nullptr},
            {"a customer's balance", OpenerKind::BalanceBox, "select CustomerKey from Customer", {{Preset::DocumentKind, "Customer"}}},
            {"an invoice", OpenerKind::Invoice, nullptr, {}, calcTax, {}, nullptr, taxes},
            {"an invoice, its taxes typed", OpenerKind::Invoice, nullptr},
            {"a sales receipt", OpenerKind::SaleReceipt, nullptr, {}, calcTax, {}, nullptr, taxes},
            {"a sales order", OpenerKind::SalesOrder, nullptr, {}, calcTax, {}, nullptr, taxes},
            {"an estimate", OpenerKind::Estimate, nullptr, {}, calcTax, {}, nullptr, taxes},
            {"a receipt", OpenerKind::Receiver, nullptr},
            // The assembly's quantity and price go to the receipt of what it produces.
            {"a work order", OpenerKind::WorkOrder, nullptr, {}, stockHeader,
             {{"txtQuantity", "select r.ToDayReceiv from ReceiverDetail r, Invoice i where i.InvNomer = ? and r.RecDetKey = i.OrdKey"},
              {"txtPrice", "select r.ReceivPrice from ReceiverDetail r, Invoice i where i.InvNomer = ? and r.RecDetKey = i.OrdKey"}}},
            {"a transfer", OpenerKind::Transfer, nullptr, {}, stockHeader},
            {"the invoice print options", OpenerKind::PrintOptions, nullptr, {{Preset::DocumentKind, "Invoice"}}, {},
             {{"TaxRate_1", "Invoice/TaxRate"}, {"TaxRate_2", "Invoice/TaxRate2"}}},
            {"the statement print options", OpenerKind::StatementPrintOptions, nullptr, {{Preset::DocumentKind, "Customer"}}},
            {"the payment print options", OpenerKind::PaymentPrintOptions, nullptr, {{Preset::DocumentKind, "Payment"}}},
        };
    }

    // Opens the window of an opening and hands it to act, which leaves it closed.
    void open(const Opening& o, const std::function<void(QWidget*)>& act)
    {
        const long key = keyOf(o.keySql);
        ProgramSession::whileModal<QWidget>([&] { OpenWindow(OpenRequest{o.kind, key, key < 0, o.presets}); },
                                            [&](QWidget* w) {
                                                if (o.prepare)
                                                    o.prepare(w);
                                                act(w);
                                            });
    }

    // The number boxes of a window: bound line edits of numeric fields that take typing, the
    // boxes kept in the settings file, and the quantity cells of a components grid.
    QList<Stop> walk(const Opening& o)
    {
        QList<Stop> stops;
        open(o, [&](QWidget* w) {
            for (RowBinder* binder : w->findChildren<RowBinder*>())
                for (QLineEdit* box : w->findChildren<QLineEdit*>()) {
                    const QString field = binder->fieldOf(box);
                    if (field.isEmpty() || !binder->isNumeric(field) || !box->isVisible() || !box->isEnabled()
                        || box->isReadOnly() || o.computed.contains(field, Qt::CaseInsensitive))
                        continue;
                    EXPECT_FALSE(box->objectName().isEmpty()) << o.name << ": a box of " << field.toStdString();
                    const Recordset* rs = binder->recordset();
                    const int f = rs->fieldIndex(field);
                    stops << Stop{box->objectName(), field, rs->field(f).type == FieldType::Integer, rs->writeTable(),
                                  rs->writeKeyColumn(), {}, -1};
                }
            for (const auto& [control, kept] : o.unboundBoxes)
                stops << Stop{QLatin1String(control), {}, false, {}, {}, QLatin1String(kept), -1};
            if (o.componentsGrid)
                stops << Stop{QLatin1String(o.componentsGrid), QStringLiteral("Quantity"), false, QStringLiteral("ProductSet"),
                              {}, {}, ComponentField::Quantity};
            closeUnsaved(w);
        });
        return stops;
    }

    static void closeUnsaved(QWidget* w)
    {
        if (auto* d = qobject_cast<DocumentEditorBase*>(w))
            d->SetDirty(false);
        if (auto* d = qobject_cast<QDialog*>(w))
            d->done(QDialog::Rejected);
        else
            w->close();
    }

    // The stored value of a stop, as text: the record's field (key: the record's key), the
    // settings file's key, what a statement reads of the document of number, or the components'
    // quantities.
    QString stored(const Stop& s, const QVariant& key, const QString& number = QString())
    {
        if (s.kept.startsWith(QLatin1String("select ")))
            return session->rows(QString(s.kept).replace(QLatin1Char('?'), "'" + number + "'"));
        if (!s.kept.isEmpty()) {
            const QStringList parts = s.kept.split(QLatin1Char('/'));
            return ReadIniString(MainIniPath(), parts[0], parts[1], QStringLiteral("<none>"));
        }
        if (s.column >= 0)
            return session->rows("select s.Quantity from ProductSet s, Product g where g.ProductCode = 'SET' and "
                                 "s.ProductGroup = g.ProductKey");
        if (!key.isValid() || key.isNull())
            return session->rows(QStringLiteral("select count(*) from %1").arg(s.table));
        return session->rows(QStringLiteral("select %1 from %2 where %3 = %4").arg(s.field, s.table, s.keyColumn, key.toString()));
    }
    std::optional<double> storedNumber(const Stop& s, const QVariant& key, const QString& number)
    {
        const QString text = stored(s, key, number);
        return s.kept.isEmpty() || s.kept.startsWith(QLatin1String("select ")) ? ParseNumber(text) : ParsePlainNumber(text);
    }
};
STOCKLANE_BOTH_ENGINES(TypedNumbers);

// The number typed into a stop: into the box, or into the cell of the grid's first line; left
// by Tab.
void TypeAt(QWidget* w, const Stop& s, const QString& text)
{
    if (s.column >= 0) {
        auto* grid = ProgramSession::child<LineGrid>(w, s.control.toLatin1().constData());
        ProgramSession::clickCell(grid, 0, s.column);
        ProgramSession::typeKeys(text);
    } else {
        ProgramSession::typeInto(ProgramSession::child<QLineEdit>(w, s.control.toLatin1().constData()), text);
    }
    ProgramSession::pressKey(Qt::Key_Tab);
}

QString ShownAt(QWidget* w, const Stop& s)
{
    if (s.column >= 0)
        return ProgramSession::child<LineGrid>(w, s.control.toLatin1().constData())->model()->index(0, s.column).data().toString();
    return ProgramSession::child<QLineEdit>(w, s.control.toLatin1().constData())->text();
}

QString StatusText(QWidget* w)
{
    for (const char* name : {"StatusLine1", "StatusBar1"})
        if (auto* status = w->findChild<StatusLine*>(QString::fromLatin1(name)))
            return status->Stext();
    return QString();
}

// The record a window's binder shows (a new document's key once saved).
QVariant RecordKey(QWidget* w, const Stop& s)
{
    for (RowBinder* binder : w->findChildren<RowBinder*>())
        if (binder->recordset() && binder->recordset()->writeTable() == s.table && !binder->recordset()->eof()
            && !binder->recordset()->bof())
            return binder->recordset()->value(s.keyColumn);
    return QVariant();
}

// The window's save: a document's by Alt+S (it stays), any other's by its OK button.
void Save(QWidget* w)
{
    const qsizetype told = TestPresenter().shown.size();
    if (auto* document = qobject_cast<DocumentEditorBase*>(w)) {
        ProgramSession::pressKey(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(ProgramSession::waitUntil([&] { return TestPresenter().shown.size() > told || !document->isDirty(); }));
        return;
    }
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->isVisible() && b->text().remove(QLatin1Char('&')).compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0) {
            ProgramSession::click(b);
            return;
        }
    ADD_FAILURE() << w->metaObject()->className() << " has no OK button";
}

} // namespace

TEST_P(TypedNumbers, EveryNumberBoxRefusesTheOtherFormAndStoresTheLocalesOwn)
{
    // Every kind the registry opens is walked, or is an output.
    QList<OpenerKind> walked;
    for (const Opening& o : openings())
        walked << o.kind;
    for (int k = 0; k <= int(OpenerKind::HtmlExport); ++k)
        EXPECT_TRUE(walked.contains(OpenerKind(k)) || IsOutput(OpenerKind(k))) << "opener kind " << k << " is not walked";

    QStringList found; // "window: control" of every stop, to see Tax2 and Tax 2 % among them
    int turn = 0;
    for (const Opening& opening : openings()) {
        const QList<Stop> stops = walk(opening);
        for (const Stop& stop : stops)
            found << QStringLiteral("%1: %2").arg(QLatin1String(opening.name), stop.control);
        for (const Setting& setting : Settings) {
            const LocaleScope locale(setting.locale);
            for (const Stop& stop : stops) {
                const Typed typed = NumberFor(setting.locale, turn++, stop.whole);
                SCOPED_TRACE(QStringLiteral("%1, %2, %3 (%4), \"%5\" and \"%6\"")
                                 .arg(setting.name, opening.name, stop.control, stop.field, typed.own, typed.foreign)
                                 .toStdString());
                const QVariant knownKey = opening.keySql ? QVariant(qlonglong(keyOf(opening.keySql))) : QVariant();
                const QString before = stored(stop, knownKey);
                QVariant key = knownKey;
                QString number; // a new document's
                TestPresenter().clear();
                open(opening, [&](QWidget* w) {
                    if (auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtFields_1")))
                        number = box->text().trimmed();
                    // The other form: refused where it was typed, the form the locale takes named.
                    TypeAt(w, stop, typed.foreign);
                    const QString named = QStringLiteral("ype it as ") + typed.advice;
                    const QString status = StatusText(w);
                    if (w->findChild<StatusLine*>() && !stop.kept.contains(QLatin1Char('/')))
                        EXPECT_TRUE(status.contains("\"" + typed.foreign + "\"") && status.contains(named))
                            << "the status line: " << status.toStdString();
                    if (stop.column < 0)
                        EXPECT_EQ(ShownAt(w, stop), typed.foreign) << "the box keeps the text it refused";
                    // The save refuses it, naming the form; nothing is stored.
                    if (stop.column < 0) {
                        Save(w);
                        EXPECT_TRUE(w->isVisible());
                        EXPECT_TRUE(TestPresenter().prompts().join(" / ").contains(named))
                            << TestPresenter().prompts().join(" / ").toStdString();
                        EXPECT_EQ(stored(stop, knownKey, number), before);
                    }
                    // The locale's own form: stored as typed.
                    TestPresenter().clear();
                    TypeAt(w, stop, typed.own);
                    EXPECT_EQ(ParseNumber(ShownAt(w, stop)), typed.value) << ShownAt(w, stop).toStdString();
                    Save(w);
                    if (auto* document = qobject_cast<DocumentEditorBase*>(w)) {
                        EXPECT_TRUE(ProgramSession::waitUntil([document] { return !document->isDirty(); }))
                            << TestPresenter().prompts().join(" / ").toStdString();
                        key = RecordKey(w, stop);
                    } else {
                        EXPECT_TRUE(ProgramSession::waitUntil([w] { return !w->isVisible(); }))
                            << TestPresenter().prompts().join(" / ").toStdString();
                    }
                    if (w->isVisible())
                        closeUnsaved(w);
                });
                EXPECT_EQ(storedNumber(stop, key, number), typed.value) << stored(stop, key, number).toStdString();
            }
        }
    }
    if (qEnvironmentVariableIsSet("STOCKLANE_SHOW_STOPS"))
        qInfo().noquote() << found.join(QLatin1Char('\n'));
    EXPECT_TRUE(found.contains("an invoice, its taxes typed: txtFields_23")) << found.join(", ").toStdString(); // Tax2
    EXPECT_TRUE(found.contains("an invoice: txtFields_24")) << found.join(", ").toStdString();                 // Tax 2 %
}
