#pragma once
// What the window benches share: no screen unless one is set, the program's shared connection
// on a new SQLite file with the company's two-decimal formats, the built-in screen template of a
// window, a window shown and settled, and a window's edit timed against the same edit with no
// view attached.
#include "benchsupport.h"
#include "core/appstate.h"
#include "printing/defaulttemplatetexts.h"

#include <QCoreApplication>
#include <QWidget>

namespace bench {

inline void offscreenUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// DbConnection on a new SQLite file at path, filled by fill; false when either fails.
inline bool openSharedSqlite(const QString& path, const std::function<bool(Connection&)>& fill)
{
    DbConnection = std::make_unique<Connection>();
    if (!openNewSqlite(*DbConnection, path) || !fill(*DbConnection))
        return false;
    DbProviderKind = 5;
    AmountFormat = PriceFormat = "###,##0.00";
    AmountDecimals = PriceDecimals = 2;
    return true;
}

// Template 1: the built-in screen template of formName, named templateName.
inline bool storeScreenTemplate(Connection& c, const QString& formName, const QString& templateName)
{
    return c.execute("INSERT INTO Template (PKey, FormName, TemplateName, TemplateScreen, TemplatePrint, Inactive) "
                     "VALUES (1, ?, ?, ?, '', 0)",
                     {formName, templateName, DefaultScreenTemplateText(formName)});
}

// Shows window and lets its first layout and paint happen.
inline void showSettled(QWidget& window)
{
    window.show();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

// The window's edit and the bare one (with no view attached), one of each to warm up, then 21
// rounds in turn; totalsWritten says whether both wrote their totals. Prints the window's
// against the bare one; false when no totals were written or the median ratio is above 1.5.
inline bool compareEdits(const QString& what, const std::function<void()>& windowEdit,
                         const std::function<void()>& bareEdit, const std::function<bool()>& totalsWritten)
{
    windowEdit();
    bareEdit();
    const auto ms = takeTurns(21, {windowEdit, bareEdit});
    if (!totalsWritten()) {
        std::fprintf(stderr, "no totals were written\n");
        return false;
    }
    return reportTurns("SQLite", qPrintable(what), ms[0], ms[1], 1.5);
}

} // namespace bench
