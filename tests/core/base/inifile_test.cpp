// The profile-format reader and writer, and the registry that is not there.
#include "core/base/inifile.h"

#include "core/base/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE leaves only this helper, not the calling test: a failed open is reported and the
// test runs on. The file is not opened in text mode, so line ends are written exactly as given.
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

// GoogleTest makes a new object of this class for each test, so every test gets an empty folder of
// its own and may reuse the name test.ini.
class IniFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name = QStringLiteral("test.ini")) const { return dir.filePath(name); }
};

} // namespace

TEST_F(IniFiles, ReadingFollowsTheProfileRules)
{
    const QString longValue = QString(250, QLatin1Char('x'));
    // Lines that are neither a section nor a key are passed over, and the blanks inside "[
    // Main_Font  ]" do not belong to its name. The second InventoryMain differs from the first
    // only in letter case; a lookup stays with the first, so the key Later is out of reach.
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
    // A line is split at its first "=", which is why Formula gives "a=b". The default "<default>"
    // stands nowhere in the file, so falling back can be told from reading a value.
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
    // A file that does not exist is no error for the reader; it gives the default like a missing
    // key.
    EXPECT_EQ(ReadIniString(path(QStringLiteral("absent.ini")), QStringLiteral("A"), QStringLiteral("B"),
                            QStringLiteral("dflt")),
              QStringLiteral("dflt"));
}

