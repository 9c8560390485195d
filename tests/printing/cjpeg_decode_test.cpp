// Files of the encoder read back by libjpeg-turbo's djpeg, and compared with cjpeg's.
#include "jpegfile.h"

#include "printing/cjpeg.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Factors {
    long h1, v1, h2, v2, h3, v3;
};

class JpegDecode : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"djpeg", "cjpeg"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                FAIL() << tool << " is missing: install libjpeg-turbo-progs";
        ASSERT_TRUE(dir_.isValid());
    }

    // The picture djpeg makes of a file (grey when asked), or a null picture with the reason.
    QImage decode(const QString& file, bool grey, QString* why = nullptr)
    {
        QProcess p;
        QStringList args{"-pnm"};
        if (grey)
            args << "-grayscale";
        p.start("djpeg", args << file);
        p.waitForFinished(60000);
        if (p.exitCode() != 0 || !p.readAllStandardError().isEmpty()) {
            if (why)
                *why = QString::fromLocal8Bit(p.readAllStandardError());
            return {};
        }
        return QImage::fromData(p.readAllStandardOutput());
    }

    QString encode(const QImage& img, const Factors& f, long quality, const QString& name)
    {
        cJpeg j;
        j.Quality(quality);
        j.SetSamplingFrequencies(f.h1, f.v1, f.h2, f.v2, f.h3, f.v3);
        EXPECT_EQ(j.SampleHDC(img, img.width(), img.height(), 0, 0), 0);
        const QString path = dir_.filePath(name);
        EXPECT_EQ(j.SaveFile(path), 0);
        return path;
    }

    // cjpeg's file of the same picture with our quality-90 tables, 4:2:0 and the float DCT.
    QString reference(const QImage& img, const QString& name)
    {
        const QString ppm = dir_.filePath(name + ".ppm"), tables = dir_.filePath(name + ".tables");
        EXPECT_TRUE(img.convertToFormat(QImage::Format_RGB888).save(ppm, "PPM"));
        cJpeg j;
        j.Quality(90);
        QFile t(tables);
        EXPECT_TRUE(t.open(QIODevice::WriteOnly));
        for (int table = 0; table < 2; ++table) {
            int natural[64];
            // The zigzag walk, to write the tables in row order as cjpeg reads them.
            int z = 0;
            for (int s = 0; s < 15; ++s)
                for (int k = 0; k <= s; ++k) {
                    const int r = s % 2 ? k : s - k, c = s - r;
                    if (r < 8 && c < 8)
                        natural[r * 8 + c] = j.quantTable(table)[z++];
                }
            for (int i = 0; i < 64; ++i)
                t.write(QByteArray::number(natural[i]) + (i % 8 == 7 ? "\n" : " "));
        }
        t.close();
        const QString out = dir_.filePath(name + ".ref.jpg");
        // Quality 50 scales the given tables by 100 %, that is not at all.
        const int rc = QProcess::execute("cjpeg", {"-quality", "50", "-qtables", tables, "-sample", "2x2,1x1,1x1",
                                                   "-dct", "float", "-optimize", "-outfile", out, ppm});
        EXPECT_EQ(rc, 0);
        return out;
    }

    QTemporaryDir dir_;
};

// Peak signal-to-noise ratio in dB of a decoded picture against the source, over luma or RGB.
double psnr(const QImage& source, const QImage& decoded, bool lumaOnly)
{
    double sum = 0;
    long n = 0;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const QRgb s = source.pixel(x, y), d = decoded.pixel(x, y);
            if (lumaOnly) {
                const double e = jpegtest::luma(s) - qRed(d); // grey: R = G = B
                sum += e * e;
                ++n;
            } else {
                const double r = qRed(s) - qRed(d), g = qGreen(s) - qGreen(d), b = qBlue(s) - qBlue(d);
                sum += r * r + g * g + b * b;
                n += 3;
            }
        }
    const double mse = sum / double(n);
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

} // namespace

