#pragma once
// The replay of preview pages on any painter: the page box on the screen, a picture, the
// printer or a PDF file. Every target gets the same twips painter: coordinates are twips from
// the paper's top-left corner and the painter's transform maps them, times the zoom z, to device
// units (SetTwipsScale). So fonts, positions and sizes scale with z and the device's resolution
// alike, and a page prints as it is previewed.
//
// Pen widths are pixels of the screen at 100 % (15 twips each) on every device: a frame of width
// 1 is as thick on paper as on the screen, not a hairline of a 1200-dpi printer.
// Colours are stored colour numbers (BgrToColor): a system colour takes the palette's colour and
// fills no box.
// Does not: show messages (a barcode the encoder refuses draws its white box alone), clear the
// page (the caller does), or keep state between calls.
#include "barcodelayout.h"
#include "previewitems.h"

#include <QImage>

class QPagedPaintDevice;
class QPainter;

// Sets the painter's transform so that its coordinates are twips of the page at zoom z, on a
// device of the given dots per inch.
void SetTwipsScale(QPainter& painter, double z, double dpiX, double dpiY);
// The same with the dots per inch of the painter's device.
void SetTwipsScale(QPainter& painter, double z);

// One record each, on a twips painter at zoom z (z only decides pen widths: the transform holds
// it). Texts are drawn trimmed of blanks, their Y the top of the text, right-aligned (Align 1)
// to end at X + Width or centred (2) on X + Width / 2, each line of a text that holds line
// breaks aligned on its own one line height below the one before; a box with a back colour above
// 0 and not white is filled first. Shapes: Kind 0 a line, 1 a rectangle, 2 a rectangle with
// corners of radius |Y2 - Y1| / 8; never filled. A picture is stretched into its box (a metafile's
// drawing stays vector drawing); a null one draws nothing. A barcode is encoded and laid out as BarcodeSpec says (positions rounded to
// whole twips, the text's code page that of the program's character set).
void DrawTextItem(QPainter& painter, const PreviewTextItem& item, double z);
void DrawShapeItem(QPainter& painter, const PreviewLineItem& item, double z);
void DrawImageItem(QPainter& painter, const PreviewPictureItem& item, double z);
void DrawBarcodeItem(QPainter& painter, const PreviewBarcodeItem& item, double z);
// The bar layout's view of a barcode record, as DrawBarcodeItem draws it.
BarcodeSpec BarcodeSpecOf(const PreviewBarcodeItem& item);

// Draws page (1 or more) of the lists on a twips painter at zoom z: its texts, lines, pictures
// and barcodes in that order, each list in index order.
void DrawPreviewPage(QPainter& painter, const PreviewLists& lists, long page, double z);

// Page of the lists as a picture of size pixels: white RGB32, drawn at zoom z on a device of
// the given dots per inch (the page box's picture at that zoom, whatever part of it is shown).
// A null picture for an empty size.
QImage PreviewPageImage(const PreviewLists& lists, long page, double z, const QSize& size, double dpiX, double dpiY);

// Prints pages from..to of the lists on the device at full size, one device page each, as one
// job (a new page between pages, none after the last). The device's painter origin must be the
// paper's corner (a printer in full-page mode, a PDF writer without margins). False when the
// device cannot be painted on; nothing is drawn for an empty range.
bool PrintPreviewPages(QPagedPaintDevice& device, const PreviewLists& lists, long from, long to);
