// Every number box and cell of the windows typed by keys under de_DE and C.UTF-8: a number in the
// other common form ("9.90" under de_DE, "9,90" under C) is refused and told where it was typed,
// naming the form the locale takes, and nothing stored changes; typed in the locale's form it is
// stored as typed, and shown again it reads back as that number. One walk over the windows'
// boxes; the line grids' cells are the seeded line walk's (linewalk_test.cpp).
#include "programsession.h"

#include "core/base/inifile.h"
#include "core/base/programfolder.h"
#include "core/ui/linegrid.h"
#include "core/ui/openers.h"
#include "core/ui/statusline.h"
#include "fixedprint/ui/frmproperties.h"
#include "masters/itemcomponents.h"
#include "masters/ui/custdet.h"
#include "masters/ui/lookupeditor.h"
#include "masters/ui/produdet.h"
#include "sales/ui/invoice.h"
#include "stock/ui/invoiceo.h"
#include "stock/ui/receiver.h"
#include "support/localescope.h"

#include <QPushButton>

namespace {

// A locale a person works in, and a number typed in its form and in the other one.
struct Setting {
    const char* name;
    QLocale locale;
    QString own;     // 9.9 as the locale writes it
    QString foreign; // as the other common form writes it
};

const Setting Settings[] = {
    {"de_DE", QLocale(QLocale::German, QLocale::Germany), "9,90", "9.90"},
    {"C.UTF-8", QLocale::c(), "9.90", "9,90"},
};

// Where the number goes: a box of a window, or a grid's cell (column >= 0).
struct Stop {
    const char* control;
    QByteArray stored; // what reads the stored value back (a statement, or "ini:" Section/Key)
    int column = -1;
};

// A window: how it opens, what a record needs before its save, how it saves, and its stops.
struct Window {
    const char* name;
    std::function<void(const std::function<void(QWidget*)>&)> open;
    std::function<void(QWidget*)> prepare; // before the first box (a document's assembly)
    const char* save;                      // the command button
    bool saveCloses;                       // OK closes the window; else Alt+S and it stays
    QList<Stop> stops;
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
        run("insert into PaymentTerms (PaymentTerm, DiscountPct, StdDueDays, Inactive, DateDriven) "
            "values ('Net', 0, 30, 0, 0)");
        addLocation("Back");
    }

    long keyOf(const QString& sql) { return session->rows(sql).toLong(); }

    // The stored value a stop reads, as text; number: the document's number.
    QString stored(const Stop& s, const QString& number = QString())
    {
        const QString what = QString::fromLatin1(s.stored);
        if (what.startsWith(QLatin1String("ini:"))) {
            const QStringList parts = what.mid(4).split(QLatin1Char('/'));
            return ReadIniString(MainIniPath(), parts[0], parts[1], QStringLiteral("<none>"));
        }
        return session->rows(what.contains(QLatin1Char('?')) ? QString(what).replace(QLatin1Char('?'), "'" + number + "'")
                                                             : what);
    }

    // The stored number of a stop (the settings file's with ".", the database's as VariantText
    // shows it in the user's locale).
    std::optional<double> storedNumber(const Stop& s, const QString& number = QString())
    {
        const bool ini = QString::fromLatin1(s.stored).startsWith(QLatin1String("ini:"));
        return ParseNumber(stored(s, number), ini ? QLocale::c() : QLocale());
    }

    template <class T>
    static std::function<void(const std::function<void(QWidget*)>&)> opener(OpenerKind kind, long key,
                                                                            QVariantMap presets = {})
    {
        return [kind, key, presets](const std::function<void(QWidget*)>& act) {
            ProgramSession::whileModal<T>([&] { OpenWindow(OpenRequest{kind, key, key < 0, presets}); },
                                          [&](T* w) { act(w); });
        };
    }