TEST_F(JpegDecode, EveryPictureAndFactorSetDecodesToItsSize)
{
    struct Case { const char* what; Factors f; };
    const Case factors[] = {
        {"2x2 1x1 1x1", {2, 2, 1, 1, 1, 1}}, {"greyscale", {1, 1, 0, 0, 0, 0}}, {"4:4:4", {1, 1, 1, 1, 1, 1}},
        {"2x1 1x1 1x1", {2, 1, 1, 1, 1, 1}}, {"4x4, two scans", {4, 4, 1, 1, 1, 1}}, {"1x2 1x1 1x1", {1, 2, 1, 1, 1, 1}},
    };
    const QSize sizes[] = {{20, 20}, {1, 1}, {17, 9}, {64, 48}, {123, 77}};
    int n = 0;
    for (const Case& c : factors)
        for (const QSize& size : sizes) {
            const QImage src = jpegtest::photoLike(size.width(), size.height(), 11 + n);
            const QString path = encode(src, c.f, 90, QString("case%1.jpg").arg(n++));
            const bool grey = c.f.h2 == 0;
            QString why;
            const QImage out = decode(path, grey, &why);
            ASSERT_FALSE(out.isNull()) << c.what << " " << size.width() << "x" << size.height() << ": " << why.toStdString();
            EXPECT_EQ(out.size(), size) << c.what;
            if (size.width() >= 64) // in small pictures a 4 x 4 chroma sample is much of the picture
                EXPECT_GE(psnr(src, out, grey), grey ? 33.0 : 28.0) << c.what << " " << size.width();
        }
}

TEST_F(JpegDecode, APartOfThePictureIsCapturedFromItsOrigin)
{
    // A grey square sits at (30, 20) in a white picture: capturing just it gives a flat file.
    QImage big(100, 60, QImage::Format_ARGB32);
    big.fill(Qt::white);
    for (int y = 20; y < 36; ++y)
        for (int x = 30; x < 54; ++x)
            big.setPixel(x, y, qRgb(90, 90, 90));
    cJpeg j;
    ASSERT_EQ(j.SampleHDC(big, 24, 16, 30, 20), 0);
    ASSERT_EQ(j.SaveFile(dir_.filePath("part.jpg")), 0);
    const QImage out = decode(dir_.filePath("part.jpg"), false);
    ASSERT_EQ(out.size(), QSize(24, 16));
    for (const QPoint p : {QPoint(0, 0), QPoint(23, 15), QPoint(12, 8)})
        EXPECT_NEAR(qRed(out.pixel(p)), 90, 2) << p.x() << "," << p.y();

    // Other pixel formats are read the same way.
    ASSERT_EQ(j.SampleHDC(big.convertToFormat(QImage::Format_RGB888), 24, 16, 30, 20), 0);
    ASSERT_EQ(j.SaveFile(dir_.filePath("part888.jpg")), 0);
    EXPECT_EQ(decode(dir_.filePath("part888.jpg"), false), out);
}

TEST_F(JpegDecode, LumaQualityAtNinetyMatchesCjpegWithTheSameTables)
{
    // Quality 90's luminance steps bound each coefficient's error by half a step: luma MSE at
    // most mean(q^2) / 4 = 47.8, a PSNR of 31.3 dB.
    struct Case { const char* what; QImage img; };
    const Case cases[] = {{"photo-like", jpegtest::photoLike(640, 480)}, {"page", jpegtest::pageLike(850, 1100)}};
    for (const Case& c : cases) {
        const QString ours = encode(c.img, {2, 2, 1, 1, 1, 1}, 90, QString(c.what) + ".jpg");
        const QString theirs = reference(c.img, c.what);
        const QImage a = decode(ours, true), b = decode(theirs, true);
        ASSERT_EQ(a.size(), c.img.size()) << c.what;
        ASSERT_EQ(b.size(), c.img.size()) << c.what;
        const double pa = psnr(c.img, a, true), pb = psnr(c.img, b, true);
        EXPECT_GE(pa, 31.0) << c.what;
        EXPECT_GE(pa, pb - 0.5) << c.what << ": ours " << pa << " dB, cjpeg " << pb << " dB";
    }
}

TEST_F(JpegDecode, EachComponentIsSampledAtItsOwnSize)
{
    // 5 pixels wide with factors 1x1, 2x1, 2x1: Y has 3 samples a row, Cb and Cr 5, all in one
    // block column. Chroma drawn at Y's size would put the blue of columns 2-3 into column 1.
    QImage img(5, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 5; ++x)
            img.setPixel(x, y, x < 2 ? qRgb(220, 30, 30) : qRgb(30, 30, 220));
    const QImage out = decode(encode(img, {1, 1, 2, 1, 2, 1}, 100, "own.jpg"), false);
    ASSERT_EQ(out.size(), img.size());
    for (int x = 0; x < 5; ++x) {
        const QRgb p = out.pixel(x, 4);
        EXPECT_EQ(qRed(p) > qBlue(p), x < 2) << "column " << x << ": " << qRed(p) << "," << qBlue(p);
    }
}
