#pragma once
// The layout of the item window by item type: which groups of fields it shows, the captions
// that change, where the tax and components frames go and the window's height. The places are
// in twips inside the window; the window applies them.
//
// Types (table ItemType): 1 Service, 2 Inventory Part, 3 Non-Inventory Part, 4 Fixed Asset,
// 5 Other Charge, 6 Subtotal, 7 Group, 8 Discount, 9 Payment, 10 Sales Tax Item, 11 Sales Tax
// Group, 12 Inventory Assembly. Any other code gets the layout of an inventory part.
#include <QString>

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const TwipsRect&) const = default;
};

// The designed places of the window's frames.
struct ItemFrames {
    TwipsRect upper;      // Frame1: names, descriptions, parent, payment method
    TwipsRect price;      // Frame2: cost and prices
    TwipsRect stock;      // Frame4: bar code, vendor, category, quantities
    TwipsRect extra;      // FrameDop: size, colour, manufacturer, model
    TwipsRect tax;        // FrameTax: rate and tax agency (its size; placed by the type)
    TwipsRect components; // Frame3: components (its size; placed by the type)
};
const ItemFrames& ItemFrameDesign();

// Window heights of the layouts.
constexpr int FullLayoutHeight = 7200;
constexpr int ShortLayoutHeight = 3000;
constexpr int TaxLayoutHeight = 3500;

struct ItemLayout {
    bool receivingDescription = true; // PODescription's box and caption
    QString descriptionCaption = QStringLiteral("Invoice Description");
    bool taxCode = true;              // "Tax Code:" and its combo
    bool paymentMethod = false;       // "Payment Method" and its combo
    bool subitem = true;              // "Subitem of", the parent box and its button
    bool priceFrame = true;
    bool stockFrame = true;
    bool extraFrame = true;
    bool taxFrame = false;
    bool componentsFrame = false;
    bool loadComponents = false;      // groups and assemblies keep their components
    QString rateCaption = QStringLiteral("Tax Rate %");
    bool agencyCaption = true;        // "Tax Agency" (its box and button stay)
    bool discountNote = false;        // "Discount is applied before sales tax"
    TwipsRect taxPlace;               // where the tax frame goes when shown
    TwipsRect componentsPlace;        // where the components frame goes when shown
    int height = FullLayoutHeight;    // the window's height, twips
};

ItemLayout ItemLayoutFor(long type);
