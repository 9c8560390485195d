/*
 * Checks the encoder in-process against values worked out by hand, without an outside decoder.
 * Most tests set quality and factors on a cJpeg, capture a picture with SampleHDC, then read the
 * quantised blocks and scan layout, or split encodedBytes() into segments and look into those.
 * Settings must come before the capture, because a capture keeps the ones it was made with. The
 * Huffman tests call OptimalHuffmanTable directly with symbol counts. Some tests change
 * process-wide state (MainCharset, the file size limit, the SIGXFSZ handler) and put it back
 * before they end.
 */
#include "jpegfile.h"

#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/version.h"
#include "printing/cjpeg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <set>
#include <gtest/gtest.h>
#include <sys/resource.h>

using jpegtest::count;
using jpegtest::Segment;
using jpegtest::segmentsOf;

namespace {

// A file that can't be opened gives a marker text, so it can't pass for an empty file in a
// comparison.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// One colour throughout leaves every AC coefficient at 0, so tests can work out a block from its
// DC value alone.
QImage flat(int w, int h, QRgb colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// "1011..." as bytes, the last one filled with 1-bits, 0x00 after each 0xFF.
QByteArray bitsToBytes(const QString& bits)
{
    // Works on a copy padded to whole bytes: "10" becomes 10111111, the byte 0xBF.
    QString all = bits;
    while (all.size() % 8)
        all += '1';
    QByteArray out;
    for (qsizetype i = 0; i < all.size(); i += 8) {
        out.append(char(all.mid(i, 8).toInt(nullptr, 2)));
        // JPEG readers take 0xFF followed by a non-zero byte as a marker, so a data byte of 0xFF
        // needs the zero after it. The loop walks the bit string, not the output, so the extra
        // byte doesn't shift what follows.
        if (out.endsWith(char(0xFF)))
            out.append(char(0));
    }
    return out;
}

// Turns a thrown AppError into "number description", so one string comparison checks both, and a
// call that doesn't throw shows up as "no error". Other exception types pass through and fail the
// test.
QString errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const AppError& e) {
        return QString("%1 %2").arg(e.number()).arg(e.description());
    }
    return "no error";
}

struct Factors {
    long h1, v1, h2, v2, h3, v3;
};

void setFactors(cJpeg& j, const Factors& f) { j.SetSamplingFrequencies(f.h1, f.v1, f.h2, f.v2, f.h3, f.v3); }

// The result points into the given vector and is valid only as long as that vector lives; it is
// null when there are not more than nth matches. nth counts down on matching markers only, because
// && skips the decrement for the others.
const Segment* firstOf(const std::vector<Segment>& segments, int marker, int nth = 0)
{
    for (const Segment& s : segments)
        if (s.marker == marker && nth-- == 0)
            return &s;
    return nullptr;
}

// The symbols of the DHT segment of class (0 DC, 1 AC) and table.
QByteArray huffmanSymbols(const std::vector<Segment>& segments, int tableClass, int table)
{
    // The payload starts with one byte of class and table (0x10 for AC table 0), then 16 counts of
    // codes per length, so the symbols start at byte 17. This expects one table per DHT segment.
    for (const Segment& s : segments)
        if (s.marker == 0xC4 && uchar(s.payload.at(0)) == tableClass * 16 + table)
            return s.payload.mid(17);
    return "<none>";
}

} // namespace

