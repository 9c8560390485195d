#include "printing/render/metafile.h"
#include "printing/render/pictureloader.h"
#include "support/picturecompare.h"

#include <QFile>
#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

QString data(const QString& name) { return QStringLiteral(STOCKLANE_TEST_DATA "/metafiles/") + name; }

// Little-endian pieces of hand-made records.
template <typename T, typename V>
QByteArray le(std::initializer_list<V> values)
{
    QByteArray b;
    for (V v : values) {
        char c[sizeof(T)];
        qToLittleEndian(T(v), c);
        b.append(c, sizeof(T));
    }
    return b;
}
QByteArray le16(std::initializer_list<int> words) { return le<qint16>(words); }
QByteArray le32(std::initializer_list<qint64> values) { return le<quint32>(values); }

QByteArray wmfRecord(int function, const QByteArray& params)
{
    return le32({3 + params.size() / 2}) + le16({function}) + params;
}

// A placeable metafile of bbox (0, 0, 1000, 1000) at 1000 units an inch, or a plain one.
QByteArray wmfFile(const QByteArray& records, bool placeable = true)
{
    const QByteArray body = records + wmfRecord(0, {});
    QByteArray head = le16({1, 9, 0x300}) + le32({(18 + body.size()) / 2}) + le16({16}) + le32({64}) + le16({0});
    if (!placeable)
        return head + body;
    const QByteArray p = le32({0x9AC6CDD7}) + le16({0, 0, 0, 1000, 1000, 1000}) + le32({0});
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= qFromLittleEndian<quint16>(p.data() + 2 * i);
    return p + le16({sum}) + head + body;
}

QByteArray emfRecord(int type, const QByteArray& params) { return le32({type, 8 + params.size()}) + params; }

// An enhanced metafile on a reference device of 1000 x 1000 pixels on 100 x 100 mm.
QByteArray emfFile(const QByteArray& records)
{
    const QByteArray body = records + emfRecord(14, le32({0, 16, 20}));
    const QByteArray header = le32({1, 108, 0, 0, 999, 999, 0, 0, 9999, 9999, 0x464D4520, 0x10000, 108 + body.size(), 0, 8, 0, 0, 0,
                                    1000, 1000, 100, 100, 0, 0, 0, 100000, 100000});
    return header + body;
}

} // namespace

// Metafiles written by LibreOffice and by hand (make_gdi.py: shapes, arcs, dashes, aligned and
// turned text after nested saved states, clipping, paths, a world transform, bitmaps, EMF+
// records alone) draw as LibreOffice rasterises them, at the size their own frame gives, and
// each text (a colour of its own) lies where LibreOffice puts it.
TEST(Metafile, DrawsAsAnIndependentRasterisation)
{
    // Text boxes may differ by slack pixels (a pixel is 0.13 mm): LibreOffice sizes the font of
    // EMF+ text a little larger than its em.
    struct Case {
        const char* file;
        QList<QRgb> texts;
        int slack;
    };
    const Case cases[] = {
        {"logo.wmf", {qRgb(0x20, 0x20, 0x80)}, 6},
        {"logo.emf", {qRgb(0x20, 0x20, 0x80)}, 6},
        {"gdi.wmf", {qRgb(20, 20, 120), qRgb(0, 100, 100), qRgb(110, 60, 0)}, 6},
        {"gdi.emf", {qRgb(30, 30, 140), qRgb(128, 0, 128)}, 6},
        {"plus.emf", {qRgb(20, 20, 90)}, 10},
        // make_text.py: a chart with its y axis turned up (tick numbers, a title turned a
        // quarter, a heading, a label turned an eighth), glyph numbers (plain and EMF+), and
        // LibreOffice's exports of a 4:3 logo (emf-logo.svg).
        {"chart.wmf", {qRgb(0, 100, 0), qRgb(128, 0, 128), qRgb(0, 0, 160), qRgb(160, 60, 0)}, 6},
        {"chart.emf", {qRgb(0, 100, 0), qRgb(128, 0, 128), qRgb(0, 0, 160), qRgb(160, 60, 0)}, 6},
        {"glyphs.emf", {qRgb(150, 20, 20)}, 6},
        {"plus-glyphs.emf", {qRgb(150, 20, 20)}, 6},
        {"emf-logo.wmf", {qRgb(0xC0, 0x20, 0x20)}, 6},
        {"emf-logo.emf", {qRgb(0xC0, 0x20, 0x20)}, 6},
    };
    // The references are A4 pages 1588 pixels wide cut to the picture.
    const double twipsPerPixel = 1440.0 / (1588 / (210 / 25.4));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const PictureLoad loaded = ReadPicture(data(QLatin1String(c.file)));
        ASSERT_TRUE(loaded.picture.isVector());
        EXPECT_EQ(loaded.problem, QString());
        QString png = QLatin1String(c.file);
        png.replace(QLatin1Char('.'), QLatin1Char('-')).append(QStringLiteral(".png"));
        const QImage reference(data(png));
        ASSERT_FALSE(reference.isNull());
        const QSizeF expected = QSizeF(reference.size()) * twipsPerPixel;
        EXPECT_NEAR(loaded.picture.sizeInTwips().width(), expected.width(), expected.width() * 0.02);
        EXPECT_NEAR(loaded.picture.sizeInTwips().height(), expected.height(), expected.height() * 0.02);
        const QImage ours = loaded.picture.toImage(reference.size(), Qt::white).convertToFormat(QImage::Format_RGB32);
        EXPECT_LT(DifferingShare(ours, reference), 0.02);
        for (QRgb colour : c.texts) {
            const QRect want = InkOf(reference, colour), got = InkOf(ours, colour);
            ASSERT_FALSE(want.isEmpty());
            const int slack = c.slack;
            EXPECT_NEAR(got.left(), want.left(), slack) << qRed(colour);
            EXPECT_NEAR(got.right(), want.right(), slack) << qRed(colour);
            EXPECT_NEAR(got.top(), want.top(), slack) << qRed(colour);
            EXPECT_NEAR(got.bottom(), want.bottom(), slack) << qRed(colour);
        }
    }
}

