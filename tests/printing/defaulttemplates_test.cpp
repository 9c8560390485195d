/*
 * Pins the built-in print and screen templates to hand-written tables. The print tests parse each
 * built-in text, turn every element into a short description through describeText or
 * describeOther, and compare the result with kBands, kTexts and kOthers. The screen test builds
 * its expected lines from kScreen through screenCell. Two more tests send the same texts through
 * the file form in two code pages and through the Template table of a database. A change to a
 * built-in template therefore needs the matching change in these tables, in the same element
 * order.
 */
#include "printing/defaulttemplatetexts.h"
#include "core/appstate.h"
#include "core/base/programfolder.h"
#include "core/data/recordset.h"
#include "core/defaulttemplates.h"
#include "printing/render/modfunctions.h"
#include "printing/render/printtemplate.h"
#include "core/base/codepage.h"
#include "support/schematest.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The order counts as well as the content: the database test stores the kinds in this order and
// compares the rows, sorted by key, with this list and with a parallel list of template names. A
// kind added here needs its name at the same position there.
const QStringList kKinds{"Invoice", "SaleReceipt", "Order",     "Estimate", "POrder",  "Receiver", "Payment",
                         "PaymentVen", "WorkOrder", "Transfer", "Product", "Customer", "Vendor"};

// Gives the word that opens every description, so the rows of kTexts and kOthers must start with
// one of these four words.
QString bandName(TemplateBand b)
{
    // The array is indexed by the number of the enum value, so its order has to follow
    // TemplateBand: 0 gives "head" and 3 gives "footer". A value above 3 would read past the end,
    // so a new band needs a new entry here.
    static const char* const names[] = {"head", "itemhead", "item", "footer"};
    return QLatin1String(names[int(b)]);
}

// A label or field the way the built-in tables list it: band, L or F, its stored text (and a
// field's code and format), then what differs from Arial 8, plain, left-aligned, character set
// 204, on the window background.
QString describeText(const TemplateElement& e)
{
    // A label and a field share one description, but only a field adds its code and format. The
    // flag also picks the letter L or F, which the first test later uses to tell the two apart.
    const bool label = e.kind == ElementKind::Label;
    // The parsed text is encoded again so that the tables can list it as it is stored. The long
    // certification label of Order is thus listed with "order~ and", just as the raw template text
    // holds it.
    QString s = bandName(e.band) + (label ? " L \"" : " F \"") + EncodeLayoutText(e.text) + '"';
    if (!label) {
        // The code is written even when the format is missing, so a field row has two or three
        // quoted parts. The FOB field gives "FOB" "aFOB", while the date field gives "Date"
        // "aDate" "Long Date".
        s += " \"" + e.code + '"';
        if (!e.format.isEmpty())
            s += " \"" + e.format + '"';
    }
    // These properties have the same value in all built-in labels and fields, so they are checked
    // here and left out of the returned string. The checks do not stop the test; a failure is
    // reported under the kind named by the caller's trace, and the description is still built.
    EXPECT_EQ(e.fontName, "Arial");
    EXPECT_EQ(e.foreColor, 0);
    EXPECT_FALSE(e.underline);
    // A label's format is not shown in its description, so its fixed value "data" is checked here
    // instead.
    if (label)
        EXPECT_EQ(e.format, "data");
    // From here on only departures from the defaults are added, and always in this sequence: size,
    // bold, italic, alignment, character set, background. The strings are compared as a whole, so
    // a table row must keep the sequence too: size 18, bold and italic reads "18 bold italic",
    // never "bold 18".
    if (e.fontSize != 8)
        s += ' ' + QString::number(e.fontSize);
    if (e.bold)
        s += " bold";
    if (e.italic)
        s += " italic";
    // Left alignment is 0 and adds nothing, 1 reads "right", and any other value reads "centred".
    if (e.alignment)
        s += e.alignment == 1 ? " right" : " centred";
    // The number follows "cs" without a space, so character set 0 reads "cs0". The default 204 is
    // left out.
    if (e.charset != 204)
        s += " cs" + QString::number(e.charset);
    // Here the colour follows "back" directly, as in "back16777215", whereas describeOther puts a
    // space between the two. Rows in kTexts and kOthers have to keep their own spelling.
    if (e.backColor != -2147483643)
        s += " back" + QString::number(e.backColor);
    return s;
}

// Pictures, barcodes, frames and lines: their kind, colour, shape or direction and width.
QString describeOther(const TemplateElement& e)
{
    const QString band = bandName(e.band);
    switch (e.kind) {
    // The numbers run top, left, height, width, with height before width. The Invoice row "head
    // image 114 114 840 872" therefore means a picture 840 high and 872 wide.
    case ElementKind::Image:
        // The path is compared here rather than added to the description, so the rows of kOthers
        // need not hold a path that is built from the program folder.
        EXPECT_EQ(e.picturePath, ProgramPath("Logo.wmf"));
        return QString("%1 image %2 %3 %4 %5").arg(band).arg(e.top).arg(e.left).arg(e.height).arg(e.width);
    // Only the position and size go into the description. The code, barcode type and font of the
    // one barcode in the tables, that of Product, are checked in a test of their own.
    case ElementKind::Barcode:
        return QString("%1 barcode %2 %3 %4 %5").arg(band).arg(e.top).arg(e.left).arg(e.height).arg(e.width);
    case ElementKind::Shape: {
        EXPECT_EQ(e.backStyle, 0);
        EXPECT_EQ(e.fillStyle, 1);
        EXPECT_EQ(e.borderStyle, 1);
        // Limits the shape to the two values the next statement can name. Without this check any
        // other shape would quietly be described as "rectangular".
        EXPECT_TRUE(e.shape == 0 || e.shape == 4);
        // The parts are border colour, shape and border width. A head frame with border colour
        // 16711680, shape 4 and width 3 gives "head frame 16711680 rounded 3".
        QString s = QString("%1 frame %2 %3 %4").arg(band).arg(e.borderColor).arg(e.shape == 4 ? "rounded" : "rectangular").arg(e.borderWidth);
        // Added only when the background differs from the default also used for text. The
        // WorkOrder frame shows it: "itemhead frame 0 rectangular 2 back 16777215".
        if (e.backColor != -2147483643)
            s += " back " + QString::number(e.backColor);
        return s;
    }
    case ElementKind::Line: {
        EXPECT_EQ(e.borderStyle, 1);
        // The test for equal ends must come first, because a line of no length also meets the
        // horizontal and the vertical test. With x1 = x2 and y1 = y2 it reads "dot"; with only y1
        // = y2 it reads "horizontal". No row in kOthers is slanted, so a built-in line that became
        // slanted would fail the comparison.
        const QString direction = e.x1 == e.x2 && e.y1 == e.y2 ? "dot" : e.y1 == e.y2 ? "horizontal" : e.x1 == e.x2 ? "vertical" : "slanted";
        return QString("%1 line %2 %3 %4").arg(band).arg(e.borderColor).arg(direction).arg(e.borderWidth);
    }
    // Labels and fields never get here, since the caller sends them to describeText. An element of
    // some further kind would add an empty line to the descriptions and so break the comparison
    // with kOthers.
    default: return QString();
    }
}

// One row of kTexts or kOthers. Both tables share this type so that a single lookup in the first
// test can serve them.
struct Expected {
    // The key of the lookup. It must be spelled as in kBands, since a kind that is not found is
    // reported as missing.
    QString kind;
    // Complete descriptions as the two describe functions return them, compared character by
    // character, spaces inside the quotes included. Within labels, within fields and within the
    // other elements, the order is that of the template text.
    QStringList elements;
};

