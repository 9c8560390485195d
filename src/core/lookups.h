#pragma once
// Record lookups between names and keys, the find-or-add routines that turn a name typed into
// a document into a row of its master table, the save-time additions of missing items, the
// customer record, the price update of an item and the party of a stored document.
//
// Every routine runs on the shared company connection unless given another. Every value is
// bound; names compare without regard to letter case on both engines (ASCII letters only on
// SQLite). The find-or-add routines add nothing for a name blank after trimming, and nothing
// without the user's New right of the area (they still find).
#include "customer.h"
#include "shareddb.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class Recordset;

// Key to value: a key of 0 or below, or one that no row has, gives the empty result.
double ProductSalesPrice(long key, Connection& db = SharedDb());
QString ProductCodeOf(long key, Connection& db = SharedDb());
QString ProductNameOf(long key, Connection& db = SharedDb());
QString ProductDescriptionOf(long key, Connection& db = SharedDb());
QString VendorNameOf(long key, Connection& db = SharedDb());
QString WarehouseNameOf(long key, Connection& db = SharedDb());
QString CustomerNameOf(long key, Connection& db = SharedDb());
// Offered for callers to come: the names of lookup rows, an item's TaxPO flag ("Y" or "N", "N"
// also for no row) and an item's type by its accounting-package ListID (0 for none or a blank
// ListID).
QString ShippingMethodOf(long key, Connection& db = SharedDb());
QString VendorTypeOf(long key, Connection& db = SharedDb());
QString TaxCodeOf(long key, Connection& db = SharedDb());
QString PaymentMethodOf(long key, Connection& db = SharedDb());
QString PaymentTermOf(long key, Connection& db = SharedDb());
QString CustomerTypeOf(long key, Connection& db = SharedDb());
QString ProductTaxPO(long key, Connection& db = SharedDb());
long ProductTypeByListId(const QString& listId, Connection& db = SharedDb());
// An item by its bar code (ProductCode): key 0 and empty texts when none has it.
struct ItemByCode {
    long key = 0;
    QString fullName;
    QString description;
};
ItemByCode ProductByCode(const QString& code, Connection& db = SharedDb());

// The item a text typed for a document line names, as the line grids, the saves and the stock
// check all find it: the item whose code equals the trimmed text, else one whose name does,
// else one whose full name does ("STUHL:ROT"); letter case aside, the lowest key among equals.
// So a full name that is also another item's code names that other item. Its Product row (every
// column), at its end when no item has it; null for a text blank after trimming. Database errors
// raise AppError.
std::unique_ptr<Recordset> OpenTypedItem(const QString& text, Connection& db = SharedDb());

// Name to key: a text blank after trimming, or one that no row has, gives 0.
long PaymentTermKey(const QString& term, Connection& db = SharedDb());
long CustomerKeyByNumber(const QString& number, Connection& db = SharedDb());
// By the item's full name, not by its code.
long ProductKeyByCode(const QString& fullName, Connection& db = SharedDb());
long WarehouseKeyByName(const QString& fullName, Connection& db = SharedDb());
// Offered for callers to come: the same by FullName.
long CustomerTypeKeyByName(const QString& fullName, Connection& db = SharedDb());
long VendorKeyByName(const QString& fullName, Connection& db = SharedDb());
long VendorTypeKeyByName(const QString& fullName, Connection& db = SharedDb());

// Find or add by full name (trimmed). 0 for a blank name, without the right to add a missing
// row, or on a database error (shown with the error list; nothing half-written).
long FindOrAddCustomer(const QString& name, Connection& db = SharedDb());
long FindOrAddVendor(const QString& name, Connection& db = SharedDb());
long FindOrAddWarehouse(const QString& name, Connection& db = SharedDb());
long FindOrAddProduct(const QString& name, const QString& description, double cost, long itemType,
                      Connection& db = SharedDb());
// Trim the name (also in the caller's variable) and return the key of the row with it,
// adding the row when there is none. 0 for a blank name or on a database error.
long AddPaymentMethod(QString& name, Connection& db = SharedDb());
long AddPaymentTerm(QString& name, Connection& db = SharedDb());
// The same for a job status (offered for callers to come).
long AddJobStatus(QString& name, Connection& db = SharedDb());

// The question asked for an item missing from the item list: the answer and whether
// "Add records without question" was ticked. The program installs its question window
// (AskMissingItem of core/ui/missingitem.h); without one a Yes/No box asks for each item.
struct MissingItemAnswer {
    bool yes = false;
    bool notAsk = false;
};
using MissingItemQuestion = std::function<MissingItemAnswer(const QString& question)>;
// Installs the question; an empty function puts the Yes/No box back.
void SetMissingItemQuestion(MissingItemQuestion question);

// On save: for each line without an item key and with an item name (ProductCode), take the
// item that name names as typed (OpenTypedItem), or after the question add it as an inventory
// part with the line's price field as priceColumn ("SalesPrice" or "YourCost"). The line then
// holds the item as a typed one does: its key, its full name and its type (ItemType), so that
// the save gives it the document's location by that type. Without the ProductNew right nothing
// is added (as on No). A database error is shown and stops the walk.
void AddMissingItems(Recordset& lines, const QString& priceColumn, const QString& priceField,
                     Connection& db = SharedDb());
// The same for the components of an assembly or group (COMPONENT, FullName, InvDescription), found
// by their full name.
void AddMissingComponents(Recordset& components, Connection& db = SharedDb());

// The customer's row as a Customer record; nothing for a key of 0 or below or an unknown key.
std::optional<Customer> LoadCustomer(long key, Connection& db = SharedDb());

// Writes an item's cost, list and sales price (and the description when not empty).
// False when no item has the key, or on a database error (shown).
bool UpdateProductPrices(long key, double cost, double listPrice, double salesPrice,
                         const QString& description, Connection& db = SharedDb());

// The customer or vendor key stored on a document of kind "Invoice", "SOrder", "POrder",
// "Receiver", "Payment" or "PaymentVen"; -1 for any other kind, no row or an error.
long DocumentPartyKey(const QString& kind, long documentKey, Connection& db = SharedDb());
