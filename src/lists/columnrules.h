#pragma once
// The columns of a list grid as rules on their field names make them: an ordered table of
// rules, each testing the field name (a case-sensitive "contains", or "is") and setting some
// of caption, width, visibility, alignment and number format; a later rule overrides an
// earlier one on the properties it sets. The master lists' table is here; other lists build
// their own tables for the same engine.
// Does not: look at values, or know the grid (ListGrid shows the result).
#include "core/data/recordsetmodel.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// A column of a list grid.
struct ListColumn {
    QString field;
    QString caption;      // the field's name unless a rule captions it
    int widthTwips = -1;  // -1: the grid's default width
    bool visible = true;
    bool rightAligned = false;
    QString format;       // a number format of core/base/numberformat.h; empty for none

    // The column as the grid model takes it (caption, format, alignment).
    GridColumn gridColumn() const;
};

// What a rule sets; an unset member leaves what the earlier rules made.
struct ColumnEffect {
    std::optional<QString> caption;
    std::optional<int> widthTwips;
    std::optional<bool> visible;
    std::optional<bool> rightAligned;
    std::optional<QString> format;
};

// A rule applies when the field name contains one of `contains` (letter case counts), is one
// of `is`, or is one of `isTrimmed` after trimming blanks; and is none of `isNot`.
struct ColumnRule {
    QStringList contains;
    QStringList is;
    QStringList isTrimmed;
    QStringList isNot;
    ColumnEffect effect;

    bool matches(const QString& field) const;
};

// Building rule tables: an effect (width in twips, caption, visible, right-aligned, format;
// nullopt leaves a property), a rule on texts the field contains, a rule on names it is.
ColumnEffect Look(std::optional<int> width, std::optional<QString> caption = std::nullopt,
                  std::optional<bool> visible = std::nullopt, std::optional<bool> right = std::nullopt,
                  std::optional<QString> format = std::nullopt);
ColumnRule Contains(QStringList texts, ColumnEffect effect);
ColumnRule Is(QStringList names, ColumnEffect effect);

// The column of a field after every rule, in order.
ListColumn ApplyColumnRules(const QString& field, const QVector<ColumnRule>& rules);
QVector<ListColumn> ApplyColumnRules(const QStringList& fields, const QVector<ColumnRule>& rules);

// The rules of the master list pane for a list kind ("Customer", "Vendor", "Product",
// "Warehouse" or a lookup list), with the price and amount formats of the company.
QVector<ColumnRule> MasterListColumnRules(const QString& regim, const QString& priceFormat,
                                          const QString& amountFormat);