// The labels and fields of each built-in print template, in their order.
const QList<Expected> kTexts{
{"Invoice", {
    R"(head L "Invoice¦" 18 bold italic)",
    R"(head L "Invoice No." 10 bold)",
    R"(head L "Date")",
    R"(head L "Customer:" bold)",
    R"(head L "Order No.")",
    R"(head L "FOB")",
    R"(head L "Ship Via")",
    R"(head F "Date" "aDate" "Long Date")",
    R"(head F "FOB" "aFOB")",
    R"(head F "Customer Name" "cCompanyName")",
    R"(head F "Ship to 1" "aShipTo1")",
    R"(head F "Ship to 2" "aShipTo2")",
    R"(head F "Ship to 3" "aShipTo3")",
    R"(head F "Our Company Name" "bCompanyName" 12 bold cs0)",
    R"(head F "Our Billing Address 1" "bBillingAddress1")",
    R"(head F "Our Billing Address 2" "bBillingAddress2")",
    R"(head F "Number" "aInvNomer" 10)",
    R"(head F "Sale Order" "aOrdNomer")",
    R"(head F "Ship Via" "aShipVia")",
    R"(head F "Ship to 4" "aShipTo4")",
    R"(itemhead L "  Qty" bold)",
    R"(itemhead L "  Description" bold)",
    R"(itemhead L "Unit Price" bold)",
    R"(itemhead L " Total" bold)",
    R"(itemhead L "Item" bold cs0)",
    R"(item F "Quantity" "dQuantity" centred)",
    R"(item F "Description" "dDescription")",
    R"(item F "Price" "dUnitPrice" "DecimalPrice" right)",
    R"(item F "Extention" "dExtention" "DecimalExt" right)",
    R"(item F "Item" "dProductCode")",
    R"(footer L "Sub Total" bold)",
    R"(footer L "Ship")",
    R"(footer L "Tax")",
    R"(footer L "Total" bold)",
    R"(footer L "Payment Details" bold)",
    R"(footer L "Name")",
    R"(footer L "Signature" 10)",
    R"(footer F "Payment terms" "aTerms")",
    R"(footer F "SubTotal" "aSubTotal" "DecimalExt" bold right)",
    R"(footer F "Shipping" "aShipping" "DecimalExt" right)",
    R"(footer F "Tax" "aTax" "DecimalExt" right)",
    R"(footer F "Total" "aTotal" "DecimalExt" bold right)",
    R"(footer F "Sale Person" "aSalesperson")",
    R"(footer F "Our Company Name" "bCompanyName" bold italic centred)",
}},
{"SaleReceipt", {
    R"(head L "Sales Receipt" 18 bold italic)",
    R"(head L "Date" bold cs0)",
    R"(head F "Date" "aDate" "Long Date" cs0)",
    R"(head F "Customer Name" "cCompanyName" cs0)",
    R"(head F "Our Company Name" "bCompanyName" 12 bold cs0)",
    R"(head F "Our Billing Address 1" "bBillingAddress1" cs0)",
    R"(head F "Our Billing Address 2" "bBillingAddress2" cs0)",
    R"(head F "Number" "aInvNomer" 10 cs0)",
    R"(itemhead L "  Qty" bold)",
    R"(itemhead L "  Description" bold)",
    R"(itemhead L "Unit Price" bold)",
    R"(itemhead L " Total" bold)",
    R"(itemhead L "Item" bold cs0)",
    R"(item F "Quantity" "dQuantity" centred cs0)",
    R"(item F "Description" "dDescription" cs0)",
    R"(item F "Price" "dUnitPrice" "DecimalPrice" right cs0)",
    R"(item F "Extention" "dExtention" "DecimalExt" right cs0)",
    R"(item F "Item" "dProductCode" cs0)",
    R"(footer L "Sub Total" bold)",
    R"(footer L "Tax")",
    R"(footer L "Total" bold)",
    R"(footer F "SubTotal" "aSubTotal" "DecimalExt" bold right)",
    R"(footer F "Tax" "aTax" "DecimalExt" right)",
    R"(footer F "Total" "aTotal" "DecimalExt" bold right)",
    R"(footer F "Our Company Name" "bCompanyName" bold italic centred)",
}},
{"Order", {
    R"(head L "Name")",
    R"(head L "Address")",
    R"(head L "City")",
    R"(head L "Sale Order¦" 18 bold italic)",
    R"(head L "Phone")",
    R"(head L "Order No." 10 bold)",
    R"(head L "Date")",
    R"(head L "Customer:" bold)",
    R"(head L "Account  No.")",
    R"(head L "FOB")",
    R"(head L "CFR")",
    R"(head F "Date" "aDate" "Long Date")",
    R"(head F "Shipping" "aShipping" "DecimalExt" right)",
    R"(head F "Customer Name" "cCompanyName")",
    R"(head F "Ship to 1" "aShipTo1")",
    R"(head F "Ship to 2" "aShipTo2")",
    R"(head F "Ship to 3" "aShipTo3")",
    R"(head F "Our Company Name" "bCompanyName" 11 bold)",
    R"(head F "Our Billing Address 1" "bBillingAddress1")",
    R"(head F "Our Billing Address 2" "bBillingAddress2")",
    R"(head F "Number" "aInvNomer" 10)",
    R"(head F "Customer #" "cCustomNomer")",
    R"(head F "Reference" "aNotes")",
    R"(itemhead L "  Qty" bold)",
    R"(itemhead L "  Description" bold)",
    R"(itemhead L "Unit Price" bold)",
    R"(itemhead L " Total" bold)",
    R"(item F "Quantity" "dQuantity" centred)",
    R"(item F "Description" "dDescription")",
    R"(item F "Price" "dUnitPrice" "DecimalPrice" right)",
    R"(item F "Extention" "dExtention" "DecimalExt" right)",
    R"(footer L "Sub Total" bold)",
    R"(footer L "Ship")",
    R"(footer L "Tax")",
    R"(footer L "Total" bold)",
    R"(footer L "Payment Details" bold)",
    R"(footer L "Name")",
    R"(footer L "Tolmere hereby certify that the goods under this invoice are made as per Buyer's order~ and that they are of  first quality free from any defaults due to the materials and/or labour used in their manufacturing.  Claims should be forwarded within 15 days from receipt along with a laboratory report certifying goods shipped not conforming with Buyer's order." italic)",
    R"(footer L "Signature" 10)",
    R"(footer L " manufactures and trades the finest products.  " bold italic)",
    R"(footer L "Paid")",
    R"(footer F "Payment terms" "aTerms")",
    R"(footer F "SubTotal" "aSubTotal" "DecimalExt" bold right)",
    R"(footer F "Shipping" "aShipping" "DecimalExt" right)",
    R"(footer F "Tax" "aTax" "DecimalExt" right)",
    R"(footer F "Total" "aTotal" "DecimalExt" bold right)",
    R"(footer F "Sale Person" "aSalesperson")",
    R"(footer F "Our Company Name" "bCompanyName" bold italic right)",
    R"(footer F "Paid" "pPaidAmount" "DecimalExt")",
}},
{"Estimate", {
    R"(head L "Estimate¦" 18 bold italic)",
    R"(head L "Invoice No." 10 bold)",
    R"(head L "Date")",
    R"(head L "Customer:" bold)",
    R"(head L "Ship Via")",
    R"(head L "Reference")",
    R"(head F "Date" "aDate" "Long Date")",
    R"(head F "Ship Via" "aShipVia")",
    R"(head F "Customer Company Name" "cCompanyName")",
    R"(head F "Ship to 1" "aShipTo1")",
    R"(head F "Ship to 2" "aShipTo2")",
    R"(head F "Ship to 3" "aShipTo3")",
    R"(head F "Our Company Name" "bCompanyName" 12 bold)",
    R"(head F "Our Billing Address 1" "bBillingAddress1")",
    R"(head F "Our Billing Address 2" "bBillingAddress2")",
    R"(head F "Number" "aInvNomer" 10)",
    R"(head F "Reference" "aNotes")",
    R"(head F "Ship to 4" "aShipTo4")",
    R"(itemhead L "  Qty" bold)",
    R"(itemhead L "  Description" bold)",
    R"(itemhead L "Unit Price" bold)",
    R"(itemhead L " Total" bold)",
    R"(item F "Quantity" "dQuantity" centred)",
    R"(item F "Description" "dDescription")",
    R"(item F "Price" "dUnitPrice" "DecimalPrice" right)",
    R"(item F "Extention" "dExtention" "DecimalExt" right)",
    R"(footer L "Sub Total" bold)",
    R"(footer L "Ship")",
    R"(footer L "Tax")",
    R"(footer L "Total" bold)",
    R"(footer L "Payment Details" bold)",
    R"(footer L "Name")",
    R"(footer L "Signature" 10)",
    R"(footer F "Payment terms" "aTerms")",
    R"(footer F "SubTotal" "aSubTotal" "DecimalExt" bold right)",
    R"(footer F "Shipping" "aShipping" "DecimalExt" right)",
    R"(footer F "Tax" "aTax" "DecimalExt" right)",
    R"(footer F "Total" "aTotal" "DecimalExt" bold right)",
    R"(footer F "Sale Person" "aSalesperson")",
    R"(footer F "Our Company Name" "bCompanyName" bold italic centred)",
}},
{"POrder", {
    R"(head L "Name")",
    R"(head L "Address")",
    R"(head L "City")",
    R"(head L "Purchase Order¦" 18 bold italic)",
    R"(head L "Phone")",
    R"(head L "POrder No." 10 bold)",
    R"(head L "Vendor:" bold)",
    R"(head L "Reference:")",
    R"(head L "Expected Date:")",
    R"(head L "Ship to:" bold)",
    R"(head F "Date" "aDate" "Long Date" italic right)",
    R"(head F "Ship to 2" "aShipTo2")",
    R"(head F "Vendor" "cFullName")",
    R"(head F "Vendor Billing Address 1" "cBillingAddress1")",
    R"(head F "Vendor Billing Address 2" "cBillingAddress2")",
    R"(head F "Vendor Billing Address 3" "cBillingAddress3")",
    R"(head F "Our Company Name" "bCompanyName" 12 bold)",
    R"(head F "Our Billing Address 1" "bBillingAddress1")",
    R"(head F "Our Billing Address 2" "bBillingAddress2")",
    R"(head F "Number" "aPOrdNomer" 10)",
    R"(head F "Ship to 1" "aShipTo1")",
    R"(head F "Reference" "aNotes")",
    R"(head F "Expected Date" "aDateRequired" "Short Date")",
    R"(head F "Ship to 3" "aShipTo3")",
    R"(head F "Ship to 4" "aShipTo4")",
    R"(itemhead L "  Qty" bold)",
    R"(itemhead L "  Description" bold)",
    R"(itemhead L "    Price" bold)",
    R"(itemhead L " Total" bold)",
    R"(item F "Quantity" "dQuantity" centred)",
    R"(item F "Description" "dDescription")",
    R"(item F "Price" "dUnitPrice" "DecimalPrice" right)",
    R"(item F "Extention" "dExtention" "DecimalExt" right)",
    R"(footer L "Sub Total" bold)",
    R"(footer L "Ship")",
    R"(footer L "Tax")",
    R"(footer L "Total" bold)",
    R"(footer L "Payment Details" bold)",
    R"(footer L "Name")",
    R"(footer L "Signature" 10)",
    R"(footer F "Payment terms" "aTerms")",
    R"(footer F "SubTotal" "aSubTotal" "DecimalExt" bold right)",
    R"(footer F "Shipping" "aShipping" "DecimalExt" right)",
    R"(footer F "Tax" "aTax" "DecimalExt" right)",
    R"(footer F "Total" "aTotal" "DecimalExt" bold right)",
    R"(footer F "Sale Person" "aSalesperson")",
    R"(footer F "Our Company Name" "bCompanyName" bold italic right)",
}},
{"Receiver", {
    R"(head L "Item Receipt¦" 18 bold italic)",
    R"(head L "Receiving No." 10 bold)",
    R"(head L "Vendor Bill")",
    R"(head L "Vendor:" bold)",
    R"(head L "Reference:")",
    R"(head L "Vendor:")",
    R"(head L "Date Received")",
    R"(head F "Date" "aDate" "Long Date" italic right)",
    R"(head F "Discount %" "aDiscountProc" "DecimalExt")",
    R"(head F "Vendor Company Name" "cCompanyName")",
    R"(head F "Vendor Billing Address 1" "cBillingAddress1")",
    R"(head F "Vendor Billing Address 2" "cBillingAddress2")",
    R"(head F "Vendor Billing Address 3" "cBillingAddress3")",
    R"(head F "Our Company Name" "bCompanyName" 12 bold)",
    R"(head F "Our Billing Address 1" "bBillingAddress1")",
    R"(head F "Our Billing Address 2" "bBillingAddress2")",
    R"(head F "Number" "aReceiverNomer" 10)",
    R"(head F "Vendor Bill" "aVendorInv")",
    R"(head F "Reference" "aNotes")",
    R"(head F "Vendor " "cVendorNomer")",
    R"(head F "Vendor Billing Address 4" "aBillAddress4")",
    R"(itemhead L "  Qty" bold)",
    R"(itemhead L "  Item                  Description" bold)",
    R"(itemhead L "    Cost" bold)",
    R"(itemhead L " Total" bold)",
    R"(item F "Quantity" "dQuantity" centred)",
    R"(item F "Description" "dDescription")",
    R"(item F "Costs" "dUnitPrice" "DecimalPrice" right)",
    R"(item F "Extention" "dExtention" "DecimalExt" right)",
    R"(item F "Product Code" "dProductCode")",
    R"(footer L "Total" bold)",
    R"(footer L "Payment Details" bold)",
    R"(footer L "Name")",
    R"(footer L "Signature" 10)",
    R"(footer F "Payment terms" "aTerms")",
    R"(footer F "Total" "aTotal" "DecimalExt" bold right)",
    R"(footer F "Sale Person" "aSalesperson")",
    R"(footer F "Our Company Name" "bCompanyName" bold italic centred)",
}},
{"Payment", {
    R"(head L "Payment Check¦" 18 bold italic)",
    R"(head L "Payment No." 10 bold)",
    R"(head L "Customer:" bold)",
    R"(head L "Reference:")",
    R"(head L "Payment Application:")",
    R"(head L "Date Paid:")",
    R"(head L "Account Number")",
    R"(head L "Payment Method")",
    R"(head L "Paid Amount")",
    R"(head F "Date" "aDate" "Long Date" italic)",
    R"(head F "Customer" "cFullName")",
    R"(head F "Customer Company Name" "cCompanyName")",
    R"(head F "Customer Billing Address 1" "cBillingAddress1")",
    R"(head F "Customer Billing Address 2" "cBillingAddress2")",
    R"(head F "Customer Billing Address 3" "cBillingAddress3")",
    R"(head F "Our Company Name" "bCompanyName" 12 bold)",
    R"(head F "Our Billing Address 1" "bBillingAddress1")",
    R"(head F "Our Billing Address 2" "bBillingAddress2")",
    R"(head F "Number" "aPaymentNomer" 10)",
    R"(head F "Date Paid" "aDatePaid" "Long Date")",
    R"(head F "Reference" "aNotes")",
    R"(head F "Payment Method" "aPaymentMethod")",
    R"(head F "Paid Amount" "aPaidAmount" "DecimalExt" right)",
    R"(head F "Customer Billing Address 4" "cBillingAddress4")",
    R"(itemhead L "  Document No." bold)",
    R"(itemhead L "  Date" bold)",
    R"(itemhead L "Balance Due" bold)",
    R"(itemhead L " Applied Amount" bold)",
    R"(itemhead L "Notes" bold)",
    R"(item F "Document" "dPayment" centred)",
    R"(item F "Date" "dDate")",
    R"(item F "Balance Due" "dBalanceDue" "DecimalExt" right back16777215)",
    R"(item F "Applied Amount" "dPaidAmount" "DecimalExt" right)",
    R"(item F "Number" "dInvNomer")",
    R"(item F "Notes" "dNotes" back16777215)",
    R"(footer L "Applied Total" bold)",
    R"(footer L "Deposit")",
    R"(footer L "Comments" bold)",
    R"(footer L "Signature" 10)",
    R"(footer F "Comments" "aComments")",
    R"(footer F "Applied Total" "aTotal" "DecimalExt" bold right)",
    R"(footer F "Deposit" "aDeposit" "DecimalExt" right)",
    R"(footer F "Our Company Name" "bCompanyName" bold italic centred)",
}},
{"PaymentVen", {
    R"(head L "Name")",
    R"(head L "Address")",
    R"(head L "City")",
    R"(head L "Payment Check¦" 18 bold italic)",
    R"(head L "Phone")",
    R"(head L "Payment No." 10 bold)",
    R"(head L "Vendor:" bold)",
    R"(head L "Reference:")",
    R"(head L "Payment Application")",
    R"(head L "Date Paid:")",
    R"(head L "Account Number")",
    R"(head L "Kind of payment")",
    R"(head L "Paid Amount")",
    R"(head F "Date" "aDate" "Long Date" italic)",
    R"(head F "Vendor #" "cCustomNomer")",
    R"(head F "Vendor Name" "cCompanyName")",
    R"(head F "Vendor Billing Address 1" "cBillingAddress1")",
    R"(head F "Vendor Billing Address 2" "cBillingAddress2")",
    R"(head F "Vendor Billing Address 3" "cBillingAddress3")",
    R"(head F "Our Company Name" "bCompanyName" 12 bold)",
    R"(head F "Our Billing Address 1" "bBillingAddress1")",
    R"(head F "Our Billing Address 2" "bBillingAddress2")",
    R"(head F "Number" "aPaymentNomer" 10)",
    R"(head F "Date Paid" "aDatePaid" "Long Date")",
    R"(head F "Reference" "aNotes")",
    R"(head F "Kind of payment" "aPaymentKind")",
    R"(head F "Paid Amount" "aPaidAmount" "DecimalExt" right)",
    R"(itemhead L "  Document No." bold)",
    R"(itemhead L "  Date" bold)",
    R"(itemhead L "Balance Due" bold)",
    R"(itemhead L " Applied Amount" bold)",
    R"(itemhead L "Notes" bold)",
    R"(item F "Document" "dPayment" centred)",
    R"(item F "Date" "dDate")",
    R"(item F "Balance Due" "dBalanceDue" "DecimalExt" right)",
    R"(item F "Applied Amount" "dPaidAmount" "DecimalExt" right)",
    R"(item F "Number" "dInvNomer")",
    R"(item F "Notes" "dNotes")",
    R"(footer L "Applied Total" bold)",
    R"(footer L "Credit")",
    R"(footer L "Comments" bold)",
    R"(footer L "Signature" 10)",
    R"(footer F "Comments" "aComments")",
    R"(footer F "Applied Total" "aTotal" "DecimalExt" bold right)",
    R"(footer F "Credit" "aDeposit" "DecimalExt" right)",
    R"(footer F "Our Company Name" "bCompanyName" bold italic centred)",
}},
{"WorkOrder", {
    R"(head L "Work Order" 14 bold cs0)",
    R"(head L "Quantity" bold cs0)",
    R"(head L "Price" bold cs0)",
    R"(head L "Assembly" bold cs0)",
    R"(head L "Location" bold cs0)",
    R"(head F "Number" "aInvNomer")",
    R"(head F "Date" "aDate" "Long Date")",
    R"(head F "Inventory Assembly" "aProductCode")",
    R"(head F "Assembly Description" "aDescription")",
    R"(head F "Assembly Quantity" "aToDayReceiv" right)",
    R"(head F "Assembly Price" "aUnitPrice" "DecimalPrice" right)",
    R"(head F "Assembly Location" "aWarehouseNameD")",
    R"(itemhead L "Item" bold cs0)",
    R"(itemhead L "Description" bold cs0)",
    R"(itemhead L "Qty" bold cs0)",
    R"(itemhead L "Price" bold cs0)",
    R"(itemhead L "Amount" bold cs0)",
    R"(item F "Item" "dProductCode")",
    R"(item F "Description" "dDescription")",
    R"(item F "Quantity" "dQuantity")",
    R"(item F "Price" "dUnitPrice" "DecimalPrice" right)",
    R"(item F "Amount" "dExtention" "DecimalExt" right)",
    R"(footer L "Total" bold cs0)",
    R"(footer F "Comments" "aComments")",
    R"(footer F "Total" "aSubTotal" "DecimalExt" right)",
}},
{"Transfer", {
    R"(head L "Transfer Order" 14 bold cs0)",
    R"(head L "Ship to Location" bold cs0)",
    R"(head L "From Location" bold)",
    R"(head F "Number" "aInvNomer" bold cs0)",
    R"(head F "Date" "aDate" "Long Date")",
    R"(head F "Assembly Location" "aWarehouseNameD")",
    R"(head F "Ship to 1" "aShipTo1")",
    R"(head F "Ship to 2" "aShipTo2")",
    R"(head F "Ship to 3" "aShipTo3")",
    R"(head F "Ship to 4" "aShipTo4")",
    R"(head F "Source Location" "aLocationName")",
    R"(itemhead L "Item" bold cs0)",
    R"(itemhead L "Description" bold cs0)",
    R"(itemhead L "Qty" bold cs0)",
    R"(itemhead L "Price" bold cs0)",
    R"(itemhead L "Amount" bold cs0)",
    R"(item F "Item" "dProductCode")",
    R"(item F "Description" "dDescription")",
    R"(item F "Quantity" "dQuantity")",
    R"(item F "Price" "dUnitPrice" "DecimalPrice" right)",
    R"(item F "Amount" "dExtention" "DecimalExt" right)",
    R"(footer L "Total" bold cs0)",
    R"(footer F "Comments" "aComments")",
    R"(footer F "Total" "aSubTotal" "DecimalExt" right)",
}},
{"Product", {
    R"(footer L "Price:" bold)",
    R"(footer F "Product Full Name" "aFullName" 10)",
    R"(footer F "Sales Price" "aSalesPrice" "DecimalExt" 10 right)",
}},
{"Customer", {
    R"(footer F "Company Name" "aCompanyName")",
    R"(footer F "Billing Address1" "aBillingAddress1")",
    R"(footer F "Billing Address2" "aBillingAddress2")",
    R"(footer F "Billing Address3" "aBillingAddress3")",
    R"(footer F "Billing Address4" "aBillingAddress4")",
}},
{"Vendor", {
    R"(footer F "Billing Address1" "aBillingAddress1")",
    R"(footer F "Company Name" "aCompanyName")",
    R"(footer F "Billing Address2" "aBillingAddress2")",
    R"(footer F "Billing Address3" "aBillingAddress3")",
    R"(footer F "Billing Address4" "aBillingAddress4")",
}},
};

