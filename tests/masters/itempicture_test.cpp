// The item's picture: a file taken once as bytes (PNG, JPEG and BMP taken; a text file named
// ".jpg", a missing file and one over the size limit refused) and the bytes stored in the
// item's first ImageP row, both engines.
#include "masters/itempicture.h"

#include "database/rowtext.h"
#include "support/schematest.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Checks the two halves of keeping an item's picture: reading a file into bytes or a refusal, and
// storing bytes in ImageP. The file half needs no database and is a plain TEST. The storing half
// runs on the fixture's connection and reads the bytes back through storedBytes.
class ItemPictureTest : public SchemaTest {
protected:
    ItemPictureTest() : SchemaTest(Objects::Tables) {}

    // Reads the row with the lowest PKey, the one StoreItemPicture is expected to write. No row
    // and an empty picture both give an empty array.
    QByteArray storedBytes(long item)
    {
        auto rs = conn->query("select ImageI from ImageP where ProductKey = ? order by PKey", {qlonglong(item)});
        return rs && !rs->eof() ? rs->value(0).toByteArray() : QByteArray();
    }
};

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ItemPictureFile, TakesPicturesAndRefusesTheRest)
{
    QTemporaryDir dir;
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    for (const char* format : {"png", "jpg", "bmp"}) {
        const QString path = dir.filePath(QString("pic.") + format);
        ASSERT_TRUE(image.save(path, format));
        const ItemPictureFile f = ReadItemPictureFile(path);
        EXPECT_TRUE(f.ok()) << format << f.refusal.toStdString();
        // Compared with the file and not with the image, because a picture decoded and encoded
        // again as JPEG would have other bytes.
        EXPECT_EQ(f.bytes, fileBytes(path)) << "taken byte for byte: " << format;
    }

    QFile text(dir.filePath("notes.jpg"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture at all");
    text.close();
    QFile big(dir.filePath("big.bmp"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over the limit is the smallest size refused. The file has no picture content
    // either, so the size has to be the reason given, ahead of the format.
    ASSERT_TRUE(big.resize(ItemPictureLimit + 1));
    big.close();
    const struct {
        QString path;
        const char* refusal;
    } refused[] = {
        {text.fileName(), "is not a picture this program can show"},
        {big.fileName(), "is larger than 16 MB"},
        {dir.filePath("gone.png"), "could not be read"},
    };
    for (const auto& r : refused) {
        const ItemPictureFile f = ReadItemPictureFile(r.path);
        EXPECT_FALSE(f.ok()) << r.refusal;
        // The refusal must name the file as well as the reason.
        EXPECT_TRUE(f.refusal.contains(r.path) && f.refusal.contains(r.refusal)) << f.refusal.toStdString();
        EXPECT_TRUE(f.bytes.isEmpty());
    }
}

TEST_P(ItemPictureTest, TheBytesGoToTheItemsFirstRow)
{
    // Multiplying by 7 runs through all 256 byte values before repeating, zero included, so a
    // column or bind that treats the bytes as text would change or cut them.
    QByteArray bytes(3000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 256);
    // Item 4 has no row yet, so this call must insert one; the count of 1 below confirms it.
    StoreItemPicture(*conn, 4, bytes);
    EXPECT_EQ(storedBytes(4), bytes) << "added, byte for byte";
    EXPECT_EQ(RowTexts(*conn, "select count(*) from ImageP"), QStringList{"1"});

    // An item with two rows: the first is rewritten, the second stays.
    exec("insert into ImageP (ProductKey, ImageI) values (7, ?)", {QByteArray("first")});
    exec("insert into ImageP (ProductKey, ImageI) values (7, ?)", {QByteArray("second")});
    // Item 7 already has two rows, so this call must update the one with the lower PKey and add
    // none.
    StoreItemPicture(*conn, 7, bytes);
    auto rs = conn->query("select ImageI from ImageP where ProductKey = 7 order by PKey");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->value(0).toByteArray(), bytes);
    rs->moveNext();
    EXPECT_EQ(rs->value(0).toByteArray(), QByteArray("second"));
    EXPECT_EQ(storedBytes(4), bytes) << "the other item's row is untouched";
}

STOCKLANE_BOTH_ENGINES(ItemPictureTest);
