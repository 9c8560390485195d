#pragma once
// The Create New commands of the main window: the buttons of the Create New panel (Picture1)
// and the items of the New menu open the editor of a new record or document, whatever list is
// shown, and refresh the list of its kind when that list is the tab shown and the editor saved.
//
// Every editor opens by kind through the openers registry (core/ui/openers.h): a row comes
// alive when its kind has an opener at the time the main window is built, so an editor joins
// the panel and the menu by registering its opener in src/app/main.cpp, nothing more. Rows whose
// kind has no opener keep their entries disabled.
//
// Not here: the menu's "Our Company" (frmmaincommands.cpp) and the hidden payment and purchase
// order entries, which have no command.
#include "core/ui/openers.h"

#include <QList>
#include <QVariantMap>

class frmMain;

struct CreateNewRow {
    const char* button;   // the panel's button ("cmdNewProduct"); nullptr for a menu item alone
    const char* menuItem; // the New menu's item running the same command; nullptr for none
    OpenerKind kind;      // the editor
    QVariantMap presets;  // what the editor gets beyond key -1 and isNew (pbRegim, pbManufacture, ...)
    long tab;             // the list refreshed after a save
};

// The commands: Item, Receiving, Shipping (invoice), Vendor, Customer, Sales Order and Work
// Order buttons; the New menu's Work Order, Transfer, Estimate and Sales Receipt items.
const QList<CreateNewRow>& CreateNewRows();
// The row of a button or menu item by object name; nullptr for none.
const CreateNewRow* CreateNewRowOf(const QString& entry);

// The command of a row: connects first (nothing more when that fails); a row of a button does
// nothing while the button is hidden (the user's right), also from its menu item; opens the
// editor modally; when the editor saved and the row's list is the tab shown, refreshes that
// pane (TabPane::cmdRefresh_Click). Errors show in the error box. Returns what the editor saved.
OpenResult RunCreateNew(frmMain& window, const CreateNewRow& row);
// The command of a button or menu item by object name ("cmdNewProduct", "mnuNewProduct").
OpenResult CreateNew(frmMain& window, const QString& entry);

// Connects the window's buttons and menu items of the rows whose kind has an opener and
// enables them. The main window calls it once it has built its entries.
void InstallCreateNewCommands(frmMain& window);
