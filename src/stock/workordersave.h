#pragma once
// The save of a work order or a transfer over a connection: the checks, then in one
// transaction the number claimed (new documents), the produced row of a work order, the
// Invoice row, the lines (InvKey -3) rewritten in grid order over those stored under the
// previous number, a transfer's incoming rows rewritten over those stored under its key, and
// the assembly's cost and prices.
//
// It reads the window's header and line recordsets and changes neither (AddMissingItems, run
// by the window before write(), fills item keys): a save that fails leaves the window's edits
// as they were, and a retry writes once.
//
// Does not: ask questions, show messages or reload the window; the assembly's composition is
// rewritten only when the request says so (the window asks first).
#include "core/shareddb.h"
#include "sales/salessave.h"

#include <QString>
#include <optional>

class Recordset;
struct StockDocumentKind;

// Boxes a refusal focuses besides the header boxes (SaveRefusal::box).
namespace WorkOrderBox {
enum : int { Assembly = -1, Source = -2, Destination = -3, Quantity = -4, Price = -5 };
}

struct WorkOrderCheck {
    QString number;
    bool isNew = false;
    long key = 0;
    bool untouchedNumber = false;
    QString assemblyCode; // work order
    long assemblyKey = 0;
    bool sourceVisible = true; // transfer
    QString sourceText;
    QString destinationText;
    long destinationKey = 0;
    QList<SaveNumericBox> boxes;
    // A work order's build quantity and price (indices WorkOrderBox::Quantity and Price); blank
    // counts as 0.
    QList<SaveNumericBox> assemblyNumbers;
};

struct WorkOrderSaveRequest {
    Recordset* header = nullptr; // the window's Invoice row (select *)
    Recordset* lines = nullptr;  // the window's lines (WorkOrderLineQuery's columns)
    bool isNew = false;
    long key = 0;                 // the stored document's InvKey
    QString loadedNumber;         // the number its stored lines are under
    bool untouchedNumber = false; // a new document's proposal left as it was
    long userKey = 0;
    int priceDecimals = 2;
    // The assembly of a work order; the destination of a transfer is productLocation.
    long assemblyKey = 0;
    QString assemblyCode;
    QString assemblyName;
    QString quantityText;
    QString priceText;
    QString serial;
    long productLocation = 0;
    // The lines stored as the assembly's composition too (asked before the save).
    bool writeComposition = false;
};

struct WorkOrderSaveResult {
    bool saved = false;
    std::optional<SaveRefusal> refusal; // a typed number taken, found while writing
    long key = 0;
    QString number;
    long producedKey = 0; // a work order's produced row
};

class WorkOrderSave {
public:
    WorkOrderSave(const StockDocumentKind& kind, Connection& db = SharedDb());

    SaveRefusal duplicateRefusal(bool isNew) const;
    // The steps before anything is written, in the order the user meets them. Numbers are
    // unique over every kind kept in Invoice; a new document's untouched proposal is left to
    // the claim. Database errors raise AppError.
    std::optional<SaveRefusal> check(const WorkOrderCheck& in) const;
    // The build's unit cost: the sub total over the quantity (0 counts as 1), half to even.
    static double unitCost(double subTotal, double quantity, int decimals);

    // Writes the document in one transaction. False with a refusal for a typed number taken;
    // false without one on a database error (in the connection's errors), all rolled back.
    WorkOrderSaveResult write(const WorkOrderSaveRequest& request);

private:
    bool manufacture() const;

    const StockDocumentKind& kind_;
    Connection& db_;
};
