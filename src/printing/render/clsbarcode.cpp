/*
 * Turns a text into the module string of a linear barcode, one '1' or '0' per module, or per bar
 * for POSTNET. BarEncode clears the last results, hands the text to the encoder of the wanted
 * symbology and adds the quiet zones. The encoder checks the text, builds the modules from pattern
 * tables and sets the text under the bars; on failure it calls refuse or raise, whose flags choose
 * BarEncode's result. The retail symbologies share splitRetail and take their patterns from the
 * ean functions. FillBarTable turns finished modules into bar positions.
 */
#include "clsbarcode.h"

#include "core/base/apperror.h"
#include "core/base/codepage.h"
#include "eansymbols.h"

#include <cstring>

namespace {

// Put before and after the bars. Doubled, it is also the ten-zero result of a refusal with a
// message, so changing its length changes that result too.
const QString kQuiet = QStringLiteral("00000");

// Codabar: 0-9 - $ : / . + A B C D, seven elements each (bar first), '1' wide.
const char kCodabarChars[] = "0123456789-$:/.+ABCD";
// Entry n belongs to character n of kCodabarChars: encodeCodabar uses the position there as the
// index, so both must keep the same order and length.
const char* const kCodabar[20] = {"0000011", "0000110", "0001001", "1100000", "0010010", "1000010", "0100001",
                                  "0100100", "0110000", "1001000", "0001100", "0011000", "1000101", "1010001",
                                  "1010100", "0010101", "0011010", "0101001", "0001011", "0001110"};

// Code 128 values 0-105 and the stop as element widths (bar first).
const char* const kCode128[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

// 2 of 5 (industrial and interleaved): five elements per digit, '1' wide.
const char* const kTwoOfFive[10] = {"00110", "10001", "01001", "11000", "00101",
                                    "10100", "01100", "00011", "10010", "01010"};

// Code 39 values 0-42 (0-9, A-Z, - . space $ / + %), nine elements (bar first), '1' wide.
const char kCode39Chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-._$/+%";
// Indexed by the position in kCode39Chars, which is also the value summed for the check character.
// A space is looked up as '_', at position 38.
const char* const kCode39[43] = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000", "000100101",
    "100100100", "001100100", "100001001", "001001001", "101001000", "000011001", "100011000", "001011000",
    "000001101", "100001100", "001001100", "000011100", "100000011", "001000011", "101000010", "000010011",
    "100010010", "001010010", "000000111", "100000110", "001000110", "000010110", "110000001", "011000001",
    "111000000", "010010001", "110010000", "011010000", "010000101", "110000100", "011000100", "010101000",
    "010100010", "010001010", "000101010"};
// The start and stop character has no value and stays outside the tables above, so a '*' in the
// text is refused.
const char kCode39Star[] = "010010100";

// Five bars per digit, '1' full height and '0' half height; each entry has exactly two full bars.
const char* const kPostnet[10] = {"11000", "00011", "00101", "00110", "01001",
                                  "01010", "01100", "10001", "10010", "10100"};

// Holds only for the characters 0 to 9. The result is used as an index into ten-entry tables, so
// callers filter or test the text first.
int digitAt(const QString& s, int i) { return s.at(i).unicode() - '0'; }

// Only ASCII letters change: a letter of another script must stay outside every set.
QString asciiUpper(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= 'a' && c <= 'z')
            c = QChar(c.unicode() - 32);
    return out;
}

// Elements by width flags, alternately bar and space starting with a bar.
QString elements(const char* flags, int wideBar, int wideSpace)
{
    // With both wide widths 2, "0000011" becomes 101010011. An odd number of flags ends in a bar,
    // so the caller adds the space between characters.
    QString out;
    for (int i = 0; flags[i]; ++i) {
        const bool bar = i % 2 == 0;
        const int n = flags[i] == '1' ? (bar ? wideBar : wideSpace) : 1;
        out += QString(n, bar ? '1' : '0');
    }
    return out;
}

