#pragma once
// Screen templates: which header fields, totals, switches and line columns a document window
// shows, and under which captions. The text is kept in Template.TemplateScreen, one line per
// item: "scrHead,check,<item 0-43>,<1|0>,<caption>" ended by CR LF.
//
// Every reader parses a text the same way (ParseScreenTemplate) and applies its lines in text
// order, a later line for an item overriding an earlier one; a reader that wants one item's
// state takes the item's first line (FirstScreenTemplateLine). The catalogue says which items
// each document kind offers and with which captions.
//
// Does not: keep a comma in a caption (a caption is cut at its first comma when read), or say
// what a window does with an item (each window's item table does).
#include <QString>
#include <QVector>
#include <array>
#include <optional>

class Connection;

constexpr int ScreenTemplateItemCount = 44;

// One line that applies.
struct ScreenTemplateLine {
    int item = 0;
    bool shown = false;             // the fourth field is exactly "1"
    QString state;                  // the fourth field as written
    std::optional<QString> caption; // the fifth field; none for a line of four fields
};

// The applicable lines of a text, in text order: lines split at CR LF, longer than 10
// characters, beginning "scrHead,check," with at least four fields and an item 0 to 43 (a third
// field that is no number stands for item 0). A fifth field that is blank gives the empty
// caption; any other is taken unchanged.
QVector<ScreenTemplateLine> ParseScreenTemplate(const QString& text);
// The first line that names the item; none when no line does.
std::optional<ScreenTemplateLine> FirstScreenTemplateLine(const QVector<ScreenTemplateLine>& lines, int item);

// The state of every item, as the screen options window holds it.
struct ScreenTemplateItem {
    bool shown = false;
    QString caption;
};
using ScreenTemplateItems = std::array<ScreenTemplateItem, ScreenTemplateItemCount>;

// The 44 lines of a template, items 0 to 43 in order, each ended by CR LF. With a kind, an item
// the kind does not offer is written hidden.
QString ScreenTemplateText(const ScreenTemplateItems& items, const QString& kind = QString());

// What a kind offers: per item whether the screen options window offers it and the caption it
// gives it (for an item not offered: the caption the kind still names, or the design caption
// "Check1").
struct ScreenCatalogueEntry {
    bool offered = false;
    QString caption;
};
using ScreenCatalogue = std::array<ScreenCatalogueEntry, ScreenTemplateItemCount>;
// Kinds: "Invoice", "SaleReceipt", "Order", "Estimate", "WorkOrder", "Transfer", "Receiver",
// "POrder", "Payment", "PaymentVen"; "Product", "Customer" and "Vendor" offer no item. None for
// any other kind.
std::optional<ScreenCatalogue> ScreenTemplateCatalogue(const QString& kind);

// The screen template of a template row: none when the key is not above 0 or no row has it; a
// Null text reads as empty. A failing query raises AppError.
std::optional<QString> ReadScreenTemplate(Connection& db, long templateKey);