TEST(JpegTables, QualityScalesTheExampleTablesRoundingHalvesToEven)
{
    struct Case { long quality; std::vector<int> lumaStart; int chromaFirst; };
    // The expected entries equal (base x scale + 50) / 100 with halves to even, where scale is
    // 5000 / quality below 50 and 200 - 2 x quality from there. At quality 75 the scale is 50:
    // base 16 gives 8.5 -> 8, base 14 gives 7.5 -> 8. Results are held within 1 to 255, which the
    // rows for quality 1 and 100 reach.
    const Case cases[] = {
        {75, {8, 6, 6, 8, 6, 6, 8, 8}, 9},
        {90, {4, 3, 3, 3, 3, 2, 4, 3}, 4},
        {50, {16, 12, 12, 14, 12, 10, 16, 14}, 18}, // odd bases raised by one: 17.5 -> 18
        {16, {50, 35, 38, 44, 38, 32, 50, 44}, 54}, // scale 5000/16 = 312.5 -> 312, not 313
        {1, {255, 255, 255, 255, 255, 255, 255, 255}, 255},
        {100, {1, 1, 1, 1, 1, 1, 1, 1}, 1},
    };
    for (const Case& c : cases) {
        cJpeg j;
        j.Quality(c.quality);
        EXPECT_EQ(j.Quality(), c.quality);
        // The tables are held in zigzag order, so these are the first eight entries of the zigzag
        // walk, not the first row.
        const std::vector<int> start(j.quantTable(0).begin(), j.quantTable(0).begin() + 8);
        EXPECT_EQ(start, c.lumaStart) << "quality " << c.quality;
        EXPECT_EQ(j.quantTable(1)[0], c.chromaFirst) << "quality " << c.quality;
    }
    cJpeg j;
    EXPECT_EQ(j.Quality(), 75); // a new encoder
    EXPECT_EQ(j.quantTable(0)[63], 50); // 99 x 50: 50 -> 50.00 (last in zigzag is 99)
}

TEST(JpegTables, QualityOutsideOneToHundredChangesNothing)
{
    cJpeg j;
    j.Quality(90);
    // auto makes a copy here, so later calls on j can't change what the loop compares with.
    const auto before = j.quantTable(0);
    // Unlike bad sampling factors, a bad quality raises no error; the call is simply ignored.
    for (long q : {0L, 101L, -5L}) {
        j.Quality(q);
        EXPECT_EQ(j.Quality(), 90) << q;
        EXPECT_EQ(j.quantTable(0), before) << q;
    }
}

TEST(JpegTables, CoefficientsRoundHalvesToEven)
{
    // Flat blue (0, 0, b): Cb = b / 2 exactly, and its DC = 8 Cb / step; quality 77's first
    // chrominance step is 8, so DC = b / 2, an exact half for odd b.
    struct Case { int blue; int dc; };
    // Blue 5 gives 2.5 -> 2 and blue 7 gives 3.5 -> 4, so neither truncation nor rounding halves
    // up would pass both. Blue 6 gives 3 exactly.
    for (const Case c : {Case{5, 2}, Case{7, 4}, Case{6, 3}}) {
        cJpeg j;
        j.Quality(77);
        // The worked values hold only for a step of 8, so the test stops here if the table
        // differs.
        ASSERT_EQ(j.quantTable(1)[0], 8);
        ASSERT_EQ(j.SampleHDC(flat(16, 16, qRgb(0, 0, c.blue)), 16, 16, 0, 0), 0);
        EXPECT_EQ(j.components()[1].coefficients[0], c.dc) << c.blue;
    }
}

TEST(JpegSampling, FactorsOutOfRangeAreRefusedAndTheOldOnesKept)
{
    // Each set has at least one factor outside 1 to 4. A single zero among the chroma factors
    // doesn't mean greyscale, and the last set shows that a greyscale request still has its luma
    // factors checked.
    const Factors bad[] = {{0, 1, 1, 1, 1, 1}, {1, 5, 1, 1, 1, 1}, {2, 2, 0, 1, 1, 1},
                           {2, 2, 1, 1, 1, 5}, {2, 2, -1, 1, 1, 1}, {5, 1, 0, 0, 0, 0}};
    for (const Factors& f : bad) {
        cJpeg j;
        // 1x2 differs from the default 2x2, so the checks below can tell kept factors from factors
        // reset to the default.
        j.SetSamplingFrequencies(1, 2, 1, 1, 1, 1);
        EXPECT_EQ(errorOf([&] { setFactors(j, f); }), "1 Invalid Sampling Value") << f.h1 << f.v1 << f.h2 << f.v3;
        ASSERT_EQ(j.SampleHDC(flat(16, 16, qRgb(1, 2, 3)), 16, 16, 0, 0), 0);
        ASSERT_EQ(j.components().size(), 3u);
        EXPECT_EQ(j.components()[0].v, 2);
        EXPECT_EQ(j.components()[0].h, 1);
    }
}

