#pragma once
// Records shaped like those of the accounting package the program exchanges lists with: an
// invoice, a vendor, an item, an invoice line, a bill line, payment terms and a shipping
// method. Each holds one text per property (amounts, dates and flags too), empty until set;
// property P is read with P() and set with setP(). No validation, conversion or defaults.
//
// Each class is made from one list of its properties, which also gives propertyNames().
// <Name>Ref_ListID / <Name>Ref_FullName name another record of the package by its identifier
// and full name; TimeCreated, TimeModified and EditSequence are the package's record stamps.
#include <QString>
#include <QStringList>

#define STOCKLANE_ACCOUNTING_PROPERTY(P)                                                           \
public:                                                                                            \
    const QString& P() const { return P##_; }                                                      \
    void set##P(const QString& value) { P##_ = value; }                                            \
                                                                                                   \
private:                                                                                           \
    QString P##_;

#define STOCKLANE_ACCOUNTING_NAME(P) QStringLiteral(#P),

#define STOCKLANE_ACCOUNTING_RECORD(Class, PROPERTIES)                                             \
    class Class {                                                                                  \
        PROPERTIES(STOCKLANE_ACCOUNTING_PROPERTY)                                                  \
    public:                                                                                        \
        static const QStringList& propertyNames()                                                  \
        {                                                                                          \
            static const QStringList names = {PROPERTIES(STOCKLANE_ACCOUNTING_NAME)};              \
            return names;                                                                          \
        }                                                                                          \
    };

// The property lists, in the package's order.
#define STOCKLANE_CINVOICE_PROPERTIES(P)                                                           \
    P(RefNumber) P(PONumber) P(TxnID) P(TxnNumber) P(TxnDate) P(TimeCreated) P(TimeModified) \
    P(EditSequence) P(CustomerRef_ListID) P(CustomerRef_FullName) P(ShipMethodRef_ListID) \
    P(ShipMethodRef_FullName) P(ARAccountRef_ListID) P(ARAccountRef_FullName) P(BillAddress_Addr1) \
    P(BillAddress_Addr2) P(BillAddress_Addr3) P(BillAddress_Addr4) P(BillAddress_City) \
    P(BillAddress_State) P(BillAddress_PostalCode) P(BillAddress_Country) P(IsPending) \
    P(IsFinanceCharge) P(TermsRef_ListID) P(TermsRef_FullName) P(DueDate) P(ShipDate) P(Subtotal) \
    P(ItemSalesTaxRef_ListID) P(ItemSalesTaxRef_FullName) P(SalesTaxPercentage) P(SalesTaxTotal) \
    P(AppliedAmount) P(BalanceRemaining) P(IsPaid) P(IsToBePrinted) \
    P(CustomerSalesTaxCodeRef_ListID) P(CustomerSalesTaxCodeRef_FullName) P(CustomerMsgRef_ListID) \
    P(CustomerMsgRef_FullName) P(ShipAddress_Addr1) P(ShipAddress_Addr2) P(ShipAddress_Addr3) \
    P(ShipAddress_Addr4) P(ShipAddress_City) P(ShipAddress_State) P(ShipAddress_PostalCode) \
    P(ShipAddress_Country) P(Invoice_Memo) P(FOB)

#define STOCKLANE_VENDOR_PROPERTIES(P)                                                             \
    P(ListID) P(Salutation) P(TimeCreated) P(TimeModified) P(EditSequence) P(Name) P(FullName) \
    P(IsActive) P(MiddleName) P(FirstName) P(LastName) P(BillAddress_Addr1) P(BillAddress_Addr2) \
    P(BillAddress_Addr3) P(BillAddress_Addr4) P(BillAddress_City) P(BillAddress_State) \
    P(BillAddress_Country) P(BillAddress_PostalCode) P(Phone) P(AltPhone) P(Email) P(Fax) P(Contact) \
    P(AltContact) P(VendorTypeRef_ListID) P(VendorTypeRef_FullName) P(TermsRef_ListID) \
    P(TermsRef_FullName) P(CompanyName) P(Balance) P(CreditLimit) P(VendorTaxIdent) \
    P(IsVendorEligibleFor1099) P(NameOnCheck) P(AccountNumber)

#define STOCKLANE_ITEM_PROPERTIES(P)                                                               \
    P(ListID) P(TimeCreated) P(TimeModified) P(EditSequence) P(ItemType) P(Name) P(FullName) \
    P(IsActive) P(Sublevel) P(ParentRef_ListID) P(ParentRef_FullName) P(SalesTaxCodeRef_ListID) \
    P(SalesTaxCodeRef_FullName) P(Price) P(Desc) P(SalesAndPurchase) P(SalesPrice) P(SalesDesc) \
    P(PurchaseDesc) P(PurchaseCost) P(AverageCost) P(PrefVendorID) P(PrefVendor) \
    P(IsPrintItemsInGroup) P(PaymentMethodRef_ListID) P(PaymentMethodRef_FullName) \
    P(DepositToAccountRef_ListID) P(DepositToAccountRef_FullName)

#define STOCKLANE_INVOICEITEM_PROPERTIES(P)                                                        \
    P(TxnLineID) P(InvoiceID) P(ItemID) P(ItemName) P(ItemType) P(Desc) P(Rate) P(Amount) \
    P(Quantity) P(SalesTaxCodeRef_ListID) P(SalesTaxCodeRef_FullName) P(IsPrintItemsInGroup) \
    P(ClassRef_ListID) P(ClassRef_FullName) P(VendorRef_ListID) P(VendorRef_FullName)

#define STOCKLANE_BILLITEM_PROPERTIES(P)                                                           \
    P(TxnLineID) P(BillID) P(ItemID) P(ItemName) P(ItemType) P(Desc) P(Rate) P(Amount) P(Quantity) \
    P(CustomerRef_ListID) P(CustomerRef_FullName) P(IsPrintItemsInGroup) P(ClassRef_ListID) \
    P(ClassRef_FullName)

#define STOCKLANE_TERMS_PROPERTIES(P)                                                              \
    P(ListID) P(Name) P(TimeCreated) P(TimeModified) P(EditSequence) P(IsActive) P(StdDueDays) \
    P(StdDiscountDays) P(DiscountPct) P(DayOfMonthDue) P(DueNextMonthDays) P(DiscountDayOfMonth) \
    P(TermsType)

#define STOCKLANE_SHIPMETHOD_PROPERTIES(P)                                                         \
    P(ListID) P(Name) P(TimeCreated) P(TimeModified) P(EditSequence) P(IsActive) P(IsTaxable)

// The classes keep the package's names; the namespace keeps them apart from the program's
// own Item and ShipMethod names.
namespace accounting {
STOCKLANE_ACCOUNTING_RECORD(cInvoice, STOCKLANE_CINVOICE_PROPERTIES)
STOCKLANE_ACCOUNTING_RECORD(vendor, STOCKLANE_VENDOR_PROPERTIES)
STOCKLANE_ACCOUNTING_RECORD(Item, STOCKLANE_ITEM_PROPERTIES)
STOCKLANE_ACCOUNTING_RECORD(InvoiceItem, STOCKLANE_INVOICEITEM_PROPERTIES)
STOCKLANE_ACCOUNTING_RECORD(BillItem, STOCKLANE_BILLITEM_PROPERTIES)
STOCKLANE_ACCOUNTING_RECORD(Terms, STOCKLANE_TERMS_PROPERTIES)
STOCKLANE_ACCOUNTING_RECORD(ShipMethod, STOCKLANE_SHIPMETHOD_PROPERTIES)
} // namespace accounting