// Their pictures, barcodes, frames and lines, in their order.
const QList<Expected> kOthers{
    {"Invoice", {
        "head image 114 114 840 872",
        "head frame 16744576 rounded 3",
        "head frame 16711680 rounded 3",
        "itemhead frame 0 rectangular 3",
        "footer frame 16711680 rounded 3",
        "head line 16744448 horizontal 2",
        "head line 16744448 horizontal 2",
        "head line 0 horizontal 2",
        "head line 0 horizontal 2",
        "head line 0 dot 2",
        "itemhead line 0 vertical 2",
        "itemhead line 0 vertical 2",
        "itemhead line 0 vertical 2",
        "footer line 0 horizontal 2",
        "footer line 0 horizontal 2",
        "footer line 0 horizontal 2",
        "footer line 16711680 horizontal 3",
}},
    {"SaleReceipt", {
        "head frame 16744576 rounded 3",
        "itemhead frame 0 rectangular 3",
        "footer frame 16711680 rounded 3",
        "head line 16744448 horizontal 2",
        "head line 16744448 horizontal 2",
        "head line 0 horizontal 2",
        "head line 0 horizontal 2",
        "head line 0 dot 2",
        "itemhead line 0 vertical 2",
        "itemhead line 0 vertical 2",
        "itemhead line 0 vertical 2",
        "footer line 0 horizontal 2",
        "footer line 0 horizontal 2",
        "footer line 16711680 horizontal 3",
}},
    {"Order", {
        "head image 114 114 668 772",
        "head frame 16744576 rounded 3",
        "head frame 16711680 rounded 3",
        "itemhead frame 0 rectangular 3",
        "footer frame 16711680 rounded 3",
        "head line 16744448 horizontal 2",
        "head line 16744448 horizontal 2",
        "head line 0 horizontal 2",
        "head line 0 horizontal 2",
        "head line 0 horizontal 2",
        "head line 0 horizontal 2",
        "head line 0 horizontal 2",
        "head line 0 horizontal 2",
        "head line 0 dot 2",
        "head line 16711680 horizontal 2",
        "itemhead line 0 vertical 2",
        "itemhead line 0 vertical 2",
        "itemhead line 0 vertical 2",
        "footer line 0 horizontal 2",
        "footer line 0 horizontal 2",
        "footer line 0 horizontal 2",
        "footer line 0 horizontal 2",
        "footer line 16711680 horizontal 3",
        "footer line 0 horizontal 3",
}},
    {"Estimate", {
        "head image 114 114 840 872",
        "head frame 16744576 rounded 3",
        "head frame 16711680 rounded 3",
        "itemhead frame 0 rectangular 3",
        "footer frame 16711680 rounded 3",
        "head line 16744448 horizontal 2",
        "head line 16744448 horizontal 2",
        "head line 0 horizontal 2",
        "head line 0 horizontal 2",
        "head line 0 dot 2",
        "itemhead line 0 vertical 2",
        "itemhead line 0 vertical 2",
        "itemhead line 0 vertical 2",
        "footer line 0 horizontal 2",
        "footer line 0 horizontal 2",
        "footer line 0 horizontal 2",
        "footer line 16711680 horizontal 3",
}},
    {"POrder", {
        "head image 114 114 660 792",
        "head frame 16744576 rounded 3",
        "head frame 16711680 rounded 3",
        "itemhead frame 0 rectangular 3",
        "footer frame 16711680 rounded 3",
        "head line 16744448 horizontal 2",
        "head line 16744448 horizontal 2",
        "head line 0 horizontal 2",
        "head line 0 horizontal 2",
        "head line 0 horizontal 2",
        "head line 0 dot 2",
        "head line 16711680 horizontal 2",
        "itemhead line 0 vertical 2",
        "itemhead line 0 vertical 2",
        "itemhead line 0 vertical 2",
        "footer line 0 horizontal 2",
        "footer line 0 horizontal 2",
        "footer line 0 horizontal 2",
        "footer line 16711680 horizontal 3",
}},
    {"Receiver", {
        "head image 114 114 864 924",
        "head frame 16744576 rounded 3",
        "head frame 16711680 rounded 3",
        "itemhead frame 0 rectangular 3",
        "footer frame 16711680 rounded 3",
        "head line 16744448 horizontal 2",
        "head line 16744448 horizontal 2",
        "head line 0 horizontal 2",
        "head line 0 horizontal 2",
        "head line 0 horizontal 2",
        "head line 0 dot 2",
        "head line 16711680 horizontal 2",
        "itemhead line 0 vertical 2",
        "itemhead line 0 vertical 2",
        "itemhead line 0 vertical 2",
        "footer line 0 horizontal 2",
        "footer line 0 horizontal 2",
        "footer line 0 horizontal 2",
        "footer line 16711680 horizontal 3",
}},
    {"Payment", {
        "head image 114 114 840 872",
        "head frame 16744576 rounded 3",
        "head frame 16711680 rounded 3",
        "itemhead frame 0 rectangular 3",
        "footer frame 16711680 rounded 3",
        "head line 16744448 horizontal 2",
        "head line 16744448 horizontal 2",
        "head line 0 horizontal 2",
        "head line 0 horizontal 2",
        "head line 0 horizontal 2",
        "head line 0 dot 2",
        "head line 16711680 horizontal 2",
        "itemhead line 0 vertical 2",
        "itemhead line 0 vertical 2",
        "itemhead line 0 vertical 2",
        "itemhead line 0 vertical 2",
        "footer line 0 horizontal 2",
        "footer line 0 horizontal 2",
        "footer line 0 horizontal 2",
        "footer line 16711680 horizontal 3",
}},
    {"PaymentVen", {
        "head image 114 114 740 768",
        "head frame 16744576 rounded 3",
        "head frame 16711680 rounded 3",
        "itemhead frame 0 rectangular 3",
        "footer frame 16711680 rounded 3",
        "head line 16744448 horizontal 2",
        "head line 16744448 horizontal 2",
        "head line 0 horizontal 2",
        "head line 0 horizontal 2",
        "head line 0 horizontal 2",
        "head line 0 dot 2",
        "head line 16711680 horizontal 2",
        "itemhead line 0 vertical 2",
        "itemhead line 0 vertical 2",
        "itemhead line 0 vertical 2",
        "itemhead line 0 vertical 2",
        "footer line 0 horizontal 2",
        "footer line 0 horizontal 2",
        "footer line 0 horizontal 2",
        "footer line 16711680 horizontal 3",
}},
    {"WorkOrder", {
        "itemhead frame 0 rectangular 2 back 16777215",
        "itemhead line 0 dot 2",
        "itemhead line 0 vertical 2",
        "itemhead line 0 vertical 2",
        "itemhead line 0 vertical 2",
        "itemhead line 0 vertical 2",
        "footer line 0 horizontal 2",
}},
    {"Transfer", {
        "itemhead frame 0 rectangular 2 back 16777215",
        "itemhead line 0 dot 2",
        "itemhead line 0 vertical 2",
        "itemhead line 0 vertical 2",
        "itemhead line 0 vertical 2",
        "itemhead line 0 vertical 2",
        "footer line 0 horizontal 2",
}},
    {"Product", {
        "footer barcode 888 708 720 1956",
        "footer frame 0 rounded 3",
}},
    {"Customer", {
        "footer frame 0 rectangular 1 back 16777215",
}},
    {"Vendor", {
        "footer frame 0 rectangular 1 back 16777215",
}},
};

