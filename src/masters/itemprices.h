#pragma once
// The price calculation of the item window ("&Calculate"): the vendor price and the sales price
// from the cost, or the sales price from the vendor price, by the methods chosen. Values are
// those of the row as edited; nothing is rounded. Nothing else recalculates prices.
//
// Methods: MethodList "% Markup from Cost", "Margin from Cost"; MethodSales the same and
// "Discount from List"; any other text (the "Manual" entries, blank, typed text) keeps the
// price. A margin of 100 or more cannot give a price: that price keeps its value and is named
// in refused, and the rest of the calculation goes on.
#include <QString>
#include <QStringList>
#include <QVariant>

// The method lists of the two combos, in their order.
QStringList ListPriceMethods();
QStringList SalesPriceMethods();

struct ItemPriceInput {
    QVariant cost, listPrice, salesPrice; // YourCost, ListPrice, SalesPrice (blank or Null: 0)
    QVariant percentList, percentSales;   // PercentList, PercentSales (blank or Null: 0)
    QString methodList, methodSales;      // MethodList, MethodSales (trimmed here)
};

struct ItemPriceResult {
    bool listChanged = false;
    bool salesChanged = false;
    double listPrice = 0;  // the new ListPrice when listChanged
    double salesPrice = 0; // the new SalesPrice when salesChanged
    QStringList refused;   // "Vendors Price", "Sales Price": kept because of a margin of 100 or more
};

ItemPriceResult CalculateItemPrices(const ItemPriceInput& input);
// The message naming a price that a margin of 100 or more left as it was.
QString MarginRefusedText(const QString& price);
