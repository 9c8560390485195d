#pragma once
// What the window benches share: no screen unless one is set, the program's shared connection
// on a new SQLite file with the company's two-decimal formats, and a window shown and settled.
#include "benchsupport.h"
#include "core/appstate.h"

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

// Shows window and lets its first layout and paint happen.
inline void showSettled(QWidget& window)
{
    window.show();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

} // namespace bench
