#pragma once
// The document list pane: one window class for the eleven document lists (invoices, sales
// receipts, work orders, transfers, adjustments, sales orders, estimates, purchase orders,
// item receipts, payments from customers and to vendors), chosen by regim before the load.
// The main window hosts it in its host panel and forwards its document menu and sort entries.
//
// It shows the kind's query (lists/documentlist.h) with the list's saved filter (the filter
// window run unseen), kind condition, sort column and direction, the column rules and the
// saved column widths. Built here: load, reload, resize, unload, header sorting, the sort
// direction, Refresh, the navigator, the grid's pop-up menu, and the commands: New, New
// manufacture and Edit through the openers registry (lists/ui/listeditors.h), Delete through
// the delete service, Balance, Find, Filter, Select for print, Close, the double-click, keys,
// Help and the hidden Template Editor, and printing: Print List through the report runtime,
// Print selected through the template preview, a stored document through the registry.
#include "core/ui/tabpane.h"

#include "core/data/recordset.h"
#include "core/ui/openers.h"

#include <QStringList>
#include <QWidget>
#include <memory>

class ListGrid;
class ListNavigator;
class QPushButton;

class InvoiceList1 : public QWidget, public TabPane {
    Q_OBJECT
public:
    explicit InvoiceList1(QWidget* parent = nullptr);
    ~InvoiceList1() override;
    QWidget* paneWidget() override { return this; }

    // Public members (regim, pbCustomer and pbInvKey are TabPane's): pbCustomer of 1 or more
    // lists that party's documents only; pbInvKey is the key a double-click chose in select mode.
    bool pbSelect = false;
    QString pbInvNomer; // the number of the document last created through the pane

    // The load: runs at load and on every reload. A failed load keeps the rows it had.
    void Form_Load() override;
    // Saves the grid layout and placement, closes the recordset.
    void Form_Unload() override;

    // Sorting: the column's ORDER BY expression, with its entry of the main window's sort
    // menu checked; SortKey becomes n.
    void SortByColumn(int n);
    void DataGrid1_HeadClick(int column) override;
    void mnuSorting_Click() override;
    // The columns after a requery of the recordset: the grid's columns rebuilt from it by the
    // requery rules, and the saved layout again.
    void SetupGridColumns();
    // Reload keeping the row position.
    void cmdRefresh_Click() override;

    // Commands.
    void cmdNew_Click() override;
    void cmdNewManufacture_Click();
    void cmdEdit_Click() override;
    void cmdDelete_Click() override;
    void cmdFind_Click() override;
    void cmdFilter_Click() override;
    void cmdSelect_Click();
    void cmdCustomerData_Click() override;
    // Esc: pbInvKey -1, the pane closes.
    void cmdClose_Click();
    // The double-click: in select mode the pane closes with pbInvKey; else Edit.
    void DataGrid1_DblClick();
    // The hidden Template Editor: the designer on the kind's template file.
    void cmdTemplate_Click();
    void cmdHelp_Click();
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
    void KeyDown(int key);

    // What the load made.
    const QString& ListName() const { return listName_; }
    const QString& PartyCaption() const { return partyCaption_; }
    const QString& FilterFragment() const { return filterFragment_; }
    const QString& SortExpression() const { return sortExpression_; }
    const QString& ListSql() const { return listSql_; }
    Recordset* ListRecordset() const { return listRecordset_.get(); }
    ListGrid* DataGrid1() const { return grid_; }
    ListNavigator* pctNavigator() const { return navigator_; }
    QWidget* picButtons() const { return picButtons_; }
    QPushButton* button(const QString& name) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void placeButtons();
    void setUpKind();
    void showFilterState();
    void applySort(int n);
    const QStringList& queryFields();
    void Form_Resize();
    // The recordset read again in place, its columns set up again.
    void requeryList();
    // New's editor, then the list read again on the saved number (else the last row).
    void openNew(const OpenRequest& request);

    QString listName_ = QStringLiteral("InvoiceList");
    QString partyCaption_;
    QString filterFragment_;
    QString sortExpression_;
    bool descending_ = false;
    QString listSql_;
    QString fieldsOf_; // the query whose column names fields_ holds
    QStringList fields_;
    std::unique_ptr<Recordset> listRecordset_;

    QWidget* picButtons_ = nullptr;
    ListGrid* grid_ = nullptr;
    ListNavigator* navigator_ = nullptr;
};