TEST(JpegSampling, BlockGridsMcusAndScans)
{
    struct Case {
        const char* what;
        int w, h;
        Factors f;
        std::vector<std::pair<int, int>> grids; // blocks across, down per component
        std::vector<std::vector<int>> scans;
        std::vector<std::pair<int, int>> mcus;
        std::vector<long> dummies;
    };
    // A component's size is the picture's times its factor over the largest factor, rounded up,
    // then cut into blocks of 8. For 20x20 with 2x2, Y has 3x3 blocks and chroma (10 pixels) 2x2.
    // The 16-pixel MCUs number 2x2 and hold 4 x 4 = 16 Y blocks, so 16 - 9 = 7 are dummies. A scan
    // with one component has one block per MCU and no dummies. Components share a scan while their
    // h x v products sum to at most 10: 9 + 1 fits, and the next 2 starts a new scan.
    const Case cases[] = {
        {"default 20x20", 20, 20, {2, 2, 1, 1, 1, 1}, {{3, 3}, {2, 2}, {2, 2}}, {{0, 1, 2}}, {{2, 2}}, {7}},
        {"default 1x1", 1, 1, {2, 2, 1, 1, 1, 1}, {{1, 1}, {1, 1}, {1, 1}}, {{0, 1, 2}}, {{1, 1}}, {3}},
        {"default 17x9", 17, 9, {2, 2, 1, 1, 1, 1}, {{3, 2}, {2, 1}, {2, 1}}, {{0, 1, 2}}, {{2, 1}}, {2}},
        {"4:4:4 20x20", 20, 20, {1, 1, 1, 1, 1, 1}, {{3, 3}, {3, 3}, {3, 3}}, {{0, 1, 2}}, {{3, 3}}, {0}},
        {"2x1 17x9", 17, 9, {2, 1, 1, 1, 1, 1}, {{3, 2}, {2, 2}, {2, 2}}, {{0, 1, 2}}, {{2, 2}}, {2}},
        {"4x4 in two scans", 20, 20, {4, 4, 1, 1, 1, 1}, {{3, 3}, {1, 1}, {1, 1}}, {{0}, {1, 2}}, {{3, 3}, {1, 1}}, {0, 0}},
        {"greyscale", 17, 9, {3, 2, 0, 0, 0, 0}, {{3, 2}}, {{0}}, {{3, 2}}, {0}},
        {"sum above 10", 40, 40, {3, 3, 1, 1, 2, 1}, {{5, 5}, {2, 2}, {4, 2}}, {{0, 1}, {2}}, {{2, 2}, {4, 2}}, {11, 0}},
    };
    for (const Case& c : cases) {
        cJpeg j;
        setFactors(j, c.f);
        ASSERT_EQ(j.SampleHDC(jpegtest::photoLike(c.w, c.h), c.w, c.h, 0, 0), 0) << c.what;
        std::vector<std::pair<int, int>> grids;
        for (const cJpeg::Component& k : j.components()) {
            grids.push_back({k.blockColumns, k.blockRows});
            // Only real blocks are stored, 64 coefficients each; dummy blocks are counted per scan
            // and take no room here.
            EXPECT_EQ(k.coefficients.size(), size_t(k.blockColumns * k.blockRows * 64)) << c.what;
        }
        EXPECT_EQ(grids, c.grids) << c.what;
        std::vector<std::vector<int>> scans;
        std::vector<std::pair<int, int>> mcus;
        std::vector<long> dummies;
        for (const cJpeg::Scan& s : j.scans()) {
            scans.push_back(s.components);
            mcus.push_back({s.mcuColumns, s.mcuRows});
            dummies.push_back(s.dummyBlocks);
        }
        EXPECT_EQ(scans, c.scans) << c.what;
        EXPECT_EQ(mcus, c.mcus) << c.what;
        EXPECT_EQ(dummies, c.dummies) << c.what;

        // The file names every scan and as many tables as there are components.
        const auto seg = segmentsOf(j.encodedBytes());
        // Cb and Cr share table 1, so three components need two quantisation tables. Each table
        // number also has a DC and an AC Huffman table, hence twice as many DHT segments.
        const int tables = c.grids.size() == 3 ? 2 : 1;
        EXPECT_EQ(count(seg, 0xDA), int(c.scans.size())) << c.what;
        EXPECT_EQ(count(seg, 0xDB), tables) << c.what;
        EXPECT_EQ(count(seg, 0xC4), 2 * tables) << c.what;
        EXPECT_EQ(count(seg, 0xD9), 1) << c.what;
    }
}

