#pragma once
// A company database on one engine made the session's shared connection, with what the receipt
// window fills its combos from (terms, locations, statuses, templates of the kind), vendors,
// a customer, items and a group of three; fresh settings files; the recording presenter
// cleared; the administrator; English number formats.
#include "stock/ui/receiver.h"

#include "core/appstate.h"
#include "core/base/values.h"
#include "core/data/recordset.h"
#include "core/ui/linegrid.h"
#include "core/userrights.h"
#include "printing/defaulttemplatetexts.h"
#include "stock/receiptlayout.h"
#include "support/localescope.h"
#include "support/recordingpresenter.h"
#include "support/documentwindowtest.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <memory>
#include <ostream>

// Texts in failure messages as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class ReceiverWindowTest : public DocumentWindowTest {
protected:
    void SetUp() override
    {
        DocumentWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("insert into Status (StatusCode, StatusName) values (0, 'Approved'), (1, 'Rental'), (2, 'Returned'), "
             "(3, 'Waiting'), (4, 'Cancel')");
        exec("insert into LastNum (InvNomer, ReceiverNomer) values ('0000001', '0000007')");
        exec("insert into PaymentTerms (PKey, PaymentTerm, Inactive) values (1, 'Net 30', 0)");
        exec("insert into Warehouse (PKey, WarehouseName, FullName, Inactive) values (1, '_Own', '_Own', 0), "
             "(2, 'Back', 'Back', 0)");
        exec("insert into Vendor (VendorKey, VendorNomer, FullName, CompanyName, Salesperson, PrintNotesInv, "
             "Comments, Hold) values (1, 'V1', 'Acme', 'Acme Supply', 'Sue', '1', 'Call first', 0), "
             "(2, 'V2', 'Bolt', 'Bolt Co', 'Bob', '0', 'Never', 1), (3, 'V3', 'Cog', 'Cog Ltd', NULL, '1', NULL, 0)");
        exec("insert into Customer (CustomerKey, CustomNomer, FullName, CompanyName) values (1, 'C1', 'Zeller', "
             "'Zeller Inc')");
        exec("insert into Product (ProductKey, ProductCode, ProductName, FullName, InvDescription, PODescription, "
             "TaxInv, TaxPO, SalesPrice, YourCost, ProdType, HoldSales) values "
             "(1, 'W-1', 'Widget', 'Widget', 'Widget sold', 'Widget bought', 1, 0, 9.5, 4.25, 2, 0), "
             "(2, 'Widget', 'Gadget', 'Gadget', 'Gadget sold', 'Gadget bought', 0, 1, 20, 12, 2, 0), "
             "(3, 'B-3', 'Bolt', 'Bolt', 'Bolt sold', 'Bolt bought', 1, 1, 1.5, 0.5, 2, 1), "
             "(5, 'KIT', 'Kit', 'Kit', 'Kit sold', 'Kit bought', 1, 1, 0, 0, 7, 0)");
        exec("insert into ProductSet (ProductGroup, Component, Quantity) values (5, 1, 2), (5, 2, 1), (5, 3, 4)");
        addTemplate(10, "Receiving B", DefaultScreenTemplateText("Receiver"));
        addTemplate(11, "Receiving A", DefaultScreenTemplateText("Receiver"));
        addTemplate(12, "Old", DefaultScreenTemplateText("Receiver"), 1);
        // A stored receipt with two lines and 30 paid.
        exec("insert into Receiver (ReceiverKey, ReceiverNomer, Vendor, POrdKey, POrdNomer, Total, TemplateKey, "
             "Status, Warehouse, TermsKey, Comments, Date, DateReceived) values "
             "(20, '0000008', 1, 9, 'PO-9', 100, 11, 0, 2, 1, 'Kept', '2024-03-05', '2024-03-06')");
        exec("insert into ReceiverDetail (ReceiverNomer, ProductKey, ProductCode, Description, Taxable, ToDayReceiv, "
             "ReceivPrice, Costs, Extention, Warehouse, Customer, ItemType) values "
             "('0000008', 1, 'Widget', 'Widget bought', 'Y', 10, 4, 4, 40, 2, 1, 2), "
             "('0000008', 2, 'Gadget', 'Gadget bought', 'N', 5, 12, 12, 60, NULL, NULL, 2), "
             "('other', 2, 'Gadget', 'stray', 'N', 1, 1, 1, 1, NULL, NULL, 2)");
        exec("insert into PaymentDetailVen (Payment, InvKey, InvNomer, PaidAmount, Status) values "
             "('Receive', 20, '0000008', 30, 0)");
    }

    void addTemplate(int key, const QString& name, const QString& screen, int inactive = 0)
    {
        addTemplateRow(key, QStringLiteral("Receiver"), name, screen, inactive);
    }

    // A window loaded unseen: a new receipt, or the stored one of a key.
    std::unique_ptr<Receiver> load(long key = -1, bool isNew = true)
    {
        auto w = std::make_unique<Receiver>();
        w->pbRegim = "Receiver";
        w->pbReceiverKey = key;
        w->pbNew = isNew;
        w->pbNeedSave = false;
        w->pbVendor = -1;
        w->Form_Load();
        return w;
    }
    std::unique_ptr<Receiver> loadStored(long key) { return load(key, false); }
    // The window of a key (-1: a new receipt) loaded and shown on screen; fails the test when it
    // did not load or show.
    void openShown(std::unique_ptr<Receiver>& w, long key)
    {
        w = load(key, key < 0);
        ASSERT_FALSE(w->loadFailed());
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    // Closes a window, if any, without the question about unsaved changes.
    static void discard(std::unique_ptr<Receiver>& w)
    {
        if (!w)
            return;
        w->SetSaveEnabled(false);
        w->close();
        w.reset();
    }

    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
};
