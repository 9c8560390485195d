// The question window for a missing item, and item pictures shown from a field.
#include "core/ui/missingitem.h"
#include "core/ui/picturefield.h"

#include "core/lookupfixture.h"
#include "core/data/recordsetfields.h"
#include "core/ui/dlgyesno.h"
#include "support/whenmodal.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Encodes a 4 by 3 image as PNG in memory: the QBuffer writes straight into bytes, so the array is
// filled by the time it is returned. The sides differ, so a later check for QSize(4, 3) also
// notices swapped ones.
QByteArray PngBytes()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Adds nothing to LookupDbTest but a suite name of its own, which the instantiation at the end
// needs.
class LookupWindows : public LookupDbTest {};

TEST_P(MissingItemsTest, TheQuestionIsTheYesNoBox)
{
    SetMissingItemQuestion(&AskMissingItem);
    auto rs = lines({{0, "A", "alpha", 1}, {0, "B", "beta", 2}});
    QString asked;
    // The handler has to be in place before AddMissingItems, because a modal box holds up that
    // call until it is answered. The text is copied out while the box still exists.
    WhenModalIs<dlgYesNo>([&](dlgYesNo* box) {
        asked = box->Msg->text();
        // Ticked before Yes, so the answer for A covers B as well: asked still names A, yet both
        // products are added.
        box->chkNotAsk->setChecked(true);
        box->YesButton->click();
    });
    AddMissingItems(*rs, "SalesPrice", "UnitPrice", *conn);
    EXPECT_TRUE(asked.startsWith("The Item:   A")) << asked.toStdString();
    EXPECT_EQ(rows("select FullName from Product order by FullName"), (QStringList{"A", "B"}));
}

TEST_P(LookupWindows, PicturesAreStoredAsBytesAndLoadedBack)
{
    QTemporaryDir dir;
    const QByteArray png = PngBytes();
    // The file is closed when f goes out of scope on return, so its bytes are on disk before the
    // code under test opens it by the returned path.
    auto writeFile = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    QByteArray thousand(1000, '\0');
    // As 7 is odd, the first 256 steps give each byte value once (i = 37 gives 259, stored as 3).
    // Zero bytes in the middle would show up a field cut short or treated as text.
    for (int i = 0; i < thousand.size(); ++i)
        thousand[i] = char(i * 7);
    const QString rawFile = writeFile("raw.bin", thousand);
    const QString pngFile = writeFile("pic.png", png);

    exec("insert into ImageP (ProductKey) values (1)");
    Recordset rs;
    ASSERT_TRUE(rs.open("select * from ImageP", *conn, CursorType::Static, LockType::Optimistic));
    EXPECT_FALSE(SaveFileToField(dir.filePath("missing.png"), rs, "ImageI"));
    ASSERT_TRUE(SaveFileToField(rawFile, rs, "ImageI"));
    ASSERT_TRUE(rs.update()) << errorText().toStdString();
    EXPECT_EQ(scalar("select ImageI from ImageP").toByteArray(), thousand);

    QLabel picture;
    // Bytes that are no image: False, the control keeps what it showed.
    picture.setPixmap(QPixmap::fromImage(QImage::fromData(png)));
    // Reads the row again, so the load works on what the table holds.
    ASSERT_TRUE(rs.requery());
    EXPECT_FALSE(LoadPictureFromField(&picture, &rs, "ImageI"));
    EXPECT_EQ(picture.pixmap().size(), QSize(4, 3));

    ASSERT_TRUE(SaveFileToField(pngFile, rs, "ImageI"));
    ASSERT_TRUE(rs.update());
    // Cleared first, so the size checked below can only come from the field.
    picture.clear();
    ASSERT_TRUE(rs.requery());
    EXPECT_TRUE(LoadPictureFromField(&picture, &rs, "ImageI"));
    EXPECT_EQ(picture.pixmap().size(), QSize(4, 3));

    // Two bytes or less clear the picture.
    rs.setValue("ImageI", QByteArray("ab"));
    EXPECT_FALSE(LoadPictureFromField(&picture, &rs, "ImageI"));
    EXPECT_TRUE(picture.pixmap().isNull());

    // A picture shown goes back into the field as an image of the same size.
    rs.cancelUpdate();
    // The label was cleared by the two-byte load above, so there is nothing to save.
    EXPECT_FALSE(SavePictureToField(&picture, &rs, "ImageI")) << "no picture shown";
    picture.setPixmap(QPixmap::fromImage(QImage::fromData(png)));
    ASSERT_TRUE(SavePictureToField(&picture, &rs, "ImageI"));
    ASSERT_TRUE(rs.update()) << errorText().toStdString();
    // Only the size is compared, since the picture is encoded anew and its bytes may differ from
    // the file's.
    EXPECT_EQ(QImage::fromData(scalar("select ImageI from ImageP").toByteArray()).size(), QSize(4, 3));

    // Moves past the only row: without a current row the calls return False, as does a load with
    // no recordset.
    rs.moveNext();
    EXPECT_FALSE(SavePictureToField(&picture, &rs, "ImageI"));
    EXPECT_FALSE(LoadPictureFromField(&picture, &rs, "ImageI"));
    EXPECT_FALSE(SaveFileToField(pngFile, rs, "ImageI"));
    EXPECT_FALSE(LoadPictureFromField(&picture, nullptr, "ImageI"));
}

STOCKLANE_BOTH_ENGINES(LookupWindows);
STOCKLANE_BOTH_ENGINES(MissingItemsTest);