TEST(JpegSampling, BadPicturesOrRectanglesAreRefusedAndDropTheEarlierCapture)
{
    const QImage pic = flat(30, 20, qRgb(9, 9, 9));
    struct Case { const char* what; QImage img; long w, h, left, top; };
    // The overruns are by one pixel: 11 + 20 = 31 against a width of 30, and 11 + 10 = 21 against
    // a height of 20. The 65536 case lies inside its picture, so it is refused for its size alone,
    // the frame header having 16 bits for the width.
    const Case cases[] = {
        {"null picture", QImage(), 8, 8, 0, 0},
        {"no width", pic, 0, 8, 0, 0},
        {"negative height", pic, 8, -1, 0, 0},
        {"past the right", pic, 20, 10, 11, 0},
        {"past the bottom", pic, 20, 10, 0, 11},
        {"left of the picture", pic, 8, 8, -1, 0},
        {"wider than a JPEG file holds", flat(65536, 1, qRgb(0, 0, 0)), 65536, 1, 0, 0},
    };
    for (const Case& c : cases) {
        cJpeg j;
        // A good capture comes first, so that the empty component list below proves the refused
        // call dropped it.
        ASSERT_EQ(j.SampleHDC(pic, 30, 20, 0, 0), 0);
        EXPECT_EQ(j.SampleHDC(c.img, c.w, c.h, c.left, c.top), 1) << c.what;
        EXPECT_TRUE(j.components().empty()) << c.what;
        EXPECT_EQ(errorOf([&] { j.encodedBytes(); }), "1 No picture has been sampled") << c.what;
    }
    cJpeg j;
    EXPECT_EQ(j.SampleHDC(pic, 10, 10, 20, 10), 0); // the bottom-right corner exactly
}

TEST(JpegHuffman, CodeLengthsFromCounts)
{
    struct Case { const char* what; std::vector<std::pair<int, long>> counts; std::vector<int> bits; QByteArray values; };
    // One code, all ones, is kept back, which lengthens the longest real code. Four equal counts
    // would otherwise take 2 bits each and use up 11; instead three symbols get 2 bits and one
    // gets 110, leaving 111 free.
    const Case cases[] = {
        // Equal counts: the larger symbol is merged first and ends up deeper.
        {"tie", {{0, 1}, {1, 1}}, {1, 1}, QByteArray("\x00\x01", 2)},
        {"tie reversed by count", {{0, 1}, {1, 2}}, {1, 1}, QByteArray("\x01\x00", 2)},
        // One symbol still gets the code 0, never 1.
        {"single", {{5, 10}}, {1}, QByteArray("\x05")},
        {"four equal", {{0, 5}, {1, 5}, {2, 5}, {3, 5}}, {0, 3, 1}, QByteArray("\x00\x01\x02\x03", 4)},
        {"skewed", {{7, 100}, {3, 10}, {9, 10}, {1, 1}}, {1, 1, 1, 1}, QByteArray("\x07\x03\x09\x01", 4)},
    };
    for (const Case& c : cases) {
        std::array<long, 256> counts{};
        for (const auto& [s, n] : c.counts)
            counts[s] = n;
        const JpegHuffmanTable t = OptimalHuffmanTable(counts);
        std::vector<int> bits;
        for (int i = 1; i <= 16; ++i)
            bits.push_back(t.bits[i]);
        // Trailing zero counts are cut off, so the expected lists can stop at the longest code in
        // use.
        while (!bits.empty() && bits.back() == 0)
            bits.pop_back();
        EXPECT_EQ(bits, c.bits) << c.what;
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(t.values.data()), qsizetype(t.values.size())), c.values) << c.what;
    }
}

