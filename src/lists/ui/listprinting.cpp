/*
 * Copies a grid's picked rows into the shared lists PrintKeys and PrintNames, and opens the report
 * viewer and the printer dialog for the list windows. Failures end here: an AppError from a report
 * becomes an error box, and the printer dialog's are swallowed.
 */
#include "listprinting.h"

#include "listfilecommands.h"
#include "listgrid.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/base/values.h"
#include "core/data/recordset.h"
#include "core/ui/commondlg.h"
#include "reports/reportrows.h"
#include "reports/ui/reportviewer.h"

#include <QHash>

int StoreSelectionForPrint(ListGrid* grid, const QString& keyField, const QString& nameField)
{
    Recordset* rs = grid->recordset();
    if (!rs)
        return 0;
    if (grid->selBookmarks().isEmpty() && rs->recordCount() > 0 && !rs->bof() && !rs->eof())
        grid->addSelBookmark(rs->bookmark());

    // Mapping bookmarks to positions once lets the picked rows be read by position, without moving
    // the cursor or searching the recordset for each pick.
    QHash<Bookmark, int> positions;
    for (int p = 0; p < rs->recordCount(); ++p)
        positions.insert(rs->bookmarkAt(p), p);
    const int keyAt = rs->fieldIndex(keyField), nameAt = rs->fieldIndex(nameField);
    const QList<Bookmark>& marks = grid->selBookmarks();
    // Sized and blanked up front so that index i stays the i-th pick. With picks 30, 99 and 10,
    // where 99 is gone, PrintKeys[1] stays 0, PrintNames[1] stays empty and the result is still 3.
    PrintKeys = QVector<long>(marks.size(), 0);
    PrintNames = QVector<QString>(marks.size());
    for (int i = 0; i < marks.size(); ++i) {
        const auto at = positions.constFind(marks.at(i));
        if (at == positions.cend())
            continue;
        PrintKeys[i] = ToLong(rs->valueAt(*at, keyAt));
        PrintNames[i] = VariantText(NzText(rs->valueAt(*at, nameAt)));
    }
    return int(marks.size());
}

void ShowListReport(QWidget* owner, const ReportDesign& design, const ReportRows& rows)
{
    try {
        ShowReport(owner, design, ReportDataSource(&rows));
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void ListPrintSetup()
{
    try {
        CommonDlg& dlg = ListFileDialog();
        dlg.DialogTitle = QStringLiteral("Page Setup");
        // Makes Cancel raise an error, so that cancelling leaves through the same catch as a
        // printer failure.
        dlg.CancelError = true;
        dlg.ShowPrinter();
    } catch (...) {
    }
}