// The page measures of one kind. The first test loops over these rows, so a kind listed only in
// kTexts or kOthers would not be looked at.
struct Bands {
    QString kind;
    // The word after "document," in the first line of the text. It is empty for the ten document
    // kinds and need not equal the kind: Customer has "CustomerLabel", and only Product repeats
    // its own name.
    QString documentKind;
    // One number is enough because the four bands of a template are required to have the same
    // width.
    int width;
    // Exactly four heights, in the order head, itemhead, item, footer; the test reads them by band
    // number. For Invoice, 3252 is the head and 4204 the footer.
    QList<int> heights;
};

// Holds a row for each kind in kKinds. The three label kinds have three bands of height 12 and
// carry their content in a footer of 4932, which is why their rows in kTexts and kOthers all begin
// with "footer".
const QList<Bands> kBands{
    {"Invoice", "", 9864, {3252, 576, 408, 4204}},      {"SaleReceipt", "", 9936, {2112, 576, 408, 5344}},
    {"Order", "", 8652, {3252, 576, 444, 4168}},        {"Estimate", "", 10164, {3252, 576, 456, 4156}},
    {"POrder", "", 10116, {3792, 576, 432, 3736}},      {"Receiver", "", 10116, {3792, 576, 456, 3760}},
    {"Payment", "", 8652, {3984, 588, 396, 2776}},      {"PaymentVen", "", 9948, {3984, 588, 396, 2776}},
    {"WorkOrder", "", 8652, {1227, 615, 438, 1176}},    {"Transfer", "", 8652, {1539, 615, 438, 948}},
    {"Product", "Product", 8652, {12, 12, 12, 4932}},   {"Customer", "CustomerLabel", 8652, {12, 12, 12, 4932}},
    {"Vendor", "VendorLabel", 8652, {12, 12, 12, 4932}},
};