TEST(JpegHuffman, LongCodesAreShortenedToSixteenBitsLeavingTheAllOnesCodeUnused)
{
    // Fibonacci counts make a chain of codes far longer than 16 bits.
    std::array<long, 256> counts{};
    long a = 1, b = 1;
    for (int s = 0; s < 30; ++s) {
        counts[s] = a;
        const long next = a + b;
        a = b;
        b = next;
    }
    const JpegHuffmanTable t = OptimalHuffmanTable(counts);
    ASSERT_EQ(t.values.size(), 30u);
    int codes = 0;
    // The Kraft sum is the share of the code space in use. A sum of exactly 1 would leave no
    // pattern over, and one free 16-bit code is worth 2^-16. Sums of such powers of two are exact
    // in a double, so the comparison needs no tolerance.
    double kraft = 0;
    for (int i = 1; i <= 16; ++i) {
        codes += t.bits[i];
        kraft += t.bits[i] / std::pow(2.0, i);
    }
    EXPECT_EQ(codes, 30);
    EXPECT_LE(kraft, 1.0 - std::pow(2.0, -16)); // room for the all-ones code, unused
    EXPECT_GT(t.bits[16], 0);                  // the shortened ones land on 16 bits
    // Shortening codes moves symbols between lengths; 30 distinct values show that none was lost
    // or listed twice.
    EXPECT_EQ(std::set<int>(t.values.begin(), t.values.end()).size(), 30u);
}

TEST(JpegHuffman, EndOfBlockGetsACodeWhenOnlyDummyBlocksNeedIt)
{
    // A pixel checkerboard at quality 100: every real block's last coefficient is non-zero.
    auto checker = [](int n) {
        QImage img(n, n, QImage::Format_RGB32);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                img.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        return img;
    };
    struct Case { int size; bool eob; };
    // With the default 2x2 luma factors an MCU covers 16x16 pixels and four Y blocks. A picture of
    // 8 fills one of them, while a picture of 16 fills all four.
    for (const Case c : {Case{8, true}, Case{16, false}}) { // 8: three dummy Y blocks; 16: none
        cJpeg j;
        j.Quality(100);
        ASSERT_EQ(j.SampleHDC(checker(c.size), c.size, c.size, 0, 0), 0);
        // A block whose last coefficient is non-zero ends without an end-of-block code. Were it
        // zero, real blocks would need the code too and the test would prove nothing.
        ASSERT_NE(j.components()[0].coefficients[63], 0);
        // Only luma uses AC table 0, so the end of block that chroma needs can't get into this
        // list.
        const QByteArray ac0 = huffmanSymbols(segmentsOf(j.encodedBytes()), 1, 0);
        EXPECT_EQ(ac0.contains('\0'), c.eob) << c.size;
    }
}

TEST(JpegFile, AFlatBlueSquareIsEncodedByteForByte)
{
    // 8 x 8 pure blue at quality 100 (every table entry 1), factors 2x2, 1x1, 1x1.
    // Y = 0.114 x 255 - 128 = -98.93, DC = 8 Y = -791; Cb = 127.5 -> 1020; Cr = -20.734 -> -166.
    // One MCU: Y, three dummy Y blocks, Cb, Cr; every AC coefficient is 0.
    // DC0 counts {0: 3, 10: 1}: 0 -> "0", 10 -> "10". DC1 {8: 1, 10: 1}: 8 -> "0", 10 -> "10".
    // AC0 and AC1 hold the end of block alone: "0".
    cJpeg j;
    j.Quality(100);
    ASSERT_EQ(j.SampleHDC(flat(8, 8, qRgb(0, 0, 255)), 8, 8, 0, 0), 0);

    // fromHex skips the spaces, which here only set the fields apart.
    QByteArray expected = QByteArray::fromHex("FFD8 FFE0 0010 4A46494600 0101 00 0001 0001 0000");
    const QByteArray id = cJpeg::identificationText().toLatin1();
    // A segment's length field is big-endian and counts its own two bytes, hence size + 2.
    expected += QByteArray::fromHex("FFFE") + char((id.size() + 2) >> 8) + char((id.size() + 2) & 0xFF) + id;
    expected += QByteArray::fromHex("FFDB 0043 00") + QByteArray(64, 1);
    expected += QByteArray::fromHex("FFDB 0043 01") + QByteArray(64, 1);
    expected += QByteArray::fromHex("FFC0 0011 08 0008 0008 03 012200 021101 031101");
    // Length 0x15 = 21: two length bytes, the class and table byte, 16 counts and two symbols.
    expected += QByteArray::fromHex("FFC4 0015 00 0101 0000000000000000000000000000 000A");
    expected += QByteArray::fromHex("FFC4 0014 10 01 000000000000000000000000000000 00");
    expected += QByteArray::fromHex("FFC4 0015 01 0101 0000000000000000000000000000 080A");
    expected += QByteArray::fromHex("FFC4 0014 11 01 000000000000000000000000000000 00");
    expected += QByteArray::fromHex("FFDA 000C 03 0100 0211 0311 003F00");
    // Each DC value is a code for its bit length, then that many bits; a negative value is sent as
    // value + 2^n - 1. So -791 in 10 bits is 232 = 0011101000, and -166 in 8 bits is 89 =
    // 01011001. Dummy blocks repeat the previous Y DC, so their difference is 0: code "0", no
    // further bits, then end of block "0".
    expected += bitsToBytes("10" "0011101000" "0"          // Y: DC -791, end of block
                            "00" "00" "00"                  // dummies: no difference, end of block
                            "10" "1111111100" "0"           // Cb: DC 1020
                            "0" "01011001" "0");            // Cr: DC -166
    expected += QByteArray::fromHex("FFD9");
    // Compared as hex text, so that a failure shows the differing bytes legibly.
    EXPECT_EQ(j.encodedBytes().toHex(' '), expected.toHex(' '));

    const QStringList lines = QString::fromLatin1(id).split("\r\n");
    EXPECT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.value(0).contains("Stocklane"));
    EXPECT_TRUE(lines.value(2).contains(ProgramVersionStamp()));
}

