/*
 * Encodes a rectangle of a picture as a baseline JPEG with Huffman tables fitted to it. Quality
 * and SetSamplingFrequencies prepare the tables and factors; SampleHDC then scales, converts,
 * transforms and quantizes the pixels into coefficients held in sampled_. From these encodedBytes
 * builds the file in two passes, counting symbols and then writing them, and SaveFile stores the
 * result under a free name. Both passes must derive the same symbols from each block, or a symbol
 * would have no code. Settings of quality and sampling made after SampleHDC do not alter what it
 * captured.
 */
#include "cjpeg.h"

#include "core/base/apperror.h"
#include "core/base/codepage.h"
#include "core/base/replacingfile.h"
#include "core/base/version.h"
#include "core/ansicodepage.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <utility>

namespace {

// Example tables of ITU-T T.81 Annex K (K.1 luminance, K.2 chrominance), in natural order.
constexpr int kBaseNatural[2][64] = {
    {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
     14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
     18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
     49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99},
    {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
     99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
     99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99}};

// The natural (row-major) index of each zigzag position, walking the anti-diagonals.
struct ZigZag {
    int natural[64];
    constexpr ZigZag() : natural()
    {
        int z = 0;
        // s is row plus column, and lo and hi keep the row inside the block. Even diagonals run
        // upwards and odd ones downwards, so the order begins 0, 1, 8, 16, 9, 2.
        for (int s = 0; s < 15; ++s) {
            const int lo = std::max(0, s - 7), hi = std::min(s, 7);
            if (s % 2 == 0)
                for (int r = hi; r >= lo; --r)
                    natural[z++] = r * 8 + (s - r);
            else
                for (int r = lo; r <= hi; ++r)
                    natural[z++] = r * 8 + (s - r);
        }
    }
};
constexpr ZigZag kZigZag;

// n / d rounded to the nearest whole number, halves to even (n >= 0, d > 0).
long divideHalfEven(long n, long d)
{
    long q = n / d;
    const long twice = 2 * (n % d);
    // A remainder of exactly half rounds up only from an odd quotient: 5 / 2 gives 2, but 7 / 2
    // gives 4.
    if (twice > d || (twice == d && q % 2 != 0))
        ++q;
    return q;
}

// The number of bits in the magnitude, which is JPEG's size category: 0 gives 0, 1 and -1 give 1,
// -5 gives 3.
int bitCount(int value)
{
    unsigned a = unsigned(std::abs(value));
    int n = 0;
    while (a) {
        ++n;
        a >>= 1;
    }
    return n;
}

[[noreturn]] void raiseError(const char* description) { throw AppError(1, description); }

// One 8-point pass of the floating-point AAN forward DCT on eight lines at once: line x holds
// d[x], d[8 + x] ... d[56 + x]. The outputs keep the AAN scale factors, which the divisors take
// out. Lines side by side let the compiler use vector instructions.
void dctPass(float* d)
{
    for (int x = 0; x < 8; ++x) {
        float* p = d + x;
        // Samples mirrored about the middle are paired: their sums feed the even outputs, their
        // differences the odd ones.
        const float tmp0 = p[0] + p[56], tmp7 = p[0] - p[56];
        const float tmp1 = p[8] + p[48], tmp6 = p[8] - p[48];
        const float tmp2 = p[16] + p[40], tmp5 = p[16] - p[40];
        const float tmp3 = p[24] + p[32], tmp4 = p[24] - p[32];

        float tmp10 = tmp0 + tmp3;
        const float tmp13 = tmp0 - tmp3;
        float tmp11 = tmp1 + tmp2;
        float tmp12 = tmp1 - tmp2;
        p[0] = tmp10 + tmp11;
        p[32] = tmp10 - tmp11;
        const float z1 = (tmp12 + tmp13) * 0.707106781f;
        p[16] = tmp13 + z1;
        p[48] = tmp13 - z1;

        // The odd half, built from the differences alone.
        tmp10 = tmp4 + tmp5;
        tmp11 = tmp5 + tmp6;
        tmp12 = tmp6 + tmp7;
        const float z5 = (tmp10 - tmp12) * 0.382683433f;
        const float z2 = 0.541196100f * tmp10 + z5;
        const float z4 = 1.306562965f * tmp12 + z5;
        const float z3 = tmp11 * 0.707106781f;
        const float z11 = tmp7 + z3, z13 = tmp7 - z3;
        p[40] = z13 + z2;
        p[24] = z13 - z2;
        p[8] = z11 + z4;
        p[56] = z11 - z4;
    }
}

// The 2-D transform of a block given transposed (t[x * 8 + y] is the sample of row y, column
// x): the pass along the rows, then along the columns; out in natural order.
void forwardDct(float* t, float* out)
{
    // Works in place, so the caller's transposed samples are lost and must be filled again for the
    // next block.
    dctPass(t);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            out[y * 8 + x] = t[x * 8 + y];
    dctPass(out);
}

// Source pixels that one sample covers and their shares: sample i of count covers the source
// span [i * den / num, (i + 1) * den / num); pixels past the source's end repeat its last one.
struct Taps {
    std::vector<int> first;   // per sample, its first entry in index/weight
    std::vector<int> index;
    std::vector<float> weight;
};

// Whole-number units keep the overlaps exact, and the weights of a sample add up to 1. With num =
// 2 and den = 3, sample 0 spans units 0 to 3: all of pixel 0 and half of pixel 1, hence weights
// 2/3 and 1/3.
Taps boxTaps(int count, int sourceSize, int num, int den)
{
    Taps t;
    t.first.reserve(count + 1);
    for (int i = 0; i < count; ++i) {
        t.first.push_back(int(t.index.size()));
        // In units of 1/num source pixels: the sample spans [i*den, (i+1)*den).
        const long lo = long(i) * den, hi = long(i + 1) * den;
        for (long p = lo / num; p * num < hi; ++p) {
            const long overlap = std::min(hi, (p + 1) * num) - std::max(lo, p * num);
            // The last sample may reach past the edge. Halving a width of 5 gives 3 samples, and
            // the third covers pixels 4 and 5; both shares then go to pixel 4.
            t.index.push_back(int(std::min<long>(p, sourceSize - 1)));
            t.weight.push_back(float(overlap) / float(den));
        }
    }
    // The closing entry lets the last sample's range be read like the others, from first[i] to
    // first[i + 1].
    t.first.push_back(int(t.index.size()));
    return t;
}

// Writes bits high bit first, a 0x00 after every 0xFF byte.
class BitWriter {
public:
    // Starts at the array's present end. Until finish() the array may be longer than the data
    // written, so nothing else may append to it meanwhile.
    explicit BitWriter(QByteArray& out) : out_(out), pos_(out.size()) {}