// The screen template table: per item, the cells of the column groups Invoice and SaleReceipt,
// Order, Estimate, WorkOrder, Transfer, Receiver, POrder, Payment and PaymentVen.
const QList<QStringList> kScreen{
    {R"(1 "Invoice"; SaleReceipt 1 "Receipt")", R"(1 "Sales Order")", R"(1 "Estimate")", R"(1 "Work Order")", R"(1 "Transfer Order")", R"(1 "Item Receipt")", R"(1 "Purchase Order")", R"(1 "Payment")"},
    {R"(1 "Customer")", R"(1 "Customer")", R"(1 "Customer")", R"(1 "Inventory Assembly")", R"(0 "Check1")", R"(1 "Vendor")", R"(1 "Vendor")", R"(1 "Customer"; PaymentVen 1 "Vendor")"},
    {R"(1 "Bill to")", R"(1 "Bill to")", R"(1 "Bill to")", R"(1 "Description")", R"(0 "Check1")", R"(1 "Payment Terms")", R"(1 "Bill to")", R"(1 "Payment Method")"},
    {R"(1 "Ship to")", R"(1 "Ship to")", R"(0 "Ship to")", R"(1 "Quantity")", R"(0 "Check1")", R"(1 "Vendor Invoice")", R"(1 "Ship to")", R"(0 "Check1")"},
    {R"(1 "Invoice #"; SaleReceipt 1 "Receipt #")", R"(1 "Order #")", R"(0 "Order #")", R"(1 "Order #")", R"(1 "Order #")", R"(1 "Item Receipt No.")", R"(1 "POrder No")", R"(1 "Number")"},
    {R"(1 "Date")", R"(1 "Date")", R"(1 "Date")", R"(1 "Date")", R"(1 "Date")", R"(1 "Date")", R"(1 "Date")", R"(1 "Date")"},
    {R"(1 "Due Date")", R"(1 "Due Date")", R"(0 "Due Date")", R"(1 "Price")", R"(0 "Check1")", R"(1 "Date Received")", R"(1 "Expected Date")", R"(1 "Date Paid")"},
    {R"(1 "POrder No.")", R"(1 "POrder No.")", R"(0 "POrder No.")", R"(1 "Amount")", R"(0 "Check1")", R"(1 "POrder No.")", R"(0 "Check1")", R"(0 "Check1")"},
    {R"(1 "Sales Order No.")", R"(0 "Sales Order No.")", R"(0 "Sales Order No.")", R"(1 "Serial")", R"(0 "Check1")", R"(1 "Reference")", R"(0 "Check1")", R"(1 "Reference")"},
    {R"(1 "Ship Date")", R"(1 "Ship Date")", R"(0 "Ship Date")", R"(1 "Customer:Job")", R"(0 "Check1")", R"(1 "Sales person")", R"(0 "Check1")", R"(0 "Sales person")"},
    {R"(1 "Payment Terms")", R"(1 "Payment Terms")", R"(1 "Payment Terms")", R"(1 "Assembly Location")", R"(1 "Destination Location")", R"(0 "Check1")", R"(1 "Payment Terms")", R"(0 "Check1")"},
    {R"(1 "FOB")", R"(1 "FOB")", R"(0 "FOB")", R"(0 "Check1")", R"(0 "Check1")", R"(0 "Check1")", R"(1 "FOB")", R"(0 "Check1")"},
    {R"(1 "Ship Via")", R"(1 "Ship Via")", R"(0 "Ship Via")", R"(0 "Check1")", R"(0 "Check1")", R"(0 "Check1")", R"(1 "Ship Via")", R"(0 "Check1")"},
    {R"(1 "Reference")", R"(1 "Reference")", R"(1 "Reference")", R"(1 "Reference")", R"(1 "Reference")", R"(0 "Check1")", R"(1 "Reference")", R"(0 "Check1")"},
    {R"(1 "Sales person")", R"(1 "Sales person")", R"(0 "Sales person")", R"(0 "Check1")", R"(0 "Check1")", R"(0 "Check1")", R"(1 "Sales person")", R"(0 "Check1")"},
    {R"(1 "Comments")", R"(1 "Comments")", R"(1 "Comments")", R"(1 "Comments")", R"(1 "Comments")", R"(1 "Comments")", R"(1 "Comments")", R"(1 "Comments")"},
    {R"(1 "Group")", R"(1 "Group")", R"(1 "Group")", R"(1 "Group")", R"(1 "Group")", R"(1 "Group")", R"(1 "Group")", R"(1 "Group")"},
    {R"(1 "Location")", R"(1 "Location")", R"(0 "Location")", R"(0 "Item Location")", R"(1 "Source Location")", R"(1 "Location")", R"(0 "Location")", R"(0 "Check1")"},
    {R"(1 "Note")", R"(1 "Note")", R"(1 "Note")", R"(1 "Note")", R"(1 "Memo")", R"(1 "Note")", R"(1 "Note")", R"(0 "Check1")"},
    {R"(1 "Paid Amount")", R"(1 "Paid Amount")", R"(0 "Paid Amount")", R"(0 "Check1")", R"(0 "Check1")", R"(1 "Paid")", R"(1 "Paid Amount")", R"(0 "Check1")"},
    {R"(1 "Subtotal")", R"(1 "Subtotal")", R"(1 "Subtotal")", R"(1 "Total")", R"(1 "Total")", R"(1 "Subtotal")", R"(1 "Subtotal")", R"(1 "Applied total")"},
    {R"(1 "Shipping")", R"(1 "Shipping")", R"(1 "Shipping")", R"(0 "Check1")", R"(0 "Check1")", R"(1 "Shipping")", R"(1 "Shipping")", R"(1 "Deposit"; PaymentVen 1 "Credit")"},
    {R"(1 "Tax")", R"(1 "Tax")", R"(1 "Tax")", R"(0 "Check1")", R"(0 "Check1")", R"(1 "Tax")", R"(1 "Tax")", R"(0 "Check1")"},
    {R"(1 "Tax2")", R"(1 "Tax2")", R"(0 "Tax2")", R"(0 "Check1")", R"(0 "Check1")", R"(0 "Check1")", R"(0 "Tax2")", R"(0 "Check1")"},
    {R"(1 "Total")", R"(1 "Total")", R"(1 "Total")", R"(0 "Check1")", R"(0 "Check1")", R"(1 "Total")", R"(1 "Total")", R"(1 "Paid Amount")"},
    {R"(1 "Balance Due")", R"(1 "Balance Due")", R"(0 "Balance Due")", R"(0 "Check1")", R"(0 "Check1")", R"(1 "Balance Due")", R"(1 "Balance Due")", R"(0 "Check1")"},
    {R"(1 "Item")", R"(1 "Item")", R"(1 "Item")", R"(1 "Item")", R"(1 "Item")", R"(1 "Item")", R"(1 "Item")", R"(1 "Document")"},
    {R"(1 "Description")", R"(1 "Description")", R"(1 "Description")", R"(1 "Description")", R"(1 "Description")", R"(1 "Description")", R"(1 "Description")", R"(1 "No")"},
    {R"(1 "Tax")", R"(1 "Tax")", R"(1 "Tax")", R"(1 "Tax")", R"(1 "Tax")", R"(1 "Tax")", R"(1 "Tax")", R"(1 "Date")"},
    {R"(1 "Quantity")", R"(1 "Quantity")", R"(1 "Quantity")", R"(1 "Quantity")", R"(1 "Quantity")", R"(1 "Quantity")", R"(1 "Quantity")", R"(1 "Balance Due")"},
    {R"(1 "Price")", R"(1 "Price")", R"(1 "Price")", R"(1 "Price")", R"(1 "Price")", R"(1 "Price")", R"(1 "Price")", R"(1 "Paid Amount")"},
    {R"(1 "Amount")", R"(1 "Amount")", R"(1 "Amount")", R"(1 "Amount")", R"(1 "Amount")", R"(1 "Amount")", R"(1 "Amount")", R"(1 "Notes")"},
    {R"(0 "Serial")", R"(0 "Serial")", R"(0 "Serial")", R"(0 "Serial")", R"(0 "Serial")", R"(0 "Serial")", R"(0 "Serial")", R"(0 "Check1")"},
    {R"(0 "Location")", R"(0 "Location")", R"(0 "Location")", R"(0 "Location")", R"(0 "Location")", R"(0 "Location")", R"(0 "Location")", R"(0 "Check1")"},
    {R"(0 "Vendor")", R"(0 "Vendor")", R"(0 "Vendor")", R"(0 "Vendor")", R"(0 "Vendor")", R"(0 "Customer:Job")", R"(0 "Customer:Job")", R"(0 "Check1")"},
    {R"(1 "Discount")", R"(1 "Discount")", R"(1 "Discount")", R"(0 "Check1")", R"(0 "Check1")", R"(0 "Discount")", R"(1 "Discount")", R"(0 "Check1")"},
    {R"(1 "Calculate Tax")", R"(1 "Calculate Tax")", R"(1 "Calculate Tax")", R"(0 "Calculate Tax")", R"(0 "Calculate Tax")", R"(0 "Calculate Tax")", R"(0 "Calculate Tax")", R"(0 "Calculate Tax")"},
    {R"(1 "Calculate Tax 2")", R"(1 "Calculate Tax 2")", R"(0 "Calculate Tax 2")", R"(0 "Calculate Tax 2")", R"(0 "Calculate Tax 2")", R"(0 "Calculate Tax 2")", R"(0 "Calculate Tax 2")", R"(0 "Calculate Tax 2")"},
    {R"(1 "Tax Shipping")", R"(1 "Tax Shipping")", R"(0 "Tax Shipping")", R"(0 "Tax Shipping")", R"(0 "Tax Shipping")", R"(0 "Tax Shipping")", R"(0 "Tax Shipping")", R"(0 "Tax Shipping")"},
    {R"(1 "Tax Shipping 2")", R"(1 "Tax Shipping 2")", R"(0 "Tax Shipping 2")", R"(0 "Tax Shipping 2")", R"(0 "Tax Shipping 2")", R"(0 "Tax Shipping 2")", R"(0 "Tax Shipping 2")", R"(0 "Tax Shipping 2")"},
    {R"(0 "Calculate Price as Amount / Quantity")", R"(0 "Calculate Price as Amount / Quantity")", R"(0 "Calculate Price as Amount / Quantity")", R"(0 "Calculate Price as Amount / Quantity")", R"(0 "Calculate Price as Amount / Quantity")", R"(0 "Calculate Price as Amount / Quantity")", R"(0 "Calculate Price as Amount / Quantity")", R"(0 "Calculate Price as Amount / Quantity")"},
    {R"(0 "Check1")", R"(0 "Check1")", R"(0 "Check1")", R"(0 "Check1")", R"(0 "Check1")", R"(0 "Check1")", R"(0 "Received")", R"(0 "Check1")"},
    {R"(0 "Warranty")", R"(0 "Check1")", R"(0 "Check1")", R"(0 "Check1")", R"(0 "Check1")", R"(0 "Warranty")", R"(0 "Check1")", R"(0 "Check1")"},
    {R"(0 "Check1")", R"(0 "Check1")", R"(0 "Check1")", R"(0 "Check1")", R"(0 "Check1")", R"(0 "Costs")", R"(0 "Check1")", R"(0 "Check1")"},
};

// The "state caption" of a screen-table cell for a kind ("1 "Invoice"; SaleReceipt 1 "Receipt"").
QString screenCell(const QString& cell, const QString& kind)
{
    // An optional kind, then the state 0 or 1, then a quoted caption. The raw string needs its own
    // delimiter, re, because the pattern itself contains a closing bracket followed by a quote,
    // which would end a plain raw string too early.
    static const QRegularExpression part(R"re((?:(\w+) )?([01]) "([^"]*)")re");
    QString result;
    // Goes through all parts of the cell and lets the last fitting one win, so the general part
    // has to stand before the part for a single kind. In the first cell of kScreen, SaleReceipt
    // first gets "1,Invoice" and then replaces it with "1,Receipt"; Invoice skips the second part
    // and keeps "1,Invoice".
    for (auto m = part.globalMatch(cell); m.hasNext();) {
        const auto p = m.next();
        // A part without a kind name fits every kind of the column, and a named part only its own.
        if (p.captured(1).isEmpty() || p.captured(1) == kind)
            result = p.captured(2) + "," + p.captured(3);
    }
    // State and caption are joined by a comma, as they stand at the end of a screen template line,
    // so the caller can insert the result as it is. A cell without a fitting part gives an empty
    // string, and the comparison of that line fails.
    return result;
}

} // namespace

// Takes each row of kBands through the whole path: raw text, parsed template, bands, then elements
// described and compared with the tables. The raw text is looked at only for its first line; the
// rest is judged by what ParsePrintTemplate makes of it.
TEST(DefaultPrintTemplates, BandsElementsAndCodesOfEveryKind)
{
    for (const Bands& b : kBands) {
        // Adds the kind to the message of each failure in this pass, including failures raised
        // inside the describe functions, which do not know the kind themselves.
        SCOPED_TRACE(b.kind.toStdString());
        const QString text = DefaultPrintTemplateText(b.kind);
        // Without a text there is nothing to parse. Like the other ASSERT checks, this one leaves
        // the whole test, so the kinds after the failing one are not examined in that run.
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.startsWith("document," + b.documentKind + "\r\n"));
        const PrintTemplate t = ParsePrintTemplate(text);
        // The loop below reads four records by index, so the count has to be certain first.
        ASSERT_EQ(t.bandRecords.size(), 4);
        for (int i = 0; i < 4; ++i) {
            // The bands must come in enum order, which is also the order of the heights in kBands.
            // This keeps the index i valid for both.
            EXPECT_EQ(t.bandRecords[i].band, TemplateBand(i));
            EXPECT_EQ(t.bandRecords[i].info.width, b.width);
            EXPECT_EQ(t.bandRecords[i].info.height, b.heights[i]);
            // The band with index 1, the heading of the item lines, has a background of its own;
            // the other three share one.
            EXPECT_EQ(t.bandRecords[i].info.backColor, i == 1 ? -2147483639 : -2147483634);
            EXPECT_EQ(t.bandRecords[i].info.tag, "");
        }
        QStringList texts, others;
        // One counter for each element kind, indexed by the number of the enum value. The six
        // kinds handled here fill the array, so a seventh would need a larger one.
        int numbers[6] = {};
        for (const TemplateElement& e : t.elements) {
            // The parser leaves a message in an element it finds fault with, so a built-in
            // template has to parse with this field empty throughout.
            EXPECT_EQ(e.fault, "");
            // Elements are numbered from 1 within their own kind and across the bands, without
            // gaps. The counter is raised before the comparison: in Product the label is number 1,
            // the two fields are 1 and 2, and the barcode is 1 again.
            EXPECT_EQ(e.number, ++numbers[int(e.kind)]);
            // Splits the elements over the two tables while keeping their order within each list.
            // How texts and other elements are mixed in the template is therefore not compared.
            if (e.kind == ElementKind::Label || e.kind == ElementKind::Field)
                texts << describeText(e);
            else
                others << describeOther(e);
            // The first letter of a code is one of five prefixes, as in aDate, bCompanyName,
            // cFullName, dQuantity and pPaidAmount. The code itself is added to the message
            // because the trace names only the kind.
            if (e.kind == ElementKind::Field || e.kind == ElementKind::Barcode)
                EXPECT_TRUE(QString("abcdp").contains(e.code.left(1))) << e.code.toStdString();
        }
        // Looks up the rows of the current kind and puts them in the order of the template text.
        // kTexts lists labels and fields band by band, but the text has the labels of all bands
        // first and then the fields of all bands.
        const auto expected = [&](const QList<Expected>& list) {
            for (const Expected& x : list)
                if (x.kind == b.kind) {
                    // The text holds the labels first, then the fields, each in the tables' order.
                    QStringList labels = x.elements, fields = x.elements;
                    // A label is known by the letter L between its band and its opening quote.
                    // Rows of kOthers contain no such mark, so for them the label list ends up
                    // empty and the field list keeps all rows in place; that is why the same
                    // function serves both tables.
                    labels.removeIf([](const QString& e) { return !e.contains(" L \""); });
                    fields.removeIf([](const QString& e) { return e.contains(" L \""); });
                    return labels + fields;
                }
            // A kind without a row gives a text no description can equal, so a forgotten table
            // entry fails with the name of the kind and is not taken for an empty template.
            return QStringList{"missing " + b.kind};
        };
        // Each side is joined into one string, so a missing, extra, moved or altered element fails
        // this one comparison, and the message shows the full lists.
        EXPECT_EQ(texts.join('\n').toStdString(), expected(kTexts).join('\n').toStdString());
        EXPECT_EQ(others.join('\n').toStdString(), expected(kOthers).join('\n').toStdString());
    }
    // An unknown kind gets an empty text. The database test relies on the same rule when it
    // expects no row for "Adjustment".
    EXPECT_EQ(DefaultPrintTemplateText("Adjustment"), "");
}

// Checks what the descriptions leave out: the raw layout of the text, such as line ends and the
// number of lines, and the remaining properties of the one barcode.
TEST(DefaultPrintTemplates, InvoiceStartAndEndAndTheItemLabelsBarcode)
{
    const QString invoice = DefaultPrintTemplateText("Invoice");
    // A band line holds the height before the width. The numbers are those of the Invoice row in
    // kBands: head height 3252, then width 9864.
    EXPECT_TRUE(invoice.startsWith("document,\r\nmain,head,3252,9864,-2147483634,\r\n"));
    const QStringList lines = invoice.split("\r\n");
    EXPECT_EQ(lines.last(), ""); // the text ends with CR LF
    // The last entry of the split is the empty string after the final CR LF, so the last real line
    // is the one before it. It is the twelfth line element of Invoice: five in the head, three in
    // the item heading and four in the footer, numbered through.
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("picFooter,line,12,"));
    // One document line and four band lines make 5, followed by 19 labels, 25 fields, 1 image, 4
    // frames and 12 lines, 66 in all. An element added to the Invoice rows of kTexts or kOthers
    // changes the matching number here.
    EXPECT_EQ(invoice.count("\r\n"), 5 + 19 + 25 + 1 + 4 + 12);
    // In this form the label text stands bare between commas; the file form, checked further down,
    // puts it in quotes.
    EXPECT_TRUE(invoice.contains(",Invoice¦,"));
    // This searches the unparsed text, so the tilde is the stored character itself and not
    // something describeText has added.
    EXPECT_TRUE(DefaultPrintTemplateText("Order").contains("Buyer's order~ and that they are of  first quality"));

    const PrintTemplate label = ParsePrintTemplate(DefaultPrintTemplateText("Product"));
    // Index 3 follows from the order of the text: Product has one label and two fields, so the
    // barcode is the fourth element. Another label or field in Product would shift it.
    const TemplateElement& code = label.elements[3];
    // Stops here if the element is not the barcode, since the checks below would then report
    // properties of some other element.
    ASSERT_EQ(code.kind, ElementKind::Barcode);
    EXPECT_EQ(code.band, TemplateBand::Footer);
    EXPECT_EQ(code.code, "aProductCode");
    EXPECT_EQ(code.displayName, "Product Bar Code");
    EXPECT_EQ(code.constant, "1205");
    EXPECT_EQ(code.barcodeType, "Code39");
    EXPECT_EQ(code.foreColor, 0);
    EXPECT_EQ(code.fontName, "Arial");
    EXPECT_EQ(code.fontSize, 8);
    EXPECT_TRUE(code.italic);
    EXPECT_FALSE(code.bold || code.underline || code.strikethrough);
    EXPECT_EQ(code.hideText, "");
    EXPECT_EQ(code.orientation, 50);
    EXPECT_EQ(code.charset, 204);
}

