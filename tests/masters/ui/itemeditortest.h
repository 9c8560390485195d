#pragma once
// The fixture of the item editor's window tests, both engines: a company database with the item
// types, a tax code, a payment method, vendors 1 Northwind and 2 State Revenue, items 1 Hardware
// and 2 Bolts (under 1) and a receipt of 5 Hardware from Northwind; the window, its children by
// name, typing as the user does and picks in the master picker.
#include "masters/ui/produdet.h"

#include "core/appstate.h"
#include "core/base/presenter.h"
#include "core/data/recordset.h"
#include "core/settings.h"
#include "core/ui/openers.h"
#include "core/ui/rowbinder.h"
#include "core/userrights.h"
#include "database/rowtext.h"
#include "lists/ui/customerlistn.h"
#include "lists/ui/filter.h"
#include "support/localescope.h"
#include "support/pickerchoice.h"
#include "support/recordingpresenter.h"
#include "support/schematest.h"
#include "support/whenmodal.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <ostream>

// Readable lists in test failures.
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << "{\"" << l.join("\", \"").toStdString() << "\"}"; }

class ItemEditorTest : public SchemaTest {
protected:
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QFile::remove(MainIniPath());
        DbConnection = db->connect();
        ASSERT_TRUE(DbConnection);
        DbProviderKind = db->kind();
        PriceFormat = "###,##0.00";
        AdminMode = true;
        SetCurrentUserRights(UserRights{});
        Filter::Default().pbFilterIni = false;
        TestPresenter().clear();
        // Keys come from the database: items 1 Hardware, 2 Bolts (under 1); vendors 1, 2.
        const char* const types[] = {"Service", "Inventory Part", "Non-Inventory Part", "Fixed Asset",
                                     "Other Charge", "Subtotal", "Group", "Discount", "Payment",
                                     "Sales Tax Item", "Sales Tax Group", "Inventory Assembly"};
        for (int i = 0; i < 12; ++i)
            exec("insert into ItemType (PKey, iType, ItemKey) values (?, ?, ?)", {i + 1, types[i], i + 1});
        exec("insert into SalesTaxCode (TaxCode, Description, Taxable, Inactive) values ('Tax', 'Taxable', 1, 0)");
        exec("insert into PaymentMethod (PaymentMethod, PaymentType, Inactive) values ('Cash', 'Cash', 0)");
        exec("insert into Vendor (VendorNomer, FullName) values ('Northwind', 'Northwind')");
        exec("insert into Vendor (VendorNomer, FullName) values ('State Revenue', 'State Revenue')");
        exec("insert into Product (ProductName, FullName, ProductCode, ProdType, KeyCode, Parent, Sublevel) "
             "values ('Hardware', 'Hardware', 'HW-1', 2, 'Metal', '0', 0)");
        exec("insert into Product (ProductName, FullName, ProductCode, ProdType, KeyCode, Parent, Sublevel) "
             "values ('Bolts', 'Hardware:Bolts', 'BO-1', 0, 'Metal', '1', 1)");
        exec("insert into Receiver (ReceiverNomer, Vendor, TxnType) values ('R1', 1, 0)");
        exec("insert into ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Transfer) values ('R1', 1, 5, 0)");
    }

    void TearDown() override
    {
        window.reset();
        SetOpener(OpenerKind::Item, {});
        DbConnection.reset();
        AdminMode = true;
        CurrentUserKey = 0;
        SetCurrentUserRights(UserRights{});
        QFile::remove(MainIniPath());
        SchemaTest::TearDown();
    }

    ProduDet& open(long key, long type = -1)
    {
        window = std::make_unique<ProduDet>();
        window->pbRegim = "Product";
        window->pbInvKey = key;
        window->pbNew = key < 0;
        window->pbType = type;
        EXPECT_TRUE(window->Form_Load());
        return *window;
    }
    template <class T>
    T* child(const char* name) const
    {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit* box(const char* name) const { return child<QLineEdit>(name); }
    bool okEnabled() const { return child<QPushButton>("cmdOK")->isEnabled(); }
    // Types into a box as the user does and leaves it.
    void type(const char* name, const QString& text, bool leave = true)
    {
        QLineEdit* b = box(name);
        b->selectAll();
        if (text.isEmpty())
            b->del();
        else
            b->insert(text); // as typing: reported as an edit
        if (leave)
            window->Binder()->leave(b);
    }
    // Picks a row by key in the master picker the next Show() opens.
    static void pickInPicker(long key) { ChooseInMasterPicker(key); }
    QStringList rows(const QString& sql, const QVariantList& binds = {}) { return RowTexts(*conn, sql, binds); }
    QStringList prompts() const { return TestPresenter().prompts(); }

    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
    std::unique_ptr<ProduDet> window;
};

// Answers the open dialog of the next command: the file chosen, or Cancel for an empty path.
inline void AnswerOpenDialog(const QString& path)
{
    WhenModalIs<QFileDialog>([path](QFileDialog* d) {
        if (path.isEmpty()) {
            d->reject();
            return;
        }
        d->selectFile(path);
        QMetaObject::invokeMethod(d, "accept");
    });
}