    // Room for one block at its worst (27 + 63 x 26 bits, every byte stuffed).
    void reserveBlock()
    {
        // put() does not check the bounds, so this must run before each block. The worst block has
        // 1665 bits; with up to 7 pending bits that makes 209 bytes, or 418 when stuffed, which
        // 512 covers.
        if (pos_ + 512 > out_.size())
            out_.resize(std::max<qsizetype>(out_.size() + out_.size() / 2, pos_ + 65536));
    }
    void put(uint32_t bits, int length)
    {
        // At most 7 bits wait here and a call adds up to 27 in this encoder, so the pending bits
        // fit in the 64. Bits already written merely move up and out.
        acc_ = (acc_ << length) | (bits & ((1u << length) - 1));
        count_ += length;
        while (count_ >= 8) {
            count_ -= 8;
            const char byte = char((acc_ >> count_) & 0xFF);
            out_.data()[pos_++] = byte;
            // A bare 0xFF in the coded data would be read as the start of a marker.
            if (byte == char(0xFF))
                out_.data()[pos_++] = 0;
        }
    }
    // Fills a partial byte with 1-bits and cuts the buffer to what was written.
    void finish()
    {
        reserveBlock();
        // With 3 bits pending, five 1-bits (value 31) complete the byte. On a byte boundary
        // nothing is added.
        if (count_ > 0)
            put((1u << (8 - count_)) - 1, 8 - count_);
        out_.resize(pos_);
    }

private:
    QByteArray& out_;
    qsizetype pos_;
    // Only the low count_ bits are still to be written, fewer than 8 between calls.
    uint64_t acc_ = 0;
    int count_ = 0;
};

// A table with its codes looked up by symbol. Size 0 means that the symbol has no code.
struct HuffmanCodes {
    JpegHuffmanTable table;
    uint16_t code[256] = {};
    uint8_t size[256] = {};
};

// Assigns canonical codes: they count up within one length, and the next value is doubled when the
// length grows. One code of length 1 and one of length 2 come out as 0 and 10.
HuffmanCodes codesOf(const std::array<long, 256>& counts, bool dc)
{
    HuffmanCodes h;
    h.table = OptimalHuffmanTable(counts);
    size_t k = 0;
    uint32_t code = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int n = 0; n < h.table.bits[length]; ++n, ++k) {
            const uint8_t symbol = h.table.values.at(k);
            // Baseline DC differences of 8-bit samples have at most 11 bits, so a larger category
            // cannot be coded.
            if (dc && symbol > 11)
                raiseError("Bad Huffman Table");
            h.code[symbol] = uint16_t(code++);
            h.size[symbol] = uint8_t(length);
        }
        code <<= 1;
    }
    // The counts per length must account for all the listed symbols.
    if (k != h.table.values.size())
        raiseError("Bad Huffman Table");
    return h;
}