// Compares the screen text of each document kind line by line with kScreen, then checks the states
// of Invoice a second time in a form that does not depend on kScreen or screenCell.
TEST(DefaultScreenTemplates, FortyFourItemsPerKindLineByLine)
{
    const QStringList groups{"Invoice", "Order", "Estimate", "WorkOrder", "Transfer", "Receiver", "POrder", "Payment"};
    // Maps a kind to its column in kScreen. Ten kinds share eight columns: SaleReceipt uses that
    // of Invoice and PaymentVen that of Payment, and their differing captions are named inside the
    // cells.
    const QHash<QString, int> column{{"Invoice", 0},  {"SaleReceipt", 0}, {"Order", 1},    {"Estimate", 2},
                                     {"WorkOrder", 3}, {"Transfer", 4},    {"Receiver", 5}, {"POrder", 6},
                                     {"Payment", 7},   {"PaymentVen", 7}};
    // A QHash has no fixed order, so the kinds may be visited in a different sequence from run to
    // run; the trace tells which one failed.
    for (auto it = column.cbegin(); it != column.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QString text = DefaultScreenTemplateText(it.key());
        QStringList lines = text.split("\r\n");
        // Since the text ends with CR LF, the split leaves an empty last entry. It is checked and
        // removed in one step, so that only real lines are counted next.
        ASSERT_EQ(lines.takeLast(), "");
        // Must hold before the loop, which reads the lines by index from 0 to 43.
        ASSERT_EQ(lines.size(), 44);
        // The index of the row in kScreen is also the item number in the line. For SaleReceipt,
        // item 4 is expected as "scrHead,check,4,1,Receipt #", where screenCell supplies the part
        // "1,Receipt #".
        for (int i = 0; i < 44; ++i)
            EXPECT_EQ(lines[i], QString("scrHead,check,%1,%2").arg(i).arg(screenCell(kScreen[i][it.value()], it.key())));
    }
    // Invoice: items 0 to 31 and 35 to 39 shown.
    QString shown;
    // Collects the fourth comma-separated part of each line, the state. From
    // "scrHead,check,0,1,Invoice" it takes "1". Skipping empty parts drops the entry after the
    // final CR LF.
    for (const QString& line : DefaultScreenTemplateText("Invoice").split("\r\n", Qt::SkipEmptyParts))
        shown += line.section(',', 3, 3);
    // One digit for each item: 32 ones for items 0 to 31, three zeros for 32 to 34, five ones for
    // 35 to 39 and four zeros for 40 to 43, together 44.
    EXPECT_EQ(shown, "11111111111111111111111111111111000111110000");
    // The three label kinds have a print template but no screen template, and "Adjustment" has
    // neither. An empty text is the expected answer for both cases.
    for (const char* label : {"Product", "Customer", "Vendor", "Adjustment"})
        EXPECT_EQ(DefaultScreenTemplateText(label), "");
}

