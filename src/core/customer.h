#pragma once
// One customer's names, address lines, phones and discount, carried from the Customer table
// to the sales document editor. The member names follow an accounting package's customer
// record; LoadCustomer fills 22 of them and the rest stay empty. Plain texts, stored and
// returned unchanged: no validation, no conversion.
#include <QString>

class Customer {
public:
    QString ListID;
    QString FullName;
    QString TimeCreated;
    QString TimeModified;
    QString EditSequence;
    QString Name;
    QString Notes;
    QString IsActive;
    QString Sublevel;
    QString FirstName;
    QString LastName;
    QString BillAddress_Addr1;
    QString BillAddress_Addr2;
    QString BillAddress_Addr3;
    QString BillAddress_Addr4;
    QString ShipAddress_Addr1;
    QString ShipAddress_Addr2;
    QString ShipAddress_Addr3;
    QString ShipAddress_Addr4;
    QString BillAddress_City;
    QString BillAddress_State;
    QString BillAddress_PostalCode;
    QString BillAddress_Country;
    QString ShipAddress_City;
    QString ShipAddress_State;
    QString ShipAddress_PostalCode;
    QString ShipAddress_Country;
    QString Phone;
    QString AltPhone;
    QString Fax;
    QString Email;
    QString Contact;
    QString AltContact;
    QString CustomerTypeRef_ListID;
    QString CustomerTypeRef_FullName;
    QString TermsRef_ListID;
    QString TermsRef_FullName;
    QString CompanyName;
    QString Balance;
    // The customer's discount percent (the CurrBalance column), as text.
    QString TotalBalance;
    QString SalesTaxCodeRef_ListID;
    QString SalesTaxCodeRef_FullName;
    QString ItemSalesTaxRef_ListID;
    QString ItemSalesTaxRef_FullName;
    QString ParentRef_ListID;
    QString ParentRef_FullName;
    QString JobStatus;
    QString JobDesc;
    QString JobTypeRef_ListID;
    QString JobTypeRef_FullName;
    QString JobStartDate;
    QString JobProjectedEndDate;
    QString JobEndDate;
    QString AccountNumber;
    QString CreditLimit;
};
