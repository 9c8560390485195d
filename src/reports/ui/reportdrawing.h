#pragma once
// Where the report window meets the preview's page drawing: reports are measured by the
// preview's one text measurer and drawn by its replay, so screen, printer and PDF show the same
// pages. Nothing else of the window draws records.
#include "printing/render/previewitems.h"
#include "printing/render/textmeasurer.h"

class QPagedPaintDevice;
class QPainter;

// The measurer reports are laid out with (fonts as the page drawing makes them).
const TextMeasurer& ReportTextMeasurer();

// Draws page of the lists on painter at zoom z (1 for full size), twips from the device's
// top-left corner.
void DrawReportPage(QPainter& painter, const PreviewLists& lists, long page, double z);
