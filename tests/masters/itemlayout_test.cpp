// The item window's layout by type, as one table: the groups shown, the captions that change,
// where the tax and components frames go and the window's height.
#include "masters/itemlayout.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The groups a layout shows, in a fixed order: Rcv(receiving description) Tax(tax code)
// Pay(payment method) Sub(subitem) Price Stock Extra TaxFrame Comp(onents).
QString shown(const ItemLayout& l)
{
    QStringList out;
    const std::pair<bool, const char*> groups[] = {
        {l.receivingDescription, "Rcv"}, {l.taxCode, "Tax"},     {l.paymentMethod, "Pay"},
        {l.subitem, "Sub"},              {l.priceFrame, "Price"}, {l.stockFrame, "Stock"},
        {l.extraFrame, "Extra"},         {l.taxFrame, "TaxFrame"}, {l.componentsFrame, "Comp"},
    };
    for (const auto& [on, name] : groups)
        if (on)
            out << name;
    return out.join(' ');
}

} // namespace

TEST(ItemLayout, EachTypeShowsItsGroupsCaptionsAndHeight)
{
    const ItemFrames& f = ItemFrameDesign();
    const int groupHeight = f.upper.bottom() + f.components.height + 1200;
    const struct {
        long type;
        QString groups;
        QString description; // the invoice description's caption
        QString rate;        // the rate caption, with the agency caption and the note when shown
        int height;
    } cases[] = {
        {1, "Rcv Tax Sub Price Stock Extra", "Invoice Description", "Tax Rate %", 7200},
        {2, "Rcv Tax Sub Price Stock Extra", "Invoice Description", "Tax Rate %", 7200},
        {3, "Rcv Tax Sub Price Stock Extra", "Invoice Description", "Tax Rate %", 7200},
        {4, "Rcv Tax Sub Price Stock Extra", "Invoice Description", "Tax Rate %", 7200},
        {5, "Rcv Tax Sub Price Stock", "Invoice Description", "Tax Rate %", 7200},
        {6, "", "Description", "Tax Rate %", 3000},
        {7, "Rcv Tax Sub Price Stock Comp", "Invoice Description", "Tax Rate %", 7200},
        {8, "Tax Sub TaxFrame", "Description", "Discount % note", 3500},
        {9, "Pay", "Description", "Tax Rate %", 3000},
        {10, "Tax Sub TaxFrame", "Description", "Tax Rate % agency", 3500},
        {11, "Rcv Tax Sub Comp", "Invoice Description", "Tax Rate %", groupHeight},
        {12, "Rcv Tax Sub Price Stock Comp", "Invoice Description", "Tax Rate %", 7200},
        {0, "Rcv Tax Sub Price Stock Extra", "Invoice Description", "Tax Rate %", 7200},  // unknown codes:
        {13, "Rcv Tax Sub Price Stock Extra", "Invoice Description", "Tax Rate %", 7200}, // the full layout
    };
    for (const auto& c : cases) {
        const ItemLayout l = ItemLayoutFor(c.type);
        EXPECT_EQ(shown(l).toStdString(), c.groups.toStdString()) << "type " << c.type;
        EXPECT_EQ(l.descriptionCaption, c.description) << "type " << c.type;
        QString rate = l.rateCaption;
        if (l.taxFrame && l.agencyCaption)
            rate += " agency";
        if (l.taxFrame && l.discountNote)
            rate += " note";
        EXPECT_EQ(rate.toStdString(), c.rate.toStdString()) << "type " << c.type;
        EXPECT_EQ(l.height, c.height) << "type " << c.type;
        EXPECT_EQ(l.loadComponents, c.type == 7 || c.type == 12) << "type " << c.type;
    }
}

TEST(ItemLayout, TaxAndComponentFramesGoWhereTheirTypesPutThem)
{
    const ItemFrames& f = ItemFrameDesign();
    // Discounts and sales-tax items: under the upper frame, as wide as it.
    for (long type : {8L, 10L})
        EXPECT_EQ(ItemLayoutFor(type).taxPlace, (TwipsRect{f.upper.left, f.upper.bottom(), f.upper.width, f.tax.height}));
    // Groups and assemblies: beside the stock frame, under the price frame.
    for (long type : {7L, 12L})
        EXPECT_EQ(ItemLayoutFor(type).componentsPlace,
                  (TwipsRect{f.stock.right(), f.price.bottom(), f.components.width, f.components.height}));
    // A sales-tax group: right under the upper frame, and the window ends 1200 twips below it.
    const ItemLayout group = ItemLayoutFor(11);
    EXPECT_EQ(group.componentsPlace, (TwipsRect{f.upper.left, f.upper.bottom(), f.components.width, f.components.height}));
    EXPECT_EQ(group.height, group.componentsPlace.bottom() + 1200);
    // The design keeps the frames inside the full layout's width and height.
    for (const TwipsRect& r : {f.upper, f.price, f.stock, f.extra})
        EXPECT_LE(r.bottom(), FullLayoutHeight);
    EXPECT_EQ(f.stock.top, f.price.bottom());
}
