#include "itemlayout.h"

const ItemFrames& ItemFrameDesign()
{
    // Upper frame across the left part; the price frame under it; the stock frame under that
    // on the left with the extra fields beside it; buttons, picture and comments outside.
    static const ItemFrames frames = {
        {60, 60, 7500, 2260},      // upper
        {60, 2380, 7500, 1500},    // price
        {60, 3880, 4600, 2040},    // stock
        {4660, 3880, 2900, 1500},  // extra
        {0, 0, 7500, 740},         // tax
        {0, 0, 4900, 2040},        // components
    };
    return frames;
}

ItemLayout ItemLayoutFor(long type)
{
    const ItemFrames& f = ItemFrameDesign();
    ItemLayout l;
    auto shortLayout = [&] {
        l.receivingDescription = false;
        l.descriptionCaption = QStringLiteral("Description");
        l.stockFrame = l.componentsFrame = l.priceFrame = l.extraFrame = false;
        l.subitem = false;
        l.taxCode = false;
        l.height = ShortLayoutHeight;
    };
    auto taxLayout = [&] {
        l.receivingDescription = false;
        l.descriptionCaption = QStringLiteral("Description");
        l.stockFrame = l.componentsFrame = l.priceFrame = l.extraFrame = false;
        l.taxFrame = true;
        l.taxPlace = {f.upper.left, f.upper.bottom(), f.upper.width, f.tax.height};
        l.height = TaxLayoutHeight;
    };
    switch (type) {
    case 5: l.extraFrame = false; break;
    case 6: shortLayout(); break;
    case 7:
    case 12:
        // The components frame takes the extra fields' place, over them: they are not shown
        // (nor reached with Tab under it).
        l.extraFrame = false;
        l.componentsFrame = true;
        l.loadComponents = true;
        l.componentsPlace = {f.stock.right(), f.price.bottom(), f.components.width, f.components.height};
        break;
    case 8:
        taxLayout();
        l.rateCaption = QStringLiteral("Discount %");
        l.agencyCaption = false;
        l.discountNote = true;
        break;
    case 9:
        shortLayout();
        l.paymentMethod = true;
        break;
    case 10:
        taxLayout();
        l.rateCaption = QStringLiteral("Tax Rate %");
        l.agencyCaption = true;
        l.discountNote = false;
        break;
    case 11:
        l.stockFrame = l.priceFrame = l.extraFrame = false;
        l.componentsFrame = true;
        l.componentsPlace = {f.upper.left, f.upper.bottom(), f.components.width, f.components.height};
        l.height = l.componentsPlace.bottom() + 1200;
        break;
    default: break; // 1 to 4 and codes not listed: the full layout
    }
    return l;
}
