// An address typed as most people type it, keys alone: a line, Tab, the next line. In the Our
// Company window the company's name, its five billing lines from the top down, then (past "=>")
// its five shipping lines, at every Forms Font: each line shows in the box it was typed for and
// is stored in its own column, also when the window is opened again and the lines typed over.
#include "programsession.h"

#include "masters/ui/company.h"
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
