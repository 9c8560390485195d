#pragma once
// A company database on one engine made the session's shared connection, with what the work
// order and transfer window fills its combos from (locations, statuses, templates of both
// kinds), a customer, items stocked on two locations and a group of three; a stored work order
// with its produced row, a stored transfer with its incoming row, a work order without a number;
// fresh settings files; the recording presenter cleared; the administrator; English formats.
#include "stock/ui/invoiceo.h"

#include "core/appstate.h"
#include "core/base/values.h"
#include "core/data/recordset.h"
#include "core/ui/linegrid.h"
#include "core/userrights.h"
#include "printing/defaulttemplatetexts.h"
#include "stock/workorderlayout.h"
#include "support/localescope.h"
#include "support/recordingpresenter.h"
#include "support/documentwindowtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class InvoiceOWindowTest : public DocumentWindowTest {
protected:
    void SetUp() override
    {
        DocumentWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("insert into Status (StatusCode, StatusName) values (0, 'Approved'), (1, 'Rental'), (3, 'Waiting')");
        exec("insert into Warehouse (PKey, WarehouseName, FullName, Inactive) values (1, '_Own', '_Own', 0), "
             "(2, 'Back', 'Back', 0)");
        exec("insert into Customer (CustomerKey, CustomNomer, FullName, CompanyName) values (1, 'C1', 'Zeller', "
             "'Zeller Inc')");
        exec("insert into Product (ProductKey, ProductCode, ProductName, FullName, InvDescription, PODescription, "
             "TaxInv, TaxPO, SalesPrice, YourCost, ProdType, HoldSales, NonStock, NonDepleting) values "
             "(1, 'W-1', 'Widget', 'Widget', 'Widget sold', 'Widget bought', 1, 0, 9.5, 4.25, 2, 0, 0, 0), "
             "(2, 'G-2', 'Gadget', 'Gadget', 'Gadget sold', 'Gadget bought', 0, 1, 20, 12, 2, 0, 0, 0), "
             "(3, 'B-3', 'Bolt', 'Bolt', 'Bolt sold', 'Bolt bought', 1, 1, 1.5, 0.5, 2, 1, 0, 0), "
             "(5, 'KIT', 'Kit', 'Kit', 'Kit sold', 'Kit bought', 1, 1, 0, 0, 7, 0, 0, 0)");
        exec("insert into ProductSet (ProductGroup, Component, Quantity) values (5, 1, 2), (5, 2, 1), (5, 3, 4)");
        // Stock on both locations.
        exec("insert into ReceiverDetail (ReceiverNomer, ProductKey, ProductCode, ToDayReceiv, Warehouse, Transfer) "
             "values ('r1', 1, 'Widget', 3, 1, 0), ('r1', 2, 'Gadget', 5, 1, 0), ('r1', 3, 'Bolt', 9, 2, 0), ('r1', 3, 'Bolt', 4, 1, 0), "
             "('r1', 5, 'Kit', 2, 1, 0)");
        addTemplate(20, "WorkOrder", "WO B", DefaultScreenTemplateText("WorkOrder"));
        addTemplate(21, "WorkOrder", "WO A", DefaultScreenTemplateText("WorkOrder"));
        addTemplate(22, "Transfer", "TR A", DefaultScreenTemplateText("Transfer"));
        // A stored work order with its produced row and two lines; one without a number; a
        // stored transfer with its incoming row and one line.
        exec("insert into Invoice (InvKey, InvNomer, TxnType, OrdKey, Warehouse, TemplateKey, Status, Customer, "
             "Date) values (29, NULL, 2, 0, 1, 20, 0, 0, '2024-03-04'), "
             "(30, '000005wo', 2, 40, 1, 20, 0, 0, '2024-03-05'), "
             "(31, '000002tr', 3, 0, 1, 22, 0, 0, '2024-03-06')");
        exec("insert into ReceiverDetail (RecDetKey, ReceiverNomer, ItemType, ProductKey, ProductCode, Description, "
             "ToDayReceiv, UnitPrice, Serial, Warehouse, Customer, Transfer) values "
             "(40, 'm', 12, 1, 'Widget', 'Built', 3, 2.5, 'S-9', 2, 1, 0)");
        exec("insert into ReceiverDetail (ReceiverNomer, ItemType, ProductKey, ProductCode, ToDayReceiv, Warehouse, "
             "Customer, Transfer) values ('t', 2, 2, 'Gadget', 1, 2, 0, 31)");
        exec("insert into InvoiceDetail (InvKey, InvNomer, ProductKey, ProductCode, Description, Taxable, Quantity, "
             "UnitPrice, Extention, ItemType, Warehouse) values "
             "(-3, '000005wo', 1, 'Widget', 'Widget sold', 'Y', 2, 4, 0, 2, 1), "
             "(-3, '000005wo', 2, 'Gadget', 'Gadget sold', 'N', 1, 12, 0, 2, 2), "
             "(-3, '000002tr', 2, 'Gadget', 'Gadget sold', 'N', 1, 12, 12, 2, 1)");
    }

    void addTemplate(int key, const char* kind, const QString& name, const QString& screen)
    {
        addTemplateRow(key, QString::fromLatin1(kind), name, screen);
    }

    // A window loaded unseen: a new document of a kind, or a stored one by key text.
    template <class Window = InvoiceO>
    static std::unique_ptr<Window> load(const QString& regim, const QString& key = "-1", bool manufacture = false)
    {
        auto w = std::make_unique<Window>();
        w->pbRegim = regim;
        w->pbInvKey = key;
        w->pbNew = key == "-1";
        w->pbNeedSave = false;
        w->pbCustomer = -1;
        w->pbManufacture = manufacture;
        w->Form_Load();
        return w;
    }
    // A window loaded and shown on screen; fails the test when it did not load or show.
    template <class Window>
    static void openShown(std::unique_ptr<Window>& w, const QString& regim, const QString& key = "-1")
    {
        w = load<Window>(regim, key);
        ASSERT_FALSE(w->loadFailed());
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    // Closes a window, if any, without the question about unsaved changes.
    template <class Window>
    static void discard(std::unique_ptr<Window>& w)
    {
        if (!w)
            return;
        w->SetDirty(false);
        w->close();
        w.reset();
    }

    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
};
