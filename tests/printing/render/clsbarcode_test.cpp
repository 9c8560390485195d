#include "printing/render/clsbarcode.h"
#include "core/ansicodepage.h"

#include "core/base/apperror.h"

#include <gtest/gtest.h>

namespace {
const QString kQuiet10 = QStringLiteral("0000000000");

// The module text between the quiet zones.
QString inner(const QString& modules)
{
    EXPECT_TRUE(modules.startsWith("00000") && modules.endsWith("00000")) << modules.toStdString();
    return modules.mid(5, modules.size() - 10);
}

// Bars from element widths, bar first ("211214" -> "11010010000").
QString fromWidths(const char* w)
{
    QString out;
    for (int i = 0; w[i]; ++i)
        out += QString(w[i] - '0', i % 2 ? '0' : '1');
    return out;
}

struct Raised {
    long number;
    QString source, description;
};

struct Recorder {
    clsBarCode encoder;
    QList<Raised> raised;
    explicit Recorder(int codePage = 1252)
        : encoder(codePage)
    {
        encoder.Error = [this](long n, const QString& s, const QString& d) { raised.append({n, s, d}); };
    }
};
} // namespace

TEST(BarcodeTypeCode, NamesInAnyCaseOtherNamesAreCodabar)
{
    const struct {
        const char* name;
        int type;
    } cases[] = {{"CODE39", 3},  {"code39s", 3}, {"Code39S", 3}, {"CODABAR", 0}, {"Code128", 1}, {"code25", 2},
                 {"EAN13", 5},   {"ean8", 4},    {"ITF", 6},     {"MSI", 7},     {"PostNet", 8}, {"UPCA", 9},
                 {"upce", 10},   {"Code 39", 0}, {"", 0},        {" EAN13", 0},  {"EAN-13", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(BarcodeTypeCode(c.name), c.type) << c.name;
}

TEST(TemplateFileCodePage, TemplatePagesElse1252)
{
    EXPECT_EQ(AnsiCodePage(204), 1251);
    EXPECT_EQ(AnsiCodePage(238), 1250);
    EXPECT_EQ(AnsiCodePage(186), 1257);
    EXPECT_EQ(AnsiCodePage(0), 1252);
    EXPECT_EQ(AnsiCodePage(128), 1252); // 932 is no page of template files
}

TEST(KeepDigits, DropsEverythingButDigits)
{
    QString t = QStringLiteral("590-1234 12345x٣");
    KeepDigits(t);
    EXPECT_EQ(t, "590123412345");
}

// Given a value, when it is encoded, then the text under the bars, the add-on and the module
// count (quiet zones left out) are the symbology's.
TEST(BarEncode, EncodesEachSymbology)
{
    const struct {
        int type;
        const char* input;
        bool check;
        const char* dataCode;
        const char* supplement;
        int modules;
    } cases[] = {
        {BarType::Ean13, "590123412345", true, "5901234123457", "", 95},
        {BarType::Ean13, "590-1234-12345", true, "5901234123457", "", 95},
        {BarType::Ean13, "5901234123457", true, "5901234123457", "", 95},
        {BarType::Ean13, "59012341234512", true, "590123412345712", "12", 135},
        {BarType::Ean13, "590123412345752495", true, "590123412345752495", "52495", 162},
        {BarType::Ean13, "000000000000", true, "0000000000000", "", 95},
        {BarType::Ean8, "9638507", true, "96385074", "", 67},
        {BarType::Ean8, "963850712", true, "9638507412", "12", 67 + 20 + 4 + 7 + 2 + 7},
        {BarType::UpcA, "03600029145", true, "036000291452", "", 95},
        {BarType::UpcE, "0123456", true, "01234565", "", 51},
        {BarType::UpcE, "0425261", true, "04252614", "", 51},
        {BarType::UpcE, "012345652495", true, "0123456552495", "52495", 51 + 20 + 4 + 35 + 8},
        {BarType::Codabar, "a123b", true, "A123B", "", 10 + 3 * 9 + 10 + 4},
        {BarType::Code128, "\u00CCABC", true, "\u00CCABC1", "", 68},
        {BarType::Code128, "\u00CD123456", true, "\u00CD12345644", "", 11 * 5 + 13},
        {BarType::Code25, "1234", true, "1234", "", 10 + 5 * (3 * 2 + 1 * 3 + 5) + 9},
        {BarType::Code25, "12a34", false, "1234", "", 10 + 4 * (3 * 2 + 1 * 3 + 5) + 9},
        {BarType::Code39, "Code 39", true, "CODE_39", "", 16 * 10},
        {BarType::Code39, "Code 39", false, "CODE_39", "", 16 * 9},
        {BarType::Itf, "123", false, "0123", "", 4 + 2 * 14 + 4},
        {BarType::Itf, "1234", true, "012348", "", 4 + 3 * 14 + 4},
        {BarType::Itf, "123", true, "1236", "", 4 + 2 * 14 + 4},
        {BarType::Msi, "1234567", true, "123456741", "", 3 + 9 * 12 + 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        clsBarCode encoder;
        const QString modules = encoder.BarEncode(QString::fromUtf8(c.input), c.type, c.check, false);
        EXPECT_EQ(encoder.pbDataCode, QString::fromUtf8(c.dataCode));
        EXPECT_EQ(encoder.pbSupplement, c.supplement);
        EXPECT_EQ(encoder.mbtBarCodeType, c.type);
        EXPECT_TRUE(encoder.refusal.isEmpty()) << encoder.refusal.toStdString();
        EXPECT_EQ(inner(modules).size(), c.modules);
    }
}

TEST(BarEncode, RetailPatterns)
{
    clsBarCode e;
    // UPC-A is EAN-13 with a leading 0.
    EXPECT_EQ(e.BarEncode("03600029145", BarType::UpcA, true, false), e.BarEncode("0036000291452", BarType::Ean13, true, false));
    // 590123412345 7: leading 5 gives the left-half parities A B B A A B.
    const QString ean = inner(e.BarEncode("590123412345", BarType::Ean13, true, false));
    EXPECT_EQ(ean.left(3 + 14), QStringLiteral("101") + "0001011" /*9 A*/ + "0100111" /*0 B*/);
    EXPECT_EQ(ean.mid(3 + 42, 5), "01010");
    EXPECT_EQ(ean.right(7 + 3), QStringLiteral("1000100") /*7 C*/ + "101");
    // Add-on 12 (12 mod 4 = 0: sets A, A) after a gap of 20; 52495 (checksum 1: B A B A A).
    const QString two = inner(e.BarEncode("59012341234512", BarType::Ean13, true, false));
    EXPECT_EQ(two.mid(95), QString(20, '0') + "1011" + "0011001" + "01" + "0010011");
    const QString five = inner(e.BarEncode("590123412345752495", BarType::Ean13, true, false));
    EXPECT_EQ(five.mid(95 + 24), QStringLiteral("0111001") + "01" + "0010011" + "01" + "0011101" + "01" + "0001011"
                                     + "01" + "0110001");
    // UPC-E 0123456 5: parities B A A B B A, end guard 010101.
    const QString upce = inner(e.BarEncode("0123456", BarType::UpcE, true, false));
    EXPECT_EQ(upce, QStringLiteral("101") + "0110011" + "0010011" + "0111101" + "0011101" + "0111001" + "0101111"
                        + "010101");
}

TEST(BarEncode, UpcACompressionPrintsTheUpcEOfTheSameNumber)
{
    clsBarCode e;
    const QString upce = e.BarEncode("0123456", BarType::UpcE, true, false);
    for (const char* in : {"01234500006", "012345000065"}) {
        EXPECT_EQ(e.BarEncode(in, BarType::UpcA, true, true), upce) << in;
        EXPECT_EQ(e.pbDataCode, "01234565");
    }
    const QString withAddOn = e.BarEncode("0123450000612", BarType::UpcA, true, true);
    EXPECT_EQ(withAddOn.left(upce.size() - 5), upce.left(upce.size() - 5));
    EXPECT_EQ(e.pbSupplement, "12");
    // 0425261 expands to 04210000526.
    EXPECT_EQ(e.BarEncode("04210000526", BarType::UpcA, true, true), e.BarEncode("0425261", BarType::UpcE, true, false));
    // Digits the suppression would drop are not all zero: refused, not another number.
    for (const char* in : {"01234567890", "01234500016", "01234500003"}) {
        EXPECT_EQ(e.BarEncode(in, BarType::UpcA, true, true), kQuiet10) << in;
        EXPECT_TRUE(e.refusal.startsWith("The UPC A number ")) << in;
        EXPECT_TRUE(e.pbDataCode.isEmpty());
    }
}

TEST(BarEncode, OtherSymbologyPatterns)
{
    clsBarCode e;
    // 2 of 5: check digit in the bars only.
    EXPECT_EQ(inner(e.BarEncode("", BarType::Code25, false, false)), "1110111010111010111");
    EXPECT_EQ(inner(e.BarEncode("", BarType::Code25, true, false)),
              QStringLiteral("1110111010") + "10101110111010" + "111010111");
    const QString checked = e.BarEncode("1234", BarType::Code25, true, false);
    EXPECT_EQ(e.pbDataCode, "1234");
    EXPECT_EQ(checked, e.BarEncode("12340", BarType::Code25, false, false));
    // POSTNET: one character per bar, no quiet zone, frame bars.
    EXPECT_EQ(e.BarEncode("", BarType::Postnet, false, false), "11");
    EXPECT_EQ(e.BarEncode("abc", BarType::Postnet, true, false), "1110001");
    const QString postnet = e.BarEncode("12345", BarType::Postnet, true, false);
    EXPECT_EQ(postnet, QStringLiteral("1") + "00011" "00101" "00110" "01001" "01010" + "01010" + "1");
    EXPECT_EQ(postnet.size(), 32);
    // MSI 123456741: start 110, four bits a digit as 110/100, stop 100100.
    QString msi = "110";
    for (int d : {1, 2, 3, 4, 5, 6, 7, 4, 1})
        for (int bit = 3; bit >= 0; --bit)
            msi += (d >> bit) & 1 ? "110" : "100";
    EXPECT_EQ(inner(e.BarEncode("1234567", BarType::Msi, false, false)), msi + "100100");
    // ITF 012348: pairs interleaved, bar digit in the bars, space digit in the spaces.
    EXPECT_EQ(inner(e.BarEncode("1234", BarType::Itf, true, false)),
              QStringLiteral("1010") + "10010110110100" /*0 1*/ + "10011001010110" /*2 3*/ + "10010110100110" /*4 8*/
                  + "1101");
    // Code 39: R is the check character of CODE 39; "_" stands for the space.
    const QString withR = inner(e.BarEncode("CODE 39", BarType::Code39, true, false));
    const QString noCheck = inner(e.BarEncode("CODE 39", BarType::Code39, false, false));
    const QString r = inner(e.BarEncode("R", BarType::Code39, false, false)).mid(16, 16);
    EXPECT_EQ(withR, noCheck.left(noCheck.size() - 16) + r + noCheck.right(16));
    EXPECT_EQ(inner(e.BarEncode("A B", BarType::Code39, false, false)), inner(e.BarEncode("a_b", BarType::Code39, false, false)));
    EXPECT_EQ(noCheck.left(16), "1000101110111010"); // start "*" (narrow bars and spaces, then gap)
    // Codabar: the six symbols each have their own pattern.
    const QString coda = inner(e.BarEncode("A1:2.3$4/5B", BarType::Codabar, false, false));
    EXPECT_EQ(e.pbDataCode, "A1:2.3$4/5B");
    EXPECT_EQ(coda.left(10 + 1), "10110010010"); // A = 0011010 with wide elements of two modules, then the gap
    // Code 128: start B, A B C, check 1, stop.
    EXPECT_EQ(inner(e.BarEncode("\u00CCABC", BarType::Code128, true, false)),
              fromWidths("211214") + fromWidths("111323") + fromWidths("131123") + fromWidths("131321")
                  + fromWidths("222122") + "1100011101011");
}

// A digit left alone at the end of a set-C run goes in set B: the bars carry exactly 12345.
TEST(BarEncode, Code128LoneDigitAfterSwitchToSetB)
{
    clsBarCode e;
    EXPECT_EQ(inner(e.BarEncode("\u00CD12345", BarType::Code128, true, false)),
              fromWidths("211232") + fromWidths("112232") /*12*/ + fromWidths("131123") /*34*/
                  + fromWidths("114131") /*CODE B*/ + fromWidths("213212") /*'5' = 21*/
                  + fromWidths("311123") /*(105 + 12 + 68 + 300 + 84) mod 103 = 54*/ + "1100011101011");
    EXPECT_EQ(e.pbDataCode, "\u00CD1234554");
    // Before a switch to set B the digit takes that switch's place; before one to set A, it
    // follows CODE A.
    EXPECT_EQ(e.BarEncode("\u00CD123\u00C8A", BarType::Code128, true, false),
              e.BarEncode("\u00CD12\u00C83A", BarType::Code128, true, false));
    EXPECT_EQ(e.BarEncode("\u00CD123\u00C9A", BarType::Code128, true, false),
              e.BarEncode("\u00CD12\u00C93A", BarType::Code128, true, false));
    EXPECT_TRUE(e.refusal.isEmpty());
}

// The control characters are bytes of the template files' page: Ì starts set B under 1252,
// М under 1251, and a page without the character refuses it.
TEST(BarEncode, Code128ControlCharactersThroughTheCodePage)
{
    clsBarCode latin(1252), cyrillic(1251);
    const QString expected = latin.BarEncode("\u00CCABC", BarType::Code128, true, false);
    EXPECT_EQ(cyrillic.BarEncode("\u041CABC", BarType::Code128, true, false), expected);
    EXPECT_EQ(cyrillic.pbDataCode, "\u041CABC1");
    EXPECT_EQ(latin.BarEncode("\u041CABC", BarType::Code128, true, false), kQuiet10);
    EXPECT_TRUE(latin.refusal.startsWith("Initial Code Character Missing."));
    // Æ (198) shifts one character into set A: a tab.
    EXPECT_EQ(inner(latin.BarEncode("\u00CCa\u00C6\tb", BarType::Code128, true, false)).size(), 11 * 6 + 13);
    EXPECT_TRUE(latin.refusal.isEmpty());
}

// Given faulty input, the encoder refuses with the exact text, no bars and empty texts; a
// refusal with a message of its own returns the quiet zones, one through Error alone "".
TEST(BarEncode, RefusesWithTheExactText)
{
    const QString ean8 = QStringLiteral(
        "The EAN 8 string to encode is limited to: \r7- no check-digit supplied\r9- no check-digit with 2 digit "
        "supplemental\r12- no check-digit with 5 digit supplemental\r The check digit is added automatically.\r8- "
        "check-digit supplied \r10- check-digit with 2 digit supplemental\r13- check-digit with 5 digit supplemental.");
    const QString upca = QStringLiteral(
        "UPC A encoding is limited to: \r11-no check-digit supplied, \r13- no check-digit with 2 digit "
        "supplemental,\r16- no check-digit with 5 digit supplemental,\r12- check-digit supplied, \r14- check-digit with "
        "2 digit supplemental, \r17-  check-digit with 5 digit supplemental.");
    const QString upce = QStringLiteral("UPC E encoding is limited to 1 number system character (either 0 or 1) and 6 "
                                        "numeric characters for the manufacturer and product.");
    const QString ns = QStringLiteral("UPC E may only encode number system zero (0) data.");
    const QString start = QStringLiteral("Initial Code Character Missing.\rCorrect first Character for:\rCode A:  "
                                         "ASCII(203)\rCode B:  ASCII(204)\rCode C:  ASCII(205)");
    const QString stops = QStringLiteral("Start/Stop Characters Not Found.Any one of A,B,C or D is attached to the "
                                         "start and end of the bar code");
    const QString invalid = QStringLiteral("Invalid Character Specified");
    const QString msiNumeric = QStringLiteral("MSI data limited to numeric data only");
    const QString msiLength =
        QStringLiteral("MSI data must be at least 3 characters long and no more than 14 characters total");
    const QString length = QStringLiteral("The string to encode is incorrect length.");
    const QString thirtyThree(33, 'A');
    const struct {
        int type;
        QString input;
        QString text;
        const char* source; // of the Error raised; nullptr for none
        bool quiet;         // "0000000000" (else "")
    } cases[] = {
        {BarType::Ean13, "12345678901", length, nullptr, true},
        {BarType::Ean13, "1234567890123456", length, nullptr, true},
        {BarType::Ean13, "", length, nullptr, true},
        {BarType::Ean8, "12345678901", ean8, nullptr, true},
        {BarType::UpcA, "123", upca, nullptr, true},
        {BarType::UpcE, "012345", upce, nullptr, true},
        {BarType::UpcE, "", upce, nullptr, true},
        {BarType::UpcE, "1123456", ns, "UPC E", true},
        {BarType::UpcE, "9123456", ns, "UPC E", true},
        {BarType::Ean13, "5901234123450", "The check digit is incorrect; it should be 7.", nullptr, true},
        {BarType::Ean13, "590123412345012", "The check digit is incorrect; it should be 7.", nullptr, true},
        {BarType::Ean8, "96385070", "The check digit is incorrect; it should be 4.", nullptr, true},
        {BarType::UpcA, "036000291450", "The check digit is incorrect; it should be 2.", nullptr, true},
        {BarType::UpcE, "01234560", "The check digit is incorrect; it should be 5.", nullptr, true},
        {BarType::Codabar, "123", stops, nullptr, true},
        {BarType::Codabar, "", stops, nullptr, true},
        {BarType::Codabar, "A", stops, nullptr, true},
        {BarType::Codabar, "A12;3B", invalid, nullptr, true},
        {BarType::Codabar, "A12\u00C43B", invalid, nullptr, true},
        {BarType::Code128, "ABC", start, nullptr, true},
        {BarType::Code128, "", start, nullptr, true},
        {BarType::Code128, "\u00CCAB\tC", "The character \"\t\" cannot be encoded in code set B.", "Code 128", false},
        {BarType::Code128, "\u00CBAbC", "The character \"b\" cannot be encoded in code set A.", "Code 128", false},
        {BarType::Code128, "\u00CD12A4", "The character \"A\" cannot be encoded in code set C.", "Code 128", false},
        {BarType::Code128, "\u00CCA\u20AC", "The character \"\u20AC\" cannot be encoded in code set B.", "Code 128", false},
        {BarType::Code128, "\u00CCA\u00C9\u00C9", "The character \"\u00C9\" cannot be encoded in code set A.", "Code 128", false},
        {BarType::Code128, "\u00CCA\u00C6", "The character \"\u00C6\" cannot be encoded in code set A.", "Code 128", false},
        {BarType::Code128, "\u00CCA\u0416", "The character \"\u0416\" is not in code page 1252.", "Code 128", false},
        {BarType::Code39, thirtyThree, "3 of 9 barcodes are limited to 32 characters.", "3 of 9", false},
        {BarType::Code39, "AB*C", invalid, nullptr, true},
        {BarType::Code39, "\u00E9t\u00E9", invalid, nullptr, true},
        {BarType::Code39, "\u0131", invalid, nullptr, true}, // dotless i is no I
        {BarType::Msi, "12", msiLength, nullptr, true},
        {BarType::Msi, "123456789012345", msiLength, nullptr, true},
        {BarType::Msi, "12a4", msiNumeric, nullptr, true},
        {BarType::Msi, "-123", msiNumeric, nullptr, true},
        {BarType::Msi, "1 234", msiNumeric, nullptr, true},
        {BarType::Msi, "", msiNumeric, nullptr, true},
        {11, "123", "There is no barcode type 11.", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        Recorder r;
        // A good encoding first: nothing of it may survive the refusal.
        r.encoder.BarEncode("590123412345752495", BarType::Ean13, true, false);
        const QString modules = r.encoder.BarEncode(c.input, c.type, true, false);
        EXPECT_EQ(modules, c.quiet ? kQuiet10 : QString());
        EXPECT_EQ(r.encoder.refusal, c.text);
        EXPECT_TRUE(r.encoder.refused());
        EXPECT_TRUE(r.encoder.pbDataCode.isEmpty());
        EXPECT_TRUE(r.encoder.pbSupplement.isEmpty());
        if (c.source) {
            ASSERT_EQ(r.raised.size(), 1);
            EXPECT_EQ(r.raised[0].number, -2147220904);
            EXPECT_EQ(r.raised[0].source, c.source);
            EXPECT_EQ(r.raised[0].description, c.text);
        } else {
            EXPECT_TRUE(r.raised.isEmpty());
        }
        // And a refusal leaves nothing for the next call either.
        r.encoder.BarEncode("9638507", BarType::Ean8, true, false);
        EXPECT_FALSE(r.encoder.refused());
        EXPECT_EQ(r.encoder.pbDataCode, "96385074");
    }
}

TEST(Ean13CheckDigit, FirstTwelveDigits)
{
    const clsBarCode e;
    EXPECT_EQ(e.Ean13CheckDigit("400638133393"), 1);
    EXPECT_EQ(e.Ean13CheckDigit("4006-3813-3393"), 1);
    EXPECT_EQ(e.Ean13CheckDigit("4006381333939999"), 1);
    EXPECT_EQ(e.Ean13CheckDigit("000000000000"), 0);
    EXPECT_THROW(e.Ean13CheckDigit("40063813339"), AppError);
}

TEST(PrintBarCode, BarsOfAModuleText)
{
    const clsBarCode e;
    BarTable t{{99, 99}};
    EXPECT_EQ(e.PrintBarCode("0110", 5, t), 1);
    EXPECT_EQ(t, (BarTable{{5, 10}}));
    EXPECT_EQ(e.PrintBarCode("1001", 2, t), 2);
    EXPECT_EQ(t, (BarTable{{0, 2}, {6, 2}}));
    EXPECT_EQ(e.PrintBarCode("000", 2, t), 0);
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(e.PrintBarCode("", 2, t), 0);
}
