#pragma once
// Baseline JPEG writer: captures a rectangle of a picture, transforms and quantises it once
// (SampleHDC) and writes it as a JFIF file with Huffman tables made for that picture (SaveFile).
// 8-bit samples, one greyscale or three YCbCr components, no restart intervals. It writes no
// progressive, arithmetic-coded or 12-bit files, and reads none.
//
// Errors are raised as AppError number 1 with the descriptions "Invalid Sampling Value",
// "Illegal Comment Length", "Bad Huffman Table" and "No picture has been sampled"; a failed
// file write raises AppError 75 with the system's text.
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class cJpeg {
public:
    // One component: identifier 1, 2, 3, sampling factors, quantisation table, and its block
    // grid (filled by SampleHDC).
    struct Component {
        int id = 0;
        int h = 1;
        int v = 1;
        int table = 0;
        int blockColumns = 0;
        int blockRows = 0;
        std::vector<int16_t> coefficients; // 64 per block in zigzag order, blocks in raster order
    };
    // The components coded together: one (non-interleaved, one block per MCU) or several
    // (interleaved in MCUs of 8 Hmax x 8 Vmax pixels).
    struct Scan {
        std::vector<int> components; // indexes into components()
        int mcuColumns = 0;
        int mcuRows = 0;
        long dummyBlocks = 0; // blocks of the MCUs that lie outside a component's block grid
    };

    // Quality 75, factors 2x2, 1x1, 1x1.
    cJpeg();

    // 1 to 100; other values are ignored. Rebuilds the two quantisation tables.
    long Quality() const { return quality_; }
    void Quality(long vData);
    // Table 0 (luminance) or 1 (chrominance), in zigzag order.
    const std::array<int, 64>& quantTable(int table) const { return quant_[table & 1]; }

    // H1, V1 from 1 to 4; H2..V3 all 0 for greyscale, else each 1 to 4. Any other value raises
    // "Invalid Sampling Value" and keeps the earlier factors.
    void SetSamplingFrequencies(long H1, long V1, long H2, long V2, long H3, long V3);

    // Captures the lWidth x lHeight rectangle at (lSrcLeft, lSrcTop) of picture with the current
    // quality and factors. 0 on success; 1 for a null picture, an empty size, a side above
    // 65535 or a rectangle not inside the picture, which also drops an earlier capture.
    long SampleHDC(const QImage& picture, long lWidth, long lHeight, long lSrcLeft, long lSrcTop);

    // At most 65533 characters, else "Illegal Comment Length" and the comment stays. Written in
    // the code page of the template files; a character that page lacks becomes "?".
    QString Comment() const { return comment_; }
    void Comment(const QString& vData);

    // 1: empty name; 2: something of that name exists (a link too), left untouched; 0: written
    // to a newly created file. A write that fails removes the partial file and raises.
    long SaveFile(const QString& FileName);
    // The whole file SaveFile writes, for the picture captured last.
    QByteArray encodedBytes() const;

    // The capture's components and scans (empty before a successful SampleHDC).
    const std::vector<Component>& components() const { return sampled_.components; }
    std::vector<Scan> scans() const;

    // The identification comment every file carries.
    static QString identificationText();

private:
    struct Capture {
        int width = 0;
        int height = 0;
        int hMax = 1;
        int vMax = 1;
        std::array<std::array<int, 64>, 2> quant{};
        std::vector<Component> components;
    };

    void captureComponent(const QImage& picture, int left, int top, size_t first, size_t last);

    long quality_ = 0;
    std::array<std::array<int, 64>, 2> quant_{};
    std::array<std::array<float, 64>, 2> divisors_{};
    int factors_[3][2] = {{2, 2}, {1, 1}, {1, 1}};
    int componentCount_ = 3;
    QString comment_;
    // The quality and factors of the capture travel with its coefficients, so a later change
    // of either cannot pair coefficients with tables they were not made with.
    Capture sampled_;
};

// Huffman table of a JPEG file: the number of codes of each length 1 to 16 (bits[0] unused)
// and the symbols in code order.
struct JpegHuffmanTable {
    std::array<uint8_t, 17> bits{};
    std::vector<uint8_t> values;
};
// The optimal table for the symbol counts (zero counts get no code): code lengths by the
// usual merge with one reserved symbol so that no code is all 1-bits, ties to the larger
// symbol, lengths above 16 shortened, the symbols listed by length, then value.
JpegHuffmanTable OptimalHuffmanTable(const std::array<long, 256>& counts);
