#pragma once
// The document list pane: one window class for the eleven document lists (invoices, sales
// receipts, work orders, transfers, adjustments, sales orders, estimates, purchase orders,
// item receipts, payments from customers and to vendors), chosen by regim before the load.
// The main window hosts it in its host panel and forwards its document menu and sort entries.
//
// It shows the kind's query (lists/documentlist.h) with the list's saved filter (the filter
// window run unseen), kind condition, sort column and direction, the column rules and the
// saved column widths. Refresh, Find, Filter, the sorts, New, Edit, Delete and Print Setup are
// the list windows' command layer (listcommands.h, listpane.h); built here: the kind's set-up,
// the sort expression and entries, New manufacture through the openers registry
// (lists/ui/listeditors.h), Balance, Select for print, Close, keys, Help and the hidden
// Template Editor, and printing: Print List through the report runtime, Print selected through
// the template preview, a stored document through the registry.
#include "listpane.h"

class QAction;

class InvoiceList1 : public ListPane {
    Q_OBJECT
public:
    explicit InvoiceList1(QWidget* parent = nullptr);

    // Public members: regim, pbCustomer and pbInvKey are TabPane's (pbCustomer of 1 or more
    // lists that party's documents only; pbInvKey is the key a double-click chose in select
    // mode); pbSelect and pbInvNomer (the number of the document last created through the
    // pane) the command layer's.

    // The load: runs at load and on every reload. A failed load keeps the rows it had.
    void Form_Load() override;

    // Sorting: the column's ORDER BY expression, with its entry of the main window's sort
    // menu checked; SortKey becomes n.
    void SortByColumn(int n) override;
    // Offered, but no command calls them: sorting by column 0, 1, 5 or 2, then the list read
    // again (column 0 gives the database's order).
    void SortByColumn0() { SortAndReload(0); }
    void SortByColumn1() { SortAndReload(1); }
    void SortByColumn5() { SortAndReload(5); }
    void SortByColumn2() { SortAndReload(2); }
    // Offered, but no command calls them: the main window's sort entry mnuByNumber for the
    // numbers 1 to 4 and 6, none for the others; and the main window's sort entries made
    // visible, one per grid column after the first (as far as there are entries), each
    // captioned "Proba".
    QAction* SortMenu(int n) const;
    void ShowColumnSortEntries();
    // The columns after a requery of the recordset: the grid's columns rebuilt from it by the
    // requery rules, and the saved layout again.
    void SetupGridColumns();

    // Commands.
    void cmdNew_Click() override;
    void cmdNewManufacture_Click();
    void cmdEdit_Click() override;
    void cmdDelete_Click() override;
    void cmdCustomerData_Click() override;
    // Esc: pbInvKey -1, the pane closes.
    void cmdClose_Click() { closePane(); }
    // The hidden Template Editor: the designer on the kind's template file.
    void cmdTemplate_Click();
    // Print List: the list read again (filter, sort, the current row kept) as a report.
    void cmdPrint_Click() override;
    // Print selected (F3): the selected rows (else the current one) in PrintKeys and
    // PrintNames, then the template preview of the kind, modeless.
    void cmdBatchPrint_Click() override;
    // The current document previewed (or printed) by its editor loaded unseen, through the
    // registry; kinds other than invoices, sales orders and receipts do nothing.
    void cmdViewInv_Click();
    void PrintOrPreviewDocument(bool print);
    void PrintCurrentDocument();
    void PreviewCurrentDocument();
    // Every selected document (else the current one) printed or previewed in turn that way.
    void PrintSelectedDocuments(bool print);
    void mnuImportQB_Click();
    // The accounting-package entries: the import reads the list again, the export has no effect.
    void ExportQB() {}

    // The pane's key handler (F2 to F8, Esc), whichever of its buttons has the focus.
    void KeyDown(int key) override;

    // What the load made.
    const QString& PartyCaption() const { return partyCaption_; }
    const QString& FilterFragment() const { return filterClause_; }
    const QString& SortExpression() const { return sortClause_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

    QStringList filterColumns() override { return queryFields(); }
    QString gridLayoutName() const override { return listName_; }
    void setUpRequeryColumns() override { SetupGridColumns(); }
    std::optional<QString> headingSortString(int column) override;

private:
    void placeButtons();
    void setUpKind();
    void applySort(int n);
    const QStringList& queryFields();
    void Form_Resize();

    QString partyCaption_;
    bool descending_ = false;
};
