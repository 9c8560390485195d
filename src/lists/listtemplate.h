#pragma once
// The column template of the master lists: which columns a list shows and under which
// headings, kept as a screen-template text in the list's row of table Template (FormName =
// the list kind + "List"). The text's lines are "scrHead,check,<item>,<flag>,<caption>" joined
// by CR LF: item i stands for grid column i + 1 (column 0 is the record key), flag "1" shows
// it, caption heads it. The column chooser writes one line for each of its 26 rows.
// Does not: keep a comma inside a caption (a caption is cut at its first comma).
#include "columnrules.h"

#include <QString>
#include <QVector>
#include <array>
#include <optional>

class Connection;

// One applicable line of a template text.
struct ListTemplateLine {
    long item = 0;
    bool visible = false;
    QString caption;
};

// The lines of a text that apply: longer than 10 characters, first two fields "scrHead" and
// "check", at least five fields (shorter lines are skipped). Item is the third field as a
// number (0 when it is not one).
QVector<ListTemplateLine> ParseListTemplate(const QString& text);

// Applies a list's template to its columns: without a template row (nullopt) every column
// from the eighth on is hidden and the others stay as they are; with one, every column but
// the key is hidden, then an empty text shows columns 1 to 5 and any other text shows and
// captions the columns of its lines (an item must be below the number of columns less one).
void ApplyListTemplate(QVector<ListColumn>& columns, const std::optional<QString>& templateText);

// The text of a list's template row; nullopt when there is no row (a Null text reads as "").
// Raises a failing query as AppError.
std::optional<QString> ReadListTemplate(Connection& db, const QString& formName);

// --- The column chooser's rows

constexpr int ChooserRowCount = 26;

// The chooser's title and row names for a list ("ProductList", "CustomerList", "VendorList");
// a row not offered for the list has offered false (its line is written with flag "0").
struct ChooserLayout {
    QString title;
    std::array<QString, ChooserRowCount> names;
    std::array<bool, ChooserRowCount> offered{};
};
std::optional<ChooserLayout> ChooserLayoutFor(const QString& listName);

// The check boxes and headings of the chooser's rows.
struct ChooserRows {
    std::array<bool, ChooserRowCount> checked{};
    std::array<QString, ChooserRowCount> captions;
};
// Reads a stored text into rows: a line with four fields sets the row's check (ToLong of the
// fourth field is 1), with five also its heading; rows outside 0 to 25 and other lines are
// skipped.
void ReadChooserTemplate(const QString& text, ChooserRows& rows);
// The 26 lines the chooser writes, in row order, each ended by CR LF.
QString ChooserTemplateText(const ChooserRows& rows);

// The chooser's row of table Template: nullopt when the list has none. Values are read with
// NzText (Null as "").
struct ListTemplateRow {
    QString templateName;
    QString templateScreen;
};
std::optional<ListTemplateRow> ReadListTemplateRow(Connection& db, const QString& formName);
// Adds the row of a list with empty texts (the chooser's first opening). Raises AppError.
void AddListTemplateRow(Connection& db, const QString& formName);
// Stores the chooser's title and text in the list's row (adding it when missing). Raises AppError.
void SaveListTemplateRow(Connection& db, const QString& formName, const ListTemplateRow& row);