// Modules from element widths given as digits, bar first.
QString widths(const char* w)
{
    // "212222" gives 11011001100. Six widths end in a space, which separates the symbols; the
    // seven of the Code 128 stop end in a bar.
    QString out;
    for (int i = 0; w[i]; ++i)
        out += QString(w[i] - '0', i % 2 == 0 ? '1' : '0');
    return out;
}

QString joined(std::initializer_list<const char*> lines)
{
    QStringList parts;
    for (const char* l : lines)
        parts << QString::fromLatin1(l);
    return parts.join(QChar('\r'));
}

// The MSI check digit (modulo 10): the digits at odd places from the right, read as one number
// and doubled, give their digit sum; the other digits add theirs.
int msiCheck(const QString& digits)
{
    // For 1234 the odd places from the right hold 2 and 4: 24 doubled is 48, digit sum 12, plus 1
    // and 3 makes 16, so the check digit is 4.
    QString odd;
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i) {
        if ((digits.size() - i) % 2 == 1)
            odd += digits.at(i);
        else
            sum += digitAt(digits, i);
    }
    for (QChar c : QString::number(odd.toULongLong() * 2))
        sum += c.unicode() - '0';
    // The outer modulo turns 10 into 0: 123 gives 13, doubled 26, digit sum 8, plus 2 makes 10, so
    // the check digit is 0.
    return (10 - sum % 10) % 10;
}

} // namespace

// Both Code 39 names give the same type, so their difference, the check character, has to reach
// BarEncode through IncludeCheckDigit. After the fallback to Codabar, a text without start and
// stop letters is refused.
int BarcodeTypeCode(const QString& name)
{
    static const struct {
        const char* name;
        int type;
    } kNames[] = {{"CODE39", 3}, {"CODE39S", 3}, {"CODABAR", 0}, {"CODE128", 1}, {"CODE25", 2}, {"EAN13", 5},
                  {"EAN8", 4},   {"ITF", 6},     {"MSI", 7},     {"POSTNET", 8}, {"UPCA", 9},   {"UPCE", 10}};
    const QString upper = name.toUpper();
    for (const auto& n : kNames)
        if (upper == QLatin1String(n.name))
            return n.type;
    return BarType::Codabar;
}