// Visits the blocks of a scan in coding order: f(component, block), block null for a dummy.
template <class F>
void forEachBlock(const std::vector<cJpeg::Component>& comps, const cJpeg::Scan& scan, F&& f)
{
    // A scan of one component is not interleaved: its blocks follow row by row over its own grid,
    // without dummies.
    if (scan.components.size() == 1) {
        const int c = scan.components[0];
        const long blocks = long(comps[c].blockColumns) * comps[c].blockRows;
        const int16_t* p = comps[c].coefficients.data();
        for (long b = 0; b < blocks; ++b)
            f(c, p + b * 64);
        return;
    }
    // An interleaved scan goes unit by unit, each component giving h x v blocks. With factors 2x2,
    // 1x1 and 1x1 a unit holds four blocks of the first component, then one of each other.
    for (int my = 0; my < scan.mcuRows; ++my)
        for (int mx = 0; mx < scan.mcuColumns; ++mx)
            for (const int c : scan.components) {
                const cJpeg::Component& k = comps[c];
                for (int by = 0; by < k.v; ++by)
                    for (int bx = 0; bx < k.h; ++bx) {
                        const int x = mx * k.h + bx, y = my * k.v + by;
                        // Units can reach past the component's grid. A picture 8 pixels wide with
                        // h = 2 has one block column but two places in the unit, so the second
                        // place is a dummy.
                        f(c, x < k.blockColumns && y < k.blockRows
                                 ? k.coefficients.data() + (long(y) * k.blockColumns + x) * 64
                                 : nullptr);
                    }
            }
}

void appendWord(QByteArray& out, int value)
{
    // JPEG stores words with the high byte first.
    out.append(char((value >> 8) & 0xFF));
    out.append(char(value & 0xFF));
}

void appendSegment(QByteArray& out, int marker, const QByteArray& payload)
{
    out.append(char(0xFF));
    out.append(char(marker));
    // The length counts its own two bytes but not the marker, so a payload may have at most 65533
    // bytes.
    appendWord(out, int(payload.size()) + 2);
    out.append(payload);
}

} // namespace

// Builds code lengths by merging the two rarest trees until one is left. freq holds a tree's total
// at one of its symbols, others chains the symbols of a tree, and codesize is each symbol's depth.
// Counts of 5 for symbol 0 and 3 for symbol 1 give lengths 1 and 2; the reserved symbol takes the
// other length-2 place.
JpegHuffmanTable OptimalHuffmanTable(const std::array<long, 256>& counts)
{
    constexpr int kSymbols = 257; // 256 is the reserved symbol
    long long freq[kSymbols];
    int codesize[kSymbols] = {};
    int others[kSymbols];
    for (int i = 0; i < 256; ++i)
        freq[i] = std::max(0L, counts[i]);
    // The reserved symbol takes part so that the code made of 1-bits alone, which JPEG forbids,
    // falls to it and to no real symbol.
    freq[256] = 1;
    std::fill(std::begin(others), std::end(others), -1);

    for (;;) {
        // The two smallest non-zero counts; of equal counts the larger symbol.
        int c1 = -1, c2 = -1;
        long long v = LLONG_MAX;
        for (int i = 0; i < kSymbols; ++i)
            if (freq[i] && freq[i] <= v) {
                v = freq[i];
                c1 = i;
            }
        v = LLONG_MAX;
        for (int i = 0; i < kSymbols; ++i)
            if (freq[i] && freq[i] <= v && i != c1) {
                v = freq[i];
                c2 = i;
            }
        // A single remaining tree means that the lengths are final.
        if (c2 < 0)
            break;
        freq[c1] += freq[c2];
        freq[c2] = 0;
        // Every symbol of both trees sinks one level. The first walk ends at the last link of c1's
        // chain, which is where c2's chain must be attached.
        ++codesize[c1];
        while (others[c1] >= 0) {
            c1 = others[c1];
            ++codesize[c1];
        }
        others[c1] = c2;
        ++codesize[c2];
        while (others[c2] >= 0) {
            c2 = others[c2];
            ++codesize[c2];
        }
    }

    int bits[kSymbols + 1] = {};
    for (int i = 0; i < kSymbols; ++i)
        if (codesize[i])
            ++bits[codesize[i]];
    JpegHuffmanTable t;
    // With no counts the reserved symbol stands alone and no merge takes place, so the table stays
    // without codes.
    if (std::all_of(std::begin(codesize), std::end(codesize), [](int s) { return s == 0; }))
        return t; // nothing to code
    // Lengths above 16: move pairs up one level and hang a shorter code's place below.
    for (int i = kSymbols; i > 16; --i)
        while (bits[i] > 0) {
            // Of two codes of length i, one takes their shared prefix at i - 1. The other joins a
            // code of length j, and both get length j + 1. For i = 17 and j = 15, length 17 loses
            // two, length 16 gains three and length 15 loses one, so the number of codes stays the
            // same.
            int j = i - 2;
            while (bits[j] == 0)
                --j;
            bits[i] -= 2;
            ++bits[i - 1];
            bits[j + 1] += 2;
            --bits[j];
        }
    int longest = 16;
    while (bits[longest] == 0)
        --longest;
    // It is among the longest codes, so one is taken from the greatest length still in use.
    --bits[longest]; // the reserved symbol's code
    for (int i = 1; i <= 16; ++i)
        t.bits[i] = uint8_t(bits[i]);
    // Symbols are ordered by their lengths before the limit to 16. That limit changes only how
    // many codes each length has, so the shorter codes still go to the symbols that had shorter
    // ones.
    for (int length = 1; length <= kSymbols; ++length)
        for (int s = 0; s < 256; ++s)
            if (codesize[s] == length)
                t.values.push_back(uint8_t(s));
    return t;
}