TEST(JpegFile, ChangingQualityOrFactorsAfterTheCaptureKeepsTheFileWhole)
{
    const QImage pic = jpegtest::photoLike(40, 24);
    cJpeg j;
    ASSERT_EQ(j.SampleHDC(pic, 40, 24, 0, 0), 0);
    const QByteArray before = j.encodedBytes();
    j.Quality(20);
    // Greyscale is the strongest change: had it reached the existing capture, the file would lose
    // its chroma tables.
    j.SetSamplingFrequencies(1, 1, 0, 0, 0, 0);
    EXPECT_EQ(j.encodedBytes(), before); // the file's tables are those the coefficients were made with
    ASSERT_EQ(j.SampleHDC(pic, 40, 24, 0, 0), 0);
    EXPECT_EQ(count(segmentsOf(j.encodedBytes()), 0xDB), 1); // a new capture takes the new settings
}

TEST(JpegFile, CommentLengthsAndCodePage)
{
    cJpeg j;
    ASSERT_EQ(j.SampleHDC(flat(8, 8, qRgb(200, 10, 10)), 8, 8, 0, 0), 0);
    EXPECT_EQ(count(segmentsOf(j.encodedBytes()), 0xFE), 1); // only the identification

    // 65533 is the longest text that fits, as the 16-bit length field also counts itself. The
    // caller's comment is written ahead of the identification, so firstOf finds it first.
    j.Comment(QString(65533, 'c'));
    auto seg = segmentsOf(j.encodedBytes());
    ASSERT_EQ(count(seg, 0xFE), 2);
    EXPECT_EQ(firstOf(seg, 0xFE)->payload, QByteArray(65533, 'c')); // length field 65535

    EXPECT_EQ(errorOf([&] { j.Comment(QString(65534, 'd')); }), "1 Illegal Comment Length");
    // The refused text has not replaced the earlier one.
    EXPECT_EQ(j.Comment().size(), 65533);

    struct Case { long charset; QString text; QByteArray bytes; };
    const long saved = MainCharset;
    const Case cases[] = {
        {0, QString::fromUtf8("Caf\u00e9 \u20ac \u4e2d"), QByteArray("Caf\xe9 \x80 ?")},
        {204, QString::fromUtf8("\u0421\u0447\u0451\u0442 \u00e9"), QByteArray("\xd1\xf7\xb8\xf2 ?")},
        {238, QString::fromUtf8("\u0141\u00f3d\u017a"), QByteArray("\xa3\xf3" "d\x9f")},
        {128, QString::fromUtf8("\u65e5\u00e9"), QByteArray("?\xe9")}, // Japanese fonts: template files use 1252
    };
    for (const Case& c : cases) {
        // Set before both Comment and encodedBytes, so the conversion sees this charset whichever
        // of them does it.
        MainCharset = c.charset;
        j.Comment(c.text);
        EXPECT_EQ(firstOf(segmentsOf(j.encodedBytes()), 0xFE)->payload.toHex(' '), c.bytes.toHex(' ')) << c.charset;
    }
    MainCharset = saved;
}

