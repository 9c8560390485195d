// A new item typed as a person types it, keys alone, at the smallest and the largest Forms Font:
// the name, then every box in Tab order, the frames one after another (names and descriptions,
// prices, stock, the extra fields) before the column beside them (Inactive, Tax Code), then the
// comments; OK after them. Each value is stored in the column of the box it was typed for.
#include "programsession.h"

#include "core/appstate.h"
#include "masters/ui/produdet.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class ItemTabbing : public ProgramTest {};
STOCKLANE_BOTH_ENGINES(ItemTabbing);

} // namespace

TEST_P(ItemTabbing, EveryBoxOfANewItemTakesWhatIsTypedInTabOrder)
{
    // The stops in Tab order, each with what is typed there (nothing: Tab passes it; " " ticks a
    // check box) and the column that stores it.
    struct Stop {
        const char* control;
        const char* typed;
        const char* column;
    };
    const Stop stops[] = {
        {"txtProductName", "Tisch", "ProductName"},
        {"chkSublevel", nullptr, nullptr},
        {"txtInvDescription", "Eichentisch", "InvDescription"},
        {"txtPODescription", "Tisch Eiche roh", "PODescription"},
        {"cmdOnLocations", nullptr, nullptr},
        {"txtYourCost", "40", "YourCost"},
        {"Command1", nullptr, nullptr},
        {"txtListPrice", "45", "ListPrice"},
        {"cmbMethodList", nullptr, nullptr},
        {"txtPercentList", "10", "PercentList"},
        {"chkTaxInv", " ", nullptr},
        {"txtSalesPrice", "99.5", "SalesPrice"},
        {"cmbMethodSales", nullptr, nullptr},
        {"txtPercentSales", "20", "PercentSales"},
        {"chkTaxPO", " ", nullptr},
        {"txtProductCode", "4001234567890", "ProductCode"},
        {"cmbPrefVendorKey", nullptr, nullptr},
        {"cmbKeyCode", "Moebel", "KeyCode"},
        {"chkNonStock", nullptr, nullptr},
        {"chkNonDepleting", nullptr, nullptr},
        {"txtMinQuantity", "2", "MinQuantity"},
        {"txtMaxQuantity", "20", "MaxQuantity"},
        {"txtTargetQuantity", "10", "TargetQuantity"},
        {"txtWeight", "12.5", "Weight"},
        {"txtAdjust", "Gross", "Adjust"},
        {"txtStorageLoc", "Braun", "StorageLoc"},
        {"txtBarCode", "Holzwerk", "BarCode"},
        {"txtSerial", "T-100", "Serial"},
        {"chkHoldSales", nullptr, nullptr},
        {"cmbTaxCode", nullptr, nullptr},
        {"txtComments", "Massiv", "Comments"},
    };
    for (const float size : {8.0f, 14.0f}) {
        SCOPED_TRACE(QStringLiteral("Forms Font %1 pt").arg(size).toStdString());
        MainFontSize = size;
        // Names and bar codes are unique: each font its own item.
        auto typed = [size](const Stop& s) {
            const QString text = QLatin1String(s.typed);
            return QLatin1String(s.column) == QLatin1String("ProductName") || QLatin1String(s.column) == QLatin1String("ProductCode")
                       ? text + QString::number(size)
                       : text;
        };
        bool taxInv = false;
        bool taxPO = false;
        TestPresenter().clear();
        ProgramSession::activate(session->mainWindow());
        ProgramSession::whileModal<ProduDet>(
            [&] { ProgramSession::click(ProgramSession::child<QPushButton>(session->mainWindow(), "cmdNewProduct")); },
            [&](ProduDet* w) {
                for (const Stop& s : stops) {
                    ASSERT_EQ(ProgramSession::focused()->objectName(), QString::fromLatin1(s.control));
                    if (s.typed)
                        ProgramSession::typeKeys(typed(s));
                    ProgramSession::pressKey(Qt::Key_Tab);
                }
                taxInv = ProgramSession::child<QCheckBox>(w, "chkTaxInv")->isChecked();
                taxPO = ProgramSession::child<QCheckBox>(w, "chkTaxPO")->isChecked();
                // The boxes done, Tab reaches the window's commands.
                ASSERT_EQ(ProgramSession::focused()->objectName(), QStringLiteral("cmdOK"));
                ProgramSession::pressKey(Qt::Key_Space);
                EXPECT_TRUE(ProgramSession::waitUntil([w] { return !w->isVisible(); })) << "OK stored nothing";
            });
        QStringList columns, values;
        for (const Stop& s : stops)
            if (s.column) {
                columns << QLatin1String(s.column);
                values << typed(s);
            }
        EXPECT_EQ(session->rows(QStringLiteral("select %1 from Product where ProductName = '%2'")
                                    .arg(columns.join(QStringLiteral(", ")), typed(stops[0]))),
                  values.join(QLatin1Char(',')));
        // A new item is taxed neither way: the spaces ticked both.
        EXPECT_TRUE(taxInv && taxPO);
        EXPECT_EQ(session->rows(QStringLiteral("select TaxInv, TaxPO from Product where ProductName = '%1'").arg(typed(stops[0]))),
                  QStringLiteral("True,True"));
        EXPECT_EQ(TestPresenter().prompts(), QStringList());
    }
}