// Fills the quantization tables and divisors at once, so they are ready even when no quality is
// set.
cJpeg::cJpeg() { Quality(75); }

// A value outside 1 to 100 is ignored and the earlier tables stay. The scale is a percentage:
// quality 25 gives 200, 50 gives 100, 75 gives 50, and 100 gives 0, where each entry becomes 1.
void cJpeg::Quality(long vData)
{
    if (vData < 1 || vData > 100)
        return;
    const long scale = vData >= 50 ? 200 - 2 * vData : divideHalfEven(5000, vData);
    const double pi = std::acos(-1.0);
    // Undoes the scale that the fast transform leaves in its outputs. A flat block of value 100
    // sums to 6400; the factor 1/8 for position 0 makes 800, and an entry of 8 quantizes this to
    // 100.
    auto f = [pi](int k) { return k == 0 ? 1.0 / (2.0 * std::sqrt(2.0)) : 1.0 / (4.0 * std::cos(k * pi / 16.0)); };
    for (int t = 0; t < 2; ++t)
        for (int z = 0; z < 64; ++z) {
            const int n = kZigZag.natural[z];
            // At quality 75 the base entry 16 gives 850 / 100, which rounds to the even 8. The
            // clamp keeps entries in one byte and above zero, as they are divided by below.
            const long entry = std::clamp(divideHalfEven(scale * kBaseNatural[t][n] + 50, 100), 1L, 255L);
            // quant_ is in zigzag order, as the file stores it, while divisors_ is in natural
            // order, as the transform delivers its output.
            quant_[t][z] = int(entry);
            divisors_[t][n] = float(f(n / 8) * f(n % 8) / double(entry));
        }
    quality_ = vData;
}

// Four zeros for the second and third components select grey; a mix of zeros and factors is
// refused. Grey is stored as 1x1 whatever H1 and V1 are, though they must still lie in 1 to 4. A
// refusal leaves the earlier factors in place.
void cJpeg::SetSamplingFrequencies(long H1, long V1, long H2, long V2, long H3, long V3)
{
    auto ok = [](long x) { return x >= 1 && x <= 4; };
    const bool grey = H2 == 0 && V2 == 0 && H3 == 0 && V3 == 0;
    if (!ok(H1) || !ok(V1) || (!grey && !(ok(H2) && ok(V2) && ok(H3) && ok(V3))))
        raiseError("Invalid Sampling Value");
    const long all[3][2] = {{grey ? 1 : H1, grey ? 1 : V1}, {H2, V2}, {H3, V3}};
    for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 2; ++d)
            factors_[c][d] = int(all[c][d]);
    componentCount_ = grey ? 1 : 3;
}

void cJpeg::Comment(const QString& vData)
{
    // The limit is what a segment can hold. encodedBytes tests again on the converted bytes, whose
    // number can differ from the number of characters.
    if (vData.size() > 65533)
        raiseError("Illegal Comment Length");
    comment_ = vData;
}

QString cJpeg::identificationText()
{
    return QStringLiteral("Stocklane\r\nPage picture export\r\nVersion %1").arg(ProgramVersionStamp());
}

