#pragma once
// Makes every text of a window show whole. The windows are placed control by control from
// sizes in twips; a face wider than the one they were drawn for, or a larger user-interface
// font, leaves captions wider than their controls. FitTexts grows such a control within its
// parent, taking free room beside it first (on the side its text is aligned to), then moving
// what stands to its right, or below it, on the same line; a parent grows to hold what it
// holds, and the window grows when its content no longer fits. Grid columns widen to their
// header and to the widest number, date or document number in the rows in view, unless their
// width was set by the user (the grid layout file, or a drag of the header).
//
// Not done: nothing shrinks; free text of a grid cell or a list may still be elided; texts a
// control paints itself are not measured; children of a layout manager are left to it.
#include <QFont>

class QTableView;
class QWidget;

// The program's one window font: the application's font, set once at start-up.
QFont ProgramWindowFont();

// Fits the texts of window (a top-level window or a pane within one). growWindow: a top-level
// window may grow to hold its content (its first showing); otherwise only its controls do.
void FitTexts(QWidget* window, bool growWindow = true);

// Installs the application-wide filter that fits each window once it has shown, each window
// again after it was resized, and the window of a control shown later (a hosted pane). Sets
// the application font to ProgramWindowFont. Once per run; needs a QApplication.
void InstallTextFitting();

// Marks a grid column's width as the user's: FitTexts leaves it alone.
void KeepColumnWidth(QTableView* grid, int column);
