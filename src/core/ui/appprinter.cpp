#include "appprinter.h"

#include <QCoreApplication>
#include <QPrinter>

namespace {
QPrinter* g_printer = nullptr;

// The printer's plugin must go before the application does, not at static destruction.
void deletePrinter()
{
    delete g_printer;
    g_printer = nullptr;
}
} // namespace

QPrinter& AppPrinter()
{
    if (!g_printer) {
        g_printer = new QPrinter(QPrinter::HighResolution);
        qAddPostRoutine(deletePrinter);
    }
    return *g_printer;
}