// Returns 0 when the rectangle was captured and 1 when it was not; the rectangle must lie wholly
// inside the picture. The former capture is dropped first, so after a failure encodedBytes raises
// an error and does not encode an old picture.
long cJpeg::SampleHDC(const QImage& picture, long lWidth, long lHeight, long lSrcLeft, long lSrcTop)
{
    sampled_ = Capture();
    // A JPEG file holds at most 65535 x 65535 pixels.
    if (picture.isNull() || lWidth <= 0 || lHeight <= 0 || lWidth > 65535 || lHeight > 65535 || lSrcLeft < 0
        || lSrcTop < 0 || lSrcLeft > picture.width() - lWidth || lSrcTop > picture.height() - lHeight)
        return 1;
    try {
        QImage source = picture;
        int left = int(lSrcLeft), top = int(lSrcTop);
        const QImage::Format f = picture.format();
        // These three formats can be read as QRgb straight from the scan lines; the alpha value is
        // not used. For others just the rectangle is converted, and its origin then becomes 0, 0.
        if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied) {
            source = picture.copy(left, top, int(lWidth), int(lHeight)).convertToFormat(QImage::Format_RGB32);
            left = top = 0;
            if (source.isNull())
                return 1;
        }
        Capture cap;
        cap.width = int(lWidth);
        cap.height = int(lHeight);
        // The capture keeps its own copy, because the file must carry the table with which its
        // coefficients were quantized.
        cap.quant = quant_;
        for (int c = 0; c < componentCount_; ++c) {
            cap.hMax = std::max(cap.hMax, factors_[c][0]);
            cap.vMax = std::max(cap.vMax, factors_[c][1]);
        }
        for (int c = 0; c < componentCount_; ++c) {
            Component k;
            k.id = c + 1;
            k.h = factors_[c][0];
            k.v = factors_[c][1];
            k.table = c == 0 ? 0 : 1;
            // Sizes round up so that no edge pixel is lost: a width of 101 at factor 1 of 2 gives
            // 51 samples, hence 7 block columns.
            const int w = (cap.width * k.h + cap.hMax - 1) / cap.hMax;
            const int h = (cap.height * k.v + cap.vMax - 1) / cap.vMax;
            k.blockColumns = (w + 7) / 8;
            k.blockRows = (h + 7) / 8;
            k.coefficients.resize(size_t(k.blockColumns) * k.blockRows * 64);
            cap.components.push_back(std::move(k));
        }
        // The capture must be in place before the loop below, since sampleSize and
        // captureComponent both work on sampled_.
        sampled_ = std::move(cap);
        // Components of the same sample size share one pass over the source.
        auto sampleSize = [this](const Component& k) {
            return std::pair((sampled_.width * k.h + sampled_.hMax - 1) / sampled_.hMax,
                             (sampled_.height * k.v + sampled_.vMax - 1) / sampled_.vMax);
        };
        // Only neighbouring components are grouped. With 2x2, 1x1 and 1x1 on a picture of ordinary
        // size, the first goes alone and the other two share a pass.
        for (size_t first = 0; first < sampled_.components.size();) {
            size_t last = first + 1;
            while (last < sampled_.components.size()
                   && sampleSize(sampled_.components[last]) == sampleSize(sampled_.components[first]))
                ++last;
            captureComponent(source, left, top, first, last);
            first = last;
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory must not leave a half-filled capture that could be encoded.
        sampled_ = Capture();
        return 1;
    }
    return 0;
}

