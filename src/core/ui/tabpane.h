#pragma once
// What the main window needs of a pane it hosts in its host panel: the master and document
// list panes, the report wizard and the company window implement it.
//
// Here, below the window libraries whose panes implement it (lists, reports, masters), and not
// a QObject. The pane is a QWidget of its own; the main window reaches it through paneWidget().
// The main window creates panes through the factories of mainwindow/panefactory.h, which
// src/app/main.cpp installs. Every procedure does nothing unless the pane
// overrides it; the main window only calls those its menus forward on the pane's tab.
#include <QString>

class QWidget;

class TabPane {
public:
    virtual ~TabPane() = default;

    // The pane's own window, made a child of the host panel.
    virtual QWidget* paneWidget() = 0;

    // Set by the main window before the load.
    QString regim;          // the kind of list ("Vendor", "Invoice", ...); empty for the wizard
    long pbCustomer = 0;    // preset customer or vendor, -1 for none
    long pbInvKey = -1;     // company window: the record shown
    bool pbNew = false;     // company window: a new record

    // Load: reads the pane's filter, sort and grid layout and opens its recordset. Traps its
    // own errors. Unload: saves the grid layout and placement and closes the recordset.
    virtual void Form_Load() {}
    virtual void Form_Unload() {}

    // Master and document list panes.
    virtual void cmdNew_Click() {}
    virtual void cmdEdit_Click() {}
    virtual void cmdDelete_Click() {}
    virtual void cmdFind_Click() {}
    virtual void cmdCustomerData_Click() {}
    virtual void cmdPrintLabel_Click() {}
    virtual void cmdBatchPrint_Click() {}
    virtual void cmdPrint_Click() {}
    virtual void mnuExport_Click() {}
    virtual void mnuImport_Click() {}
    virtual void mnuUpdateXls() {}
    virtual void mnuSorting_Click() {}
    virtual void cmdFilter_Click() {}
    // Sort by a column (the heading click; the sort menus pass a column number).
    virtual void DataGrid1_HeadClick(int /*column*/) {}
    // Reloads the list keeping the current row (after a Create New command saved a record).
    virtual void cmdRefresh_Click() {}

    // Report wizard.
    virtual void mnuSaveAs_Click() {}
    virtual void mnuRHeader_Click() {}
    virtual void mnuComments_Click() {}
    virtual void mnuRHFont_Click() {}
    virtual void mnuRFfont_Click() {}
    virtual void mnuCHFont_Click() {}
    virtual void mnuGFont_Click() {}
    virtual void mnuDFont_Click() {}
    virtual void mnuTOFont_Click() {}
};
