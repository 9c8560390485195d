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
#include "support/schematest.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <memory>

class SalesWindowTest : public SchemaTest {
protected:
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QFile::remove(MainIniPath());
        QFile::remove(GridIniPath());
        clearUserSettings();
        DbConnection = db->connect();
        ASSERT_TRUE(DbConnection);
        DbProviderKind = db->kind();
        PriceFormat = "###,##0.00";
        AmountFormat = "###,##0.00";
        PriceDecimals = 2;
        AmountDecimals = 2;
        AdminMode = true;
        SetCurrentUserRights(UserRights{});
        TestPresenter().clear();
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

    void TearDown() override
    {
        DbConnection.reset();
        AdminMode = true;
        SetCurrentUserRights(UserRights{});
        QFile::remove(MainIniPath());
        QFile::remove(GridIniPath());
        clearUserSettings();
        SchemaTest::TearDown();
    }

    static void clearUserSettings()
    {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Stocklane"), AppTitle);
        s.clear();
        s.sync();
    }

    void addTemplate(int key, const QString& kind, const QString& name, const QString& screen)
    {
        exec("insert into Template (PKey, FormName, TemplateName, TemplateScreen, TemplatePrint, Inactive) values "
             "(?, ?, ?, ?, '', 0)",
             {key, kind, name, screen});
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

    static bool shown(const QWidget& window, const char* name)
    {
        const QWidget* w = window.findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w && !w->isHidden();
    }
    template <class T>
    static T* child(const QWidget& window, const char* name)
    {
        T* w = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The visible grid columns as "index:caption".
    static QString Headings(const LineGrid* grid)
    {
        QStringList out;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                out << QStringLiteral("%1:%2").arg(c).arg(grid->columnCaption(c));
        return out.join(' ');
    }
    int count(const QString& sql) { return conn->scalar(sql).toInt(); }
    QStringList prompts() const
    {
        QStringList out;
        for (const ShownBox& b : TestPresenter().shown)
            out << b.prompt;
        return out;
    }
};
