// The field catalogue: entries per kind and band, their shape, and what a fill leaves behind.
#include "designer/fieldcatalog.h"

#include <gtest/gtest.h>

namespace {

// The order matters: the expected counts below are matched to the bands by their index here.
const TemplateBand Bands[] = {TemplateBand::Head, TemplateBand::ItemHead, TemplateBand::Item, TemplateBand::Footer};

// Every list: the caption and the three columns of each entry, one line per entry.
QString catalogueText()
{
    // Entry 0 and the unused entries are written too, so anything left over from an earlier fill
    // changes the text.
    QString out;
    for (TemplateBand b : Bands)
        for (int n = 0; n < FieldCatalogSize; ++n) {
            const FieldDef& d = FieldDefs(b)[size_t(n)];
            // The strings go into a single arg call, which replaces their markers in one pass; a
            // percent sign in a caption could otherwise be taken for a marker.
            out += QStringLiteral("%1|%2|%3|%4|%5\n").arg(int(b)).arg(FieldCaptions(b)[size_t(n)], d.code, d.format, d.alignment);
        }
    return out;
}

} // namespace

TEST(FieldCatalog, EntriesPerKindAndBandWithoutGaps)
{
    // The counts leave out the blank entry 0. Kinds are matched with their exact case: "invoice"
    // fills nothing, just like an unknown or empty name.
    struct Case { const char* kind; int head, itemHead, item, footer; };
    const Case cases[] = {
        {"Invoice", 49, 7, 15, 43},     {"Order", 49, 7, 15, 43},      {"Estimate", 49, 7, 15, 43},
        {"SaleReceipt", 49, 7, 15, 43}, {"Invoicem", 20, 9, 12, 22},   {"WorkOrder", 23, 3, 15, 22},
        {"Transfer", 20, 3, 15, 21},    {"POrder", 43, 7, 15, 38},     {"Receiver", 37, 7, 15, 35},
        {"Payment", 21, 7, 6, 12},      {"PaymentVen", 21, 7, 6, 12},  {"Product", 0, 0, 0, 12},
        {"Customer", 0, 0, 0, 33},      {"CustomerLabel", 0, 0, 0, 33}, {"Vendor", 0, 0, 0, 33},
        {"VendorLabel", 0, 0, 0, 33},   {"Adjustment", 0, 0, 0, 0},    {"Orderm", 0, 0, 0, 0},
        {"", 0, 0, 0, 0},               {"invoice", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Invoice puts entries into all four bands, so a fill that failed to clear a list would
        // show up as extra entries in the kinds with smaller counts.
        FillFieldCatalog("Invoice"); // something to clear first
        FillFieldCatalog(c.kind);
        const int counts[] = {c.head, c.itemHead, c.item, c.footer};
        for (int b = 0; b < 4; ++b) {
            const TemplateBand band = Bands[b];
            EXPECT_EQ(FieldCatalogCount(band), counts[b]) << c.kind << " band " << b;
            // Entry 0 is blank for every kind, including those that fill nothing.
            EXPECT_EQ(FieldCaptions(band)[0], "") << c.kind;
            EXPECT_EQ(FieldDefs(band)[0], FieldDef{}) << c.kind;
            for (int n = 1; n < FieldCatalogSize; ++n) {
                // Entries 1 to the count must have both a caption and a code, and those after it
                // must be blank. For the item head of Invoicem, with 9, entry 9 is filled and
                // entry 10 is empty.
                const bool inside = n <= counts[b];
                EXPECT_EQ(!FieldCaptions(band)[size_t(n)].isEmpty(), inside) << c.kind << " band " << b << " entry " << n;
                EXPECT_EQ(!FieldDefs(band)[size_t(n)].code.isEmpty(), inside) << c.kind << " band " << b << " entry " << n;
                if (!inside)
                    EXPECT_EQ(FieldDefs(band)[size_t(n)], FieldDef{}) << c.kind << " band " << b << " entry " << n;
            }
        }
    }
}

TEST(FieldCatalog, EntriesKeepTheirCaptionsCodesAndMarks)
{
    // The entry number is part of what is checked, because captions and codes can repeat within a
    // band: "Paid" with pPaid stands at 24 and 34 of the Receiver head, and only the second has a
    // number format and alignment 1.
    struct Case { const char* kind; TemplateBand band; int entry; const char* caption; const char* code; const char* format; const char* align; };
    const TemplateBand H = TemplateBand::Head, IH = TemplateBand::ItemHead, I = TemplateBand::Item, F = TemplateBand::Footer;
    // Captions and codes are compared exactly, including unusual spellings and the trailing space
    // in "Vendor ". Tidying one in the catalogue breaks its case here.
    const Case cases[] = {
        {"Invoice", H, 1, "Number", "aInvNomer", "", ""},
        {"Invoice", H, 2, "Date", "aDate", "Long Date", ""},
        {"Invoice", H, 49, "Customer Fax", "cFax", "", ""},
        {"Invoice", IH, 7, "Customer Company Name", "cCompanyName", "", ""},
        {"Invoice", I, 4, "Quantity", "dQuantity", "", "1"},
        {"Invoice", I, 5, "Price", "dUnitPrice", "DecimalPrice", "1"},
        {"Invoice", I, 6, "Amount", "dExtention", "DecimalExt", "1"},
        {"Invoice", F, 17, "Date", "aDate", "Short Date", ""},
        {"Invoice", F, 43, "Total Weight", "wTotalWeight", "", "1"},
        {"Invoicem", F, 9, "Manufactured Product Code", "cProductCode", "", ""},
        {"Invoicem", F, 11, "Manufactured Product Code", "cProductCode", "", ""},
        {"Invoicem", I, 1, "Product Code", "dProductCode", "", ""},
        {"Invoicem", I, 6, "Extention", "dExtention", "DecimalExt", "1"},
        {"WorkOrder", I, 4, "Item Quantity", "dQuantity", "", "1"},
        {"Transfer", I, 5, "Item Price", "dUnitPrice", "DecimalPrice", "1"},
        {"Transfer", IH, 3, "Reference", "aNotes", "", ""},
        {"POrder", I, 13, "Customer:Job", "dCustomerName", "", ""},
        {"POrder", F, 15, "Location", "aLocationName", "", ""},
        {"POrder", F, 16, "Number", "aPOrdNomer", "", ""},
        {"POrder", F, 17, "Date", "aDate", "Long Date", ""},
        {"POrder", F, 38, "Our Billing Address 5", "bBillingAddress5", "", ""},
        {"Receiver", F, 13, "Number", "aReceiverNomer", "", ""},
        {"Receiver", F, 35, "Our Phone", "bPhone1", "", ""},
        {"Receiver", H, 6, "Vendor ", "cVendorNomer", "", ""},
        {"Receiver", H, 24, "Paid", "pPaid", "", ""},
        {"Receiver", H, 34, "Paid", "pPaid", "DecimalExt", "1"},
        {"Receiver", IH, 4, "Payment terms", "aTerms", "", ""},
        {"Receiver", IH, 6, "Vendor", "cVendorNomer", "", ""},
        {"Receiver", I, 4, "Receive Quantity", "dQuantity", "", "1"},
        {"Receiver", I, 5, "Costs", "dUnitPrice", "DecimalPrice", "1"},
        {"Payment", H, 6, "Customer", "cFullName", "", ""},
        {"Payment", H, 13, "Deposit", "aDeposit", "DecimalExt", "1"},
        {"PaymentVen", H, 6, "Vendor", "cFullName", "", ""},
        {"PaymentVen", H, 11, "Vendor Billing Address 4", "cBillingAddress4", "", ""},
        {"PaymentVen", H, 13, "Credit", "aDeposit", "DecimalExt", "1"},
        {"PaymentVen", IH, 6, "Customer #", "cFullName", "", ""},
        {"PaymentVen", F, 9, "Credit", "aDeposit", "DecimalExt", "1"},
        {"Product", F, 11, "Weight", "aWeight", "", ""},
        {"Customer", F, 1, "Customer", "aCustomNomer", "", ""},
        {"Vendor", F, 1, "Vendor", "aVendorNomer", "", ""},
        {"Vendor", F, 3, "Vendor Group", "aKeyCode", "", ""},
        {"Vendor", F, 4, "Vendor Type", "aType", "", ""},
        {"Vendor", F, 33, "Shipping PostalCode", "aShippPostalCode", "", ""},
    };
    // The catalogue is filled anew for each case, so cases may be added or reordered freely.
    for (const Case& c : cases) {
        FillFieldCatalog(c.kind);
        // Built as a QString and converted for the message, since a gtest message has no stream
        // operator for QString.
        const QString where = QStringLiteral("%1 band %2 entry %3").arg(c.kind).arg(int(c.band)).arg(c.entry);
        EXPECT_EQ(FieldCaptions(c.band)[size_t(c.entry)], c.caption) << where.toStdString();
        // The parentheses are needed: without them the preprocessor would split the braced
        // initialiser at its commas into further macro arguments.
        EXPECT_EQ(FieldDefs(c.band)[size_t(c.entry)], (FieldDef{c.code, c.format, c.align})) << where.toStdString();
    }
}

// The offset is the number of footer entries before the copy. For POrder, head entry 1 is repeated
// at 16 and head entry 23 at 15 + 23 = 38, the last footer entry; for Receiver the copy runs from
// 13 to 35.
TEST(FieldCatalog, CopiedFooterEntriesRepeatTheHeadBand)
{
    struct Case { const char* kind; int offset; };
    for (const Case& c : {Case{"POrder", 15}, Case{"Receiver", 12}}) {
        FillFieldCatalog(c.kind);
        // The head bands are longer, 43 and 37 entries; just their first 23 are repeated.
        for (int n = 1; n <= 23; ++n) {
            EXPECT_EQ(FieldCaptions4[size_t(n + c.offset)], FieldCaptions1[size_t(n)]) << c.kind << " " << n;
            EXPECT_EQ(FieldDefs4[size_t(n + c.offset)], FieldDefs1[size_t(n)]) << c.kind << " " << n;
        }
    }
}

TEST(FieldCatalog, PaymentTermsCarryOneCodeSaveInTheReceiptItemHead)
{
    for (const char* kind : {"Invoice", "Invoicem", "WorkOrder", "Transfer", "POrder", "Receiver", "Payment", "Customer"}) {
        FillFieldCatalog(kind);
        for (TemplateBand b : Bands)
            for (int n = 1; n < FieldCatalogSize; ++n)
                if (FieldCaptions(b)[size_t(n)] == "Payment terms") {
                    // The exception depends on kind and band together: other bands of Receiver,
                    // and the item heads of the other kinds, must carry aPaymentTerm wherever this
                    // caption occurs.
                    const bool exception = QString(kind) == "Receiver" && b == TemplateBand::ItemHead;
                    EXPECT_EQ(FieldDefs(b)[size_t(n)].code, exception ? "aTerms" : "aPaymentTerm") << kind << " " << n;
                }
    }
}

TEST(FieldCatalog, LabelKindsShareTheirPartysListsAndLeaveNoTrace)
{
    FillFieldCatalog("Customer");
    // The text is a snapshot and has to be taken before the next fill, which overwrites the global
    // lists.
    const QString customer = catalogueText();
    FillFieldCatalog("CustomerLabel");
    EXPECT_EQ(catalogueText(), customer);
    FillFieldCatalog("Vendor");
    const QString vendor = catalogueText();
    FillFieldCatalog("VendorLabel");
    EXPECT_EQ(catalogueText(), vendor);

    // An item label after an invoice: only the twelve footer entries remain.
    FillFieldCatalog("Invoice");
    // Invoice had 43 footer entries and Product has 12, so entries 13 to 43 must be wiped along
    // with the three other bands.
    FillFieldCatalog("Product");
    QString expected;
    for (TemplateBand b : Bands)
        for (int n = 0; n < FieldCatalogSize; ++n) {
            const bool footer = b == TemplateBand::Footer && n >= 1 && n <= 12;
            // The twelve footer rows are taken from the current lists, so this comparison is about
            // the blank rows around them; the check of entry 1 at the end ties the footer to
            // Product.
            const FieldDef d = footer ? FieldDefs4[size_t(n)] : FieldDef{};
            // The layout has to match catalogueText character for character, since the two strings
            // are compared whole.
            expected += QStringLiteral("%1|%2|%3|%4|%5\n")
                            .arg(int(b))
                            .arg(footer ? FieldCaptions4[size_t(n)] : QString(), d.code, d.format, d.alignment);
        }
    EXPECT_EQ(catalogueText(), expected);
    EXPECT_EQ(FieldCaptions4[1], "Product Bar Code");
}