    QList<Window> windows()
    {
        const QString item = "select %1 from Product where ProductCode = 'BOLT'";
        const auto itemStop = [&item](const char* box, const char* column) {
            return Stop{box, item.arg(QLatin1String(column)).toLatin1()};
        };
        // The tax rate box takes typing while the tax is computed.
        const auto calcTax = [](QWidget* w) {
            auto* calc = ProgramSession::child<QCheckBox>(w, "chkFields_0");
            if (!calc->isChecked())
                ProgramSession::click(calc);
        };
        const auto typeAssembly = [](QWidget* w) {
            ProgramSession::typeInto(ProgramSession::child<QLineEdit>(w, "txtProductNomer"), "KIT");
            ProgramSession::pressKey(Qt::Key_Tab);
        };
        const char* produced = "select r.%1 from ReceiverDetail r, Invoice i where i.InvNomer = ? and r.RecDetKey = i.OrdKey";
        return {
            {"the item window", opener<ProduDet>(OpenerKind::Item, keyOf("select ProductKey from Product where ProductCode = 'BOLT'")),
             {}, "cmdOK", true,
             {itemStop("txtYourCost", "YourCost"), itemStop("txtListPrice", "ListPrice"),
              itemStop("txtSalesPrice", "SalesPrice"), itemStop("txtPercentList", "PercentList"),
              itemStop("txtPercentSales", "PercentSales"), itemStop("txtMinQuantity", "MinQuantity"),
              itemStop("txtMaxQuantity", "MaxQuantity"), itemStop("txtTargetQuantity", "TargetQuantity"),
              itemStop("txtWeight", "Weight")}},
            {"a sales tax item's window", opener<ProduDet>(OpenerKind::Item, keyOf("select ProductKey from Product where ProductCode = 'VAT'")),
             {}, "cmdOK", true,
             {{"txtRate", "select SalesPrice from Product where ProductCode = 'VAT'"}}},
            {"a group's components", opener<ProduDet>(OpenerKind::Item, keyOf("select ProductKey from Product where ProductCode = 'SET'")),
             {}, "cmdOK", true,
             {{"DataGrid1", "select s.Quantity from ProductSet s, Product g where g.ProductCode = 'SET' and s.ProductGroup = g.ProductKey",
               ComponentField::Quantity}}},
            {"the customer window", opener<CustDet>(OpenerKind::Customer, keyOf("select CustomerKey from Customer")), {}, "cmdOK",
             true,
             {{"txtFields1_31", "select CurrBalance from Customer"}, {"txtFields1_30", "select CreditLimit from Customer"}}},
            {"the payment terms", opener<LookupEditor>(OpenerKind::PaymentTerms, keyOf("select PKey from PaymentTerms where PaymentTerm = 'Net'")),
             {}, "cmdOK", true, {{"Text1_2", "select DiscountPct from PaymentTerms where PaymentTerm = 'Net'"}}},
            {"an invoice", opener<Invoice>(OpenerKind::Invoice, -1), calcTax, "cmdSave", false,
             {{"txtFields_12", "select Discount from Invoice where InvNomer = ?"},
              {"txtFields_11", "select DiscountProc from Invoice where InvNomer = ?"},
              {"txtFields_14", "select Shipping from Invoice where InvNomer = ?"},
              {"txtFields_15", "select TaxRate from Invoice where InvNomer = ?"}}},
            // A receipt shows no discount, and its tax is typed (not computed) unless set so.
            {"a receipt", opener<Receiver>(OpenerKind::Receiver, -1), {}, "cmdSave", false,
             {{"txtFields_14", "select Shipping from Receiver where ReceiverNomer = ?"},
              {"txtFields_16", "select Tax from Receiver where ReceiverNomer = ?"}}},
            {"a work order", opener<InvoiceO>(OpenerKind::WorkOrder, -1), typeAssembly, "cmdSave", false,
             {{"txtQuantity", QString::fromLatin1(produced).arg("ToDayReceiv").toLatin1()},
              {"txtPrice", QString::fromLatin1(produced).arg("ReceivPrice").toLatin1()}}},
            // Last: the documents opened after it would take its rates.
            {"the invoice print options", opener<frmProperties>(OpenerKind::PrintOptions, -1, {{Preset::DocumentKind, "Invoice"}}),
             {}, "cmdOk", true, {{"TaxRate_1", "ini:Invoice/TaxRate"}, {"TaxRate_2", "ini:Invoice/TaxRate2"}}},
        };
    }
};
STOCKLANE_BOTH_ENGINES(TypedNumbers);

// The number typed into a stop: into the box, or into the cell of the grid's first line; left
// by Tab.
void TypeAt(QWidget* w, const Stop& s, const QString& text)
{
    if (s.column >= 0) {
        auto* grid = ProgramSession::child<LineGrid>(w, s.control);
        ProgramSession::clickCell(grid, 0, s.column);
        ProgramSession::typeKeys(text);
    } else {
        ProgramSession::typeInto(ProgramSession::child<QLineEdit>(w, s.control), text);
    }
    ProgramSession::pressKey(Qt::Key_Tab);
}

