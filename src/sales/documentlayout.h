#pragma once
// How a document window's screen is described as data, for the sales, receipt and work-order
// windows alike: what each screen-template item does to the window's controls (found by object
// name) and to its line grid, and the set-up steps of the grid's columns.
//
// Does not: touch widgets (the document editor base applies these to its window).
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A control that takes an item's caption, followed by a suffix ("%" for a rate's label).
struct ScreenCaptionTarget {
    QString control;
    QString suffix;
};

// A header box of the control array txtFields and its column (empty: not bound).
struct DocumentHeaderBox {
    int index;
    const char* column;
    bool locked = false;
    bool amount = false;    // shown in AmountFormat
    bool multiLine = false; // a box of several lines
    bool hidden = false;
    bool outOfView = false; // on the totals panel below what it shows
};
// A check box of the control array chkFields: its column, caption, and whether it starts hidden.
struct DocumentHeaderSwitch {
    int index;
    const char* column;
    const char* caption;
    bool hidden = false;
};

// What one screen-template item does in a window.
struct ScreenItemRule {
    int item = 0;
    QStringList controls;               // shown or hidden with the item
    QList<ScreenCaptionTarget> captions; // controls that take the item's caption
    int gridColumn = -1;                // a line column shown or hidden, headed by the caption
    bool lockColumn = false;            // that column is locked (chosen through its button)
    QString headerSwitch;               // a Yes/No header column set to the shown state
    QString checkControl;               // a check box ticked exactly when the item is shown
};

// The rule of an item in a table; nullptr when the window does nothing with it.
const ScreenItemRule* ScreenItemRuleOf(const QList<ScreenItemRule>& rules, int item);

// The display format of a line column.
enum class LineColumnFormat {
    None,   // values as their plain text
    Price,  // the company's PriceFormat
    Amount, // the company's AmountFormat
    Fixed2, // "0.00"
};

// One step of a grid set-up for one column; what is left empty stays as it was.
struct LineColumnSetup {
    int column = 0;
    std::optional<QString> caption;
    std::optional<int> widthTwips;
    std::optional<bool> hidden;
    std::optional<bool> alignRight;
    std::optional<LineColumnFormat> format;
    std::optional<bool> locked;
    std::optional<bool> button;
};

// Builders the windows' tables are written with: the names of the control arrays and the
// usual shapes of a rule or a set-up step.
namespace LayoutRules {
QString box(int i);   // "txtFields_<i>"
QString label(int i); // "lblLabels_<i>"
QString sw(int i);    // "chkFields_<i>"
// An item whose label (captioned) and controls show together.
ScreenItemRule header(int item, int labelIndex, QStringList controls);
ScreenItemRule column(int item, int gridColumn, bool locked = false);
// Two labels (the amount's and the rate's, the second captioned with "%") and their boxes.
ScreenItemRule pair(int item, int amountLabel, int rateLabel, QStringList controls);
// A check box shown with the item and captioned by it.
ScreenItemRule switchItem(int item, int index);
LineColumnSetup step(int c);
LineColumnSetup hidden(int c);
LineColumnSetup width(int c, int w);
// The figure columns: each of rightAligned aligned right, then price in the PriceFormat and
// amount in the AmountFormat.
QList<LineColumnSetup> figures(const QList<int>& rightAligned, int price, int amount);
} // namespace LayoutRules
