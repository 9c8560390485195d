#include "printing/render/metafile.h"
#include "printing/render/pictureloader.h"
#include "printing/render/stillclock.h"
#include "support/picturecompare.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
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

// The same with a description: at 88 in a header of 88 bytes and the text (as many writers
// put it), or after the optional fields, which then say the device is micrometres wide.
QByteArray emfFileDescribed(const QByteArray& records, const QString& description, bool afterOptionalFields, int micrometres)
{
    QByteArray text(reinterpret_cast<const char*>(description.utf16()), description.size() * 2);
    text.append(QByteArray(-text.size() & 3, '\0'));
    const int at = afterOptionalFields ? 108 : 88;
    const QByteArray body = records + emfRecord(14, le32({0, 16, 20}));
    QByteArray header = le32({1, at + text.size(), 0, 0, 999, 999, 0, 0, 9999, 9999, 0x464D4520, 0x10000,
                              at + text.size() + body.size(), 0, 8, description.size(), at, 0, 1000, 1000, 100, 100});
    if (afterOptionalFields)
        header += le32({0, 0, 0, micrometres, micrometres});
    return header + text + body;
}

// EMF+ records in a comment: a header saying whether the plain records draw the same (dual),
// then the records given.
QByteArray plusRecord(int type, int flags, const QByteArray& data) { return le16({type, flags}) + le32({12 + data.size(), data.size()}) + data; }
QByteArray plusComment(const QByteArray& records) { return emfRecord(70, le32({4 + records.size()}) + "EMF+" + records); }
QByteArray plusHeader(bool dual) { return plusRecord(0x4001, dual ? 1 : 0, le32({0xDBC01002, 0, 96, 96})); }
// A rectangle filled with a colour, in pixels of 96 an inch (the test files' device has 378 across).
QByteArray plusFill(quint32 argb, float x, float y, float w, float h)
{
    return plusRecord(0x400A, 0x8000, le32({argb, 1}) + le<float>({x, y, w, h}));
}

// An EMF brush of a colour (0xBBGGRR) made and selected as handle, with the pen left out.
QByteArray emfBrush(int handle, quint32 colorRef)
{
    return emfRecord(39, le32({handle, 0, colorRef, 0})) + emfRecord(37, le32({handle})) + emfRecord(37, le32({0x80000008}));
}

// A 24-bit bitmap of 3 x 3 pixels given row by row from the top (stored bottom row first).
QByteArray dib3x3(const QList<QRgb>& topDown)
{
    QByteArray bits;
    for (int row = 2; row >= 0; --row) {
        for (int x = 0; x < 3; ++x) {
            const QRgb c = topDown.at(row * 3 + x);
            bits += char(qBlue(c));
            bits += char(qGreen(c));
            bits += char(qRed(c));
        }
        bits += QByteArray(3, '\0');
    }
    return le32({40, 3, 3}) + le16({1, 24}) + le32({0, bits.size(), 0, 0, 0, 0}) + bits;
}

// The bitmap stretched over dest with a raster operation (StretchDIBits).
QByteArray emfStretchBits(const QRect& dest, const QByteArray& dib, quint32 rop)
{
    const QByteArray fixed = le32({0, 0, 0, 0, dest.x(), dest.y(), 0, 0, 3, 3, 80, 40, 120, dib.size() - 40, 0, rop,
                                   dest.width(), dest.height()});
    return emfRecord(81, fixed + dib);
}

