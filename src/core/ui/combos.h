#pragma once
// Lookup combos and list boxes filled from the database. Lists with "<Add new>" hold it at
// index 0 and a separator line at index 1 (both with key 0), then one entry per row: the row's
// name as text and its key as Qt::UserRole data. A filled combo has nothing selected.
// The fills raise a failing query as an AppError for the calling window's error box.
//
// The click routines handle a click on such a combo: "<Add new>" opens the lookup's editor
// through the openers registry (openers.h, by way of lookupeditors.h) and selects the new row;
// an editor nobody registered says it is not available yet. The separator line puts the
// previous choice back.
#include "core/base/programfolder.h"
#include "core/shareddb.h"

#include <QString>
#include <QVariant>

class QComboBox;
class QListWidget;
class QTableWidget;

inline const char* const AddNewEntry = "<Add new>";
// The separator lines: 22 underscores, 31 for the comment and template lists.
QString SeparatorLine();
QString LongSeparatorLine();

void FillStatusCombo(QComboBox* combo, Connection& db = SharedDb());
void FillPaymentTermsCombo(QComboBox* combo, Connection& db = SharedDb());
void FillTaxCodeCombo(QComboBox* combo, Connection& db = SharedDb());
void FillCommentsCombo(QComboBox* combo, Connection& db = SharedDb());
void FillShipMethodCombo(QComboBox* combo, Connection& db = SharedDb());
void FillPaymentMethodCombo(QComboBox* combo, Connection& db = SharedDb());
void FillWarehouseCombo(QListWidget* list, Connection& db = SharedDb());
void FillJobTypeCombo(QComboBox* combo, Connection& db = SharedDb());
void FillSalespersonCombo(QComboBox* combo, Connection& db = SharedDb());
// Active customers by full name (every row).
void FillCustomerList(QListWidget* list, Connection& db = SharedDb());
// Active customers by full name, leaving out the customer whose key is leaveOut.
void FillCustomerCombo(QComboBox* combo, long leaveOut, Connection& db = SharedDb());
// Active vendors by full name, leaving out the vendor whose key is leaveOut.
void FillVendorCombo(QComboBox* combo, long leaveOut, Connection& db = SharedDb());
// rowsOnly leaves out "<Add new>" and the line; rows with an empty FullName are skipped.
void FillCustomerTypeCombo(QComboBox* combo, bool rowsOnly, Connection& db = SharedDb());
void FillVendorTypeCombo(QComboBox* combo, bool rowsOnly, Connection& db = SharedDb());
// Rows of ItemType; an empty table gives "Service" (1) and "Inventory Part" (2).
void FillItemTypeCombo(QComboBox* combo, Connection& db = SharedDb());
// The group words (KeyCode) of a table that has them: Customer, Vendor, Product, Invoice,
// SOrder, Estimate, Receiver, POrder, Payment, PaymentVen (any other raises AppError 5).
// firstEntry, when not empty, comes first ("<All Categories>").
void FillGroupCodeCombo(QComboBox* combo, const QString& table, const QString& firstEntry,
                        Connection& db = SharedDb());
// Active locations but the one with key leaveOut; allLocations puts "<All locations>" first
// in place of "<Add new>" and the line.
void FillLocationCombo(QComboBox* combo, long leaveOut, bool allLocations, Connection& db = SharedDb());
// Sales-tax items as "rate% name", names padded to the longest (at least 10) with two spaces
// per missing character; that width is given back in width.
void FillPriceProductCombo(QComboBox* combo, int& width, Connection& db = SharedDb());
// Every location with the item's stock on hand ("qty    name"), counting lines of documents
// whose status is below 2 or empty. onlyWithStock lists only locations whose stock is not 0
// and heads the list with "<Item on locations>" in place of "<Add new>".
void FillLocationsWithStock(QListWidget* list, long productKey, bool onlyWithStock, Connection& db = SharedDb());
// Every item by its full name (ProductName where FullName is blank), leaving out the item whose
// key is leaveOut. Every row is listed: an item past a fixed cap could not be chosen at all.
void FillProductCombo(QComboBox* combo, long leaveOut, Connection& db = SharedDb());
// Items as their code (list) or name (combo), padded like FillPriceProductCombo to the longest
// (at least 10), then their description; prodType -1 lists every type. The width is given back.
void FillProductCodeList(QListWidget* list, long prodType, int& width, Connection& db = SharedDb());
void FillProductNameCombo(QComboBox* combo, long prodType, int& width, Connection& db = SharedDb());
// The group words of a table into a list box (no head entry), and into a combo headed by one
// empty entry; the tables are those of FillGroupCodeCombo.
void FillGroupCodeList(QListWidget* list, const QString& table, Connection& db = SharedDb());
void FillGroupCodeComboBlank(QComboBox* combo, const QString& table, Connection& db = SharedDb());
// The names, without the extension, of the folder's files ending in "." + ext (any letter case,
// as the names of the data folder's files were written on a system that ignores it), in name
// order; nothing is selected.
void FillFileCombo(QComboBox* combo, const QString& ext, const QString& folder = ProgramFolder());
// The item's stock per location (the item window's figures): one row per location holding
// some, "Location" and "On Hand".
void FillItemLocationsGrid(QTableWidget* grid, long productKey, Connection& db = SharedDb());
// The key (item data) of the selected entry; 0 when nothing is selected.
long SelectedItemData(const QComboBox* combo);
long SelectedItemData(const QListWidget* list);

// Active templates of the kind ("Invoice" lists the sales receipt templates too). A kind
// without templates gets its default template stored first, when one is available.
void FillTemplateCombo(QComboBox* combo, const QString& kind, Connection& db = SharedDb());

// Selects the entry whose key is key and returns its index; a key that is not a number is set
// to 0 first. Key 0 selects "<Add new>" and, in an editable combo, clears the text shown.
// No entry with the key: nothing selected, -1.
int SelectComboByKey(QComboBox* combo, QVariant& key);
int SelectComboByKey(QListWidget* list, QVariant& key);

// Click routines: return the key the window stores; key is the window's current key, which
// a saved "<Add new>" replaces with the new row's key.
long PaymentTermsComboClick(QComboBox* combo, QVariant& key, QString& term, Connection& db = SharedDb());
long TaxCodeComboClick(QComboBox* combo, QVariant& key, Connection& db = SharedDb());
long ShipMethodComboClick(QComboBox* combo, QVariant& key, const QString& method, Connection& db = SharedDb());
long PaymentMethodComboClick(QComboBox* combo, QVariant& key, const QString& method, Connection& db = SharedDb());
long PriceProductComboClick(QComboBox* combo, QVariant& key, int& width, Connection& db = SharedDb());
long TemplateComboClick(QComboBox* combo, QVariant& key, const QString& kind, int top, int left,
                        Connection& db = SharedDb());
// An item combo's click: "<Add new>" opens the item editor for a new item of any type at top,
// left (twips; top 0 leaves it where it opens) and refills the combo with every item, by name
// (FillProductCombo) or by name and description (FillProductNameCombo).
long ProductComboClick(QComboBox* combo, QVariant& key, int top, int left, Connection& db = SharedDb());
long ProductNameComboClick(QComboBox* combo, QVariant& key, int top, int left, Connection& db = SharedDb());
