#pragma once
// Choosing in the list pickers as a user does, from inside the modal loop their Show() runs; for
// tests of the windows that open them (lists/ui and above).
#include "core/base/values.h"
#include "core/data/recordset.h"
#include "lists/ui/customerlistn.h"
#include "lists/ui/invoicelist.h"
#include "support/whenmodal.h"

#include <QStringList>
#include <functional>

// Selects the row with key in the master picker the next Show() opens; a key of 0 or less closes
// it unchosen. `seen`, when given, first looks at what the picker was opened with.
inline void ChooseInMasterPicker(long key, std::function<void(const CustomerListN&)> seen = {})
{
    WhenModalIs<CustomerListN>([key, seen](CustomerListN* p) {
        if (seen)
            seen(*p);
        if (key <= 0) {
            p->cmdClose_Click();
            return;
        }
        Recordset* rs = p->ListRecordset();
        ASSERT_NE(rs, nullptr);
        rs->moveFirst();
        ASSERT_TRUE(rs->find("CustomerKey=" + QString::number(key))) << "no row " << key;
        p->cmdSelect_Click();
    });
}

// Selects the document with key in the document picker the next Show() opens (a negative key
// closes it unchosen), after noting the numbers it lists, sorted, in listed.
inline void ChooseInDocumentPicker(long key, QStringList& listed)
{
    WhenModalIs<InvoiceList>([&listed, key](InvoiceList* p) {
        listed.clear();
        Recordset* rs = p->ListRecordset();
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            listed << NzText(rs->value("InvNomer")).toString();
        listed.sort();
        if (key < 0) {
            p->cmdClose_Click();
            return;
        }
        for (rs->moveFirst(); !rs->eof() && ToLong(rs->value("InvKey")) != key;)
            rs->moveNext();
        p->cmdSelect_Click();
    });
}
