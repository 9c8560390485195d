#pragma once
// The nine lookup lists that one small editor each keeps (locations, payment terms, standard
// comments, sales-tax codes, job types, payment methods, vendor types, shipping methods and
// customer types): their table, main column, captions and messages, and the checks and
// writes of a save. Four of them (locations and the three type lists) make sub-records: a row
// under a parent has Parent (the parent's key as text) and the full name "Parent:Name".
//
// A save compares the trimmed main text (locations and types: the full name) bound and without
// regard to letter case with the rows of other keys, and stores the trimmed text. A parent that
// is the row itself or lies under it is refused. The new row's key is the inserted row's key.
// Does not: open recordsets or bind controls (the editor window does).
#include "chainreaches.h"

#include <QList>
#include <QString>

class Recordset;

enum class LookupList { Location, PaymentTerms, Comments, SalesTaxCode, JobType, PaymentMethod, VendorType, ShipMethod, CustomerType };

enum class LookupParents {
    None,
    Locations,        // the active locations but the edited one, after "<Add new>" and a line
    TypesWithAddNew,  // job types: "<Add new>", a line, the active types
    Types,            // vendor and customer types: the active types alone
};

struct LookupListDef {
    LookupList list;
    QString window;        // frmWarehouse, ...
    QString caption;       // the window's caption
    QString table;         // Warehouse, ...
    QString column;        // the main column
    QString mainCaption;   // the caption of the main box
    QString mainBox;       // the main box's object name: "Text1_0" (locations, payment terms) or "Text1"
    QString emptyText, emptyTitle;         // the message of an empty main text
    QString duplicateText, duplicateTitle; // the message of a duplicate
    LookupParents parents = LookupParents::None;
    QString parentCaption; // "Sublocation of" / "Subtype of"
    Chain chain = Chain::Warehouse;
    bool byFullName() const { return parents != LookupParents::None; }
};

// The nine, in the order of the enumeration.
const QList<LookupListDef>& LookupLists();
const LookupListDef& LookupListOf(LookupList list);
// By window name ("frmShipVia"); nullptr for another name.
const LookupListDef* LookupListByWindow(const QString& window);

struct LookupSaveInput {
    long key = 0;           // the row's PKey; 0 or less for a new row
    QString text;           // the main box as typed
    long parentKey = 0;     // the chosen parent; 0 for none
    QString parentFullName; // its full name
};

struct LookupSaveCheck {
    QString message, title; // empty message: the save may go on
    QString name;           // the trimmed main text, the value the row stores
    QString fullName;       // "Parent:Name" or the name (lists with parents)
    bool ok() const { return message.isEmpty(); }
};

// The checks of OK: an empty text, a parent that is the row or lies under it, a value (full
// name or main text) another row has. Database failures raise the connection's first error as
// an AppError.
LookupSaveCheck CheckLookupSave(Connection& db, const LookupListDef& def, const LookupSaveInput& in);

// Writes the checked values into the current row: the main column, and for lists with parents
// FullName and Parent (the key as text, "0" for none).
void WriteLookupColumns(Recordset& rs, const LookupListDef& def, const LookupSaveCheck& check, long parentKey);

// The payment types a payment method offers (its combo also takes typed text).
const QList<QString>& PaymentTypeNames();

// The number boxes of a payment term, the standard ones first, then the date-driven ones.
struct TermBox {
    QString caption;
    QString field;
    QString unit;    // the text after the box
    bool dateDriven; // a box of "Date Driven" (the discount percent has one box in each option)
};
const QList<TermBox>& PaymentTermBoxes();
