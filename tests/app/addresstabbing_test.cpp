// An address typed as most people type it, keys alone: a line, Tab, the next line. In the Our
// Company window the company's name, its five billing lines from the top down, then (past "=>")
// its five shipping lines, at every Forms Font: each line shows in the box it was typed for and
// is stored in its own column, also when the window is opened again and the lines typed over.
// In a new customer or vendor every box typed in Tab order, as the boxes are read: row by row
// (First Name, Last Name, Alt. Contact, FAX; City, State, Country, Zip, Phone, Email), the
// lines of each address down, the parent, type and contact part after the names beside it;
// each value is stored in the column of the box it was typed for.
#include "programsession.h"

#include "core/ui/openers.h"
#include "masters/ui/company.h"
#include "masters/ui/custdet.h"
#include "support/recordingpresenter.h"

#include <QAction>
#include <QLineEdit>

namespace {

class AddressTabbing : public ProgramTest {};
STOCKLANE_BOTH_ENGINES(AddressTabbing);

} // namespace

TEST_P(AddressTabbing, TheCompanysBillingLinesThenItsShippingLinesTakeWhatIsTypedWithTab)
{
    // The boxes of the lines, from the top down.
    const char* const billingBoxes[] = {"txtFields1_8", "txtFields1_9", "txtFields1_10", "txtFields1_11", "txtFields1_5"};
    const char* const shippingBoxes[] = {"txtFields1_13", "txtFields1_14", "txtFields1_15", "txtFields1_16", "txtFields1_6"};
    for (const float size : {8.0f, 11.0f, 14.0f}) {
        SCOPED_TRACE(QStringLiteral("Forms Font %1 pt").arg(size).toStdString());
        MainFontSize = size;
        const QString at = QString::number(size);
        QStringList billing, shipping;
        for (int line = 1; line <= 5; ++line) {
            billing << QStringLiteral("Bill %1 line %2").arg(at).arg(line);
            shipping << QStringLiteral("Ship %1 line %2").arg(at).arg(line);
        }
        TestPresenter().clear();
        ProgramSession::activate(session->mainWindow());
        ProgramSession::whileModal<Company>(
            [&] { ProgramSession::child<QAction>(session->mainWindow(), "mnuOurCompany")->trigger(); },
            [&](Company* w) {
                // The window opens in the name box; Tab selects what a box holds, so each line
                // typed replaces the one typed the time before.
                ASSERT_EQ(ProgramSession::focused(), ProgramSession::child<QLineEdit>(w, "txtFields1_1"));
                ProgramSession::typeKeys(QStringLiteral("Lenz & Co ") + at);
                for (const QString& line : billing) {
                    ProgramSession::pressKey(Qt::Key_Tab);
                    ProgramSession::typeKeys(line);
                }
                ProgramSession::pressKey(Qt::Key_Tab);
                EXPECT_EQ(ProgramSession::focused()->objectName(), "cmdCopy");
                for (const QString& line : shipping) {
                    ProgramSession::pressKey(Qt::Key_Tab);
                    ProgramSession::typeKeys(line);
                }
                for (int i = 0; i < 5; ++i) {
                    EXPECT_EQ(ProgramSession::child<QLineEdit>(w, billingBoxes[i])->text(), billing[i]);
                    EXPECT_EQ(ProgramSession::child<QLineEdit>(w, shippingBoxes[i])->text(), shipping[i]);
                }
                ProgramSession::pressKey(Qt::Key_S, Qt::AltModifier);
                EXPECT_TRUE(ProgramSession::waitUntil([w] { return !w->isVisible(); })) << "Alt+S stored nothing";
            });
        EXPECT_EQ(session->rows("select CompanyName, BillingAddress1, BillingAddress2, BillingAddress3, BillingAddress4, "
                                "BillingAddress5 from Company"),
                  QStringLiteral("Lenz & Co %1,").arg(at) + billing.join(QLatin1Char(',')));
        EXPECT_EQ(session->rows("select ShippAddress1, ShippAddress2, ShippAddress3, ShippAddress4, ShippAddress5 from Company"),
                  shipping.join(QLatin1Char(',')));
        EXPECT_EQ(TestPresenter().prompts(), QStringList());
    }
}

