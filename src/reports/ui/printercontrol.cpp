/*
 * Copies the settings of a given printer into a new high-resolution QPrinter and turns that copy
 * to landscape or portrait. Both changes go through Orient::SetPrinterOrientation with duplex 1,
 * which falls to the one-sided default; the reset uses the orientation recorded at construction.
 */
#include "printercontrol.h"

PrinterControl::PrinterControl(const QPrinter& base) : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    QPrinter& p = *printer_;
    p.setOutputFormat(base.outputFormat());
    // Qt's setPrinterName can switch the output format as well (an empty name selects PDF), so the
    // name is passed on for native output alone.
    if (base.outputFormat() == QPrinter::NativeFormat && !base.printerName().isEmpty())
        p.setPrinterName(base.printerName());
    p.setOutputFileName(base.outputFileName());
    p.setPageLayout(base.pageLayout());
    p.setColorMode(base.colorMode());
    p.setFullPage(base.fullPage());
    p.setDuplex(base.duplex());
    p.setDocName(base.docName());
    p.setCreator(base.creator());
    initial_ = p.pageLayout().orientation();
}

void PrinterControl::ChngOrientationLandscape()
{
    OrientationMode = 2;
    Orient::SetPrinterOrientation(*printer_, 1, 2);
}

void PrinterControl::ChngOrientationPortrait()
{
    OrientationMode = 1;
    Orient::SetPrinterOrientation(*printer_, 1, 1);
}

void PrinterControl::ReSetOrientation()
{
    OrientationMode = 0;
    // Puts back the orientation alone; the duplex mode stays as last set.
    printer_->setPageOrientation(initial_);
}

void Orient::SetPrinterOrientation(QPrinter& printer, long duplex, short orientation)
{
    printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    switch (duplex) {
    case 2: printer.setDuplex(QPrinter::DuplexLongSide); break;
    case 3: printer.setDuplex(QPrinter::DuplexShortSide); break;
    default: printer.setDuplex(QPrinter::DuplexNone); break;
    }
}
