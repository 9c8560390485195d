/*
 * Holds the tables of captions and field codes that data fields can be bound to, and fills the
 * catalogue of the four bands for one document or label kind. FillFieldCatalog clears the shared
 * lists, puts each band together as a BandList from the constant tables, with captions or codes
 * changed by number where kinds differ, and writes it out through defOf. FieldCaptions, FieldDefs
 * and FieldCatalogCount then read the lists, so they show the kind filled last. Entry numbers
 * start at 1, and number 0 stays blank.
 */
#include "fieldcatalog.h"

#include <initializer_list>
#include <span>
#include <vector>

// One catalogue for the whole program: each FillFieldCatalog call replaces it, and references
// handed out by FieldCaptions then show the new kind's entries.
FieldCaptionList FieldCaptions1, FieldCaptions2, FieldCaptions3, FieldCaptions4;
FieldDefList FieldDefs1, FieldDefs2, FieldDefs3, FieldDefs4;

namespace {

// The format and alignment of an entry.
enum Mark { N, Price, Amount, Num, LongDate, ShortDate };

// Pointers only, no copies, so the texts must outlive the tables and every BandList; the string
// literals used here do.
struct Entry {
    const char* caption;
    const char* code;
    Mark mark;
};

// Position gives the entry number, first row 1. Rows 1 to 7, number to customer company name, also
// serve as the item head band of the sales kinds, so a row inserted among them changes both bands.
// The date here is long, in the footer short.
const Entry salesHead[] = {
    {"Number", "aInvNomer", N},
    {"Date", "aDate", LongDate},
    {"Sale Person", "aSalesperson", N},
    {"Payment terms", "aPaymentTerm", N},
    {"Reference", "aNotes", N},
    {"Customer", "cFullName", N},
    {"Customer Company Name", "cCompanyName", N},
    {"Customer Billing Address 1", "aBillAddress1", N},
    {"Customer Billing Address 2", "aBillAddress2", N},
    {"Customer Billing Address 3", "aBillAddress3", N},
    {"Customer Billing Address 4", "aBillAddress4", N},
    {"Customer Billing Address 5", "aBillAddress5", N},
    {"Ship to 1", "aShipTo1", N},
    {"Ship to 2", "aShipTo2", N},
    {"Ship to 3", "aShipTo3", N},
    {"Ship to 4", "aShipTo4", N},
    {"Ship to 5", "aShipTo5", N},
    {"Our Company Name", "bCompanyName", N},
    {"Our Billing Address 1", "bBillingAddress1", N},
    {"Our Billing Address 2", "bBillingAddress2", N},
    {"Our Billing Address 3", "bBillingAddress3", N},
    {"Our Billing Address 4", "bBillingAddress4", N},
    {"Our Billing Address 5", "bBillingAddress5", N},
    {"Our Phone", "bPhone1", N},
    {"Sale Order", "aOrdNomer", N},
    {"Purchase Order", "aPOrder", N},
    {"Date Re.", "aDateRequired", ShortDate},
    {"Ship Date", "aDateShip", ShortDate},
    {"Ship Via", "aShipVia", N},
    {"FOB", "aFOB", N},
    {"Comments", "aComments", N},
    {"Discount %", "aDiscountProc", Amount},
    {"Discount", "aDiscount", Amount},
    {"SubTotal", "aSubTotal", Amount},
    {"Shipping", "aShipping", Amount},
    {"Tax", "aTax", Amount},
    {"Tax Agency", "aTaxAgency", N},
    {"Tax2", "aTax2", Amount},
    {"Tax Agency 2", "aTaxAgency2", N},
    {"Total", "aTotal", Amount},
    {"Balance Due", "aBalanceDue", Amount},
    {"Paid", "pPaidAmount", Amount},
    {"Location", "aLocationName", N},
    {"Group", "aKeyCode", N},
    {"Note", "aStatement", N},
    {"Our Phone 2", "bPhone2", N},
    {"Customer Phone 1", "cPhone1", N},
    {"Customer Phone 2", "cPhone2", N},
    {"Customer Fax", "cFax", N},
};
// The base of the item band for sales, purchase, receiving, work order, transfer and manufacture
// kinds. The lists made from it change rows by number (1, 4, 5, 6 and 13) and one keeps only the
// first 12, so a new row belongs at the end, or those numbers must move with it.
const Entry salesItem[] = {
    {"Item", "dProductCode", N},
    {"Description", "dDescription", N},
    {"Tax", "dTaxable", N},
    {"Quantity", "dQuantity", Num},
    {"Price", "dUnitPrice", Price},
    {"Amount", "dExtention", Amount},
    {"Description+Serial", "dDescriptionS", N},
    {"Product Comments", "dComments", N},
    {"Product Weight", "dWeight", Num},
    {"Product Total Weight", "dTotalWeight", Num},
    {"Product Location", "dStorageLoc", N},
    {"Product Group", "dKeyCode", N},
    {"Vendor", "dVendorName", N},
    {"Warranty Expire", "dWarranty", ShortDate},
    {"Bar code", "dBarCode", N},
};
// Opens with comments and totals and then repeats values of the head, so the first fields drawn in
// a footer are comments and totals. The same code can carry another caption: aDateRequired is
// "Date Re." in the head and "Due Date" here.
const Entry salesFooter[] = {
    {"Comments", "aComments", N},
    {"Discount %", "aDiscountProc", Amount},
    {"Discount", "aDiscount", Amount},
    {"SubTotal", "aSubTotal", Amount},
    {"Shipping", "aShipping", Amount},
    {"Tax", "aTax", Amount},
    {"Tax Agency", "aTaxAgency", N},
    {"Tax2", "aTax2", Amount},
    {"Tax Agency 2", "aTaxAgency2", N},
    {"Total", "aTotal", Amount},
    {"Balance Due", "aBalanceDue", Amount},
    {"Paid", "pPaidAmount", Amount},
    {"Group", "aKeyCode", N},
    {"Location", "aLocationName", N},
    {"Note", "aStatement", N},
    {"Number", "aInvNomer", N},
    {"Date", "aDate", ShortDate},
    {"Sale Person", "aSalesperson", N},
    {"Payment terms", "aPaymentTerm", N},
    {"Reference", "aNotes", N},
    {"Customer", "cFullName", N},
    {"Customer Company Name", "cCompanyName", N},
    {"Customer Billing Address 1", "aBillAddress1", N},
    {"Customer Billing Address 2", "aBillAddress2", N},
    {"Customer Billing Address 3", "aBillAddress3", N},
    {"Customer Billing Address 4", "aBillAddress4", N},
    {"Customer Billing Address 5", "aBillAddress5", N},
    {"Ship to 1", "aShipTo1", N},
    {"Ship to 2", "aShipTo2", N},
    {"Ship to 3", "aShipTo3", N},
    {"Ship to 4", "aShipTo4", N},
    {"Ship to 5", "aShipTo5", N},
    {"Our Company Name", "bCompanyName", N},
    {"Our Billing Address 1", "bBillingAddress1", N},
    {"Our Billing Address 2", "bBillingAddress2", N},
    {"Our Billing Address 3", "bBillingAddress3", N},
    {"Our Billing Address 4", "bBillingAddress4", N},
    {"Our Billing Address 5", "bBillingAddress5", N},
    {"Our Phone", "bPhone1", N},
    {"Sale Order", "aOrdNomer", N},
    {"Due Date", "aDateRequired", ShortDate},
    {"Ship Date", "aDateShip", ShortDate},
    {"Total Weight", "wTotalWeight", Num},
};
// The three m tables serve "Invoicem" alone. Quantity and price here have codes of their own,
// cToDayReceiv and cUnitPrice, apart from dQuantity and dUnitPrice in the item band.
const Entry mHead[] = {
    {"Number", "aInvNomer", N},
    {"Date", "aDate", LongDate},
    {"Person", "aSalesperson", N},
    {"Reference", "aNotes", N},
    {"Manufactured Product Code", "cProductCode", N},
    {"Product Description", "cDescription", N},
    {"Quantity", "cToDayReceiv", Num},
    {"Price", "cUnitPrice", Price},
    {"Product Serial", "cSerial", N},
    {"Our Company Name", "bCompanyName", N},
    {"Our Billing Address 1", "bBillingAddress1", N},
    {"Our Billing Address 2", "bBillingAddress2", N},
    {"Our Billing Address 3", "bBillingAddress3", N},
    {"Our Billing Address 4", "bBillingAddress4", N},
    {"Our Phone", "bPhone1", N},
    {"Comments", "aComments", N},
    {"SubTotal", "aSubTotal", Amount},
    {"Group", "aKeyCode", N},
    {"Note", "aStatement", N},
    {"Our Phone 2", "bPhone2", N},
};
// A table of its own rather than the first rows of mHead: the codes agree with its first 9 rows,
// but row 3 is captioned "Sale Person".
const Entry mItemHead[] = {
    {"Number", "aInvNomer", N},
    {"Date", "aDate", LongDate},
    {"Sale Person", "aSalesperson", N},
    {"Reference", "aNotes", N},
    {"Manufactured Product Code", "cProductCode", N},
    {"Product Description", "cDescription", N},
    {"Quantity", "cToDayReceiv", Num},
    {"Price", "cUnitPrice", Price},
    {"Product Serial", "cSerial", N},
};
const Entry mFooter[] = {
    {"Comments", "aComments", N},
    {"SubTotal", "aSubTotal", Amount},
    {"Group", "aKeyCode", N},
    {"Note", "aStatement", N},
    {"Number", "aInvNomer", N},
    {"Date", "aDate", LongDate},
    {"Person", "aSalesperson", N},
    {"Reference", "aNotes", N},
    {"Manufactured Product Code", "cProductCode", N},
    {"Product description", "cDescription", N},
    {"Manufactured Product Code", "cProductCode", N},
    {"Product Description", "cDescription", N},
    {"Quantity", "cToDayReceiv", Num},
    {"Price", "cUnitPrice", Price},
    {"Product Serial", "cSerial", N},
    {"Our Company Name", "bCompanyName", N},
    {"Our Billing Address 1", "bBillingAddress1", N},
    {"Our Billing Address 2", "bBillingAddress2", N},
    {"Our Billing Address 3", "bBillingAddress3", N},
    {"Our Billing Address 4", "bBillingAddress4", N},
    {"Our Phone", "bPhone1", N},
    {"Total Weight", "wTotalWeight", Num},
};
// The assembly's own quantity, price and amount stand here, apart from those of the item band.
// Code aSubTotal is captioned "SubTotal" in this head and "Total" in the footer.
const Entry woHead[] = {
    {"Number", "aInvNomer", N},
    {"Date", "aDate", LongDate},
    {"Inventory Assembly", "aProductCode", N},
    {"Assembly Description", "aDescription", N},
    {"Assembly Quantity", "aToDayReceiv", Num},
    {"Assembly Price", "aUnitPrice", Price},
    {"Amount", "aExtention", Amount},
    {"Serial", "aSerial", N},
    {"Reference", "aNotes", N},
    {"Customer", "aCustomerName", N},
    {"Assembly Location", "aWarehouseNameD", N},
    {"Comments", "aComments", N},
    {"SubTotal", "aSubTotal", Amount},
    {"Item Location", "aLocationName", N},
    {"Group", "aKeyCode", N},
    {"Note", "aStatement", N},
    {"Our Company Name", "bCompanyName", N},
    {"Our Billing Address 1", "bBillingAddress1", N},
    {"Our Billing Address 2", "bBillingAddress2", N},
    {"Our Billing Address 3", "bBillingAddress3", N},
    {"Our Billing Address 4", "bBillingAddress4", N},
    {"Our Billing Address 5", "bBillingAddress5", N},
    {"Our Phone", "bPhone1", N},
};
// Shared by "WorkOrder" and "Transfer", so a row that fits only one of them would show in both.
const Entry stockItemHead[] = {
    {"Number", "aInvNomer", N},
    {"Date", "aDate", LongDate},
    {"Reference", "aNotes", N},
};
const Entry woFooter[] = {
    {"Comments", "aComments", N},
    {"Total", "aSubTotal", Amount},
    {"Group", "aKeyCode", N},
    {"Item Location", "aLocationName", N},
    {"Note", "aStatement", N},
    {"Number", "aInvNomer", N},
    {"Date", "aDate", ShortDate},
    {"Inventory Assembly", "aProductCode", N},
    {"Assembly Description", "aDescription", N},
    {"Assembly Quantity", "aToDayReceiv", Num},
    {"Assembly Price", "aUnitPrice", Price},
    {"Assembly Amount", "aExtention", Amount},
    {"Serial", "aSerial", N},
    {"Reference", "aNotes", N},
    {"Our Company Name", "bCompanyName", N},
    {"Our Billing Address 1", "bBillingAddress1", N},
    {"Our Billing Address 2", "bBillingAddress2", N},
    {"Our Billing Address 3", "bBillingAddress3", N},
    {"Our Billing Address 4", "bBillingAddress4", N},
    {"Our Billing Address 5", "bBillingAddress5", N},
    {"Our Phone", "bPhone1", N},
    {"Total Weight", "wTotalWeight", Num},
};
// Uses the codes of the work order head for the two places, with other captions: aWarehouseNameD
// is the destination here and the assembly location there, aLocationName the source here and the
// item location there.
const Entry trHead[] = {
    {"Number", "aInvNomer", N},
    {"Date", "aDate", LongDate},
    {"Reference", "aNotes", N},
    {"Destination Location", "aWarehouseNameD", N},
    {"Comments", "aComments", N},
    {"SubTotal", "aSubTotal", Amount},
    {"Source Location", "aLocationName", N},
    {"Group", "aKeyCode", N},
    {"Note", "aStatement", N},
    {"Ship to 1", "aShipTo1", N},
    {"Ship to 2", "aShipTo2", N},
    {"Ship to 3", "aShipTo3", N},
    {"Ship to 4", "aShipTo4", N},
    {"Our Company Name", "bCompanyName", N},
    {"Our Billing Address 1", "bBillingAddress1", N},
    {"Our Billing Address 2", "bBillingAddress2", N},
    {"Our Billing Address 3", "bBillingAddress3", N},
    {"Our Billing Address 4", "bBillingAddress4", N},
    {"Our Billing Address 5", "bBillingAddress5", N},
    {"Our Phone", "bPhone1", N},
};
// Carries every code of the head, in another order, and adds the total weight. The two tables are
// separate, so a code new to the head has to be added here too if the footer is to offer it.
const Entry trFooter[] = {
    {"Comments", "aComments", N},
    {"Total", "aSubTotal", Amount},
    {"Group", "aKeyCode", N},
    {"Source Location", "aLocationName", N},
    {"Note", "aStatement", N},
    {"Number", "aInvNomer", N},
    {"Date", "aDate", ShortDate},
    {"Destination Location", "aWarehouseNameD", N},
    {"Reference", "aNotes", N},
    {"Our Company Name", "bCompanyName", N},
    {"Our Billing Address 1", "bBillingAddress1", N},
    {"Our Billing Address 2", "bBillingAddress2", N},
    {"Our Billing Address 3", "bBillingAddress3", N},
    {"Our Billing Address 4", "bBillingAddress4", N},
    {"Our Billing Address 5", "bBillingAddress5", N},
    {"Our Phone", "bPhone1", N},
    {"Total Weight", "wTotalWeight", Num},
    {"Ship to 1", "aShipTo1", N},
    {"Ship to 2", "aShipTo2", N},
    {"Ship to 3", "aShipTo3", N},
    {"Ship to 4", "aShipTo4", N},
};
// Rows 1 to 7 double as the item head band, and rows 1 to 23, up to "Our Billing Address 5", are
// appended to the footer. A row inserted among the first 7 thus shows up in three bands.
const Entry poHead[] = {
    {"Number", "aPOrdNomer", N},
    {"Date", "aDate", LongDate},
    {"Sale Person", "aSalesperson", N},
    {"Payment terms", "aPaymentTerm", N},
    {"Reference", "aNotes", N},
    {"Vendor", "cFullName", N},
    {"Vendor Company Name", "cCompanyName", N},
    {"Vendor Billing Address 1", "aBillAddress1", N},
    {"Vendor Billing Address 2", "aBillAddress2", N},
    {"Vendor Billing Address 3", "aBillAddress3", N},
    {"Vendor Billing Address 4", "aBillAddress4", N},
    {"Vendor Billing Address 5", "aBillAddress5", N},
    {"Ship to 1", "aShipTo1", N},
    {"Ship to 2", "aShipTo2", N},
    {"Ship to 3", "aShipTo3", N},
    {"Ship to 4", "aShipTo4", N},
    {"Ship to 5", "aShipTo5", N},
    {"Our Company Name", "bCompanyName", N},
    {"Our Billing Address 1", "bBillingAddress1", N},
    {"Our Billing Address 2", "bBillingAddress2", N},
    {"Our Billing Address 3", "bBillingAddress3", N},
    {"Our Billing Address 4", "bBillingAddress4", N},
    {"Our Billing Address 5", "bBillingAddress5", N},
    {"Our Phone", "bPhone1", N},
    {"Expected Date", "aDateRequired", ShortDate},
    {"Ship Via", "aShipVia", N},
    {"FOB", "aFOB", N},
    {"Discount %", "aDiscountProc", Amount},
    {"Discount", "aDiscount", Amount},
    {"SubTotal", "aSubTotal", Amount},
    {"Shipping", "aShipping", Amount},
    {"Tax", "aTax", Amount},
    {"Tax Agency", "aTaxAgency", N},
    {"Tax2", "aTax2", Amount},
    {"Tax Agency 2", "aTaxAgency2", N},
    {"Total", "aTotal", Amount},
    {"Balance Due", "aBalanceDue", Amount},
    {"Paid", "pPaidAmount", Amount},
    {"Group", "aKeyCode", N},
    {"Note", "aStatement", N},
    {"Comments", "aComments", N},
    {"Location", "aLocationName", N},
    {"Vendor Fax", "cFax", N},
};
// Only 15 rows stand here; the purchase order footer gets 23 more from poHead, which take the
// numbers 16 to 38.
const Entry poFooter[] = {
    {"Comments", "aComments", N},
    {"Discount %", "aDiscountProc", Amount},
    {"Discount", "aDiscount", Amount},
    {"SubTotal", "aSubTotal", Amount},
    {"Shipping", "aShipping", Amount},
    {"Tax", "aTax", Amount},
    {"Tax Agency", "aTaxAgency", N},
    {"Tax2", "aTax2", Amount},
    {"Tax Agency 2", "aTaxAgency2", N},
    {"Total", "aTotal", Amount},
    {"Balance Due", "aBalanceDue", Amount},
    {"Paid", "pPaidAmount", Amount},
    {"Group", "aKeyCode", N},
    {"Note", "aStatement", N},
    {"Location", "aLocationName", N},
};
// Rows 1 to 7 start the item head, and rows 1 to 23, up to "Our Phone", go to the footer as well.
// Code pPaid stands twice, plain in row 24 and as an amount in row 34, so the two give fields with
// different formats.
const Entry rcHead[] = {
    {"Number", "aReceiverNomer", N},
    {"Date", "aDate", LongDate},
    {"Sale Person", "aSalesperson", N},
    {"Payment terms", "aPaymentTerm", N},
    {"Reference", "aNotes", N},
    {"Vendor ", "cVendorNomer", N},
    {"Vendor Company Name", "cCompanyName", N},
    {"Vendor Billing Address 1", "aBillAddress1", N},
    {"Vendor Billing Address 2", "aBillAddress2", N},
    {"Vendor Billing Address 3", "aBillAddress3", N},
    {"Vendor Billing Address 4", "aBillAddress4", N},
    {"Vendor Billing Address 5", "aBillAddress5", N},
    {"Vendor Bill", "aVendorInv", N},
    {"Purchase Order number", "aPOrdNomer", N},
    {"Group", "aKeyCode", N},
    {"Comments", "aComments", N},
    {"Our Company Name", "bCompanyName", N},
    {"Our Billing Address 1", "bBillingAddress1", N},
    {"Our Billing Address 2", "bBillingAddress2", N},
    {"Our Billing Address 3", "bBillingAddress3", N},
    {"Our Billing Address 4", "bBillingAddress4", N},
    {"Our Billing Address 5", "bBillingAddress5", N},
    {"Our Phone", "bPhone1", N},
    {"Paid", "pPaid", N},
    {"Date Received", "aDateReceived", LongDate},
    {"Discount %", "aDiscountProc", Amount},
    {"Discount", "aDiscount", Amount},
    {"SubTotal", "aSubTotal", Amount},
    {"Shipping", "aShipping", Amount},
    {"Tax", "aTax", Amount},
    {"Tax2", "aTax2", Amount},
    {"Total", "aTotal", Amount},
    {"Balance Due", "aBalanceDue", Amount},
    {"Paid", "pPaid", Amount},
    {"Group", "aKeyCode", N},
    {"Note", "aStatement", N},
    {"Comments", "aComments", N},
};
// 12 rows, so those appended from rcHead take the numbers 13 to 35.
const Entry rcFooter[] = {
    {"Comments", "aComments", N},
    {"Discount %", "aDiscountProc", Amount},
    {"Discount", "aDiscount", Amount},
    {"SubTotal", "aSubTotal", Amount},
    {"Shipping", "aShipping", Amount},
    {"Tax", "aTax", Amount},
    {"Tax2", "aTax2", Amount},
    {"Total", "aTotal", Amount},
    {"Balance Due", "aBalanceDue", Amount},
    {"Paid", "pPaid", Amount},
    {"Group", "aKeyCode", N},
    {"Note", "aStatement", N},
};
// Rows 6 to 11 and 13 are captioned anew for "PaymentVen", so they must keep their places. The
// codes stay the same for both kinds.
const Entry payHead[] = {
    {"Number", "aPaymentNomer", N},
    {"Date", "aDate", LongDate},
    {"Payment Method", "aPaymentMethod", N},
    {"Reference", "aCreditCard", N},
    {"Date Paid", "aDatePaid", LongDate},
    {"Customer", "cFullName", N},
    {"Customer Company Name", "cCompanyName", N},
    {"Customer Billing Address 1", "cBillingAddress1", N},
    {"Customer Billing Address 2", "cBillingAddress2", N},
    {"Customer Billing Address 3", "cBillingAddress3", N},
    {"Customer Billing Address 4", "cBillingAddress4", N},
    {"Applied Total", "aTotal", Amount},
    {"Deposit", "aDeposit", Amount},
    {"Paid Amount", "aPaidAmount", Amount},
    {"Group of payment", "aKeyCode", N},
    {"Our Company Name", "bCompanyName", N},
    {"Our Billing Address 1", "bBillingAddress1", N},
    {"Our Billing Address 2", "bBillingAddress2", N},
    {"Our Billing Address 3", "bBillingAddress3", N},
    {"Our Billing Address 4", "bBillingAddress4", N},
    {"Our Phone", "bPhone1", N},
};
const Entry payItemHead[] = {
    {"Number", "aPaymentNomer", N},
    {"Date", "aDate", LongDate},
    {"Payment method", "aPaymentMethod", N},
    {"Date Paid", "aDatePaid", LongDate},
    {"Reference", "aCreditCard", N},
    {"Customer #", "cFullName", N},
    {"Customer Name", "cCompanyName", N},
};
// The document date dDate has mark N, so it gets no format, unlike the dates in the other payment
// bands.
const Entry payItem[] = {
    {"Document", "dPayment", N},
    {"Number", "dInvNomer", N},
    {"Date", "dDate", N},
    {"Balance Due", "dBalanceDue", Amount},
    {"Applied Amount", "dPaidAmount", Amount},
    {"Notes", "dNotes", N},
};
const Entry payFooter[] = {
    {"Comments", "aComments", N},
    {"Date", "aDate", LongDate},
    {"Payment Method", "aPaymentMethod", N},
    {"Reference", "aCreditCard", N},
    {"Date Paid", "aDatePaid", LongDate},
    {"Customer", "cFullName", N},
    {"Customer Company Name", "cCompanyName", N},
    {"Applied Total", "aTotal", Amount},
    {"Deposit", "aDeposit", Amount},
    {"Paid Amount", "aPaidAmount", Amount},
    {"Group of payment", "aKeyCode", N},
    {"Our Company Name", "bCompanyName", N},
};
// Labels fill the footer band alone, so this is the whole catalogue of a product label. Cost and
// the two prices have the mark Amount, not Price.
const Entry productFooter[] = {
    {"Product Bar Code", "aProductCode", N},
    {"Product Name", "aProductName", N},
    {"Product Full Name", "aFullName", N},
    {"Invoice Description", "aInvDescription", N},
    {"POrder Description", "aPODescription", N},
    {"Cost", "aYourCost", Amount},
    {"Vendor Price", "aListPrice", Amount},
    {"Sales Price", "aSalesPrice", Amount},
    {"Pref Vendor", "aPrefVendor", N},
    {"Category", "aKeyCode", N},
    {"Weight", "aWeight", N},
    {"Comments", "aComments", N},
};
// Serves customer and vendor labels. The vendor kinds change the captions of rows 1, 3 and 4 and
// the code of row 1; the other rows are the same for both, and a row added after row 4 leaves
// those numbers valid.
const Entry customerFooter[] = {
    {"Customer", "aCustomNomer", N},
    {"Company Name", "aCompanyName", N},
    {"Customer Group", "aKeyCode", N},
    {"Customer Type", "aType", N},
    {"Payment Term", "aPaymentTerm", N},
    {"Billing Address1", "aBillingAddress1", N},
    {"Billing Address2", "aBillingAddress2", N},
    {"Billing Address3", "aBillingAddress3", N},
    {"Billing Address4", "aBillingAddress4", N},
    {"Phone1", "aPhone1", N},
    {"Phone2", "aPhone2", N},
    {"Shipping Address1", "aShippAddress1", N},
    {"Shipping Address2", "aShippAddress2", N},
    {"Shipping Address3", "aShippAddress3", N},
    {"Shipping Address4", "aShippAddress4", N},
    {"Email", "aEmail", N},
    {"Web site", "aWeb", N},
    {"Sales Person", "aSalesperson", N},
    {"Comments", "aComments", N},
    {"Our Company Name", "bCompanyName", N},
    {"Our Billing Address 1", "bBillingAddress1", N},
    {"Our Billing Address 2", "bBillingAddress2", N},
    {"Our Billing Address 3", "bBillingAddress3", N},
    {"Our Billing Address 4", "bBillingAddress4", N},
    {"Our Phone", "bPhone1", N},
    {"Billing City", "aBillingCity", N},
    {"Billing State", "aBillingState", N},
    {"Billing Country", "aBillingCountry", N},
    {"Billing PostalCode", "aBillingPostalCode", N},
    {"Shipping City", "aShippCity", N},
    {"Shipping State", "aShippState", N},
    {"Shipping Country", "aShippCountry", N},
    {"Shipping PostalCode", "aShippPostalCode", N},
};

// One band's catalogue while it is put together.
class BandList {
public:
    BandList() = default;
    // Copies the rows of a table, so later changes by number touch this list and leave the
    // constant table as it is.
    BandList(std::span<const Entry> entries)
    {
        for (const Entry& e : entries)
            add(e);
    }
    // The first n entries of another list.
    static BandList firstOf(const BandList& other, int n)
    {
        BandList b;
        // n must not exceed the length of the other list, as the index is not checked. The loop
        // counts entries from 1, the vector from 0.
        for (int i = 1; i <= n; ++i)
            b.entries_.push_back(other.entries_[size_t(i - 1)]);
        return b;
    }
    // Changes the caption of an existing entry, counted from 1, and returns the list itself so
    // that calls can be chained. A chain on a temporary yields a reference to that temporary: keep
    // the result as a BandList value, as FillFieldCatalog does, not as a reference.
    BandList& caption(int number, const char* text)
    {
        entries_[size_t(number - 1)].caption = text;
        return *this;
    }
    // Same counting and chaining as caption(). The mark of the row stays, so the new code keeps
    // the old format and alignment.
    BandList& code(int number, const char* text)
    {
        entries_[size_t(number - 1)].code = text;
        return *this;
    }
    // Adds entries first to last of the other list, both included, at the end, so they are
    // numbered on from the present length: 1 to 23 appended to 15 rows become 16 to 38.
    BandList& append(const BandList& other, int first, int last)
    {
        for (int i = first; i <= last; ++i)
            entries_.push_back(other.entries_[size_t(i - 1)]);
        return *this;
    }
    void add(const Entry& e) { entries_.push_back(e); }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

// Indexed by int(band), so this table and defLists must follow the order of the TemplateBand
// values, and those must lie in 0 to 3.
FieldCaptionList* const captionLists[] = {&FieldCaptions1, &FieldCaptions2, &FieldCaptions3, &FieldCaptions4};
FieldDefList* const defLists[] = {&FieldDefs1, &FieldDefs2, &FieldDefs3, &FieldDefs4};

// Turns a mark into the format and alignment texts. ApplyCatalogEntry later reads "1" as alignment
// 1 and an empty text as 0, so a Price, Amount or Num field gets 1 and the others 0.
FieldDef defOf(const Entry& e)
{
    FieldDef d{QString::fromUtf8(e.code), QString(), QString()};
    // There is no default: a new Mark would pass through with neither format nor alignment until
    // it has a case here.
    switch (e.mark) {
    case N: break;
    case Price: d.format = QStringLiteral("DecimalPrice"); d.alignment = QStringLiteral("1"); break;
    case Amount: d.format = QStringLiteral("DecimalExt"); d.alignment = QStringLiteral("1"); break;
    case Num: d.alignment = QStringLiteral("1"); break;
    case LongDate: d.format = QStringLiteral("Long Date"); break;
    case ShortDate: d.format = QStringLiteral("Short Date"); break;
    }
    return d;
}

// Fills entries 1 to the list's length and leaves the rest untouched, which is why the bands must
// be cleared first. The list must have fewer than FieldCatalogSize entries, since the index is not
// checked.
void write(TemplateBand band, const BandList& list)
{
    int n = 1;
    for (const Entry& e : list.entries()) {
        (*captionLists[int(band)])[size_t(n)] = QString::fromUtf8(e.caption);
        (*defLists[int(band)])[size_t(n)] = defOf(e);
        ++n;
    }
}

// All four parameters have the same type, so the compiler would not notice two bands swapped in a
// call.
void write(const BandList& head, const BandList& itemHead, const BandList& item, const BandList& footer)
{
    write(TemplateBand::Head, head);
    write(TemplateBand::ItemHead, itemHead);
    write(TemplateBand::Item, item);
    write(TemplateBand::Footer, footer);
}

const BandList& salesItemList()
{
    // Built once, on the first call, and only handed out as const; lists that need changes copy it
    // first.
    static const BandList l(salesItem);
    return l;
}

BandList purchaseItemList()
{
    // Row 13 gets both a new caption and a new code, as it shows the customer instead of the
    // vendor here.
    return BandList(salesItemList()).caption(1, "Product Code").caption(6, "Extention").caption(13, "Customer:Job").code(13, "dCustomerName");
}

BandList stockItemList() { return BandList(salesItemList()).caption(4, "Item Quantity").caption(5, "Item Price"); }

BandList customerList() { return BandList(customerFooter); }

} // namespace

const FieldCaptionList& FieldCaptions(TemplateBand band) { return *captionLists[int(band)]; }
const FieldDefList& FieldDefs(TemplateBand band) { return *defLists[int(band)]; }

// Gives the highest number in use, not the number of filled entries: a gap below it still counts.
// For "Invoice" that is 15 in the item band and 7 in the item head.
int FieldCatalogCount(TemplateBand band)
{
    const FieldCaptionList& captions = FieldCaptions(band);
    for (int n = FieldCatalogSize - 1; n > 0; --n)
        if (!captions[size_t(n)].isEmpty() || !FieldDefs(band)[size_t(n)].code.isEmpty())
            return n;
    return 0;
}

// Kinds compare case-sensitively, and a kind with no branch leaves all four bands empty.
void FillFieldCatalog(const QString& kind)
{
    // Needed as write() does not blank what lies beyond its list: going from "Invoice" with 43
    // footer entries to "Product" with 12 would leave 13 to 43 in place, and FieldCatalogCount
    // would still answer 43.
    for (int b = 0; b < 4; ++b) {
        captionLists[b]->fill(QString());
        defLists[b]->fill(FieldDef{});
    }
    // An empty list writes nothing, so a band given this one stays as cleared above.
    const BandList none;
    if (kind == "Order" || kind == "Invoice" || kind == "Estimate" || kind == "SaleReceipt") {
        const BandList head(salesHead);
        write(head, BandList::firstOf(head, 7), salesItemList(), BandList(salesFooter));
    } else if (kind == "Invoicem") {
        // Cut after row 12, so vendor, warranty and bar code are not offered; the renamed rows 1
        // and 6 lie within the cut.
        const BandList item = BandList::firstOf(salesItemList(), 12).caption(1, "Product Code").caption(6, "Extention");
        write(BandList(mHead), BandList(mItemHead), item, BandList(mFooter));
    } else if (kind == "WorkOrder") {
        write(BandList(woHead), BandList(stockItemHead), stockItemList(), BandList(woFooter));
    } else if (kind == "Transfer") {
        write(BandList(trHead), BandList(stockItemHead), stockItemList(), BandList(trFooter));
    } else if (kind == "POrder") {
        const BandList head(poHead);
        write(head, BandList::firstOf(head, 7), purchaseItemList(), BandList(poFooter).append(head, 1, 23));
    } else if (kind == "Receiver") {
        const BandList head(rcHead);
        // Changes a copy, so the head keeps code aPaymentTerm in row 4 and its own caption in row
        // 6.
        const BandList itemHead = BandList::firstOf(head, 7).code(4, "aTerms").caption(6, "Vendor");
        // Applied on top of the purchase changes: row 1 stays "Product Code" and row 13 the
        // customer, and only quantity and price are renamed again.
        const BandList item = purchaseItemList().caption(4, "Receive Quantity").caption(5, "Costs");
        write(head, itemHead, item, BandList(rcFooter).append(head, 1, 23));
    } else if (kind == "Payment" || kind == "PaymentVen") {
        BandList head(payHead), footer(payFooter);
        if (kind == "PaymentVen") {
            head.caption(6, "Vendor").caption(7, "Vendor Company Name").caption(8, "Vendor Billing Address 1");
            head.caption(9, "Vendor Billing Address 2").caption(10, "Vendor Billing Address 3");
            head.caption(11, "Vendor Billing Address 4").caption(13, "Credit");
            footer.caption(6, "Vendor").caption(7, "Vendor Company Name").caption(9, "Credit");
        }
        write(head, BandList(payItemHead), BandList(payItem), footer);
    } else if (kind == "Product") {
        write(none, none, none, BandList(productFooter));
    } else if (kind == "Customer" || kind == "CustomerLabel") {
        write(none, none, none, customerList());
    } else if (kind == "Vendor" || kind == "VendorLabel") {
        // Code aVendorNomer replaces aCustomNomer in row 1; the renamed group and type rows keep
        // their codes aKeyCode and aType.
        write(none, none, none,
              customerList().caption(1, "Vendor").code(1, "aVendorNomer").caption(3, "Vendor Group").caption(4, "Vendor Type"));
    }
}
