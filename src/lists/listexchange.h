#pragma once
// What the list windows' data commands exchange with files: the queries the CSV exports read,
// and the members they hand the list import window (frmImport) for an append from CSV, an
// update from Excel, or the accounting-package mode, per list kind ("Customer", "Vendor",
// "Product"; the picker's "ProductW" counts as "Product").
//
// The import's number test (sqlSeek) is the protocol's text only: the import window binds the
// key itself, no key value is ever appended to it here.
// Does not: read or write files, or open the import window (lists/ui does).
#include <QString>

// The kind the data commands use for a list or picker mode: "ProductW" is "Product"; other
// kinds than customers, vendors and items have no data commands (empty).
QString ExchangeKind(const QString& regim);

// The list pane's export: every column and row of the kind's table ("Select * from Customer").
QString ListExportSql(const QString& regim);
// The master picker's export: its own column list per kind, in order.
QString PickerExportSql(const QString& regim);

// Members of the import window set by an opener.
struct ImportMembers {
    QString pbRegim;     // "Customer", "Vendor", "Product"
    long pbUpdXls = 0;   // 0 append from a text file, 1 update from a workbook, 2 accounting package
    QString pbSQLstring; // the destination query
    QString pbSQLseek;   // "SELECT CustomerKey,CustomNomer from Customer Where CustomNomer='"
    QString pbKeyField;  // "CustomNomer", "VendorNomer", "ProductCode"
    QString pbFileName;
    QString caption;     // the window's caption; empty leaves its own ("Import from csv File")

    bool operator==(const ImportMembers&) const = default;
};

// The list pane's append from CSV, update from Excel, and accounting-package import
// (the update's columns with ListID, no file), for file.
ImportMembers ListAppendImport(const QString& regim, const QString& file);
ImportMembers ListUpdateImport(const QString& regim, const QString& file);
ImportMembers ListAccountingImport(const QString& regim);
// The master picker's append from CSV: its export query (customers limited to one row) as the
// destination, mode 0 and the kind set every time (no mode left over from an earlier opening).
ImportMembers PickerAppendImport(const QString& regim, const QString& file);
