/*
 * Holds the EAN 13 module strings, the add-on, the bar table and the drawing to two measures: the
 * symbol the class encoder makes of the same digits, and positions counted out in modules. The
 * functions that build strings and tables rewrite the text they are given, so a case passes a
 * variable of its own and looks at it afterwards. Text of a refused length ends in a BarcodeError.
 */
#include "printing/render/modulbarcode.h"

#include <gtest/gtest.h>

TEST(Ean13Modules, SameSymbolAsTheEncoderTwelveDigitsOnly)
{
    clsBarCode encoder;
    const QString framed = encoder.BarEncode("590123412345", BarType::Ean13, true, false);
    // The hyphens do not count, so twelve digits remain. Afterwards the text holds digits 2 to 13:
    // the leading 5 is gone and the check digit 7 is added (weighted sum 83, 7 short of 90).
    QString text = QStringLiteral("590-1234-12345"), addOn = QStringLiteral("12");
    EXPECT_EQ(Ean13Modules(text, false, addOn), framed.mid(5, 95));
    EXPECT_EQ(text, "901234123457");
    EXPECT_TRUE(addOn.isEmpty());

    for (const char* bad : {"5901234123457", "59012341234", "", "59012341234512"}) {
        QString t = QString::fromLatin1(bad), a;
        try {
            Ean13Modules(t, false, a);
            ADD_FAILURE() << bad;
        } catch (const BarcodeError& e) {
            EXPECT_EQ(e.number(), BarcodeErrorNumber);
            EXPECT_EQ(e.source(), "EAN 13");
            EXPECT_EQ(e.description(), "The string to encode must be 12 characters.");
        }
    }
}

TEST(AddOnModules, FiveModuleGapAndItsOwnError)
{
    QString two = QStringLiteral("12");
    AddOnModules(two);
    clsBarCode encoder;
    const QString framed = encoder.BarEncode("59012341234512", BarType::Ean13, true, false);
    // Guard 4, digit 7, separator 2, digit 7: 20 modules, which the encoder puts after 5 leading
    // characters, the 95 of the symbol and a gap of 20.
    EXPECT_EQ(two, "00000" + framed.mid(5 + 95 + 20, 4 + 7 + 2 + 7)); // as the encoder's, 15 modules closer

    QString text = QStringLiteral("000000000000"), addOn = QStringLiteral("52495");
    const QString modules = Ean13Modules(text, true, addOn);
    EXPECT_EQ(text, "000000000000"); // weighted sum 0: check digit 0
    EXPECT_EQ(modules.size(), 95 + 5 + 4 + 5 * 7 + 4 * 2);
    EXPECT_EQ(modules.mid(95), addOn);

    for (const char* bad : {"123", "1", ""}) {
        QString t = QString::fromLatin1(bad);
        try {
            AddOnModules(t);
            ADD_FAILURE() << bad;
        } catch (const BarcodeError& e) {
            EXPECT_EQ(e.source(), "Encode ISBN");
            EXPECT_EQ(e.description(), "ISBN number is limited to 2 or 5 numbers.");
        }
    }
}

TEST(Ean13BarTable, ThirtyBarsSizedToTheSymbol)
{
    QString text = QStringLiteral("590123412345");
    const BarTable t = Ean13BarTable(text, 19);
    // Two bars in each of the three guards and in each of the twelve digits: 6 + 24.
    ASSERT_EQ(t.size(), 30);
    EXPECT_EQ(t.first(), (BarSpan{0, 19}));
    EXPECT_EQ(t.last(), (BarSpan{94 * 19, 19}));
    EXPECT_EQ(text, "901234123457");
    QString shortText = QStringLiteral("123");
    EXPECT_THROW(Ean13BarTable(shortText, 19), BarcodeError);
}

TEST(DrawEan13, FirstDigitLeftOfTheBarsAndHalvesUnderTheirBars)
{
    const BarcodeGeometry g = Ean13Drawing("590123412345");
    EXPECT_EQ(g.box, QRectF(0, 0, 2375, 1296));
    ASSERT_EQ(g.texts.size(), 13);
    QString shown;
    for (const BarcodeGlyph& t : g.texts)
        shown += t.text;
    EXPECT_EQ(shown, "5901234123457");
    EXPECT_LT(g.texts[0].at.x(), 190);
    // Bars begin at 190 twips, 19 each; guard bars reach 100 twips further down.
    EXPECT_EQ(g.bars.first(), QRectF(190, 0, 19, 996));
    EXPECT_EQ(g.bars.last(), QRectF(190 + 94 * 19, 0, 19, 996));
    // The first bar after the two of the left guard belongs to a digit and is 100 twips shorter.
    EXPECT_EQ(g.bars[2].height(), 896);
    // The left guard (3 modules) and six digits of 7 put the centre guard at module 45.
    const double centre = 190 + 45 * 19, end = 190 + 95 * 19;
    for (int k = 1; k <= 12; ++k) {
        const double x = g.texts[k].at.x();
        EXPECT_EQ(g.texts[k].at.y(), 896);
        EXPECT_TRUE(k <= 6 ? x > 190 && x < centre : x > centre && x < end) << k;
    }
}