// Damaged and hostile files draw nothing and say why, or draw what they can and say what not;
// none crashes or hangs, whatever sizes and offsets they declare.
TEST(Metafile, HostileFilesDrawNothingAndSayWhy)
{
    struct Case {
        const char* file;
        bool drawn;
        const char* problem;
    };
    const Case cases[] = {
        {"empty.wmf", false, "nothing drawn, it is no picture this program can read"},
        {"noise.wmf", false, "nothing drawn, it is no picture this program can read"},
        {"cut.wmf", false, "nothing drawn, the file is cut short"},
        {"cut.emf", false, "nothing drawn, the file is cut short"},
        {"random.wmf", false, "nothing drawn, "},
        {"random.emf", false, "nothing drawn, "},
        {"zero-record.wmf", false, "nothing drawn, a record of the file is damaged"},
        {"zero-record.emf", false, "nothing drawn, a record of the file is damaged"},
        {"huge-record.wmf", false, "nothing drawn, the file is cut short"},
        {"huge-declared.emf", false, "nothing drawn, a record of the file is damaged"},
        {"bitmap-offsets.emf", false, "nothing drawn, a record of the file is damaged"},
        {"self-reference.emf", true, "not drawn: damaged records"},
        {"flood.wmf", true, "not drawn: flood fill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const PictureLoad loaded = ReadPicture(data(QStringLiteral("hostile/") + QLatin1String(c.file)));
        EXPECT_EQ(loaded.picture.isNull(), !c.drawn);
        EXPECT_TRUE(loaded.problem.startsWith(QLatin1String(c.problem))) << loaded.problem.toStdString();
    }
}

// Past its limits a metafile is drawn as far as they reach and says so: operations, saved
// states and clipping are bounded whatever the file asks for.
TEST(Metafile, LimitsStopTheDrawingAndSaySo)
{
    QByteArray rectangles;
    for (int i = 0; i < 30000; ++i)
        rectangles += emfRecord(43, le32({i % 900, i % 990, i % 900 + 10, i % 990 + 10}));
    MetafileReading m = ReadMetafile(emfFile(rectangles));
    ASSERT_TRUE(m.drawing);
    EXPECT_LE(m.drawing->ops.size(), 50000);
    EXPECT_EQ(m.notDrawn, QStringList{"the rest of a drawing too large"});

    QByteArray saves;
    for (int i = 0; i < 5000; ++i)
        saves += emfRecord(33, {});
    saves += emfRecord(43, le32({0, 0, 100, 100}));
    m = ReadMetafile(emfFile(saves));
    ASSERT_TRUE(m.drawing);
    EXPECT_EQ(m.drawing->ops.size(), 2);
    EXPECT_EQ(m.notDrawn, QStringList{"too many saved states"});

    QByteArray holes;
    for (int i = 0; i < 600; ++i)
        holes += emfRecord(29, le32({(i % 100) * 10, (i / 100) * 5, (i % 100) * 10 + 3, (i / 100) * 5 + 3}));
    holes += emfRecord(43, le32({0, 0, 1000, 1000}));
    m = ReadMetafile(emfFile(holes));
    ASSERT_TRUE(m.drawing);
    EXPECT_EQ(m.drawing->ops.size(), 2);
    EXPECT_EQ(m.notDrawn, QStringList{"clipping too complex"});
}

// A record that cannot be drawn leaves the rest drawn and is named once.
TEST(Metafile, RecordsNotDrawnAreNamedOnce)
{
    const QByteArray rectangle = wmfRecord(0x041B, le16({600, 600, 100, 100}));
    const QByteArray flood = wmfRecord(0x0419, le16({0, 0, 0, 50, 50}));
    const QByteArray xorBlit = wmfRecord(0x061D, le32({0x005A0049}) + le16({10, 10, 0, 0}));
    MetafileReading m = ReadMetafile(wmfFile(rectangle + flood + flood + xorBlit + rectangle));
    ASSERT_TRUE(m.drawing);
    EXPECT_EQ(m.drawing->ops.size(), 4); // two rectangles, filled and outlined
    EXPECT_EQ(m.notDrawn, (QStringList{"flood fill", "raster operation 005a0049"}));

    const QByteArray emfFlood = emfRecord(53, le32({50, 50, 0, 0}));
    m = ReadMetafile(emfFile(emfRecord(43, le32({0, 0, 100, 100})) + emfFlood));
    ASSERT_TRUE(m.drawing);
    EXPECT_EQ(m.drawing->ops.size(), 2);
    EXPECT_EQ(m.notDrawn, QStringList{"flood fill"});
}

// A plain metafile's frame is the window it sets before it draws, at 96 units an inch; without
// one it is what the metafile draws.
TEST(Metafile, PlainWmfTakesItsFrameFromItsWindow)
{
    const QByteArray rectangle = wmfRecord(0x041B, le16({300, 500, 200, 150}));
    const QByteArray window = wmfRecord(0x020B, le16({100, 100})) + wmfRecord(0x020C, le16({200, 400}));
    MetafileReading m = ReadMetafile(wmfFile(window + rectangle, false));
    ASSERT_TRUE(m.drawing);
    EXPECT_EQ(m.drawing->frame, QRectF(100, 100, 400, 200));
    EXPECT_EQ(m.drawing->sizeTwips, QSizeF(6000, 3000));

    m = ReadMetafile(wmfFile(rectangle, false));
    ASSERT_TRUE(m.drawing);
    const QRectF f = m.drawing->frame;
    EXPECT_NEAR(f.left(), 150, 1);
    EXPECT_NEAR(f.right(), 500, 1);
    EXPECT_NEAR(f.top(), 200, 1);
    EXPECT_NEAR(f.bottom(), 300, 1);
}

// Copies of the good files with bytes changed at random (the same each run) are read and drawn
// without a crash: each either draws or says why not.
TEST(Metafile, DamagedCopiesOfGoodFilesAreReadSafely)
{
    quint32 seed = 56;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (const char* file : {"logo.wmf", "logo.emf", "gdi.wmf", "gdi.emf", "plus.emf"}) {
        QFile f(data(QLatin1String(file)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray good = f.readAll();
        for (int copy = 0; copy < 60; ++copy) {
            QByteArray bad = good;
            // A few bytes past the headers, or a cut.
            for (int k = 0; k < 1 + copy % 8; ++k)
                bad[qsizetype(60 + next() % (bad.size() - 60))] = char(next());
            if (copy % 10 == 9)
                bad.truncate(qsizetype(60 + next() % (bad.size() - 60)));
            const MetafileReading m = ReadMetafile(bad);
            EXPECT_NE(bool(m.drawing), !m.error.isEmpty()) << file << " " << copy;
            if (m.drawing)
                Picture(m.drawing).toImage(QSize(160, 80));
        }
    }
}