// Fills the coefficients of components first to last - 1, which all have the sample size of the
// first. It works through the picture one row of blocks at a time, so only eight sample rows are
// held as floats.
void cJpeg::captureComponent(const QImage& source, int left, int top, size_t first, size_t last)
{
    Capture& cap = sampled_;
    const Component& shape = cap.components[first];
    const int sw = (cap.width * shape.h + cap.hMax - 1) / cap.hMax;
    const int sh = (cap.height * shape.v + cap.vMax - 1) / cap.vMax;
    const int paddedWidth = shape.blockColumns * 8;
    const Taps cols = boxTaps(sw, cap.width, shape.h, cap.hMax);
    const Taps rows = boxTaps(sh, cap.height, shape.v, cap.vMax);
    const bool fullWidth = sw == cap.width;

    // Eight sample rows of R, G, B at a time, padded to the block grid.
    std::vector<float> stripe(size_t(3) * 8 * paddedWidth);
    std::vector<float> acc(size_t(3) * sw);
    float transposed[64], block[64];
    for (int br = 0; br < shape.blockRows; ++br) {
        for (int r = 0; r < 8; ++r) {
            // Each of the eight rows holds its R, G and B values as three runs of paddedWidth.
            float* R = stripe.data() + size_t(r) * 3 * paddedWidth;
            float* G = R + paddedWidth;
            float* B = G + paddedWidth;
            const int j = std::min(br * 8 + r, sh - 1); // the last row repeats
            if (fullWidth && sh == cap.height) { // full size: the pixels themselves
                const QRgb* line = reinterpret_cast<const QRgb*>(source.constScanLine(top + j)) + left;
                for (int i = 0; i < sw; ++i) {
                    R[i] = float(qRed(line[i]));
                    G[i] = float(qGreen(line[i]));
                    B[i] = float(qBlue(line[i]));
                }
                // Repeating the edge colour keeps the padding flat; a jump to another value would
                // add coefficients and blur the edge.
                for (int i = sw; i < paddedWidth; ++i) {
                    R[i] = R[sw - 1];
                    G[i] = G[sw - 1];
                    B[i] = B[sw - 1];
                }
                continue;
            }
            // acc gathers one sample row, three values per sample, over the source rows it covers.
            // The weights add up to 1, so the result stays an average.
            std::fill(acc.begin(), acc.end(), 0.0f);
            for (int t = rows.first[j]; t < rows.first[j + 1]; ++t) {
                const QRgb* line = reinterpret_cast<const QRgb*>(source.constScanLine(top + rows.index[t])) + left;
                const float wy = rows.weight[t];
                if (fullWidth) {
                    for (int i = 0; i < sw; ++i) {
                        const QRgb p = line[i];
                        acc[3 * i] += wy * float(qRed(p));
                        acc[3 * i + 1] += wy * float(qGreen(p));
                        acc[3 * i + 2] += wy * float(qBlue(p));
                    }
                } else {
                    // Each source row is narrowed first and then added with its row's weight.
                    for (int i = 0; i < sw; ++i) {
                        float sr = 0, sg = 0, sb = 0;
                        for (int u = cols.first[i]; u < cols.first[i + 1]; ++u) {
                            const QRgb p = line[cols.index[u]];
                            const float wx = cols.weight[u];
                            sr += wx * float(qRed(p));
                            sg += wx * float(qGreen(p));
                            sb += wx * float(qBlue(p));
                        }
                        acc[3 * i] += wy * sr;
                        acc[3 * i + 1] += wy * sg;
                        acc[3 * i + 2] += wy * sb;
                    }
                }
            }
            for (int i = 0; i < paddedWidth; ++i) {
                const int s = std::min(i, sw - 1); // the last column repeats
                R[i] = acc[3 * s];
                G[i] = acc[3 * s + 1];
                B[i] = acc[3 * s + 2];
            }
        }
        for (size_t c = first; c < last; ++c) {
            Component& k = cap.components[c];
            // Y = 0.299 R + 0.587 G + 0.114 B - 128; Cb and Cr need no shift.
            static const float kWeights[3][4] = {{0.299f, 0.587f, 0.114f, -128.0f},
                                                 {-0.16874f, -0.33126f, 0.5f, 0.0f},
                                                 {0.5f, -0.41869f, -0.08131f, 0.0f}};
            // Chosen by the component's index, so a grey picture, which has only component 0, gets
            // luminance.
            const float* w = kWeights[c];
            const float* div = divisors_[k.table].data(); // the tables of cap.quant
            for (int bx = 0; bx < k.blockColumns; ++bx) {
                for (int r = 0; r < 8; ++r) {
                    const float* R = stripe.data() + size_t(r) * 3 * paddedWidth + bx * 8;
                    const float* G = R + paddedWidth;
                    const float* B = G + paddedWidth;
                    // Stored with x as the major index, the transposed form that forwardDct
                    // expects.
                    for (int x = 0; x < 8; ++x)
                        transposed[x * 8 + r] = w[0] * R[x] + w[1] * G[x] + w[2] * B[x] + w[3];
                }
                forwardDct(transposed, block);
                int16_t* out = k.coefficients.data() + (size_t(br) * k.blockColumns + bx) * 64;
                // The divisor removes the transform's scale and quantizes in one multiplication.
                // The result is stored in zigzag order, so the encoder can walk it straight
                // through.
                for (int z = 0; z < 64; ++z) {
                    const int n = kZigZag.natural[z];
                    out[z] = int16_t(std::lrint(block[n] * div[n]));
                }
            }
        }
    }
}

// Splits the components into scans. Factors 2x2, 1x1 and 1x1 add up to 6 and share one scan; with
// 4x4 the first has 16 and goes alone, and the other two follow together.
std::vector<cJpeg::Scan> cJpeg::scans() const
{
    std::vector<Scan> out;
    const std::vector<Component>& comps = sampled_.components;
    for (size_t c = 0; c < comps.size();) {
        Scan s;
        int area = 0;
        // Consecutive components while their H x V add up to 10 at most, three at most; one
        // larger than 10 goes alone.
        do {
            area += comps[c].h * comps[c].v;
            s.components.push_back(int(c++));
        } while (c < comps.size() && s.components.size() < 3 && area + comps[c].h * comps[c].v <= 10);
        if (s.components.size() == 1) {
            s.mcuColumns = comps[s.components[0]].blockColumns;
            s.mcuRows = comps[s.components[0]].blockRows;
        } else {
            // An interleaved unit covers 8 x hMax by 8 x vMax pixels: a width of 100 with hMax = 2
            // needs 7 units.
            s.mcuColumns = (sampled_.width + 8 * sampled_.hMax - 1) / (8 * sampled_.hMax);
            s.mcuRows = (sampled_.height + 8 * sampled_.vMax - 1) / (8 * sampled_.vMax);
            for (const int k : s.components)
                s.dummyBlocks += long(s.mcuColumns) * comps[k].h * s.mcuRows * comps[k].v
                                 - long(comps[k].blockColumns) * comps[k].blockRows;
        }
        out.push_back(std::move(s));
    }
    return out;
}

