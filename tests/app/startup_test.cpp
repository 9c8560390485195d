// The program's first start on a fresh data folder, as a new user meets it.
#include "programsession.h"

#include "core/data/recordset.h"

#include <QLabel>

namespace {

class FirstStart : public ProgramTest {};
STOCKLANE_BOTH_ENGINES(FirstStart);

TEST_P(FirstStart, OpensTheCompanyDatabaseOnTheVendorList)
{
    Recordset rs;
    ASSERT_TRUE(rs.open(QStringLiteral("select CompanyKey from Company"), session->db()));
    EXPECT_FALSE(rs.eof());
    frmMain* w = session->mainWindow();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Label5()->text(), QStringLiteral("Vendors"));
}

} // namespace
