#pragma once
// A company database on one engine made the session's shared connection, with what the sales
// document window fills its combos from, a template row per kind (the built-in screen texts) and
// the last numbers; fresh settings files; the recording presenter cleared; the administrator.
#include "sales/ui/invoice.h"

#include "core/appstate.h"
#include "core/base/values.h"
#include "core/data/recordset.h"
#include "core/ui/linegrid.h"
#include "core/userrights.h"
#include "printing/defaulttemplatetexts.h"
#include "support/recordingpresenter.h"
#include "support/documentwindowtest.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <memory>

class SalesWindowTest : public DocumentWindowTest {
protected:
    void SetUp() override
    {
        DocumentWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("insert into Status (StatusCode, StatusName) values (0, 'Approved'), (1, 'Rental'), (2, 'Returned'), "
             "(3, 'Waiting'), (4, 'Cancel')");
        exec("insert into LastNum (InvNomer, SOrdNomer, EstimateNomer) values ('0000122', '0000040', '0000007')");
        exec("insert into Invoice (InvKey, InvNomer, TxnType, Status) values (50, '000122sr', 1, 0)");
        exec("insert into PaymentTerms (PKey, PaymentTerm, Inactive) values (1, 'Net 30', 0)");
        exec("insert into PaymentMethod (PKey, PaymentMethod, Inactive) values (1, 'Cash', 0), (2, 'Check', 0)");
        exec("insert into ShipMethod (PKey, ShippingMethod, Inactive) values (1, 'UPS', 0)");
        exec("insert into Warehouse (PKey, WarehouseName, FullName, Inactive) values (1, '_Own', '_Own', 0), "
             "(2, 'Back', 'Back', 0)");
        exec("insert into Comments (PKey, Comments, Inactive) values (1, 'Thanks', 0)");
        exec("insert into Customer (CustomerKey, CustomNomer, FullName, CompanyName) values (1, 'C1', 'Zeller', "
             "'Acme Tools')");
        addTemplate(1, "Invoice", "Invoice A", DefaultScreenTemplateText("Invoice"));
        addTemplate(2, "Invoice", "Invoice B", DefaultScreenTemplateText("Invoice"));
        addTemplate(3, "SaleReceipt", "Receipt A", "scrHead,check,26,1,Item\r\n");
        addTemplate(4, "Order", "Order A", DefaultScreenTemplateText("Order"));
        addTemplate(5, "Estimate", "Estimate A", DefaultScreenTemplateText("Estimate"));
    }

    void addTemplate(int key, const QString& kind, const QString& name, const QString& screen)
    {
        addTemplateRow(key, kind, name, screen);
    }
    void setTemplateText(int key, const QString& screen)
    {
        exec("update Template set TemplateScreen = ? where PKey = ?", {screen, key});
    }

    // A window of a kind loaded unseen: a new document, or the stored one of a key.
    std::unique_ptr<Invoice> load(const QString& regim, const QString& key = "-1", bool isNew = true)
    {
        auto w = std::make_unique<Invoice>();
        w->pbRegim = regim;
        w->pbInvKey = key;
        w->pbNew = isNew;
        w->pbNeedSave = false;
        w->pbCustomer = -1;
        w->Form_Load();
        return w;
    }
    std::unique_ptr<Invoice> loadStored(const QString& regim, const QString& key) { return load(regim, key, false); }

};