// Every built-in reads back from its ".dtm" form unchanged, and its file form from the table
// form, in a Western and a Cyrillic page; the broken bar is byte A6.
TEST(DefaultPrintTemplates, TableAndFileFormsConvertByteForByte)
{
    // Both pages hold the broken bar at the same byte, and the built-in texts must be expressible
    // in either.
    for (const int page : {1252, 1251}) {
        for (const QString& kind : kKinds) {
            SCOPED_TRACE(kind.toStdString() + " " + std::to_string(page));
            const QString text = DefaultPrintTemplateText(kind);
            // The result is optional, so it is checked before it is used. The first step turns the
            // table form into a parsed template and then into the bytes of the file form.
            const auto bytes = PrintTemplateFileBytes(ParsePrintTemplate(text), page);
            ASSERT_TRUE(bytes.has_value());
            // The bytes have to be decoded with the page they were written in. The same parser
            // then reads the file form, although that form quotes its texts and the table form
            // does not.
            const PrintTemplate back = ParsePrintTemplate(*TextFromCodePage(*bytes, page));
            // The way back to the table form must give the starting text exactly, so a property
            // lost in the file form would show up here.
            EXPECT_EQ(PrintTemplateText(back), text);
            // Writing the reread template again must give the same bytes, so saving a loaded file
            // without changes leaves it as it was.
            EXPECT_EQ(PrintTemplateFileBytes(back, page), bytes);
        }
    }
    const auto invoice = PrintTemplateFileBytes(ParsePrintTemplate(DefaultPrintTemplateText("Invoice")), 1252);
    // Looks at the bytes themselves: the text is in quotes and the broken bar is the single byte
    // A6, not the two bytes it would take in UTF-8.
    EXPECT_TRUE(invoice->contains("\"Invoice\xA6\""));
}