TEST_P(AddressTabbing, EveryBoxOfANewCustomerOrVendorTakesWhatIsTypedInTabOrder)
{
    // The boxes in Tab order, each with what is typed there (nothing: Tab passes it) and the
    // column that stores it. The parent box and its button wait for "Job" and are passed.
    struct Stop {
        const char* control;
        const char* typed;
        const char* column;
    };
    const Stop stops[] = {
        {"txtFields1_1", "Lenz", nullptr},           {"txtFields1_2", "Lenz Moebel", "CompanyName"},
        {"txtFields1_3", "Anna", "FirstName"},       {"txtFields1_4", "Lenz", "LastName"},
        {"txtFields1_6", "Bert Lenz", "AltContact"}, {"txtFields1_7", "555-0199", "Fax"},
        {"chkJob", nullptr, nullptr},                {"cmbType", nullptr, nullptr},
        {"cmdEditType", nullptr, nullptr},           {"txtFields1_5", "Carla Vogt", "Contact"},
        {"txtFields1_8", "Hauptstr 1", "BillingAddress1"}, {"txtFields1_9", "Hof 2", "BillingAddress2"},
        {"txtFields1_10", "Etage 3", "BillingAddress3"}, {"txtFields1_11", "Tuer 4", "BillingAddress4"},
        {"txtFields1_12", "Bremen", "BillingCity"},  {"txtFields1_13", "HB", "BillingState"},
        {"txtFields1_14", "Germany", "BillingCountry"}, {"txtFields1_15", "28195", "BillingPostalCode"},
        {"txtFields1_16", "555-0101", "Phone1"},     {"txtFields1_17", "anna@lenz.example", "Email"},
        {"cmdCopy", nullptr, nullptr},               {"txtFields1_18", "Lager 1", "ShippAddress1"},
        {"txtFields1_19", "Tor 2", "ShippAddress2"}, {"txtFields1_20", "Halle 3", "ShippAddress3"},
        {"txtFields1_21", "Rampe 4", "ShippAddress4"}, {"txtFields1_22", "Hamburg", "ShippCity"},
        {"txtFields1_23", "HH", "ShippState"},       {"txtFields1_24", "Deutschland", "ShippCountry"},
        {"txtFields1_25", "20095", "ShippPostalCode"}, {"txtFields1_26", "555-0102", "Phone2"},
        {"txtFields1_27", "lenz.example", "Web"},    {"txtFields1_28", "R-77", "ResaleNumber"},
        {"txtFields1_29", "A-88", "AccountNumber"},
    };
    const struct {
        OpenerKind kind;
        const char* table;
        const char* name;
    } kinds[] = {{OpenerKind::Customer, "Customer", "CustomNomer"}, {OpenerKind::Vendor, "Vendor", "VendorNomer"}};
    for (const auto& k : kinds)
        for (const float size : {8.0f, 11.0f, 14.0f}) {
            SCOPED_TRACE(QStringLiteral("%1 at Forms Font %2 pt").arg(QLatin1String(k.table)).arg(size).toStdString());
            MainFontSize = size;
            const QString name = QStringLiteral("Lenz %1").arg(size);
            TestPresenter().clear();
            ProgramSession::whileModal<CustDet>([&] { OpenWindow(OpenRequest{k.kind, -1, true, {}}); },
                                                [&](CustDet* w) {
                                                    for (const Stop& s : stops) {
                                                        ASSERT_EQ(ProgramSession::focused()->objectName(), QString::fromLatin1(s.control));
                                                        if (s.typed)
                                                            ProgramSession::typeKeys(&s == &stops[0] ? name : QLatin1String(s.typed));
                                                        ProgramSession::pressKey(Qt::Key_Tab);
                                                    }
                                                    ProgramSession::pressKey(Qt::Key_O, Qt::AltModifier);
                                                    EXPECT_TRUE(ProgramSession::waitUntil([w] { return !w->isVisible(); })) << "Alt+O stored nothing";
                                                });
            QStringList columns, typed;
            for (const Stop& s : stops)
                if (s.column) {
                    columns << QLatin1String(s.column);
                    typed << QLatin1String(s.typed);
                }
            EXPECT_EQ(session->rows(QStringLiteral("select %1 from %2 where %3 = '%4'")
                                        .arg(columns.join(QStringLiteral(", ")), QLatin1String(k.table), QLatin1String(k.name), name)),
                      typed.join(QLatin1Char(',')));
            EXPECT_EQ(TestPresenter().prompts(), QStringList());
        }
}
