// The customer statement and the list's date filter, driven as a person does, under the plain
// C locale of a fresh machine (month names in its dates), the American and the German one.
// A locale the machine has not generated skips the test with a message.
#include "programsession.h"

#include "core/base/datetext.h"
#include "core/base/inifile.h"
#include "core/base/twips.h"
#include "core/data/recordset.h"
#include "core/ui/appprinter.h"
#include "core/ui/calendar.h"
#include "core/ui/statusline.h"
#include "fixedprint/ui/frmpreview.h"
#include "lists/ui/customerlist1.h"
#include "lists/ui/filter.h"
#include "lists/ui/invoicelist1.h"
#include "lists/ui/listgrid.h"
#include "support/localescope.h"
#include "support/pdfprobe.h"
#include "support/recordingpresenter.h"
#include "support/whenmodal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <algorithm>
#include <clocale>
#include <tuple>

namespace {

using LocaleParam = std::tuple<Engine, const char*>;

// Runs each test once per engine and locale. SetUp switches the C library's locale and then Qt's
// before the program starts, and TearDown undoes this in reverse, so the program lives wholly
// inside the chosen locale.
class DatesInLocales : public ::testing::TestWithParam<LocaleParam> {
protected:
    void SetUp() override
    {
        const Engine engine = std::get<0>(GetParam());
        const char* name = std::get<1>(GetParam());
        if (engine == Engine::PostgreSQL && !PostgresAvailable())
            GTEST_SKIP() << "no PostgreSQL server configured";
        // A null name only asks for the current locale. The returned text may be overwritten by
        // the next setlocale call, so it is copied into saved_ first.
        const char* before = std::setlocale(LC_ALL, nullptr);
        saved_ = before ? before : "C";
        // setlocale returns null and changes nothing when the machine lacks the locale.
        if (!std::setlocale(LC_ALL, name))
            GTEST_SKIP() << "the locale " << name << " is not generated on this machine (locale-gen)";
        // Cuts the encoding off for Qt: "de_DE.UTF-8" becomes "de_DE" and "C.UTF-8" becomes "C".
        locale_.emplace(QLocale(QString::fromLatin1(name).section('.', 0, 0)));
        // Must come after both locale switches, so that whatever the program reads from the locale
        // at its start is already the tested one.
        session = std::make_unique<ProgramSession>(engine);
        ASSERT_TRUE(session->started()) << "the program did not start on a fresh data folder";
        TestPresenter().clear();
    }
    void TearDown() override
    {
        // The program closes first, while its locale is still in force.
        session.reset();
        locale_.reset();
        std::setlocale(LC_ALL, saved_.c_str());
    }

    frmMain* window() const { return session->mainWindow(); }

    // Clicks the main window's side button with this index and returns the pane it brings up. A
    // pane of another type gives a failed expectation and null, so callers assert on the result
    // before using it.
    template <class Pane>
    Pane* showSide(int index)
    {
        QTest::mouseClick(window()->OptionM(index), Qt::LeftButton);
        auto* pane = dynamic_cast<Pane*>(window()->CurrentPane());
        EXPECT_NE(pane, nullptr);
        return pane;
    }

    // Returns the new customer's key, or -1 when it cannot be read back. The key is looked up by
    // name, so a name must be used only once within a test.
    long insertCustomer(const QString& name)
    {
        Connection& db = session->db();
        EXPECT_TRUE(db.execute("insert into Customer (CustomNomer, FullName, CompanyName, Sublevel, Hold) "
                               "values (?, ?, ?, 0, 0)",
                               {name, name, name + " Ltd"}));
        auto rs = db.query("select CustomerKey from Customer where CustomNomer = ?", {name});
        return rs && !rs->eof() ? long(rs->value(0).toLongLong()) : -1;
    }

    // Stores an unpaid invoice: the balance due equals the total and the paid amount is 0. The
    // date is stored with a time of midnight.
    void insertInvoice(const QString& number, long customer, const QDate& date, double total)
    {
        EXPECT_TRUE(session->db().execute(
            "insert into Invoice (InvNomer, TxnType, Customer, Date, Total, SubTotal, BalanceDue, PaidAmount, Status) "
            "values (?, 0, ?, ?, ?, ?, ?, 0, 0)",
            {number, qlonglong(customer), QDateTime(date, QTime(0, 0)), total, total, total}));
    }

    // Gives the pixel position of a day's cell, for mouse clicks. The calendar lays its cells out
    // in twips, so the centre is converted. The day must be in the month on show; otherwise the
    // expectation fails.
    static QPoint dayInCalendar(Calendar* cal, const QDate& day)
    {
        const int cell = cal->calendar()->cellOfDate(day);
        EXPECT_GE(cell, 0) << "the calendar does not show " << day.toString(Qt::ISODate).toStdString();
        const QPointF c = cal->calendar()->cellRect(cell).center();
        return QPoint(TwipsToPixels(c.x()), TwipsToPixels(c.y()));
    }

