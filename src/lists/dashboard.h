#pragma once
// The four lists of the dashboard: items to reorder, receipts not paid, sales orders not yet
// invoiced and invoices not paid. Their queries (one text per engine through the dialect),
// their captions and their grid columns.
// Does not: open recordsets or windows (the main window's dashboard panel does).
#include "core/data/recordsetmodel.h"

#include <QString>
#include <QVector>

class Dialect;

enum class DashboardList { Reorder = 0, Bills = 1, Orders = 2, Invoices = 3 };
inline constexpr int DashboardListCount = 4;

// The caption over a list ("Inventory to Reorder", ...).
QString DashboardCaption(DashboardList list);
// The list's query. Every list but the first gives the document's key first (InvKey) and its
// number second (InvNomer), by date and documents of one date by key; the first gives the
// item's full name first (ItemName), by preferred vendor and then that name.
QString DashboardQuery(DashboardList list, const Dialect& dialect);

struct DashboardColumn {
    GridColumn column;  // field, caption, number format, alignment
    int widthTwips = 0;
    bool hidden = false;
    bool isDate = false; // shown as the system's short date
};
// The five columns of a list, in the query's order; amountFormat formats the unpaid invoices'
// balance.
QVector<DashboardColumn> DashboardColumns(DashboardList list, const QString& amountFormat);