// What the window shows for a stop.
QString ShownAt(QWidget* w, const Stop& s)
{
    if (s.column >= 0) {
        auto* grid = ProgramSession::child<LineGrid>(w, s.control);
        return grid->model()->index(0, s.column).data().toString();
    }
    return ProgramSession::child<QLineEdit>(w, s.control)->text();
}

QString StatusText(QWidget* w)
{
    for (const char* name : {"StatusLine1", "StatusBar1"})
        if (auto* status = w->findChild<StatusLine*>(QString::fromLatin1(name)))
            return status->Stext();
    return QString();
}

// The window's save, by its button or its access key (whose button is clicked a moment after the
// key): done when it told something or stored.
void Save(QWidget* w, const Window& window)
{
    const qsizetype told = TestPresenter().shown.size();
    if (window.saveCloses) {
        ProgramSession::click(ProgramSession::child<QPushButton>(w, window.save));
        return;
    }
    auto* document = static_cast<DocumentEditorBase*>(w);
    ProgramSession::pressKey(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(ProgramSession::waitUntil([&] { return TestPresenter().shown.size() > told || !document->isDirty(); }));
}

} // namespace

TEST_P(TypedNumbers, ANumberInTheOtherFormIsRefusedAndToldInEveryBoxAndTheLocalesFormIsStored)
{
    for (const Setting& setting : Settings) {
        const LocaleScope locale(setting.locale);
        for (const Window& window : windows())
            for (const Stop& stop : window.stops) {
                SCOPED_TRACE(QStringLiteral("%1, %2, %3").arg(setting.name, window.name, stop.control).toStdString());
                const QString before = stored(stop);
                QString number; // a new document's
                TestPresenter().clear();
                window.open([&](QWidget* w) {
                    if (window.prepare)
                        window.prepare(w);
                    if (auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtFields_1")))
                        number = box->text().trimmed();
                    // The other form: refused where it was typed, the form the locale takes named.
                    TypeAt(w, stop, setting.foreign);
                    const QString named = QStringLiteral("ype it as ") + setting.own;
                    const QString status = StatusText(w);
                    if (w->findChild<StatusLine*>())
                        EXPECT_TRUE(status.contains("\"" + setting.foreign + "\"") && status.contains(named))
                            << "the status line: " << status.toStdString();
                    if (stop.column < 0)
                        EXPECT_EQ(ShownAt(w, stop), setting.foreign) << "the box keeps the text it refused";
                    else
                        EXPECT_EQ(ParseNumber(ShownAt(w, stop)), storedNumber(stop)) << "the cell keeps its value";
                    // The save refuses it, naming the form; nothing is stored.
                    if (stop.column < 0) {
                        Save(w, window);
                        EXPECT_TRUE(w->isVisible());
                        EXPECT_TRUE(TestPresenter().prompts().join(" / ").contains(named))
                            << TestPresenter().prompts().join(" / ").toStdString();
                        EXPECT_EQ(stored(stop, number), window.saveCloses ? before : QString()) << TestPresenter().prompts().join(" / ").toStdString();
                    }
                    // The locale's form: stored as typed, shown again as the same number.
                    TestPresenter().clear();
                    TypeAt(w, stop, setting.own);
                    EXPECT_EQ(ParseNumber(ShownAt(w, stop)), 9.9) << ShownAt(w, stop).toStdString();
                    Save(w, window);
                    if (window.saveCloses)
                        EXPECT_TRUE(ProgramSession::waitUntil([w] { return !w->isVisible(); }))
                            << TestPresenter().prompts().join(" / ").toStdString();
                    else
                        EXPECT_TRUE(ProgramSession::waitUntil([w] { return !static_cast<DocumentEditorBase*>(w)->isDirty(); }))
                            << TestPresenter().prompts().join(" / ").toStdString();
                    if (w->isVisible()) {
                        if (auto* d = qobject_cast<DocumentEditorBase*>(w))
                            d->SetDirty(false);
                        w->close();
                    }
                });
                EXPECT_EQ(storedNumber(stop, number), 9.9) << stored(stop, number).toStdString();
            }
    }
}