// Tests for ASCII digits and not for Unicode ones: digitAt subtracts '0', and a digit of another
// script would give an index far outside the tables.
void KeepDigits(QString& text)
{
    QString digits;
    for (QChar c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    text = digits;
}

// A '1' after a '0' or at the start opens a bar, and each further '1' widens the last entry: with
// width 20, 0110100 gives a bar at 20, 40 wide, and one at 80, 20 wide. Neighbouring full bars of
// a POSTNET text would merge here, because that text has no spaces between its bars.
BarTable FillBarTable(const QString& modules, long moduleWidth)
{
    BarTable table;
    bool inBar = false;
    for (int p = 0; p < modules.size(); ++p) {
        const bool bar = modules.at(p) == '1';
        if (bar && !inBar)
            table.append({moduleWidth * p, moduleWidth});
        else if (bar)
            table.last().width += moduleWidth;
        inBar = bar;
    }
    return table;
}

// The accepted pages store one byte per character, so in encodeCode128 a byte's index is also the
// character's index in the text, which its messages rely on.
clsBarCode::clsBarCode(int codePage)
    : codePage_(codePage >= 1250 && codePage <= 1257 ? codePage : 1252)
{
}

// Sets messageGiven_, which makes BarEncode return ten zeros. The first reason of a call stays; a
// later refuse or raise does not replace it.
void clsBarCode::refuse(const QString& message)
{
    failed_ = true;
    messageGiven_ = true;
    if (refusal.isEmpty())
        refusal = message;
}

// Leaves messageGiven_ alone, so BarEncode returns an empty string unless refuse was called as
// well. The reason is stored before the handler runs, and stays in refusal when no handler is set.
void clsBarCode::raise(const QString& source, const QString& description)
{
    failed_ = true;
    if (refusal.isEmpty())
        refusal = description;
    if (Error)
        Error(BarcodeErrorNumber, source, description);
}

QString clsBarCode::BarEncode(const QString& DataToEncode, int TypeOfBarCode, bool IncludeCheckDigit, bool Compress)
{
    // The reset must come before any encoder runs: refuse and raise keep a reason that is already
    // there, so one left from the last call would hide the new one.
    pbDataCode.clear();
    pbSupplement.clear();
    refusal.clear();
    failed_ = false;
    messageGiven_ = false;
    mbtBarCodeType = TypeOfBarCode;

    const QString text = DataToEncode;
    QString bars;
    switch (TypeOfBarCode) {
    case BarType::Codabar: bars = encodeCodabar(text); break;
    case BarType::Code128: bars = encodeCode128(text); break;
    case BarType::Code25: bars = encodeCode25(text, IncludeCheckDigit); break;
    case BarType::Code39: bars = encodeCode39(text, IncludeCheckDigit); break;
    case BarType::Ean8: bars = encodeEan8(text); break;
    case BarType::Ean13: bars = encodeEan13(text); break;
    case BarType::Itf: bars = encodeItf(text, IncludeCheckDigit); break;
    case BarType::Msi: bars = encodeMsi(text); break;
    case BarType::Postnet: bars = encodePostnet(text, IncludeCheckDigit); break;
    case BarType::UpcA: bars = encodeUpcA(text, Compress); break;
    case BarType::UpcE: bars = encodeUpcE(text); break;
    default: refuse(QStringLiteral("There is no barcode type %1.").arg(TypeOfBarCode)); break;
    }
    // The flag decides, not the modules returned. Clearing both texts here means an encoder can
    // fail at any step without leaving part of a result.
    if (failed_) {
        pbDataCode.clear();
        pbSupplement.clear();
        return messageGiven_ ? kQuiet + kQuiet : QString();
    }
    // In POSTNET a '0' is a half-height bar, so quiet zones made of zeros would print as ten extra
    // bars.
    if (TypeOfBarCode == BarType::Postnet)
        return bars;
    return kQuiet + bars + kQuiet;
}

int clsBarCode::Ean13CheckDigit(const QString& text) const
{
    QString digits = text;
    KeepDigits(digits);
    if (digits.size() < 12)
        throw AppError(BarcodeErrorNumber, QStringLiteral("An EAN-13 check digit needs 12 digits."));
    // Only the first 12 digits count, so a number that already carries its check digit can be
    // passed whole.
    return ean::CheckDigit(digits.left(12));
}

long clsBarCode::PrintBarCode(const QString& DataCode, long lngWidth, BarTable& table) const
{
    table = FillBarTable(DataCode, lngWidth);
    return table.size();
}

// Codabar --------------------------------------------------------------------------------------

QString clsBarCode::encodeCodabar(const QString& input)
{
    // Start and stop letters come from the text itself, and upper-casing lets a12b pass as A12B.
    // Two characters are the minimum, so a lone A cannot serve as both start and stop.
    const QString text = asciiUpper(input);
    auto isStartStop = [](QChar c) { return c >= 'A' && c <= 'D'; };
    if (text.size() < 2 || !isStartStop(text.front()) || !isStartStop(text.back())) {
        refuse(QStringLiteral("Start/Stop Characters Not Found.Any one of A,B,C or D is attached to the start "
                              "and end of the bar code"));
        return {};
    }
    QString out;
    for (QChar c : text) {
        // strchr also finds the terminating zero, so a zero character would give an index one past
        // the table. A character from 128 up would be cut to one byte by the cast and could match
        // a wrong entry.
        const char* at = c.unicode() < 128 && c.unicode() ? std::strchr(kCodabarChars, char(c.unicode())) : nullptr;
        if (!at) {
            refuse(QStringLiteral("Invalid Character Specified"));
            return {};
        }
        // One narrow space between characters, since each pattern starts and ends with a bar.
        if (!out.isEmpty())
            out += '0';
        out += elements(kCodabar[at - kCodabarChars], 2, 2);
    }
    pbDataCode = text;
    return out;
}

// Code 128 -------------------------------------------------------------------------------------

QString clsBarCode::encodeCode128(const QString& text)
{
    const QString startMessage = joined({"Initial Code Character Missing.", "Correct first Character for:",
                                         "Code A:  ASCII(203)", "Code B:  ASCII(204)", "Code C:  ASCII(205)"});
    qsizetype missing = -1;
    // Start, switch and shift characters are recognised by their byte values, 198 to 205, so the
    // text has to be in the code page before anything is tested.
    const auto converted = TextToCodePage(text, codePage_, &missing);
    if (!converted) {
        // When the first character has no byte there can be no valid start, so the start message
        // fits. A later one goes to Error with the character named.
        if (missing <= 0)
            refuse(startMessage);
        else
            raise(QStringLiteral("Code 128"), QStringLiteral("The character \"%1\" is not in code page %2.")
                                                  .arg(text.at(missing))
                                                  .arg(codePage_));
        return {};
    }
    const QByteArray bytes = *converted;
    // Without the uchar cast, bytes from 128 up would be negative where char is signed, and the
    // start character would never be found.
    const auto code = [&](int i) { return int(uchar(bytes.at(i))); };
    if (bytes.isEmpty() || code(0) < 203 || code(0) > 205) {
        refuse(startMessage);
        return {};
    }
    enum Set { A, B, C };
    static const char kSetName[] = "ABC";
    const auto outside = [&](int i, int set) {
        raise(QStringLiteral("Code 128"), QStringLiteral("The character \"%1\" cannot be encoded in code set %2.")
                                              .arg(text.at(i))
                                              .arg(QChar(kSetName[set])));
    };
    // The value of an ordinary character in code set A or B, -1 outside the set.
    const auto valueIn = [](int c, int set) {
        // Set A takes control characters 0-31 as values 64-95 and 32-95 as 0-63; set B takes
        // 32-127 as 0-95.
        if (set == A)
            return c < 32 ? c + 64 : c < 96 ? c - 32 : -1;
        return c >= 32 && c < 128 ? c - 32 : -1;
    };
    // The bounds test lets the loop look one byte ahead at the end of the text.
    const auto isDigit = [&](int i) { return i < bytes.size() && code(i) >= '0' && code(i) <= '9'; };

    QList<int> symbols; // after the start
    int set = code(0) - 203;
    for (int i = 1; i < bytes.size();) {
        const int c = code(i);
        if (set == C) {
            if (c == 200 || c == 201) {
                // Switch characters lie 100 above their symbol value: 200 becomes 100 (to set B)
                // and 201 becomes 101 (to set A).
                symbols << c - 100;
                set = c == 200 ? B : A;
                ++i;
            } else if (isDigit(i) && isDigit(i + 1)) {
                // Set C packs two digits into one symbol, so the characters 1 and 2 become the
                // value 12.
                symbols << (c - '0') * 10 + code(i + 1) - '0';
                i += 2;
            } else if (isDigit(i) && (i + 1 == bytes.size() || code(i + 1) == 200 || code(i + 1) == 201)) {
                // A digit left alone: in set B (or A when switching there anyway), so that the bars
                // carry exactly the digits given and not a padded pair.
                const bool toA = i + 1 < bytes.size() && code(i + 1) == 201;
                // For 205 1 2 3 the pair gives 12, then the lone 3 gives 100 (to set B) and 19. A
                // switch character after the lone digit is used up here too, as the switch has
                // just been written; otherwise it would be encoded twice.
                set = toA ? A : B;
                symbols << (toA ? 101 : 100) << c - 32;
                i += i + 1 < bytes.size() ? 2 : 1;
            } else {
                outside(i, C);
                return {};
            }
            continue;
        }
        if (c == 199 || (set == A && c == 200) || (set == B && c == 201)) {
            symbols << c - 100;
            set = c == 199 ? C : c == 200 ? B : A;
            ++i;
        } else if (c == 198) {
            // A shift borrows the other set for one character and leaves `set` as it is: in set B,
            // 198 and a tab (9) give 98 and 73. A shift at the end of the text has nothing to act
            // on and is reported itself.
            const int other = set == A ? B : A;
            if (i + 1 >= bytes.size() || valueIn(code(i + 1), other) < 0) {
                outside(i + 1 < bytes.size() ? i + 1 : i, other);
                return {};
            }
            symbols << 98 << valueIn(code(i + 1), other);
            i += 2;
        } else if (valueIn(c, set) >= 0) {
            symbols << valueIn(c, set);
            ++i;
        } else {
            outside(i, set);
            return {};
        }
    }
    // Bytes 203 to 205 give the start values 103 to 105. The start counts once and each later
    // symbol by its place: 204 followed by A is 104 + 33 x 1 = 137, and 137 modulo 103 gives check
    // value 34.
    const int start = code(0) - 100;
    long sum = start;
    QString out = widths(kCode128[start]);
    for (int p = 0; p < symbols.size(); ++p) {
        sum += long(symbols[p]) * (p + 1);
        out += widths(kCode128[symbols[p]]);
    }
    const int check = int(sum % 103);
    out += widths(kCode128[check]) + widths(kCode128[106]);
    // The data text is the whole input, start and switch characters included, followed by the
    // check value in decimal.
    pbDataCode = text + QString::number(check);
    return out;
}

// Industrial 2 of 5, ITF ----------------------------------------------------------------------

QString clsBarCode::encodeCode25(const QString& input, bool check)
{
    QString digits = input;
    KeepDigits(digits);
    // The check digit goes into the bars but not into the data text: 123 stays 123 there while
    // 1234 is encoded, as 1 + 2 + 3 needs 4 to reach ten.
    pbDataCode = digits;
    QString encoded = digits;
    if (check) {
        int sum = 0;
        for (int i = 0; i < digits.size(); ++i)
            sum += digitAt(digits, i);
        encoded += QString::number((10 - sum % 10) % 10);
    }
    QString out = QStringLiteral("1110111010");
    // Only the bars carry data, three modules wide or one; each is followed by a single space
    // module.
    for (int i = 0; i < encoded.size(); ++i)
        for (const char* f = kTwoOfFive[digitAt(encoded, i)]; *f; ++f)
            out += (*f == '1' ? QStringLiteral("111") : QStringLiteral("1")) + '0';
    return out + QStringLiteral("111010111");
}

QString clsBarCode::encodeItf(const QString& input, bool check)
{
    QString digits = input;
    KeepDigits(digits);
    if (check) {
        // The check digit makes the count even: a leading zero first when it is even already.
        if (digits.size() % 2 == 0)
            digits.prepend('0');
        digits += QString::number(ean::CheckDigit(digits));
    } else if (digits.size() % 2 == 1) {
        digits.prepend('0');
    }
    // Unlike in encodeCode25, the data text includes the check digit and any leading zero.
    pbDataCode = digits;
    QString out = QStringLiteral("1010");
    // Digits go in pairs, the first in the bars and the second in the spaces between them, so 12
    // gives 11010010101100. The steps above made the count even; an odd last digit would be
    // dropped.
    for (int i = 0; i + 1 < digits.size(); i += 2) {
        const char* bar = kTwoOfFive[digitAt(digits, i)];
        const char* space = kTwoOfFive[digitAt(digits, i + 1)];
        for (int j = 0; j < 5; ++j) {
            out += QString(bar[j] == '1' ? 2 : 1, '1');
            out += QString(space[j] == '1' ? 2 : 1, '0');
        }
    }
    return out + QStringLiteral("1101");
}

// Code 39 --------------------------------------------------------------------------------------

QString clsBarCode::encodeCode39(const QString& input, bool check)
{
    // Uses raise alone, so BarEncode returns an empty string here, while an invalid character
    // further down gives ten zeros.
    if (input.size() > 32) {
        raise(QStringLiteral("3 of 9"), QStringLiteral("3 of 9 barcodes are limited to 32 characters."));
        return {};
    }
    const QString text = asciiUpper(input).replace(' ', '_');
    // Nine elements, three of them wide, and the gap make 16 modules per character.
    const auto character = [](const char* flags) { return elements(flags, 3, 3) + '0'; };
    QString out = character(kCode39Star);
    int sum = 0;
    for (QChar c : text) {
        const char* at = c.unicode() < 128 && c.unicode() ? std::strchr(kCode39Chars, char(c.unicode())) : nullptr;
        if (!at) {
            refuse(QStringLiteral("Invalid Character Specified"));
            return {};
        }
        const int value = int(at - kCode39Chars);
        sum += value;
        out += character(kCode39[value]);
    }
    // For AB the values 10 and 11 add up to 21, so the check character is L. It is in the bars
    // only; the data text leaves it out.
    if (check)
        out += character(kCode39[sum % 43]);
    pbDataCode = text;
    return out + character(kCode39Star);
}

// MSI, POSTNET ---------------------------------------------------------------------------------

QString clsBarCode::encodeMsi(const QString& text)
{
    // An empty text counts as not numeric and gets that message, not the one about length.
    bool digitsOnly = !text.isEmpty();
    for (QChar c : text)
        digitsOnly = digitsOnly && c >= '0' && c <= '9';
    if (!digitsOnly) {
        refuse(QStringLiteral("MSI data limited to numeric data only"));
        return {};
    }
    if (text.size() < 3 || text.size() > 14) {
        refuse(QStringLiteral("MSI data must be at least 3 characters long and no more than 14 characters total"));
        return {};
    }
    // The second check digit covers the first one as well, so the order matters: 123 becomes 1230,
    // then 12302. The length limits apply before both are added.
    QString digits = text + QString::number(msiCheck(text));
    digits += QString::number(msiCheck(digits));
    QString out = QStringLiteral("110");
    for (int i = 0; i < digits.size(); ++i) {
        const int d = digitAt(digits, i);
        // Four bits, highest first, three modules each: 5 is 0101 and gives 100110100110.
        for (int bit = 3; bit >= 0; --bit)
            out += (d >> bit) & 1 ? QStringLiteral("110") : QStringLiteral("100");
    }
    pbDataCode = digits;
    return out + QStringLiteral("100100");
}

QString clsBarCode::encodePostnet(const QString& input, bool check)
{
    QString digits = input;
    KeepDigits(digits);
    pbDataCode = digits;
    QString out = QStringLiteral("1");
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i) {
        sum += digitAt(digits, i);
        out += QLatin1String(kPostnet[digitAt(digits, i)]);
    }
    // Brings the digit sum to a multiple of ten: 12345 adds up to 15 and gets a 5, making 32 bars
    // with the two framing ones. The data text leaves this digit out.
    if (check)
        out += QLatin1String(kPostnet[(10 - sum % 10) % 10]);
    return out + '1';
}

