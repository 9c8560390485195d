// The header rules of "P&aste Invoice" on both engines: which fields a paste fills, appends to or
// adds up, over a stored source invoice and the document's values.
#include "sales/invoicepaste.h"

#include "core/base/values.h"
#include "core/data/recordset.h"
#include "support/schematest.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The assignments as "field=value" joined by " ; " (Null as "~").
std::string Assigned(const QList<HeaderAssignment>& values)
{
    QStringList out;
    for (const HeaderAssignment& a : values)
        out << a.field + "=" + (a.value.isNull() ? QStringLiteral("~") : a.value.toString());
    return out.join(" ; ").toStdString();
}

} // namespace

class InvoicePasteTest : public SchemaTest {
protected:
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("insert into Customer (CustomerKey, CustomNomer, FullName, CompanyName) values (2, 'C2', 'Young', "
             "'Yarn Co')");
        exec("insert into Invoice (InvKey, InvNomer, TxnType, Status, Customer, ShipTo1, ShipTo3, ShipMethod, TermPkey, "
             "FOB, Comments, Salesperson, Notes, KeyCode, Statement, TaxCode, TaxCode2, Shipping, Discount, OrdKey) "
             "values (60, '0000100', 0, 0, 2, 'Dock 4', 'Harbour', 3, 1, 'Origin', 'Fragile', 'Ann', 'n', 'G1', 'S', 7, "
             "8, 5, 2, 44)");
        exec("insert into Invoice (InvKey, InvNomer, TxnType, Status) values (61, '0000101', 0, 0)");
    }

    std::string paste(long key, const QVariantMap& document, bool copyTerms = true)
    {
        auto source = conn->query(PasteSourceQuery(), {qlonglong(key)});
        EXPECT_TRUE(source && !source->eof());
        if (!source || source->eof())
            return {};
        EXPECT_EQ(NzText(source->value("CustomerNumber")).toString(), key == 60 ? "C2" : "");
        return Assigned(PastedHeaderValues([&](const QString& f) { return document.value(f); }, *source, copyTerms));
    }
};

TEST_P(InvoicePasteTest, FillsGapsAppendsTheNumberAndAddsAmounts)
{
    const QVariant null(QMetaType::fromType<QString>());
    const QVariant nullKey(QMetaType::fromType<qlonglong>());
    // A new document: numbers 0, texts Null.
    const QVariantMap fresh{{"Customer", 0},   {"OrdNomer", null},  {"ShipTo1", null},  {"ShipTo2", null},
                            {"ShipTo3", null}, {"ShipTo4", null},   {"ShipTo5", null},  {"ShipMethod", 0},
                            {"TermPkey", 0},   {"FOB", null},       {"Comments", null}, {"Salesperson", null},
                            {"Notes", null},   {"KeyCode", null},   {"Statement", null}, {"TaxCode", 0},
                            {"TaxCode2", nullKey}, {"Shipping", 1.5}, {"Discount", null}, {"OrdKey", 0}};
    EXPECT_EQ(paste(60, fresh),
              "Customer=2 ; OrdNomer=0000100 ; ShipTo1=Dock 4 ; ShipTo2=~ ; ShipTo3=Harbour ; ShipTo4=~ ; "
              "ShipTo5=~ ; TermPkey=1 ; FOB=Origin ; Comments=Fragile ; Salesperson=Ann ; Notes=n ; KeyCode=G1 ; "
              "Statement=S ; TaxCode=7 ; TaxCode2=8 ; Shipping=6.5 ; Discount=2")
        << "a stored ship method 0 counts as a value; OrdKey is not copied";

    // A document with values: blanks count as gaps, numbers and texts are kept, the number appended.
    QVariantMap kept = fresh;
    kept["Customer"] = 1;
    kept["OrdNomer"] = "0000099";
    kept["ShipTo1"] = "   ";
    kept["ShipTo3"] = "Own";
    kept["ShipMethod"] = null;
    kept["TermPkey"] = 4;
    kept["FOB"] = "Dest";
    kept["TaxCode"] = 9;
    kept["TaxCode2"] = 0;
    kept["Shipping"] = null;
    kept["Discount"] = 0.5;
    EXPECT_EQ(paste(60, kept),
              "OrdNomer=0000099,0000100 ; ShipTo1=Dock 4 ; ShipTo2=~ ; ShipTo4=~ ; ShipTo5=~ ; ShipMethod=3 ; "
              "Comments=Fragile ; Salesperson=Ann ; Notes=n ; KeyCode=G1 ; Statement=S ; TaxCode2=8 ; Shipping=5 ; "
              "Discount=2.5");

    // No customer as the customer-by-ID check leaves it (-1 or Null) takes the source's; a sales
    // receipt's terms box holds payment methods and is not copied into.
    for (const QVariant& none : {QVariant(-1), nullKey}) {
        QVariantMap doc = kept;
        doc["Customer"] = none;
        EXPECT_TRUE(paste(60, doc).starts_with("Customer=2 ; OrdNomer=")) << none.toString().toStdString();
    }
    EXPECT_EQ(paste(60, fresh, false).find("TermPkey"), std::string::npos);

    // A source without values adds nothing and appends its number.
    EXPECT_EQ(paste(61, kept),
              "OrdNomer=0000099,0000101 ; ShipTo1=~ ; ShipTo2=~ ; ShipTo4=~ ; ShipTo5=~ ; ShipMethod=~ ; "
              "Comments=~ ; Salesperson=~ ; Notes=~ ; KeyCode=~ ; Statement=~ ; TaxCode2=~ ; Shipping=0 ; "
              "Discount=0.5");
}

STOCKLANE_BOTH_ENGINES(InvoicePasteTest);