TEST(JpegFile, SaveFileCreatesOnlyNewFiles)
{
    QTemporaryDir dir;
    cJpeg j;
    ASSERT_EQ(j.SampleHDC(jpegtest::photoLike(33, 17), 33, 17, 0, 0), 0);
    // An empty name is answered with 1, a name already taken with 2; neither raises an error.
    EXPECT_EQ(j.SaveFile(""), 1);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    const QString path = dir.filePath("Invoice0000123.jpg");
    EXPECT_EQ(j.SaveFile(path), 0);
    EXPECT_EQ(readFile(path), j.encodedBytes());
    EXPECT_EQ(j.SaveFile(dir.filePath("again.jpg")), 0); // the same picture again
    EXPECT_EQ(readFile(dir.filePath("again.jpg")), readFile(path));

    // An existing file, read-only or not, is left as it is.
    const QString old = dir.filePath("old.jpg");
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
    f.close();
    QFile::setPermissions(old, QFile::ReadOwner);
    EXPECT_EQ(j.SaveFile(old), 2);
    EXPECT_EQ(readFile(old), "keep me");

    // A planted link, dangling or not, is never followed.
    const QString target = dir.filePath("elsewhere.jpg");
    ASSERT_TRUE(QFile::link(target, dir.filePath("dangling.jpg")));
    EXPECT_EQ(j.SaveFile(dir.filePath("dangling.jpg")), 2);
    // exists() on the target shows whether saving went through the link and created the file it
    // points to.
    EXPECT_FALSE(QFileInfo::exists(target));
    ASSERT_TRUE(QFile::link(old, dir.filePath("toold.jpg")));
    EXPECT_EQ(j.SaveFile(dir.filePath("toold.jpg")), 2);
    EXPECT_EQ(readFile(old), "keep me");
    // So is a folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.jpg"));
    EXPECT_EQ(j.SaveFile(dir.filePath("folder.jpg")), 2);
}

TEST(JpegFile, AFailedSaveRaisesTheSystemErrorAndLeavesNoFile)
{
    QTemporaryDir dir;
    cJpeg j;
    ASSERT_EQ(j.SampleHDC(jpegtest::photoLike(64, 64), 64, 64, 0, 0), 0);

    const QString missing = dir.filePath("no/such/folder/x.jpg");
    // A missing folder raises an error, where a taken name only returns 2.
    const QString noFolder = errorOf([&] { j.SaveFile(missing); });
    EXPECT_TRUE(noFolder.startsWith("75 Path/File access error: ")) << noFolder.toStdString();

    const QString locked = dir.filePath("locked");
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    // The probe finds out whether the folder's permissions bind this user at all; the refusal can
    // be tested only where they do.
    QFile probe(locked + "/probe");
    if (probe.open(QIODevice::WriteOnly)) { // rights that ignore folder permissions (root)
        probe.remove();
    } else {
        EXPECT_TRUE(errorOf([&] { j.SaveFile(locked + "/x.jpg"); }).startsWith("75 "));
        EXPECT_FALSE(QFileInfo::exists(locked + "/x.jpg"));
    }
    // Write permission comes back so that QTemporaryDir can delete the folder and its contents.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // A write that stops half-way (a file size limit, even for root) removes what was written.
    const QString cut = dir.filePath("cut.jpg");
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
    // error that SaveFile can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, so the process may raise it again without special rights.
    small.rlim_cur = 300;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString error = errorOf([&] { j.SaveFile(cut); });
    // The limit holds for every file this process writes, test output included, so it is lifted
    // before anything is checked or reported. errorOf catches the AppError, so control does reach
    // this line.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(error.startsWith("75 Path/File access error: ")) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(cut));
}