// Supplies a database for the test below and connects the built-in texts to the code that stores
// default templates. That code is given only a kind and a connection, so the texts have to be
// registered beforehand.
class DefaultTemplateRows : public SchemaTest {
protected:
    DefaultTemplateRows() : SchemaTest(Objects::Tables) {}
    void SetUp() override
    {
        // The base class goes first and prepares the database; the template source is set on top
        // of it and is taken away first in TearDown.
        SchemaTest::SetUp();
        // The pair holds the function for print texts first and the one for screen texts second.
        // Swapped, they would still compile, because both take a kind and return a text, and each
        // would then fill the wrong column.
        SetDefaultTemplateSource({&DefaultPrintTemplateText, &DefaultScreenTemplateText});
    }
    void TearDown() override
    {
        // The source is set through a free function and is not a member of this fixture, so it
        // would stay in force for later tests. An empty source undoes that before the base class
        // cleans up.
        SetDefaultTemplateSource({});
        SchemaTest::TearDown();
    }
};

// A kind without templates stores its built-in row once, named after the kind; the texts read
// back exactly, Cyrillic and broken bars included.
TEST_P(DefaultTemplateRows, StoredOnceAndReadBackUnchanged)
{
    // Expected names, position by position for the kinds in kKinds. They are not derived from the
    // kind: SaleReceipt becomes "Sales Receipt Template", Receiver "Receiving Template" and
    // Product "Item Label Template".
    const QStringList names{"Invoice Template",   "Sales Receipt Template", "Sales Order Template", "Estimate Template",
                            "POrder Template",    "Receiving Template",     "Customer Payment Template",
                            "Vendor Payment Template", "Work Order Template", "Transfer Template",
                            "Item Label Template", "Customer Label Template", "Vendor Label Template"};
    // Estimate starts with a template that is inactive. Such a row must not count as an existing
    // template, so the built-in Estimate is still expected among the active rows.
    exec("insert into Template (FormName, TemplateName, Inactive) values ('Estimate', 'Old estimate', 1)");
    for (const QString& kind : kKinds) {
        // The call is made twice on purpose: the first stores the row, and the second must find it
        // and add nothing. A second row would show up as a doubled kind in the list compared
        // below.
        StoreDefaultTemplateIfNone(kind, *conn);
        StoreDefaultTemplateIfNone(kind, *conn);
    }
    // A kind without built-in texts must leave the table alone; a row for it would appear as an
    // extra last entry in the lists.
    StoreDefaultTemplateIfNone("Adjustment", *conn);
    // Leaves out the inactive row inserted above and sorts by key, so the rows come back in the
    // order in which they were stored and can be compared with kKinds directly.
    auto rs = conn->query("select FormName, TemplateName, TemplatePrint, TemplateScreen from Template "
                          "where Inactive=0 order by PKey");
    ASSERT_TRUE(rs);
    QStringList kinds, stored;
    for (; !rs->eof(); rs->moveNext()) {
        const QString kind = rs->value("FormName").toString();
        kinds << kind;
        stored << rs->value("TemplateName").toString();
        // The expected text is fetched for the kind found in the row, so each row is checked
        // against its own built-in. For the label kinds the screen text is empty, and a null
        // column would also pass, since toString makes an empty string of it.
        EXPECT_EQ(rs->value("TemplatePrint").toString(), DefaultPrintTemplateText(kind)) << kind.toStdString();
        EXPECT_EQ(rs->value("TemplateScreen").toString(), DefaultScreenTemplateText(kind)) << kind.toStdString();
    }
    // One comparison covers several rules: every kind is present, none is stored twice, none is
    // added, and the order is that of the calls.
    EXPECT_EQ(kinds.join(',').toStdString(), kKinds.join(',').toStdString());
    EXPECT_EQ(stored.join(',').toStdString(), names.join(',').toStdString());

    // The fixture of the file form tests: Cyrillic, broken bars, quotes and commas.
    QFile file(STOCKLANE_TEST_DATA "/templates/fixture.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString fixture = QString::fromUtf8(file.readAll());
    // Makes sure the fixture still contains a broken bar. If it were edited out, the comparison
    // below would pass without having tested that character.
    ASSERT_TRUE(fixture.contains(QChar(0xA6)));
    // The text is bound as a parameter, so its quotes need no escaping in the statement. It
    // replaces the print text of the single Customer row stored above, which the next query reads
    // back.
    exec("update Template set TemplatePrint=? where FormName='Customer'", {fixture});
    EXPECT_EQ(conn->scalar("select TemplatePrint from Template where FormName='Customer'").toString(), fixture);
}

// TEST_P only defines the test; GoogleTest runs it once for each parameter that an instantiation
// of the suite supplies. This line provides that for DefaultTemplateRows, and without it the
// database test would not run.
STOCKLANE_BOTH_ENGINES(DefaultTemplateRows);