// Reads the capture without changing it, so it can be called again. The comment is taken as it is
// now, not as it was at sampling.
QByteArray cJpeg::encodedBytes() const
{
    const std::vector<Component>& comps = sampled_.components;
    if (comps.empty())
        raiseError("No picture has been sampled");
    const std::vector<Scan> scanList = scans();
    const int tables = comps.size() == 3 ? 2 : 1;

    // First pass: symbol counts of each table, and the extra bits of each scan.
    std::array<std::array<long, 256>, 2> dcCounts{}, acCounts{};
    std::vector<std::array<std::array<long, 256>, 4>> scanCounts(scanList.size()); // DC0 AC0 DC1 AC1
    std::vector<long long> scanExtraBits(scanList.size());
    for (size_t s = 0; s < scanList.size(); ++s) {
        // DC values are coded as differences, and the prediction starts at 0 in each scan. The
        // second pass must reset it in the same way.
        int prev[3] = {0, 0, 0};
        auto& counts = scanCounts[s];
        long long extra = 0;
        forEachBlock(comps, scanList[s], [&](int c, const int16_t* b) {
            auto& dc = counts[comps[c].table * 2];
            auto& ac = counts[comps[c].table * 2 + 1];
            if (!b) { // a dummy: no DC difference, all AC zero
                ++dc[0];
                ++ac[0];
                return;
            }
            const int bits = bitCount(b[0] - prev[c]);
            prev[c] = b[0];
            ++dc[bits];
            extra += bits;
            int run = 0;
            for (int z = 1; z < 64; ++z) {
                if (b[z] == 0) {
                    ++run;
                    continue;
                }
                // A symbol has room for a run of 15 zeros, so 0xF0 stands for 16 of them. Twenty
                // zeros before the value 3 give 0xF0 and then 0x42: a run of 4 and 2 bits.
                for (; run > 15; run -= 16)
                    ++ac[0xF0];
                const int n = bitCount(b[z]);
                // Baseline AC values have at most 10 bits. The second pass relies on this test and
                // does not repeat it.
                if (n > 10)
                    raiseError("Bad Huffman Table");
                ++ac[(run << 4) | n];
                extra += n;
                run = 0;
            }
            // One end-of-block symbol covers all trailing zeros; a block whose last coefficient is
            // not zero has none.
            if (run > 0)
                ++ac[0];
        });
        scanExtraBits[s] = extra;
        for (int i = 0; i < 256; ++i)
            for (int t = 0; t < 2; ++t) {
                // The scans share one set of tables, so their counts are added up.
                dcCounts[t][i] += counts[t * 2][i];
                acCounts[t][i] += counts[t * 2 + 1][i];
            }
    }
    std::vector<HuffmanCodes> codes; // DC0 AC0 DC1 AC1
    for (int t = 0; t < tables; ++t) {
        codes.push_back(codesOf(dcCounts[t], true));
        codes.push_back(codesOf(acCounts[t], false));
    }

    // The exact entropy-coded size before stuffing sizes the buffer.
    long long dataBytes = 0;
    for (size_t s = 0; s < scanList.size(); ++s) {
        long long bits = scanExtraBits[s];
        for (size_t h = 0; h < codes.size(); ++h)
            for (int i = 0; i < 256; ++i)
                bits += scanCounts[s][h][i] * codes[h].size[i];
        // Each scan is filled up to a whole byte.
        dataBytes += (bits + 7) / 8;
    }

    QByteArray out;
    out.reserve(qsizetype(dataBytes + dataBytes / 128 + 2048 + comment_.size()));
    out.append("\xFF\xD8", 2);
    // The length is passed explicitly because the literal contains zero bytes.
    appendSegment(out, 0xE0, QByteArray("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
    if (!comment_.isEmpty()) {
        const QByteArray text = AnsiBytes(comment_);
        if (text.size() > 65533)
            raiseError("Illegal Comment Length");
        appendSegment(out, 0xFE, text);
    }
    appendSegment(out, 0xFE, identificationText().toLatin1());
    for (int t = 0; t < tables; ++t) {
        // The leading byte marks 8-bit entries and carries the table's number. The entries are
        // already in the zigzag order that the segment requires.
        QByteArray q(1, char(t));
        for (const int e : sampled_.quant[t])
            q.append(char(e));
        appendSegment(out, 0xDB, q);
    }
    QByteArray sof;
    sof.append(char(8));
    // The frame header takes the height before the width.
    appendWord(sof, sampled_.height);
    appendWord(sof, sampled_.width);
    sof.append(char(comps.size()));
    for (const Component& k : comps) {
        sof.append(char(k.id));
        // The horizontal factor goes into the high half of the byte and the vertical one into the
        // low half: 2x2 gives 0x22.
        sof.append(char(k.h * 16 + k.v));
        sof.append(char(k.table));
    }
    appendSegment(out, 0xC0, sof);
    for (size_t h = 0; h < codes.size(); ++h) {
        // The high half tells DC from AC and the low half is the table's number: h = 3 gives 0x11,
        // the AC codes of table 1.
        QByteArray d(1, char((h % 2) * 16 + h / 2));
        for (int i = 1; i <= 16; ++i)
            d.append(char(codes[h].table.bits[i]));
        for (const uint8_t v : codes[h].table.values)
            d.append(char(v));
        appendSegment(out, 0xC4, d);
    }

    // Second pass: the scans.
    for (const Scan& scan : scanList) {
        QByteArray sos(1, char(scan.components.size()));
        for (const int c : scan.components) {
            sos.append(char(comps[c].id));
            sos.append(char(comps[c].table * 16 + comps[c].table));
        }
        // One scan carries all coefficients from 0 to 63 at full precision, as baseline coding
        // requires.
        sos.append("\x00\x3F\x00", 3);
        appendSegment(out, 0xDA, sos);

        // Created after the scan header is appended, because it takes the array's end as its
        // start.
        BitWriter bits(out);
        int prev[3] = {0, 0, 0};
        auto put = [&](const HuffmanCodes& h, int symbol, int value, int extra) {
            // Size 0 means that the first pass did not count this symbol.
            if (h.size[symbol] == 0)
                raiseError("Bad Huffman Table");
            // A negative value is written as the low bits of value - 1: with 2 bits, -3 becomes 00
            // and -2 becomes 01, while 3 is 11. The leading bit thus tells the sign.
            const uint32_t v = uint32_t(value < 0 ? value - 1 : value) & ((1u << extra) - 1);
            bits.put((uint32_t(h.code[symbol]) << extra) | v, h.size[symbol] + extra);
        };
        forEachBlock(comps, scan, [&](int c, const int16_t* b) {
            bits.reserveBlock();
            const HuffmanCodes& dc = codes[comps[c].table * 2];
            const HuffmanCodes& ac = codes[comps[c].table * 2 + 1];
            if (!b) {
                // A dummy repeats the previous DC value and ends at once. The prediction stays as
                // it was, just as in the count.
                put(dc, 0, 0, 0);
                put(ac, 0, 0, 0);
                return;
            }
            const int diff = b[0] - prev[c];
            prev[c] = b[0];
            const int n = bitCount(diff);
            put(dc, n, diff, n);
            // From here the steps must mirror the counting pass exactly, since the codes exist
            // only for what it counted.
            int run = 0;
            for (int z = 1; z < 64; ++z) {
                if (b[z] == 0) {
                    ++run;
                    continue;
                }
                for (; run > 15; run -= 16)
                    put(ac, 0xF0, 0, 0);
                const int m = bitCount(b[z]);
                put(ac, (run << 4) | m, b[z], m);
                run = 0;
            }
            if (run > 0)
                put(ac, 0, 0, 0);
        });
        // Must come before the next scan header or the end marker, which are appended to the same
        // array.
        bits.finish();
    }
    out.append("\xFF\xD9", 2);
    return out;
}

// Returns 0 when written, 1 for an empty name and 2 when the name is taken. Other write failures
// raise an error, as does encodedBytes when no picture is sampled.
long cJpeg::SaveFile(const QString& FileName)
{
    if (FileName.isEmpty())
        return 1;
    auto taken = [&FileName] {
        const QFileInfo fi(FileName);
        return fi.exists() || fi.isSymLink(); // a dangling link counts: it would be followed
    };
    // Tested before encoding, so a taken name costs no work.
    if (taken())
        return 2;
    const QByteArray bytes = encodedBytes();
    // Written whole beside the name, then made under it exclusively: a file or link planted
    // since the check above is refused, and an interrupted save leaves no half picture.
    ReplacingFile file(FileName, ReplacingFile::Existing::Refuse);
    // A short write counts as a failure, and commit is then not reached.
    if (file.open() && file.write(bytes) == bytes.size() && file.commit())
        return 0;
    // The name may have been taken while the bytes were written; this gives the same answer as the
    // first test.
    if (taken())
        return 2;
    throw AppError(75, QStringLiteral("Path/File access error: %1").arg(file.errorString()));
}
