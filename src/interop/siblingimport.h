#pragma once
// The copy of a sibling product's database into a company database: the company row, then
// vendors, customers, items, the four document kinds with their lines and the payments of
// both sides with their applications, each table by its mapping, in one transaction of the
// target.
//
// Rows that name other rows (a document's party, a line's item and header, an invoice's sales
// order, a payment line's document) are given the new keys through maps from source key to
// new key, filled as the rows go in: a key of 0, a negative, Null or not imported one becomes
// 0. New rows take keys of their own, past every key the target's counter gave before.
// Payment terms and methods are found or added by their text, once per text.
//
// Does not: choose or open the databases, log in, ask questions or show messages (see
// interop/ui/siblingimportcommand.h); copy lookup lists, users, templates, stock documents
// or estimates.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class Connection;
class SourceDatabase;

// The tables copied after the company row, in their order.
const QStringList& SiblingTables();

// The text a vendor or customer gets as number and as full name: the number (trimmed when
// trimNumber; Null as empty), one blank, the company name (Null as empty), all cut to size
// characters (0: not cut).
QString PartyNumberText(const QVariant& number, const QVariant& companyName, bool trimNumber, int size);

// The maps from source key to new key, one per table that other rows name.
class SiblingKeyMaps {
public:
    enum Map { Vendor, Customer, Product, SOrder, Invoice, POrder, Receiver, OrderLine, MapCount };

    void add(Map map, const QVariant& sourceKey, long newKey);
    // The new key of a source key taken as a whole number (Null counts 0); 0 for 0, a
    // negative key or one that was not imported.
    long find(Map map, const QVariant& sourceKey) const;

    long FindCustomerKey(long sourceKey) const { return find(Customer, qlonglong(sourceKey)); }
    long FindVendorKey(long sourceKey) const { return find(Vendor, qlonglong(sourceKey)); }
    long FindProductKey(long sourceKey) const { return find(Product, qlonglong(sourceKey)); }
    long FindSOrderKey(long sourceKey) const { return find(SOrder, qlonglong(sourceKey)); }
    long FindInvoiceKey(long sourceKey) const { return find(Invoice, qlonglong(sourceKey)); }
    long FindPOrderKey(long sourceKey) const { return find(POrder, qlonglong(sourceKey)); }
    long FindReceiverKey(long sourceKey) const { return find(Receiver, qlonglong(sourceKey)); }

private:
    QHash<long, long> maps_[MapCount];
};

// The first table or column the mapping reads that the source lacks, as a message naming it;
// empty when the source has all of them (or cannot say: errors surface when it is read).
QString MissingSiblingColumns(SourceDatabase& source);

struct SiblingImportOptions {
    // True for a new database: the company row's administrator login and SMTP login come from
    // the source (the passwords protected as this program keeps them). False for the open
    // database: its AdminName, AdminPwd, PaymentTerm and Type stay.
    bool newDatabase = true;
    long userKey = 0;     // written as UserKey, as an edit writes it
    QDateTime now;        // written as DateEdit
    // Called after the tables that let window events run: Vendor, Product, InvoiceDetail,
    // POrderDetail, ReceiverDetail and PaymentDetailVen.
    std::function<void(const QString& table)> tableDone;
};

struct SiblingImportOutcome {
    bool ok = false;
    QString table;  // on failure: the table the copy stopped at (empty: the transaction)
    QString error;  // on failure: what went wrong
    // Parties whose cut number text one or more other parties of the same table also got:
    // "Vendor \"0001 Acme\" (2 rows)".
    QStringList sharedNumbers;
};

// Copies the company row and SiblingTables() from source into target, in one transaction: a
// failure rolls all of it back. A document or payment number that target already holds (or
// that two source rows share) stops the copy, naming it.
SiblingImportOutcome CopySiblingDatabase(SourceDatabase& source, Connection& target, const SiblingImportOptions& options);