// The selected brush over dest by a raster operation (a block transfer without a bitmap).
QByteArray emfPatBlt(const QRect& dest, quint32 rop)
{
    return emfRecord(76, le32({0, 0, 0, 0, dest.x(), dest.y(), dest.width(), dest.height(), rop, 0, 0}) +
                             le<float>({1, 0, 0, 1, 0, 0}) + le32({0, 0, 0, 0, 0, 0}));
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
        const PictureLoad loaded = ReadPicture(data(QLatin1String(c.file)), StillClock);
        ASSERT_TRUE(loaded.picture.isVector());
        EXPECT_EQ(loaded.problem, QString());
        QString png = QLatin1String(c.file);
        png.replace(QLatin1Char('.'), QLatin1Char('-')).append(QStringLiteral(".png"));
        const QImage reference(data(png));
        ASSERT_FALSE(reference.isNull());
        const QSizeF expected = QSizeF(reference.size()) * twipsPerPixel;
        EXPECT_NEAR(loaded.picture.sizeInTwips().width(), expected.width(), expected.width() * 0.02);
        EXPECT_NEAR(loaded.picture.sizeInTwips().height(), expected.height(), expected.height() * 0.02);
        const QImage ours = loaded.picture.toImage(reference.size(), Qt::white, StillClock).convertToFormat(QImage::Format_RGB32);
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

// The header's size in micrometres is read only where the header holds it: a description at its
// place is no size. The drawing then spans the reference device its millimetres give.
TEST(Metafile, HeaderFieldsUnderTheDescriptionAreNotRead)
{
    // A red rectangle on the right half of the reference device.
    const QByteArray rightHalf = emfRecord(39, le32({1, 0, 0x0000FF, 0})) + emfRecord(37, le32({1})) +
                                 emfRecord(37, le32({0x80000008})) + emfRecord(43, le32({500, 0, 1000, 1000}));
    struct Case {
        const char* name;
        QByteArray file;
        double deviceWidth; // the frame in device units
    };
    const Case cases[] = {
        {"no description", emfFile(rightHalf), 1000},
        {"description over the optional fields",
         emfFileDescribed(rightHalf, QStringLiteral("Metafile Companion\0Chart\0\0"), false, 0), 1000},
        {"description after them", emfFileDescribed(rightHalf, QStringLiteral("Chart\0\0"), true, 100000), 1000},
        // Micrometres that say the device is twice as wide: its pixels are half as many a mm.
        {"micrometres given", emfFileDescribed(rightHalf, QStringLiteral("Chart\0\0"), true, 200000), 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MetafileReading m = ReadMetafile(c.file);
        ASSERT_TRUE(m.drawing) << m.error.toStdString();
        EXPECT_NEAR(m.drawing->frame.width(), c.deviceWidth, 1);
        EXPECT_NEAR(m.drawing->sizeTwips.width(), 100 / 25.4 * 1440, 1);
        if (c.deviceWidth == 1000) {
            const QImage shown = Picture(m.drawing).toImage(QSize(100, 100), Qt::white);
            EXPECT_EQ(shown.pixel(25, 50), qRgb(255, 255, 255));
            EXPECT_EQ(shown.pixel(75, 50), qRgb(255, 0, 0));
        }
    }
}

// A dual file draws from its plain records; when they draw nothing, from its EMF+ records, as a
// file of EMF+ records alone always does.
TEST(Metafile, DualFilesDrawTheirPlusRecordsWhenThePlainOnesDrawNothing)
{
    const QByteArray plusBlueRight = plusComment(plusFill(0xFF0000FF, 189, 0, 189, 378));
    const QByteArray plainRedLeft = emfRecord(39, le32({1, 0, 0x0000FF, 0})) + emfRecord(37, le32({1})) +
                                    emfRecord(37, le32({0x80000008})) + emfRecord(43, le32({0, 0, 500, 1000}));
    const QByteArray end = plusComment(plusRecord(0x4002, 0, {}));
    const QRgb white = qRgb(255, 255, 255), red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    struct Case {
        const char* name;
        QByteArray records;
        QRgb left, right;
    };
    const Case cases[] = {
        {"dual, EMF+ records alone", plusComment(plusHeader(true)) + plusBlueRight + end, white, blue},
        {"dual, plain records too", plusComment(plusHeader(true)) + plusBlueRight + plainRedLeft + end, red, white},
        {"EMF+ only, plain records too", plusComment(plusHeader(false)) + plusBlueRight + plainRedLeft + end, white, blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MetafileReading m = ReadMetafile(emfFile(c.records));
        ASSERT_TRUE(m.drawing) << m.error.toStdString();
        EXPECT_EQ(m.notDrawn, QStringList());
        const QImage shown = Picture(m.drawing).toImage(QSize(100, 100), Qt::white);
        EXPECT_EQ(shown.pixel(25, 50), c.left);
        EXPECT_EQ(shown.pixel(75, 50), c.right);
    }

    // Neither set draws anything: nothing to show, and the reason.
    const MetafileReading empty = ReadMetafile(emfFile(plusComment(plusHeader(true)) + end));
    EXPECT_FALSE(empty.drawing);
    EXPECT_EQ(empty.error, "it draws nothing");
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
        {"self-reference.emf", false, "nothing drawn, it draws nothing (not drawn: damaged records)"},
        {"flood.wmf", true, "not drawn: flood fill"},
        {"overlapping-header.emf", true, ""},
        {"dual-nothing.emf", false, "nothing drawn, it draws nothing"},
        {"huge-raster.emf", true, "not drawn: the rest of a drawing too large"},
        {"blits-cut.emf", false, "nothing drawn, a record of the file is damaged"},
        {"blits-cut.wmf", true, "not drawn: damaged records"},
        {"paint-edges.emf", true, "not drawn: the rest of a drawing too large"},
        {"paint-dashes.emf", true, "not drawn: the rest of a drawing too large"},
        {"paint-glyphs.wmf", true, "not drawn: the rest of a drawing too large"},
        {"paint-raster.wmf", true, "not drawn: the rest of a drawing too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const PictureLoad loaded = ReadPicture(data(QStringLiteral("hostile/") + QLatin1String(c.file)), StillClock);
        EXPECT_EQ(loaded.picture.isNull(), !c.drawn);
        if (*c.problem)
            EXPECT_TRUE(loaded.problem.startsWith(QLatin1String(c.problem))) << loaded.problem.toStdString();
        else
            EXPECT_EQ(loaded.problem, QString());
    }

    // Header fields over each other: the frame and the reference device place the drawing.
    const QImage header =
        LoadPicture(data("hostile/overlapping-header.emf"), StillClock).toImage(QSize(100, 50), Qt::white, StillClock);
    EXPECT_EQ(header.pixel(75, 10), qRgb(200, 30, 30));
    EXPECT_EQ(header.pixel(25, 10), qRgb(255, 255, 255));
    // Raster operations far larger than the picture cost no more than the picture's pixels, a
    // bounded number of times, at the largest size a layer has.
    const QImage huge = LoadPicture(data("hostile/huge-raster.emf")).toImage(QSize(4000, 2000));
    EXPECT_EQ(huge.size(), QSize(4000, 2000));
}

// Past its limits a metafile is drawn as far as they reach and says so: operations, saved
// states and clipping are bounded whatever the file asks for, and the work decides, not the
// machine's speed (the clock stands still).
TEST(Metafile, LimitsStopTheDrawingAndSaySo)
{
    const MetafileClock& stopped = StillClock;
    QByteArray rectangles;
    for (int i = 0; i < 30000; ++i)
        rectangles += emfRecord(43, le32({i % 900, i % 990, i % 900 + 10, i % 990 + 10}));
    MetafileReading m = ReadMetafile(emfFile(rectangles), stopped);
    ASSERT_TRUE(m.drawing);
    EXPECT_LE(m.drawing->ops.size(), 50000);
    EXPECT_EQ(m.notDrawn, QStringList{"the rest of a drawing too large"});

    QByteArray saves;
    for (int i = 0; i < 5000; ++i)
        saves += emfRecord(33, {});
    saves += emfRecord(43, le32({0, 0, 100, 100}));
    m = ReadMetafile(emfFile(saves), stopped);
    ASSERT_TRUE(m.drawing);
    EXPECT_EQ(m.drawing->ops.size(), 2);
    EXPECT_EQ(m.notDrawn, QStringList{"too many saved states"});

    // Holes cut one by one into the clip, then the same clip combined with itself again and
    // again: each combination is small, their sum is not.
    QByteArray holes;
    for (int i = 0; i < 600; ++i)
        holes += emfRecord(29, le32({(i % 100) * 10, (i / 100) * 5, (i % 100) * 10 + 3, (i / 100) * 5 + 3}));
    holes += emfRecord(43, le32({0, 0, 1000, 1000}));
    QByteArray combined;
    for (int i = 0; i < 60; ++i)
        combined += emfRecord(29, le32({i * 8, 600, i * 8 + 4, 604}));
    for (int i = 0; i < 20000; ++i)
        combined += emfRecord(30, le32({0, 0, 900 - i % 7, 900}));
    combined += emfRecord(43, le32({0, 0, 1000, 1000}));
    for (const QByteArray& clips : {holes, combined}) {
        m = ReadMetafile(emfFile(clips), stopped);
        ASSERT_TRUE(m.drawing);
        EXPECT_EQ(m.drawing->ops.size(), 2);
        EXPECT_EQ(m.notDrawn, QStringList{"clipping too complex"});
    }
}

// Painting is bounded as reading is, by its work whatever the machine: files built to pass each
// limit (a path whose edges cross the picture thousands of times, a dotted pen retracing one
// line, small text of hundreds of thousands of characters, a pattern inverted thousands of
// times under a clip of hundreds of holes) keep what comes before the limit (a bar), say what
// they leave out, and paint into an image and into a PDF file.
TEST(Metafile, PaintingWorkIsBoundedAndSaysSo)
{
    for (const char* file : {"paint-edges.emf", "paint-dashes.emf", "paint-glyphs.wmf", "paint-raster.wmf"}) {
        SCOPED_TRACE(file);
        QFile f(data(QStringLiteral("hostile/") + QLatin1String(file)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const MetafileReading m = ReadMetafile(f.readAll(), StillClock);
        ASSERT_TRUE(m.drawing);
        EXPECT_EQ(m.notDrawn, QStringList{"the rest of a drawing too large"});
        const Picture picture(m.drawing);
        EXPECT_EQ(picture.toImage(QSize(200, 100), Qt::white, StillClock).pixel(30, 50), qRgb(0, 70, 134));
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QPdfWriter writer(&pdf);
        QPainter painter(&writer);
        picture.draw(painter, QRectF(0, 0, 4000, 2000));
        painter.end();
        EXPECT_GT(pdf.size(), 0);
    }
}

// The time limit is the last guard of painting too: a drawing still being painted when the
// clock passes five seconds is painted as far as it got, and its file is named for the report
// from then on (with what its reading left out, where it left something).
TEST(Metafile, TimeRunningOutStopsThePainting)
{
    QByteArray rectangles = emfBrush(1, 0x0000FF);
    for (int i = 0; i < 8000; ++i)
        rectangles += emfRecord(43, le32({(i % 100) * 10, (i / 100) * 12, (i % 100) * 10 + 10, (i / 100) * 12 + 12}));
    QTemporaryDir dir;
    const QString path = dir.filePath("slow.emf"), flood = dir.filePath("flood.wmf");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(emfFile(rectangles));
    }
    ASSERT_TRUE(QFile::copy(data("hostile/flood.wmf"), flood));
    PictureCache cache;
    const Picture picture = cache.load(path);
    ASSERT_TRUE(picture.isVector());
    const PictureLoad floodLoad = ReadPicture(flood);
    ASSERT_EQ(floodLoad.problem, "not drawn: flood fill");

    QImage shown(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    QPainter painter(&shown);
    picture.draw(painter, QRectF(0, 0, 1000, 1000), StillClock); // whole, on time
    EXPECT_FALSE(picture.paintingStopped());
    EXPECT_EQ(cache.paintingProblems(), QStringList());
    shown.fill(Qt::transparent);
    qint64 now = 0;
    picture.draw(painter, QRectF(0, 0, 1000, 1000), [&now] { return now += 1; }); // a millisecond an operation
    painter.end();
    EXPECT_EQ(shown.pixel(5, 40 * 12 + 6), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(5, 60 * 12 + 6), 0u);

    EXPECT_TRUE(picture.paintingStopped());
    EXPECT_EQ(cache.problems(), QStringList());
    EXPECT_EQ(cache.paintingProblems(), QStringList{path + ": not drawn: the rest of a drawing too slow to paint"});
    EXPECT_EQ(ProblemAfterPainting(ReadPicture(path)), QString()); // read again: not painted yet
    QImage other(100, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter otherPainter(&other);
    floodLoad.picture.draw(otherPainter, QRectF(0, 0, 100, 100), [] { return kMaxPaintMilliseconds + 1; });
    EXPECT_EQ(ProblemAfterPainting(floodLoad), "not drawn: flood fill, the rest of a drawing too slow to paint");
}

// The time limit is the last guard: a file still being read when the clock passes five seconds
// is drawn as far as it got.
TEST(Metafile, TimeRunningOutStopsTheDrawingAndSaysSo)
{
    qint64 now = 0;
    const MetafileClock clock = [&now] { return now += 1; }; // a millisecond each time it is read
    QByteArray rectangles;
    for (int i = 0; i < 8000; ++i)
        rectangles += emfRecord(43, le32({i % 900, 10, i % 900 + 10, 20}));
    const MetafileReading m = ReadMetafile(emfFile(rectangles), clock);
    ASSERT_TRUE(m.drawing);
    EXPECT_EQ(m.notDrawn, QStringList{"the rest of a drawing too slow to read"});
    EXPECT_GT(m.drawing->ops.size(), 2 * 4000);
    EXPECT_LT(m.drawing->ops.size(), 2 * 6000);
}

// Raster operations combine their pixels with those drawn before, as the graphics interface
// does on white paper; pixels none touched stay transparent, and plain files stay vector.
TEST(Metafile, RasterOperationsCombineWithWhatIsDrawn)
{
    const quint32 srcAnd = 0x008800C6, srcPaint = 0x00EE0086, srcInvert = 0x00660046, patInvert = 0x005A0049,
                  dstInvert = 0x00550009;
    const QRgb k = qRgb(0, 0, 0), w = qRgb(255, 255, 255), r = qRgb(255, 0, 0);
    const QByteArray image = dib3x3({k, k, k, k, r, k, k, k, k}); // red in the middle, black around
    const QByteArray mask = dib3x3({w, w, w, w, k, w, w, w, w});  // black where the image shows
    const QByteArray greenAll = emfBrush(1, 0x00FF00) + emfRecord(43, le32({0, 0, 1000, 1000}));
    const QByteArray blueLeft = emfBrush(1, 0xFF0000) + emfRecord(43, le32({0, 0, 500, 1000}));
    const QRect middle(0, 0, 999, 999);
    const QRgb none = 0, green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255),
               black = qRgb(0, 0, 0);
    struct Case {
        const char* name;
        QByteArray file;
        QList<std::pair<QPoint, QRgb>> pixels; // on a transparent picture of 100 x 100
    };
    const Case cases[] = {
        {"pattern inverted over half a blue picture",
         emfFile(blueLeft + emfBrush(2, 0x00FFFF) + emfPatBlt(QRect(0, 0, 1000, 500), patInvert)),
         {{{25, 25}, white}, {{75, 25}, blue}, {{25, 75}, blue}, {{75, 75}, none}}},
        {"mask and image: the image shows through its mask",
         emfFile(greenAll + emfStretchBits(middle, mask, srcAnd) + emfStretchBits(middle, image, srcPaint)),
         {{{50, 50}, r}, {{15, 15}, green}, {{85, 85}, green}}},
        {"image, mask, image by exclusive or",
         emfFile(greenAll + emfStretchBits(middle, image, srcInvert) + emfStretchBits(middle, mask, srcAnd) +
                 emfStretchBits(middle, image, srcInvert)),
         {{{50, 50}, r}, {{15, 15}, green}}},
        {"destination inverted", emfFile(blueLeft + emfPatBlt(QRect(250, 0, 500, 1000), dstInvert)),
         {{{10, 50}, blue}, {{40, 50}, qRgb(255, 255, 0)}, {{60, 50}, black}, {{90, 50}, none}}},
        {"a rectangle twice by an exclusive-or brush",
         emfFile(greenAll + emfRecord(20, le32({7})) + emfBrush(2, 0x0000FF) + emfRecord(43, le32({0, 0, 500, 1000})) +
                 emfRecord(43, le32({0, 0, 500, 500}))),
         {{{25, 25}, green}, {{25, 75}, qRgb(255, 255, 0)}, {{75, 50}, green}}},
        {"a placeable WMF's pattern inverted",
         wmfFile(wmfRecord(0x02FC, le16({0}) + le32({0x00FFFF}) + le16({0})) + wmfRecord(0x012D, le16({0})) +
                 wmfRecord(0x061D, le32({patInvert}) + le16({500, 1000, 0, 0}))),
         {{{50, 25}, blue}, {{50, 75}, none}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MetafileReading m = ReadMetafile(c.file);
        ASSERT_TRUE(m.drawing) << m.error.toStdString();
        EXPECT_EQ(m.notDrawn, QStringList());
        EXPECT_TRUE(m.drawing->hasRaster());
        const QImage shown = Picture(m.drawing).toImage(QSize(100, 100));
        for (const auto& [at, colour] : c.pixels)
            EXPECT_EQ(shown.pixel(at), colour) << at.x() << "," << at.y();
    }
    for (const char* plain : {"logo.wmf", "logo.emf", "gdi.wmf", "gdi.emf", "plus.emf"}) {
        QFile f(data(QLatin1String(plain)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(ReadMetafile(f.readAll()).drawing->hasRaster()) << plain;
    }
}

// A record that cannot be drawn leaves the rest drawn and is named once.
TEST(Metafile, RecordsNotDrawnAreNamedOnce)
{
    const QByteArray rectangle = wmfRecord(0x041B, le16({600, 600, 100, 100}));
    const QByteArray flood = wmfRecord(0x0419, le16({0, 0, 0, 50, 50}));
    const QByteArray xorBlit = wmfRecord(0x061D, le32({0x005A0049}) + le16({10, 10, 0, 0}));
    MetafileReading m = ReadMetafile(wmfFile(rectangle + flood + flood + xorBlit + rectangle));
    ASSERT_TRUE(m.drawing);
    EXPECT_EQ(m.drawing->ops.size(), 5); // two rectangles, filled and outlined, and the pattern
    EXPECT_EQ(m.notDrawn, QStringList{"flood fill"});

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
    for (const char* file :
         {"logo.wmf", "logo.emf", "gdi.wmf", "gdi.emf", "plus.emf", "chart.emf", "glyphs.emf", "plus-glyphs.emf"}) {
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