TEST_F(IniFiles, MalformedAndBinaryFilesGiveDefaults)
{
    // "[Open" lacks its closing bracket and so starts no section, which leaves "key" unfound, and
    // the empty name does not reach the line after "[]". The zero byte is added as a QByteArray of
    // its own because one made from a literal ends at the first zero.
    writeFile(path(), QByteArray("\xff\xfe") + QByteArray(1, '\0') + QByteArray("garbage[\n=novalue\n[]\nx=1\n[Open\nkey=2\n"));
    EXPECT_EQ(ReadIniString(path(), QStringLiteral("Open"), QStringLiteral("key"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ReadIniString(path(), QString(), QStringLiteral("x"), QStringLiteral("d")), QStringLiteral("d"));
    // E9 followed by a line feed is not valid UTF-8, so the byte has to be taken as the one-byte
    // é.
    writeFile(path(), QByteArray("[S]\nk=caf\xe9\n")); // an older one-byte file
    EXPECT_EQ(ReadIniString(path(), QStringLiteral("S"), QStringLiteral("k"), QString()), QString::fromUtf8("café"));
}

TEST_F(IniFiles, WritingKeepsOtherLinesAndTheirOrder)
{
    writeFile(path(), "; keep me\r\n[A]\r\none=1\r\nTwo=2\r\n\r\n[B]\r\nx=y\r\n");
    EXPECT_TRUE(WriteIniString(path(), QStringLiteral("a"), QStringLiteral("TWO"), QStringLiteral("22")));
    EXPECT_TRUE(WriteIniString(path(), QStringLiteral("A"), QStringLiteral("three"), QStringLiteral("3")));
    EXPECT_TRUE(WriteIniString(path(), QStringLiteral("C"), QStringLiteral("new"), QStringLiteral("'/a b/c'")));
    // The changed key keeps the spelling of the file, "Two" and not "TWO". The added key goes
    // behind the last line of its section, ahead of the blank line before [B]. The new section
    // goes to the end, and the added lines take over the file's CR LF.
    EXPECT_EQ(readFile(path()), QByteArray("; keep me\r\n[A]\r\none=1\r\nTwo=22\r\nthree=3\r\n\r\n[B]\r\nx=y\r\n"
                                           "[C]\r\nnew='/a b/c'\r\n"));
    // Apostrophes are written as given and dropped on reading, so a value passed with them comes
    // back without.
    EXPECT_EQ(ReadIniString(path(), QStringLiteral("C"), QStringLiteral("new"), QString()), QStringLiteral("/a b/c"));
}

TEST_F(IniFiles, WritingAKeyChangesOnlyItsLine)
{
    // Given files in other encodings, with binary junk, odd line ends or no final line end,
    // when one key is written, then the bytes differ from the old ones only in that key's line
    // (or the one added), written in the file's encoding.
    const QByteArray junk = QByteArray("\x01\xff\xfe\x00\x80\x9f zz", 10);
    struct Case {
        const char* name;
        QByteArray before;
        const char* section;
        const char* key;
        QString value;
        QByteArray after;
    };
    // The encoding follows the file's text, not the junk line: "2 für €" goes into the
    // Windows-1252 file as the single bytes FC and 80, while é goes into the UTF-8 file as C3 A9
    // although the same junk stands there. A literal is split where a hex digit follows an escape,
    // as in "\xe7" "a", since the letter would otherwise count as part of the escape.
    const Case cases[] = {
        {"Windows-1252 file with a junk line, key changed",
         "[InventoryMain]\r\nCompany=M\xfcller & S\xf6hne\r\n" + junk + "\r\nDatabase='/d/caf\xe9.idb'\r\nType=0\r\n",
         "InventoryMain", "Type", QString::fromUtf8("2 für €"),
         "[InventoryMain]\r\nCompany=M\xfcller & S\xf6hne\r\n" + junk + "\r\nDatabase='/d/caf\xe9.idb'\r\nType=2 f\xfcr \x80\r\n"},
        {"Windows-1252 file, key added to its section",
         "[A]\r\nx=\xe9t\xe9\r\n\r\n[B]\r\ny=1\r\n", "A", "New", QString::fromUtf8("ça"),
         "[A]\r\nx=\xe9t\xe9\r\nNew=\xe7" "a\r\n\r\n[B]\r\ny=1\r\n"},
        {"UTF-8 file with a junk line keeps writing UTF-8",
         QByteArray("[S]\nname=\xc5\x81\xc3\xb3" "d\xc5\xba\n") + junk + "\nk=v\n", "S", "k", QString::fromUtf8("é"),
         QByteArray("[S]\nname=\xc5\x81\xc3\xb3" "d\xc5\xba\n") + junk + "\nk=\xc3\xa9\n"},
        {"byte-order mark, blanks around the value, no final line end",
         "\xef\xbb\xbfType = 1 \n[X]\n  Key = old  ", "X", "key", "new",
         "\xef\xbb\xbfType = 1 \n[X]\n  Key = new"},
        {"no final line end, section added",
         "[X]\r\nk=1", "Y", "k", "2", "[X]\r\nk=1\r\n[Y]\r\nk=2"},
        {"old Mac line ends",
         "[X]\rk=1\rz=3\r", "X", "k", "2", "[X]\rk=2\rz=3\r"},
        {"character Windows-1252 lacks goes in as UTF-8",
         "[X]\nk=caf\xe9\n", "X", "j", QString::fromUtf8("東京"), "[X]\nk=caf\xe9\nj=\xe6\x9d\xb1\xe4\xba\xac\n"},
    };
    // Each case starts by overwriting the same file, so nothing is carried from one to the next.
    // In the one with blanks, "  Key = old  " becomes "  Key = new": what stands before the value
    // is kept, and the blanks after the old value go with it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path(), c.before);
        EXPECT_TRUE(WriteIniString(path(), QLatin1String(c.section), QLatin1String(c.key), c.value));
        // Compared as hexadecimal text because the bytes need not be printable; a failure then
        // shows exactly which one differs.
        EXPECT_EQ(readFile(path()).toHex(' ').toStdString(), c.after.toHex(' ').toStdString());
        // The value must also survive reading, even in the last case, where the write leaves a
        // UTF-8 line next to a Windows-1252 one.
        EXPECT_EQ(ReadIniString(path(), QLatin1String(c.section), QLatin1String(c.key), QString()), c.value);
    }
}

TEST_F(IniFiles, NewFileIsTheOwnersAndAReplacedOneKeepsItsMode)
{
    const QString p = path(QStringLiteral("fresh.ini"));
    ASSERT_TRUE(WriteIniString(p, QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v")));
    // On Unix, Qt reports the rights of the current user next to those of the owner, so both pairs
    // appear for a file the test owns. The comparison is exact: any right for group or others
    // would fail it.
    EXPECT_EQ(QFile::permissions(p), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                         | QFileDevice::WriteUser);
    // This is mode 0644, wider than what a new file gets. A write that replaces the file has to
    // carry the mode over, or other users would lose their access with the next saved setting.
    const auto shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
        | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(p, shared));
    ASSERT_TRUE(WriteIniString(p, QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("w")));
    EXPECT_EQ(QFile::permissions(p), shared) << "a mode the user chose stays";
}

TEST_F(IniFiles, WritingCreatesTheFile)
{
    const QString p = path(QStringLiteral("fresh.ini"));
    EXPECT_TRUE(WriteIniString(p, QStringLiteral("Main_Font"), QStringLiteral("FontSize"), QStringLiteral("8")));
    // With no old content to take line ends from, plain line feeds are used, and no blank line
    // goes ahead of the first section.
    EXPECT_EQ(readFile(p), QByteArray("[Main_Font]\nFontSize=8\n"));
    const QString longValue = QString(300, QLatin1Char('p'));
    EXPECT_TRUE(WriteIniString(p, QStringLiteral("Main_Font"), QStringLiteral("FontName"), longValue));
    EXPECT_EQ(ReadIniString(p, QStringLiteral("Main_Font"), QStringLiteral("FontName"), QString()), longValue);
}

TEST_F(IniFiles, AValueStoredAlreadyModifiesNothing)
{
    writeFile(path(), "[A]\r\nk = 'v' \r\nn=1\r\n");
    // The stored value begins after the blanks behind "=" and runs to the end of the line,
    // apostrophes and last blanks included. For k that is "'v' ", so writing "'v'" counts as a
    // change.
    const struct {
        const char* section;
        const char* key;
        const char* value;
        bool modifies;
    } cases[] = {
        {"a", "K", "'v' ", false}, // the key's value as stored, in any letter case
        {"A", "n", "1", false},
        {"A", "n", "2", true},
        {"A", "k", "'v'", true}, // blanks after the value are part of it
        {"A", "new", "1", true},
        {"B", "n", "1", true},
    };
    for (const auto& c : cases) {
        // Loaded anew for each case, so modified() speaks of this one setValue. That call returns
        // true whether or not it changes something: true means accepted, and only modified() tells
        // whether there is something to save.
        IniFile ini = IniFile::load(path());
        EXPECT_TRUE(ini.setValue(QLatin1String(c.section), QLatin1String(c.key), QLatin1String(c.value)));
        EXPECT_EQ(ini.modified(), c.modifies) << c.section << "/" << c.key << "=" << c.value;
        if (!c.modifies)
            EXPECT_EQ(ini.bytes(), readFile(path()));
    }
    EXPECT_FALSE(IniFile::load(path()).modified());
}

TEST_F(IniFiles, TextThatWouldBreakTheFileIsRefusedAndChangesNothing)
{
    writeFile(path(), "[A]\nk=v\n");
    const QByteArray before = readFile(path());
    // A line feed in the value would start another line, "=" in the key would move the split
    // between key and value, "]" would end the section name early, and an empty key would leave a
    // line without a name. In each case the call reports false and the file stays byte for byte
    // the same.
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
    // Reading from the impossible path gives the default, as for an absent file.
    EXPECT_EQ(ReadIniString(p, QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(readFile(path(QStringLiteral("blocker"))), QByteArray("x"));
}

TEST_F(IniFiles, AFileLargerThanAnySettingsFileIsNotReadNorWrittenOver)
{
    // A sparse file of 2 GB with a key at its start: refused by its size, not read.
    {
        // The enclosing block ends f's life, which closes the file and flushes the key line before
        // anything below reads it.
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[A]\nk=v\n");
        // 2 << 30 is 2147483648, one more than a 32-bit int holds, hence the qint64. Divided by
        // 1048576 it is the 2048 MB of the message below.
        ASSERT_TRUE(f.resize(qint64(2) << 30));
    }
    // The key is there with the value v, so getting the default shows that the size alone decides.
    EXPECT_EQ(ReadIniString(path(), QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(IniFile::load(path()).readError(),
              QStringLiteral("The settings file %1 cannot be read: it holds 2048 MB, more than the 8 MB such a file can "
                             "hold.")
                  .arg(path()));
    // Writing a key would replace the whole file with that one key.
    EXPECT_FALSE(WriteIniString(path(), QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("w")));
    // The refused write must not have cut the file down to its one key either.
    EXPECT_EQ(QFileInfo(path()).size(), qint64(2) << 30);
}

TEST(Registry, AlwaysEmptyOnThisSystem)
{
    // The answer is an empty text and no error, so a caller cannot tell a missing entry from an
    // empty one.
    EXPECT_TRUE(ReadRegistryString(RegCurrentUser, QStringLiteral("Software\\Microsoft\\Internet Account Manager\\Accounts\\00000001"),
                                   QStringLiteral("SMTP Server"))
                    .isEmpty());
}
