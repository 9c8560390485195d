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
