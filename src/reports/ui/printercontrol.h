#pragma once
// The printer of one wizard report run. The run prints and exports on a printer of its own, set
// up from the application's printer (printer, paper, margins, colour), and sets only that one to
// portrait or landscape and to one-sided printing: neither the application's Page Setup nor the
// system's printer settings change.
//
// A plain class, kept with the windows because Qt's printer class comes with Qt Widgets.
// Does not: choose the orientation (the report layout does, from its width), or print.
#include <QPageLayout>
#include <QPrinter>
#include <memory>

class PrinterControl {
public:
    // base: the application's printer, copied, never changed.
    explicit PrinterControl(const QPrinter& base);

    // The orientation last applied: 1 portrait, 2 landscape; 0 before the first or after a reset.
    int OrientationMode = 0;

    void ChngOrientationLandscape();
    void ChngOrientationPortrait();
    // Puts the run's printer back to the orientation it was set up with and clears
    // OrientationMode.
    void ReSetOrientation();

    QPrinter& printer() { return *printer_; }

private:
    std::unique_ptr<QPrinter> printer_;
    QPageLayout::Orientation initial_;
};

namespace Orient {
// Sets the printer's orientation (1 portrait, 2 landscape) and duplex mode (1 one-sided, 2 long
// edge, 3 short edge). Without a system printer Qt's printer writes PDF, which takes both too.
void SetPrinterOrientation(QPrinter& printer, long duplex, short orientation);
} // namespace Orient
