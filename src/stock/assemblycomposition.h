#pragma once
// A work order's lines against its assembly's composition (the ProductSet rows of the
// assembly): the lines the composition fills when an assembly is picked, the lines rescaled when
// the build quantity changes, and the composition compared with and rewritten from the lines.
//
// Only lines naming an item (key above 0) that are no group head or foot take part in the
// composition; quantities per assembly are the line's quantity over the build quantity (0 counts
// as 1) and count as equal within a relative 1e-9.
//
// Does not: ask whether to use or store the composition (the window does), or open a
// transaction (the work order's save writes it inside its own).
#include "core/shareddb.h"
#include "sales/lineoperations.h"

#include <QList>

class LineRecordsetModel;
class Recordset;

struct CompositionRow {
    long component = 0;
    double quantity = 0; // per assembly
};

// The assembly's stored composition, in ProductSet key order. Database errors raise AppError.
QList<CompositionRow> ReadAssemblyComposition(long assemblyKey, Connection& db = SharedDb());
// The composition the lines stand for: one row per taking part line, in line order, its
// quantity divided by the build quantity.
QList<CompositionRow> CompositionOfLines(const Recordset& lines, double buildQuantity);
// Equal in length, components in order and quantities.
bool SameComposition(const QList<CompositionRow>& a, const QList<CompositionRow>& b);
// Whether storing the lines would change the stored composition; false when no line takes part.
// Database errors raise AppError.
bool AssemblyCompositionChanged(long assemblyKey, const Recordset& lines, double buildQuantity,
                                Connection& db = SharedDb());
// Rewrites the stored composition from the lines: stored rows overwritten in order, the rest
// added, rows left over deleted. False on a database error (in the connection's errors); what
// was written is the caller's to roll back. Does nothing when no line takes part.
bool WriteAssemblyComposition(long assemblyKey, const Recordset& lines, double buildQuantity, Connection& db);

// Replaces every line by one line per component: item key, FullName, description, Taxable "N",
// quantity = build quantity (0 counts as 1) x the component's quantity, the component's price as
// the unit price, amount, item type. An empty line is left when there are no components. The
// number of lines.
int FillCompositionLines(LineRecordsetModel& lines, const LineColumns& c, const QList<GroupComponent>& components,
                         double buildQuantity);
// Every line's quantity (heads, feet and empty lines too) multiplied by newQuantity/oldQuantity.
// Nothing when the old quantity is 0 or there are no lines; false then.
bool RescaleBuildLines(LineRecordsetModel& lines, const LineColumns& c, double oldQuantity, double newQuantity);
