#pragma once
// What the document save benchmarks share: a document's new lines put into the window's line
// set, the times of the save of a new document and of its save again against the same writes
// through the C API (see capiwriter.h), and their report against the targets: at most 3x on
// SQLite and 1.5x on PostgreSQL.
#include "benchsupport.h"

#include <QStringList>

namespace bench {

// Adds count rows to rows: row i takes values(i) in the columns names from first on, where rows
// has them.
inline void addRows(Recordset& rows, const QStringList& names, int first, int count,
                    const std::function<QStringList(int)>& values)
{
    for (int i = 0; i < count; ++i) {
        rows.addNew();
        const QStringList v = values(i);
        for (int f = first; f < names.size(); ++f)
            if (rows.fieldIndex(names[f]) >= 0)
                rows.setValue(names[f], v[f]);
        rows.update();
    }
}

// Runs work and adds the milliseconds it took to ms.
inline void timed(std::vector<double>& ms, const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    ms.push_back(t.nsecsElapsed() / 1e6);
}

struct SaveTimes {
    std::vector<double> saveNew, saveAgain, bareNew, bareAgain; // by round

    // Prints the new document's save (newWhat) and the save again against the C API; false when
    // either misses its target.
    bool report(const char* engine, const char* newWhat) const
    {
        const double target = isServer(engine) ? 1.5 : 3.0;
        bool ok = reportTurns(engine, newWhat, saveNew, bareNew, target);
        ok = reportTurns(engine, "saved again, every line changed", saveAgain, bareAgain, target) && ok;
        return ok;
    }
};

} // namespace bench
