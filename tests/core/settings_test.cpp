// The profile-format reader and writer, the per-user store, grid layouts and the group filter.
#include "core/settings.h"

#include "core/appstate.h"
#include "core/inifile.h"
#include "core/programfolder.h"
#include "core/twips.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class IniFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name = QStringLiteral("test.ini")) const { return dir.filePath(name); }
};

} // namespace

TEST_F(IniFiles, ReadingFollowsTheProfileRules)
{
    const QString longValue = QString(250, QLatin1Char('x'));
    writeFile(path(), QByteArray("; a comment\r\n"
                                 "stray line without equals\r\n"
                                 "[InventoryMain]\r\n"
                                 "Type = 2 \r\n"
                                 "Database='/home/u/My Data/Invent.idb'\r\n"
                                 "Half='open\r\n"
                                 "Formula=a=b\r\n"
                                 "Long=")
                          + longValue.toUtf8()
                          + QByteArray("\r\n"
                                       "Type=duplicate\r\n"
                                       "[  Main_Font  ]\r\n"
                                       "FontName=Arial\r\n"
                                       "[inventorymain]\r\n"
                                       "Later=hidden by the first section\r\n"
                                       "[Unicode]\r\n")
                          + QString::fromUtf8("Name=Łódź 東京\r\n").toUtf8());
    struct Case {
        const char* section;
        const char* key;
        QString expected;
    };
    const Case cases[] = {
        {"InventoryMain", "Type", QStringLiteral("2")},             // blanks dropped, first key wins
        {"INVENTORYMAIN", "type", QStringLiteral("2")},             // case-insensitive
        {"InventoryMain", "Database", QStringLiteral("/home/u/My Data/Invent.idb")}, // apostrophes dropped
        {"InventoryMain", "Half", QStringLiteral("'open")},         // a single apostrophe stays
        {"InventoryMain", "Formula", QStringLiteral("a=b")},
        {"InventoryMain", "Long", longValue},                        // read whole, not cut
        {"Main_Font", "FontName", QStringLiteral("Arial")},
        {"InventoryMain", "Later", QStringLiteral("<default>")},
        {"InventoryMain", "Missing", QStringLiteral("<default>")},
        {"NoSection", "Type", QStringLiteral("<default>")},
        {"Unicode", "Name", QString::fromUtf8("Łódź 東京")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadIniString(path(), QLatin1String(c.section), QLatin1String(c.key), QStringLiteral("<default>")),
                  c.expected)
            << c.section << "/" << c.key;
    EXPECT_EQ(ReadIniString(path(QStringLiteral("absent.ini")), QStringLiteral("A"), QStringLiteral("B"),
                            QStringLiteral("dflt")),
              QStringLiteral("dflt"));
}

TEST_F(IniFiles, MalformedAndBinaryFilesGiveDefaults)
{
    writeFile(path(), QByteArray("\xff\xfe") + QByteArray(1, '\0') + QByteArray("garbage[\n=novalue\n[]\nx=1\n[Open\nkey=2\n"));
    EXPECT_EQ(ReadIniString(path(), QStringLiteral("Open"), QStringLiteral("key"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ReadIniString(path(), QString(), QStringLiteral("x"), QStringLiteral("d")), QStringLiteral("d"));
    writeFile(path(), QByteArray("[S]\nk=caf\xe9\n")); // an older one-byte file
    EXPECT_EQ(ReadIniString(path(), QStringLiteral("S"), QStringLiteral("k"), QString()), QString::fromUtf8("café"));
}

TEST_F(IniFiles, WritingKeepsOtherLinesAndTheirOrder)
{
    writeFile(path(), "; keep me\r\n[A]\r\none=1\r\nTwo=2\r\n\r\n[B]\r\nx=y\r\n");
    EXPECT_TRUE(WriteIniString(path(), QStringLiteral("a"), QStringLiteral("TWO"), QStringLiteral("22")));
    EXPECT_TRUE(WriteIniString(path(), QStringLiteral("A"), QStringLiteral("three"), QStringLiteral("3")));
    EXPECT_TRUE(WriteIniString(path(), QStringLiteral("C"), QStringLiteral("new"), QStringLiteral("'/a b/c'")));
    EXPECT_EQ(readFile(path()), QByteArray("; keep me\r\n[A]\r\none=1\r\nTwo=22\r\nthree=3\r\n\r\n[B]\r\nx=y\r\n"
                                           "[C]\r\nnew='/a b/c'\r\n"));
    EXPECT_EQ(ReadIniString(path(), QStringLiteral("C"), QStringLiteral("new"), QString()), QStringLiteral("/a b/c"));
}

TEST_F(IniFiles, WritingCreatesTheFile)
{
    const QString p = path(QStringLiteral("fresh.ini"));
    EXPECT_TRUE(WriteIniString(p, QStringLiteral("Main_Font"), QStringLiteral("FontSize"), QStringLiteral("8")));
    EXPECT_EQ(readFile(p), QByteArray("[Main_Font]\nFontSize=8\n"));
    const QString longValue = QString(300, QLatin1Char('p'));
    EXPECT_TRUE(WriteIniString(p, QStringLiteral("Main_Font"), QStringLiteral("FontName"), longValue));
    EXPECT_EQ(ReadIniString(p, QStringLiteral("Main_Font"), QStringLiteral("FontName"), QString()), longValue);
}

TEST_F(IniFiles, TextThatWouldBreakTheFileIsRefusedAndChangesNothing)
{
    writeFile(path(), "[A]\nk=v\n");
    const QByteArray before = readFile(path());
    EXPECT_FALSE(WriteIniString(path(), QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("two\nlines")));
    EXPECT_FALSE(WriteIniString(path(), QStringLiteral("A"), QStringLiteral("k=x"), QStringLiteral("v")));
    EXPECT_FALSE(WriteIniString(path(), QStringLiteral("A]"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_FALSE(WriteIniString(path(), QStringLiteral("A"), QString(), QStringLiteral("v")));
    EXPECT_EQ(readFile(path()), before);
}

TEST_F(IniFiles, AnUnwritablePlaceReportsFalse)
{
    // A file standing where the folder should be: no rights make that writable.
    writeFile(path(QStringLiteral("blocker")), "x");
    const QString p = path(QStringLiteral("blocker/s.ini"));
    EXPECT_FALSE(WriteIniString(p, QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_EQ(ReadIniString(p, QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(readFile(path(QStringLiteral("blocker"))), QByteArray("x"));
}

TEST(PerUserStore, RoundTripsUnderTheProgramTitleOwnerOnly)
{
    EXPECT_EQ(GetSetting(QStringLiteral("MainLeft"), QStringLiteral("1000")), QStringLiteral("1000"));
    SaveSetting(QStringLiteral("MainLeft"), QStringLiteral("1234"));
    EXPECT_EQ(GetSetting(QStringLiteral("MainLeft"), QStringLiteral("1000")), QStringLiteral("1234"));
    SaveSetting(QStringLiteral("Path"), QStringLiteral("a'b;c=d"));
    EXPECT_EQ(GetSetting(QStringLiteral("Path")), QStringLiteral("a'b;c=d"));

    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Stocklane"), AppTitle);
    EXPECT_EQ(s.value(QStringLiteral("Settings/MainLeft")).toString(), QStringLiteral("1234"));
    EXPECT_EQ(QFile::permissions(s.fileName()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                                 | QFileDevice::WriteOther),
              QFileDevice::Permissions());
}

TEST(Registry, AlwaysEmptyOnThisSystem)
{
    EXPECT_TRUE(ReadRegistryString(RegCurrentUser, QStringLiteral("Software\\Microsoft\\Internet Account Manager\\Accounts\\00000001"),
                                   QStringLiteral("SMTP Server"))
                    .isEmpty());
}

namespace {

class GridLayouts : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(GridIniPath());
        model.setColumnCount(6);
        model.setRowCount(2);
        grid.setModel(&model);
        for (int i = 0; i < 6; ++i)
            grid.setColumnWidth(i, 60 + i * 10);
        grid.verticalHeader()->setDefaultSectionSize(20);
    }
    void TearDown() override { QFile::remove(GridIniPath()); }
    QString stored(const QString& key) const
    {
        return ReadIniString(GridIniPath(), QStringLiteral("GridColumnProduct"), key, QStringLiteral("<none>"));
    }
    QStandardItemModel model;
    QTableView grid;
};

} // namespace

TEST_F(GridLayouts, SaveWritesVisibleColumnsAndRowHeightInTwips)
{
    grid.setColumnHidden(2, true);
    grid.setColumnHidden(5, true);
    ASSERT_TRUE(SaveGridLayout(&grid, QStringLiteral("Product")));
    const QStringList keys = IniFile::load(GridIniPath()).keys(QStringLiteral("GridColumnProduct"));
    EXPECT_EQ(keys, (QStringList{"Column0", "Column1", "Column3", "Column4", "RowHeight"}));
    EXPECT_EQ(stored(QStringLiteral("Column0")), QString::number(qRound(PixelsToTwips(60))));
    EXPECT_EQ(stored(QStringLiteral("RowHeight")), QString::number(qRound(PixelsToTwips(20))));

    // Loading with column 2 visible reads it with its current width as default.
    grid.setColumnHidden(2, false);
    for (int i = 0; i < 6; ++i)
        grid.setColumnWidth(i, 33);
    grid.verticalHeader()->setDefaultSectionSize(40);
    ASSERT_TRUE(LoadGridLayout(&grid, QStringLiteral("Product")));
    EXPECT_EQ(grid.columnWidth(0), 60);
    EXPECT_EQ(grid.columnWidth(1), 70);
    EXPECT_EQ(grid.columnWidth(2), 33);
    EXPECT_EQ(grid.columnWidth(3), 90);
    EXPECT_EQ(grid.columnWidth(4), 100);
    EXPECT_EQ(grid.verticalHeader()->defaultSectionSize(), 20);
}

TEST_F(GridLayouts, HiddenColumnsKeepTheirEarlierValue)
{
    ASSERT_TRUE(SaveGridLayout(&grid, QStringLiteral("Product")));
    const QString before = stored(QStringLiteral("Column3"));
    grid.setColumnWidth(3, 200);
    grid.setColumnHidden(3, true);
    ASSERT_TRUE(SaveGridLayout(&grid, QStringLiteral("Product")));
    EXPECT_EQ(stored(QStringLiteral("Column3")), before);
}

TEST_F(GridLayouts, ANonNumberStopsTheLoadKeepingSizesSetBefore)
{
    WriteIniString(GridIniPath(), QStringLiteral("GridColumnProduct"), QStringLiteral("Column0"), QStringLiteral("1500"));
    WriteIniString(GridIniPath(), QStringLiteral("GridColumnProduct"), QStringLiteral("Column1"), QStringLiteral("wide"));
    WriteIniString(GridIniPath(), QStringLiteral("GridColumnProduct"), QStringLiteral("Column2"), QStringLiteral("3000"));
    QString error;
    EXPECT_FALSE(LoadGridLayout(&grid, QStringLiteral("Product"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(grid.columnWidth(0), TwipsToPixels(1500));
    EXPECT_EQ(grid.columnWidth(1), 70);
    EXPECT_EQ(grid.columnWidth(2), 80);
}

TEST_F(GridLayouts, AnAbsentLayoutChangesNothing)
{
    ASSERT_TRUE(LoadGridLayout(&grid, QStringLiteral("Nothing")));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(grid.columnWidth(i), 60 + i * 10);
    EXPECT_EQ(grid.verticalHeader()->defaultSectionSize(), 20);
}

TEST(GroupFilter, SelectsTheSavedGroupOnlyForAnEqualityFilter)
{
    struct Case {
        const char* chk;
        const char* cmb;
        const char* txt;
        int expected;
    };
    const Case cases[] = {
        {"1", "=", " Tools ", 2},   // trimmed on both sides
        {"1", "<>", "Tools", 0},
        {"0", "=", "Tools", 0},
        {"1", "=", "tools", 0},     // letter case counts
        {"1", "=", "Nails", 0},     // absent: the first entry stays
        {"1", "=", "", 0},
        {"x", "=", "Tools", 0},     // not a number
        {"1", "=", "Paint", 3},
    };
    for (const Case& c : cases) {
        WriteIniString(MainIniPath(), QStringLiteral("ProductList"), QStringLiteral("chkGroup"), QLatin1String(c.chk));
        WriteIniString(MainIniPath(), QStringLiteral("ProductList"), QStringLiteral("cmbGroup"), QLatin1String(c.cmb));
        WriteIniString(MainIniPath(), QStringLiteral("ProductList"), QStringLiteral("txtGroup"), QLatin1String(c.txt));
        QComboBox combo;
        combo.addItems({"<All>", "Hardware", "Tools  ", "Paint", "Tools"});
        combo.setCurrentIndex(4);
        LoadGroupFilter(QStringLiteral("ProductList"), &combo);
        EXPECT_EQ(combo.currentIndex(), c.expected) << c.chk << " " << c.cmb << " '" << c.txt << "'";
    }
    QComboBox empty;
    LoadGroupFilter(QStringLiteral("ProductList"), &empty); // no crash
    EXPECT_EQ(empty.currentIndex(), -1);
}