// EAN and UPC ----------------------------------------------------------------------------------

bool clsBarCode::splitRetail(const QString& text, int base, const QString& countMessage, QString& data,
                             QString& addOn, const std::function<int(const QString&)>& check)
{
    QString digits = text;
    KeepDigits(digits);
    const int extra = digits.size() - base; // 0, 1: no add-on; 2, 3: two digits; 5, 6: five
    if (extra < 0 || extra == 4 || extra > 6) {
        refuse(countMessage);
        return false;
    }
    // After the add-on is cut off, base or base + 1 digits remain. With base 7 and 10 digits,
    // extra is 3: the last two are the add-on and the eighth is a supplied check digit.
    const int addOnSize = extra >= 5 ? 5 : extra >= 2 ? 2 : 0;
    data = digits.left(digits.size() - addOnSize);
    addOn = digits.right(addOnSize);
    const int expected = check(data.left(base));
    // On success data holds base + 1 digits, check digit included, whichever way the number was
    // given.
    if (data.size() == base) {
        data += QString::number(expected);
    } else if (digitAt(data, base) != expected) {
        refuse(QStringLiteral("The check digit is incorrect; it should be %1.").arg(expected));
        return false;
    }
    return true;
}

QString clsBarCode::encodeEan13(const QString& text)
{
    QString data, addOn;
    if (!splitRetail(text, 12, QStringLiteral("The string to encode is incorrect length."), data, addOn,
                     ean::CheckDigit))
        return {};
    // Set only after splitRetail accepted the number. The add-on is in both texts, so a reader of
    // pbDataCode can find its length through pbSupplement.
    pbSupplement = addOn;
    pbDataCode = data + addOn;
    return ean::Ean13Symbol(data) + ean::AddOnSymbol(addOn, 20);
}

