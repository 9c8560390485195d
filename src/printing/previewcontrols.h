#pragma once
// The rules behind the controls of the template preview window: zoom entries and typed zooms,
// the page number box, where the page box stands in its container and how it scrolls, the page
// size label, and the range and copies of the print command. Lengths are twips.
#include <QString>
#include <QStringList>
#include <optional>

// The entries of the zoom list: percentages from 200 down to 25, then the three fits.
QStringList PreviewZoomEntries();
// A zoom typed into the zoom box, in percent, limited to 10..200; nullopt for a text that is no
// number.
std::optional<double> TypedZoom(const QString& text);
// The page the page number box asks for: a whole number in the person's form, before the " / "
// and page count the box shows; nullopt for any other text ("2,7", "2a") and outside 1..pageCount.
std::optional<long> TypedPage(const QString& text, long pageCount);
// A fit zoom: the room of the container along one axis, less the scroll bar across it and a
// margin on each side, over the page's length.
double FitZoom(double container, double bar, long margin, long page);

// Where the page box stands along one axis of its container. When it is longer than the room
// (the container, less the bar across that axis where barTakesRoom), it stands at the margin and
// scrolls in steps of 10 twips up to maximum; otherwise it is centred and does not scroll.
struct PageBoxAxis {
    double position = 0;
    bool scrolls = false;
    int maximum = 0;
    int largeChange = 0;
};
PageBoxAxis CenterPageAxis(double container, double page, double bar, long margin, bool barTakesRoom);
// The page box's position at a scroll value: the margin at 0, -10 twips a step, and at the
// maximum a further margin and bar width, so the far edge keeps the margin's gap.
double ScrolledPagePosition(int value, int maximum, long margin, double bar);

// "<width>cm x <height>cm", each as "##0.00".
QString PageSizeText(long pageWidth, long pageHeight);

// The pages a print command prints, by the printer dialog's flags (2: a page range was chosen)
// and pages: the range in either order, else every page; never beyond pageCount (empty for a
// window without pages).
struct PrintPageRange {
    long from = 1;
    long to = 0;
};
PrintPageRange PrintCommandRange(long flags, long fromPage, long toPage, long pageCount);
// The copies to print: the dialog's, 1 when it gives none.
int PrintCopies(int copies);