    std::unique_ptr<ProgramSession> session;

private:
    std::string saved_;
    // Optional because the locale is known only in SetUp, and because TearDown must end it at a
    // set point, after the session.
    std::optional<LocaleScope> locale_;
};

// Two engines and three locales make six runs of each test.
INSTANTIATE_TEST_SUITE_P(EnginesAndLocales, DatesInLocales,
                         ::testing::Combine(::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                                            ::testing::Values("C.UTF-8", "en_US.UTF-8", "de_DE.UTF-8")),
                         [](const ::testing::TestParamInfo<LocaleParam>& i) {
                             // Test names may hold only letters, digits and underscores, so the
                             // part from the dot on, with its hyphen, is dropped: "de_DE.UTF-8"
                             // adds "_de_DE" to the engine's name.
                             return EngineName(std::get<0>(i.param)) + "_" +
                                    QString::fromLatin1(std::get<1>(i.param)).section('.', 0, 0).toStdString();
                         });

// Asks for a statement with F3, accepts the period the Filter window offers, prints the preview to
// a PDF and reads that back as text. This checks the dates as shown, as handed to the preview and
// as applied to the invoices.
TEST_P(DatesInLocales, TheStatementTakesItsDefaultPeriod)
{
    const QDate today = QDate::currentDate();
    const long birch = insertCustomer("Birch");
    insertInvoice("0000031", birch, today, 120);
    // Two months back lies before the first of this month on whatever day the test runs, so this
    // invoice must stay out.
    insertInvoice("0000030", birch, today.addMonths(-2), 80);

    auto* customers = showSide<CustomerList1>(3);
    ASSERT_NE(customers, nullptr);
    // The key press below has to reach the list, which takes an active window with the focus in
    // the grid.
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    customers->DataGrid1()->setFocus();

    const QString pdf = session->dataFolder() + "/statement.pdf";
    // Set before the preview opens, so that PrintPages writes a file the tools can read and needs
    // no printer.
    AppPrinter().setOutputFormat(QPrinter::PdfFormat);
    AppPrinter().setOutputFileName(pdf);

    QString from, to;
    // Registered before F3 is sent: the modal window holds up the key press until it closes, so
    // nothing after that line could operate it. The texts are copied out for the checks that
    // follow.
    WhenModalIs<Filter>([&](Filter* f) {
        from = f->txtDateFrom->text();
        to = f->txtDateTo->text();
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    });
    QTest::keyClick(customers->DataGrid1(), Qt::Key_F3);
    // The period the window offers is this month up to today, written as the locale writes dates.
    EXPECT_EQ(from, ShortDateText(QDate(today.year(), today.month(), 1)));
    EXPECT_EQ(to, ShortDateText(today));

    auto* preview = ProgramSession::waitForWindow<frmPreview>();
    ASSERT_NE(preview, nullptr) << "F3 opened no statement; boxes shown: " << TestPresenter().prompts().join(" | ").toStdString();
    // The preview holds real dates, so a text misread in one locale, such as day and month
    // swapped, would show up here.
    EXPECT_EQ(preview->pbDateFrom, QDate(today.year(), today.month(), 1));
    EXPECT_EQ(preview->pbDateTo, today);
    ASSERT_TRUE(preview->PrintPages(1, preview->PageCount, 1));
    preview->close();

    // The printed statement lists this month's invoice and names itself.
    const QString text = RunTool("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(text.contains("0000031")) << text.toStdString();
    EXPECT_FALSE(text.contains("0000030")) << "an invoice before the period";
    EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains(QRegularExpression("Title:\\s+Customer Statement Birch")))
        << RunTool("pdfinfo", {pdf}).toStdString();
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << TestPresenter().prompts().join(" | ").toStdString();
}

// Filters the invoice list from a date picked in the calendar, then checks the rows left and what
// the INI file remembers. The two invoices lie on either side of the picked 15 March, so exactly
// one may remain.
TEST_P(DatesInLocales, ADateFromPickedInTheCalendarFiltersTheList)
{
    const long birch = insertCustomer("Birch");
    insertInvoice("0000041", birch, QDate(2026, 3, 5), 10);
    insertInvoice("0000042", birch, QDate(2026, 3, 20), 20);

    auto* invoices = showSide<InvoiceList1>(2);
    ASSERT_NE(invoices, nullptr);
    ASSERT_EQ(invoices->ListRecordset()->recordCount(), 2);

    // The person ticks the date row, types the first of March as the locale writes it, then
    // picks the 15th in the calendar that opens on that month.
    const QDate picked(2026, 3, 15);
    bool done = false;
    WhenModalIs<Filter>([&](Filter* f) {
        // Clicks near the left edge, on the tick box itself; without a position QTest would click
        // the middle of the widget.
        QTest::mouseClick(f->chkDate, Qt::LeftButton, {}, QPoint(6, f->chkDate->height() / 2));
        ASSERT_TRUE(f->txtDateFrom->isEnabled());
        f->txtDateFrom->clear();
        QTest::keyClicks(f->txtDateFrom, ShortDateText(QDate(2026, 3, 1)));
        // Has to be in place before the button below opens the calendar, since that click returns
        // only after the day was picked.
        WhenPopupIs<Calendar>([&](Calendar* cal) {
            const QPoint p = dayInCalendar(cal, picked);
            // The position is worked out once, before the first click, so the click and the double
            // click hit the same cell.
            QTest::mouseClick(cal->picCalendar, Qt::LeftButton, {}, p);
            QTest::mouseDClick(cal->picCalendar, Qt::LeftButton, {}, p);
        });
        QTest::mouseClick(f->cmdCalendarFrom, Qt::LeftButton);
        EXPECT_EQ(f->txtDateFrom->text(), ShortDateText(picked));
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        done = true;
    });
    QTest::mouseClick(invoices->button("cmdFilter"), Qt::LeftButton);
    // Without this flag, a Filter window that never opened would show up only as a wrong row
    // count.
    ASSERT_TRUE(done);

    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << TestPresenter().prompts().join(" | ").toStdString();
    Recordset* rs = invoices->ListRecordset();
    ASSERT_NE(rs, nullptr);
    ASSERT_EQ(rs->recordCount(), 1);
    rs->moveFirst();
    EXPECT_EQ(rs->value("InvNomer").toString(), "0000042");
    // The file is expected to hold the MdyDateText form in every locale, although the box shows
    // the date as the locale writes it.
    EXPECT_EQ(ReadIniString(MainIniPath(), "InvoiceList", "txtDateFrom", ""), MdyDateText(picked));
    EXPECT_EQ(ReadIniString(MainIniPath(), "InvoiceList", "chkDate", ""), "1");
}

// What cannot be read as a date is said, naming the box; the window stays for a correction.
TEST_P(DatesInLocales, AnUnreadableDateIsRefusedByName)
{
    auto* customers = showSide<CustomerList1>(3);
    ASSERT_NE(customers, nullptr);
    ASSERT_TRUE(customers->ListRecordset() != nullptr);
    bool stayed = false;
    WhenModalIs<Filter>([&](Filter* f) {
        f->txtDateFrom->clear();
        QTest::keyClicks(f->txtDateFrom, "31 Foo 2026");
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        // Read between OK and Cancel: only a refused OK leaves the window visible here. Cancel
        // then closes it, so that cmdStatement_Click below can return.
        stayed = f->isVisible();
        EXPECT_EQ(f->focusWidget(), f->txtDateFrom);
        QTest::mouseClick(f->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    });
    customers->cmdStatement_Click();
    EXPECT_TRUE(stayed);
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_TRUE(TestPresenter().shown[0].prompt.startsWith("Date from: \"31 Foo 2026\" cannot be read as a date"))
        << TestPresenter().shown[0].prompt.toStdString();
    // Waits just 200 ms, since no preview is expected and the wait always runs its full length
    // when the test passes.
    EXPECT_EQ(ProgramSession::waitForWindow<frmPreview>(QString(), 200), nullptr);
}

// Today on the status lines reads as the person's locale writes a date (as the date boxes
// show it), and the calendar's weekday letters are the locale's, as its month names are: not
// "12/17/26" and "S M T W T F S" under German month names.
TEST_P(DatesInLocales, TheStatusLineAndTheCalendarWriteTheLocalesDates)
{
    // The expected texts are spelled out per locale rather than taken from the program's own date
    // functions, which would repeat any mistake of theirs.
    struct Expected {
        const char* locale;
        const char* dateFormat; // in digits and C month names
        const char* initials;   // Sunday first
        const char* january;
    };
    const Expected table[] = {
        {"C.UTF-8", "d MMM yyyy", "SMTWTFS", "January"},
        {"en_US.UTF-8", "M/d/yyyy", "SMTWTFS", "January"},
        {"de_DE.UTF-8", "dd.MM.yyyy", "SMDMDFS", "Januar"},
    };
    const char* name = std::get<1>(GetParam());
    // Compares the characters, as two equal literals need not share an address.
    const Expected* e = std::find_if(std::begin(table), std::end(table), [name](const Expected& x) { return qstrcmp(x.locale, name) == 0; });
    ASSERT_NE(e, std::end(table));
    // Formats with the C locale, so the tested locale cannot influence the expected text. For 17
    // December 2026 the table gives "17 Dec 2026", "12/17/2026" and "17.12.2026".
    const QString today = QLocale::c().toString(QDate::currentDate(), QLatin1String(e->dateFormat));

    const QList<StatusLine*> lines = window()->findChildren<StatusLine*>();
    ASSERT_FALSE(lines.isEmpty());
    for (StatusLine* line : lines)
        EXPECT_EQ(line->dateLabel()->text(), today) << line->objectName().toStdString();

    Calendar calendar;
    calendar.show();
    QString initials;
    // Column 0 is Sunday, so German gives S, M, D, M, D, F, S, from Sonntag to Samstag.
    for (int column = 0; column < 7; ++column)
        initials += WeekdayInitial(column);
    EXPECT_EQ(initials, QLatin1String(e->initials));
    EXPECT_EQ(calendar.cboMonth->itemText(0), QLatin1String(e->january));
}

} // namespace
