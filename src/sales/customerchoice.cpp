/*
 * Turns Customer rows into values for a sales document, through two separate lookups. The lookup
 * by key takes the addresses from the loaded customer record, takes the salesperson, terms, notes
 * switches and hold from its own query, and gathers the header values as an ordered list of field
 * and value pairs. The lookup by customer ID fills a small fixed result instead. An unknown
 * customer is a normal outcome in both: an empty optional from the first, found left false in the
 * second.
 */
#include "customerchoice.h"

#include "core/base/filenumber.h"
#include "core/base/values.h"
#include "core/customer.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"
#include "core/lookups.h"

namespace {

QString text(const QVariant& v) { return NzText(v).toString(); }

// The notes flags are kept as text: a number other than 0 or "True" is set.
bool switchedOn(const QVariant& v)
{
    return ToLong(v) != 0 || TrimBlanks(v.toString()).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The blank test trims, but the parts are joined as given: "Suite 5" and "Boston" make "Suite 5,
// Boston", while an empty city leaves "Suite 5" alone.
QString AddressLineWithCity(const QString& line, const QString& city)
{
    const bool both = !line.trimmed().isEmpty() && !city.trimmed().isEmpty();
    return line + (both ? QStringLiteral(", ") : QString()) + city;
}

// With all three parts empty the result is two blanks, not an empty string, so test it trimmed.
QString AddressStateLine(const QString& state, const QString& country, const QString& postalCode)
{
    return state + QLatin1Char(' ') + country + QLatin1Char(' ') + postalCode;
}

std::optional<CustomerChoice> ChooseSalesCustomer(long key, const QString& regim, Connection& db)
{
    auto rs = QueryOrThrow(db,
                           QStringLiteral("select CustomNomer, CompanyName, ShippAddress1, ShippAddress2, ShippAddress3, "
                                          "ShippAddress4, Salesperson, PrintNotesInv, PrintNotesSt, Comments, Hold, "
                                          "PaymentTerm from Customer where CustomerKey = ?"),
                           {qlonglong(key)});
    // An unknown key ends here, before the customer record is loaded; the empty Customer below is
    // used only when the row exists but the load gives nothing.
    if (rs->eof())
        return std::nullopt;
    const Customer c = LoadCustomer(key, db).value_or(Customer{});
    CustomerChoice out;
    auto put = [&out](const char* field, const QVariant& value) { out.header.append({QString::fromLatin1(field), value}); };
    put("Customer", qlonglong(key));
    put("BillAddress1", c.BillAddress_Addr1);
    put("BillAddress2", c.BillAddress_Addr2);
    put("BillAddress3", c.BillAddress_Addr3);
    put("BillAddress4", AddressLineWithCity(c.BillAddress_Addr4, c.BillAddress_City));
    put("BillAddress5", AddressStateLine(c.BillAddress_State, c.BillAddress_Country, c.BillAddress_PostalCode));
    put("ShipTo1", c.ShipAddress_Addr1);
    put("ShipTo2", c.ShipAddress_Addr2);
    put("ShipTo3", c.ShipAddress_Addr3);
    put("ShipTo4", AddressLineWithCity(c.ShipAddress_Addr4, c.ShipAddress_City));
    put("ShipTo5", AddressStateLine(c.ShipAddress_State, c.ShipAddress_Country, c.ShipAddress_PostalCode));
    put("DiscountProc", FileNumber(c.TotalBalance).value_or(0));
    put("Salesperson", text(rs->value(QStringLiteral("Salesperson"))));
    put("Terms", text(rs->value(QStringLiteral("PaymentTerm"))));
    // PrintNotesInv counts only for "Invoice" and PrintNotesSt only for "Order". For another kind,
    // or with the switch off, no Comments pair is added at all, which differs from adding an empty
    // one.
    const bool notes = (regim == QLatin1String("Invoice") && switchedOn(rs->value(QStringLiteral("PrintNotesInv"))))
                       || (regim == QLatin1String("Order") && switchedOn(rs->value(QStringLiteral("PrintNotesSt"))));
    if (notes)
        put("Comments", text(rs->value(QStringLiteral("Comments"))));
    out.number = text(rs->value(QStringLiteral("CustomNomer")));
    out.hold = ToLong(NzZero(rs->value(QStringLiteral("Hold")))) != 0;
    return out;
}

CustomerById FindCustomerById(const QString& id, Connection& db)
{
    auto rs = QueryOrThrow(db,
                           QStringLiteral("select CustomerKey, CustomNomer, CompanyName, ShippAddress1, ShippAddress2, "
                                          "ShippAddress3, ShippAddress4, Salesperson from Customer where CustomNomer = ?"),
                           {id.trimmed()});
    CustomerById out;
    // Only the texts shown become a single blank; key stays -1 and salesperson stays empty.
    if (rs->eof()) {
        out.companyName = QStringLiteral(" ");
        for (QString& s : out.shipTo)
            s = QStringLiteral(" ");
        return out;
    }
    out.found = true;
    // Fields are read by their place in the select list: 3 to 6 are the ship-to lines, 7 the
    // salesperson. Reordering that list means renumbering these reads.
    out.key = ToLong(rs->value(0));
    out.companyName = text(rs->value(2));
    for (int i = 0; i < 4; ++i)
        out.shipTo[i] = text(rs->value(3 + i));
    out.salesperson = text(rs->value(7));
    return out;
}
