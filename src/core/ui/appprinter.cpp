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

std::unique_ptr<QPrinter> CopyOfPrinter(const QPrinter& from)
{
    auto to = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The device first: choosing a printer resets what depends on it.
    if (from.outputFormat() == QPrinter::NativeFormat)
        to->setPrinterName(from.printerName());
    else
        to->setOutputFormat(from.outputFormat());
    to->setOutputFileName(from.outputFileName());
    to->setResolution(from.resolution());
    to->setPageLayout(from.pageLayout());
    to->setFullPage(from.fullPage());
    to->setColorMode(from.colorMode());
    to->setDuplex(from.duplex());
    to->setPaperSource(from.paperSource());
    to->setPageOrder(from.pageOrder());
    to->setCopyCount(from.copyCount());
    to->setCollateCopies(from.collateCopies());
    to->setDocName(from.docName());
    to->setCreator(from.creator());
    return to;
}
