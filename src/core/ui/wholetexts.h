#pragma once
// Makes every text of a window show whole. The windows are placed control by control from
// sizes in twips; a face wider than the one they were drawn for, or a larger user-interface
// font, leaves captions wider than their controls and lines taller than their boxes. FitTexts
// grows such a control within its parent and moves what stands after it on its line, or below
// it in its column, as far as it must; controls whose edges stood together (a column of boxes,
// a row, a label column) keep them together, a label stays beside its box, and a right-aligned
// text's column grows left into free room first. A parent grows to hold what it holds, and the
// window grows when its content no longer fits; the window never shrinks.
// A window is fitted as it opens before the window system shows it, and placed then wholly
// within its screen's free area (no larger than it, wherever it was stored or put).
// Every fitting starts from where the program placed the controls, so it gives the same
// layout each time, and fitting a fitted window at the same font changes nothing.
// A box grows to a number, date or document number it shows, a combo to the widest of its
// entries that are values or names, whatever their length (whichever is chosen later), as far
// as its window's room on the screen goes, and its open list to the widest entry, separator
// lines too; a box shows the start of a text wider than itself while the user is not at it.
// Check boxes and option buttons are as wide as the style asks.
// Grid columns widen to their header and to the widest number, date or document number in the
// rows in view, unless their width was set by the user (a drag of the header, kept in the grid
// layout file); grid rows grow to a line of their font.
//
// Not done: free text of a grid cell or a list may still be elided; texts a control paints
// itself are not measured; children of a layout manager are left to it, and so are those of a
// container that arranges them itself (SetArrangedByOwner).
#include <QFont>
#include <QList>

class QComboBox;
class QLineEdit;
class QTableView;
class QWidget;

// The program's one window font: the application's font, set once at start-up.
QFont ProgramWindowFont();

// Fits the texts of window (a top-level window or a pane within one). growWindow: a top-level
// window may grow to hold its content (its first showing); otherwise only its controls do.
// Message boxes are left alone: they size themselves to their text.
void FitTexts(QWidget* window, bool growWindow = true);

// The texts of control changed after its window was fitted (a combo refilled with other
// entries): its window is fitted again as when a control of it shows, once the current event
// has been handled.
void FitTextsAgain(QWidget* control);

// The window was given its size (a stored placement): the fitting does not grow it, neither
// when it shows nor later; its controls are still fitted within it. Growing a window whose
// panels follow its size would grow it again at every opening.
void KeepWindowSize(QWidget* window);

// Marks a box made to show the codes or names of records (a vendor's number, a customer's
// name), filled as the user chooses one: at a font larger than the program's window font it is
// as much wider as the font is, so that at every font it holds the texts its designed width
// holds at that font, whichever is chosen later.
void SetShowsCodes(QLineEdit* box);

// Marks a grid of a few columns made to show them all side by side (the item window's
// components): the fitting makes it as wide as its columns, as the program set them and the
// fitting widened them for their headings and values (a column the user dragged counts as it
// was before the drag, and keeps the width dragged), and its frame and window grow with it.
void SetShowsItsColumns(QTableView* grid);

// Marks a grid made to show a few rows at once (the item window's components): at every font it
// is at least as high as its heading and rows lines (the horizontal scroll bar, when shown, too),
// and what stands below it, its frame and its window move and grow with it.
void SetShowsRows(QTableView* grid, int rows);

// Marks a window's main grid (a document's lines): as the window opens it grows, as far as its
// screen's height has room, until the grid shows rows lines; so does a window given its size
// (KeepWindowSize: a stored size made at a smaller font, say), in height only. Unlike
// SetShowsRows, the user may make the window smaller once it is open.
void SetOpensWithRows(QTableView* grid, int rows);

// Marks a combo whose entries are free text (comments), not names: they need not show whole,
// and the combo keeps its width for them.
void SetFreeTextEntries(QComboBox* combo);
inline constexpr const char* FreeTextEntries = "textFitFreeText";

// Marks a container whose own code places its children (on every resize): the fitting then
// leaves their places alone, gives each child what it needs as its minimum size, and sends the
// container a LayoutRequest event, on which it arranges them anew honouring those minimum sizes
// and sets its own minimum size to what the arrangement needs.
void SetArrangedByOwner(QWidget* container);

// Installs the application-wide filter that fits each window once it has shown, each window
// again after it was resized, and the window of a control shown later (a hosted pane); after
// each fitting the window's Tab order is set from where its controls stand
// (SetReadingTabOrder). Sets the application font to ProgramWindowFont. Once per run; needs a
// QApplication.
void InstallTextFitting();

// A grid's rows are made as high as a line of its font; the height the program or the user
// gave them, which the grid layout file keeps.
int DesignedRowHeight(const QTableView* grid);

// The grid columns whose width the user set (dragged, or stored as dragged): FitTexts leaves
// them alone. A drag of a header section adds its column.
QList<int> KeptColumnWidths(const QTableView* grid);
void SetKeptColumnWidths(QTableView* grid, const QList<int>& columns);
void KeepColumnWidth(QTableView* grid, int column);

// While one lives, the widths set on grid columns are the program's, whatever mouse button is
// down (a window a double-click opened sees its button down until the release comes): none is
// taken for a drag of the user's.
class ProgramColumnWidths {
public:
    ProgramColumnWidths();
    ~ProgramColumnWidths();
    ProgramColumnWidths(const ProgramColumnWidths&) = delete;
    ProgramColumnWidths& operator=(const ProgramColumnWidths&) = delete;

private:
    bool was_;
};
