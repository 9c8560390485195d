// Barcodes as a real reader sees them: each symbology zbar reads, painted at 300 dpi in both
// orientations, must scan back as its data. Industrial 2 of 5, MSI and POSTNET, which zbar does
// not read, are checked by their module vectors.
#include "barcodeimage.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Twips: 2.9 pixels at 300 dpi. Codabar's wide elements are twice the narrow ones, the lowest
// ratio readers take: zbar misses it at 15 or 16 twips by pixel rounding, not at 14 or 17 up.
constexpr int kModule = 14;
constexpr int kMargin = 1440;
} // namespace

TEST(BarcodeZbar, EveryReadableSymbologyScansAsItsData)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("zbarimg").isEmpty()) << "zbar-tools is a test package";
    QString pairs; // Code 128 set C: every value 0 to 99 once, over five symbols
    for (int i = 0; i < 100; ++i)
        pairs += QStringLiteral("%1").arg(i, 2, 10, QChar('0'));
    QString printable; // Code 128 set B: every character 32 to 126, over four symbols
    for (int c = 32; c < 127; ++c)
        printable += QChar(c);
    const struct {
        const char* type;
        QString value;
        QStringList expected;
    } cases[] = {
        {"EAN13", "590123412345", {"5901234123457"}},
        // Leading 6 puts digits 2 to 4 in set B: with these, every digit in every set.
        {"EAN13", "601234567890", {"6012345678909"}},
        {"EAN13", "634578901234", {"6345789012344"}},
        {"EAN13", "667890123456", {"6678901234561"}},
        {"EAN13", "699012345678", {"6990123456782"}},
        {"EAN13", "59012341234512", {"12", "5901234123457"}},
        {"EAN13", "590123412345752495", {"52495", "5901234123457"}},
        {"EAN8", "9638507", {"96385074"}},
        {"EAN8", "9638507452495", {"52495", "96385074"}},
        {"UPCA", "03600029145", {"036000291452"}},
        {"UPCA", "0360002914512", {"036000291452", "12"}},
        {"UPCE", "0123456", {"01234565"}},
        {"UPCE", "042526152495", {"04252614", "52495"}},
        {"CODE128", "\u00CCStocklane 42", {"Stocklane 42"}},
        {"CODE128", "\u00CD12345", {"12345"}},
        {"CODE128", "\u00CBAB\u00C6bC\u00C734\u00C9D", {"ABbC34D"}},
        {"CODE128", "\u00CCa\u00C7123\u00C8x", {"a123x"}},
        {"CODE128", "\u00CD" + pairs.mid(0, 40), {pairs.mid(0, 40)}},
        {"CODE128", "\u00CD" + pairs.mid(40, 40), {pairs.mid(40, 40)}},
        {"CODE128", "\u00CD" + pairs.mid(80, 40), {pairs.mid(80, 40)}},
        {"CODE128", "\u00CD" + pairs.mid(120, 40), {pairs.mid(120, 40)}},
        {"CODE128", "\u00CD" + pairs.mid(160, 40), {pairs.mid(160, 40)}},
        {"CODE128", "\u00CC" + printable.mid(0, 24), {printable.mid(0, 24)}},
        {"CODE128", "\u00CC" + printable.mid(24, 24), {printable.mid(24, 24)}},
        {"CODE128", "\u00CC" + printable.mid(48, 24), {printable.mid(48, 24)}},
        {"CODE128", "\u00CC" + printable.mid(72), {printable.mid(72)}},
        {"CODE39", "Code 39", {"CODE 39R"}},
        {"CODE39S", "Code 39", {"CODE 39"}},
        {"CODE39S", "0123456789ABCDEFGHIJKLMNOPQRSTUV", {"0123456789ABCDEFGHIJKLMNOPQRSTUV"}},
        {"CODE39S", "WXYZ-. $/+%", {"WXYZ-. $/+%"}},
        {"CODABAR", "A1:2.3$4/5B", {"A1:2.3$4/5B"}},
        {"CODABAR", "c0123456789-$:/.+d", {"C0123456789-$:/.+D"}},
        {"ITF", "12345", {"123457"}},
        {"ITF", "1234", {"012348"}},
        {"ITF", "9876543210", {"098765432105"}},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const auto& c : cases) {
        for (int orientation : {50, 0}) {
            SCOPED_TRACE(c.value.toStdString() + " " + std::to_string(orientation));
            BarcodeSpec s;
            s.barcodeType = QString::fromLatin1(c.type);
            s.value = c.value;
            s.orientation = orientation;
            s.codePage = 1252;
            s.fontName = QStringLiteral("DejaVu Sans");
            s.fontSize = 9;
            const int modules = EncodeBarcodeItem(s).modules.size();
            ASSERT_GT(modules, 10);
            s.left = s.top = kMargin;
            (orientation == 50 ? s.width : s.height) = modules * kModule;
            (orientation == 50 ? s.height : s.width) = 1440;
            const BarcodeGeometry g = LayOutBarcode(s);
            ASSERT_EQ(g.moduleSize, kModule);
            const QImage image = PaintedBarcode(g, QSizeF(s.width + 2 * kMargin, s.height + 2 * kMargin), 300);
            EXPECT_EQ(ZbarScan(image, dir.filePath(QStringLiteral("%1.png").arg(++n))), c.expected);
        }
    }
}
