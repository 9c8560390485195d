#pragma once
// Copies printed as separate jobs: each copy is one job of a single copy on a copy of the
// application's printer, so the printer's own copy count never multiplies them and the
// application's printer keeps what Page Setup and the printer dialog left in it.
#include <QtGlobal>
#include <functional>

class QPrinter;

// Runs job once per copy (at least once), each on a fresh copy of base set to one copy, full
// page (positions from the paper's corner) and portrait. Stops at the first job that fails;
// returns how many jobs succeeded.
int PrintCopiesAsJobs(const QPrinter& base, int copies, const std::function<bool(QPrinter&)>& job);