QString clsBarCode::encodeEan8(const QString& text)
{
    const QString message = joined({"The EAN 8 string to encode is limited to: ", "7- no check-digit supplied",
                                    "9- no check-digit with 2 digit supplemental",
                                    "12- no check-digit with 5 digit supplemental",
                                    " The check digit is added automatically.", "8- check-digit supplied ",
                                    "10- check-digit with 2 digit supplemental",
                                    "13- check-digit with 5 digit supplemental."});
    QString data, addOn;
    if (!splitRetail(text, 7, message, data, addOn, ean::CheckDigit))
        return {};
    pbSupplement = addOn;
    pbDataCode = data + addOn;
    return ean::Ean8Symbol(data) + ean::AddOnSymbol(addOn, 20);
}

QString clsBarCode::encodeUpcA(const QString& text, bool compress)
{
    const QString message = joined({"UPC A encoding is limited to: ", "11-no check-digit supplied, ",
                                    "13- no check-digit with 2 digit supplemental,",
                                    "16- no check-digit with 5 digit supplemental,", "12- check-digit supplied, ",
                                    "14- check-digit with 2 digit supplemental, ",
                                    "17-  check-digit with 5 digit supplemental."});
    QString data, addOn;
    if (!splitRetail(text, 11, message, data, addOn, ean::CheckDigit))
        return {};
    if (!compress) {
        pbSupplement = addOn;
        pbDataCode = data + addOn;
        return ean::UpcASymbol(data) + ean::AddOnSymbol(addOn, 20);
    }
    // Zero suppression; taken only when the UPC-E symbol reads back as this very number.
    const QString n = data.left(11);
    // The ends of the manufacturer part choose the form: 01200000789 becomes 0127890, 01230000045
    // becomes 0123453, 01234000005 becomes 0123454 and 01234500006 becomes 0123456.
    const QString m345 = n.mid(3, 3);
    QString seven;
    if (m345 == "000" || m345 == "100" || m345 == "200")
        seven = n.left(3) + n.mid(8, 3) + n.at(3);
    else if (m345.mid(1) == "00")
        seven = n.left(4) + n.mid(9, 2) + '3';
    else if (n.at(5) == '0')
        seven = n.left(5) + n.at(10) + '4';
    else
        seven = n.left(6) + n.at(10);
    // The cases above do not look at every digit they drop, such as the first two product digits
    // in the first case, so only expanding again shows whether any was lost.
    if (ean::ExpandUpcE(seven) != n) {
        refuse(QStringLiteral("The UPC A number %1 has no UPC E form.").arg(n));
        return {};
    }
    // The check digit is left out and encodeUpcE works it out again; the expanded number is the
    // same, so the digit is too. The add-on keeps its length and is split off again there.
    return encodeUpcE(seven + addOn);
}

QString clsBarCode::encodeUpcE(const QString& text)
{
    const QString message = QStringLiteral("UPC E encoding is limited to 1 number system character (either 0 or 1) "
                                           "and 6 numeric characters for the manufacturer and product.");
    QString digits = text;
    KeepDigits(digits);
    if (!digits.isEmpty() && digits.front() != '0') {
        const QString ns = QStringLiteral("UPC E may only encode number system zero (0) data.");
        // Both calls are wanted: refuse makes BarEncode return ten zeros, and raise also informs
        // the Error handler.
        refuse(ns);
        raise(QStringLiteral("UPC E"), ns);
        return {};
    }
    QString data, addOn;
    // The check digit belongs to the expanded UPC-A number, not to the seven digits that are
    // printed.
    const auto check = [](const QString& seven) { return ean::CheckDigit(ean::ExpandUpcE(seven)); };
    if (!splitRetail(digits, 7, message, data, addOn, check))
        return {};
    pbSupplement = addOn;
    pbDataCode = data + addOn;
    return ean::UpcESymbol(data) + ean::AddOnSymbol(addOn, 20);
}
