// The print-option sections of the settings file: texts kept exactly on one line, numbers in one
// form in every locale, switches and Booleans, defaults for what does not convert, and a save
// that writes all its keys or none.
#include "fixedprint/printoptionsection.h"

#include "support/filemodes.h"
#include "support/localescope.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads without text translation, so line ends compare exactly as stored. A file that cannot be
// opened gives an empty array, which then fails the comparison with the expected content.
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole file. The QFile closes at the end of the function, so the bytes are on disk
// before a test reads them.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The file does not exist until a test writes it, and each test has a folder of its own.
class PrintOptionSectionTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath("Stocklane.ini"); }
};

} // namespace

// A caption comes back exactly as written, whatever it holds, and stays on one line of the file.
TEST_F(PrintOptionSectionTest, TextsReadBackExactly)
{
    // The position in the list becomes the label number. The literal \n at 4 and the real line
    // break at 1 must stay distinct, and the blanks, quotes and brackets must not be trimmed or
    // taken for file syntax.
    const QStringList texts = {
        "Ship to:", "two\nlines", "windows\r\nline ends", "C:\\temp\\new", "a literal \\n", "trailing backslash \\",
        " ", "", "  leading and trailing  ", "'quoted'", "'", "x=y; [not a section]", "Пример ü €",
    };
    PrintOptionSection writer("Invoice", path());
    for (int i = 0; i < texts.size(); ++i)
        writer.setText(PrintOptionSection::labelKey(i), texts[i]);
    ASSERT_TRUE(writer.save());

    // A second object, so the texts come from the file and not from the writer's pending values.
    const PrintOptionSection reader("Invoice", path());
    for (int i = 0; i < texts.size(); ++i) {
        // Together with the "default" below, this shows that a stored empty text counts as present
        // and is not replaced.
        EXPECT_TRUE(reader.has(PrintOptionSection::labelKey(i))) << i;
        EXPECT_EQ(reader.label(i, "default"), texts[i]) << i;
    }
    const QByteArray bytes = FileBytes(path());
    EXPECT_TRUE(bytes.contains("Label1=two\\nlines\n")) << bytes.toStdString();
    // Each backslash is doubled in the file. Without that, the \t and \n inside C:\temp\new would
    // come back as a tab and a line break.
    EXPECT_TRUE(bytes.contains("Label3=C:\\\\temp\\\\new\n")) << bytes.toStdString();
    EXPECT_EQ(bytes.count('\n'), texts.size() + 1) << "one line per key and the section line";
}

TEST_F(PrintOptionSectionTest, LongCaptionsAreCutAndAbsentKeysGiveTheDefault)
{
    // Written directly to the file, because the cut to 199 characters is tested on reading.
    WriteFile(path(), "[Invoice]\nLabel1=" + QByteArray(250, 'x') + "\n");
    const PrintOptionSection s("Invoice", path());
    EXPECT_EQ(s.label(1).size(), 199);
    EXPECT_EQ(s.label(2, "Ship to:"), "Ship to:");
    EXPECT_FALSE(s.has("Label2"));
    // The same key in another section is not found, and below a missing file behaves like a
    // missing key.
    const PrintOptionSection other("Order", path());
    EXPECT_EQ(other.label(1, "none"), "none");
    const PrintOptionSection missing("Invoice", dir.filePath("absent.ini"));
    EXPECT_EQ(missing.number("TaxRate", 3), 3);
}

// Numbers are written with "." in every locale and read back there; a comma locale changes
// nothing.
TEST_F(PrintOptionSectionTest, NumbersUseOneFormInEveryLocale)
{
    // Stays in force to the end of the test, so both writing and reading happen under a locale
    // with a decimal comma.
    LocaleScope german{QLocale(QLocale::German, QLocale::Germany)};
    PrintOptionSection writer("Invoice", path());
    writer.setNumber("TaxRate", 7.5);
    writer.setNumber("TaxRate2", 0);
    writer.setNumber("Font1Size", 10);
    // The double sum is slightly above 0.3, yet the file must show 0.3 and not the long tail of
    // digits.
    writer.setNumber("Small", 0.1 + 0.2);
    writer.setWholeNumber("Font1Color", -2147483643);
    ASSERT_TRUE(writer.save());
    const QByteArray bytes = FileBytes(path());
    for (const char* line : {"TaxRate=7.5\n", "TaxRate2=0\n", "Font1Size=10\n", "Small=0.3\n", "Font1Color=-2147483643\n"})
        EXPECT_TRUE(bytes.contains(line)) << line << " in " << bytes.toStdString();

    const PrintOptionSection reader("Invoice", path());
    EXPECT_DOUBLE_EQ(reader.number("TaxRate", -1), 7.5);
    EXPECT_DOUBLE_EQ(reader.number("Font1Size", -1), 10);
    EXPECT_EQ(reader.wholeNumber("Font1Color", 0), -2147483643L);
}

// What does not convert gives the reader's default. A number is read as files write it, else in
// the person's locale's form.
TEST_F(PrintOptionSectionTest, ValuesThatDoNotConvertGiveTheDefault)
{
    // The C locale groups with commas, so 1,250.00 is read as 1250, while 7,5 is no number there
    // and gives the default.
    LocaleScope c(QLocale::c());
    WriteFile(path(), "[Invoice]\n"
                      "a=abc\nb=7,5\nc=\nd= 12 \ne=1.5\nf=1e3\ng=1,250.00\n"
                      "t1=True\nt2=false\nt3=0\nt4=2\nt5=-1\nt6=yes\n"
                      "s1=1\ns2=0\ns3=2\ns4=1.0\ns5=on\n");
    const PrintOptionSection s("Invoice", path());
    struct NumberCase {
        const char* key;
        double number;
        // Differs from the number where the value has a fraction: 1.5 gives the default as a whole
        // number, but 1e3 is accepted as 1000.
        long whole;
    };
    const NumberCase numbers[] = {
        {"a", -9, -9}, {"b", -9, -9}, {"c", -9, -9}, {"d", 12, 12}, {"e", 1.5, -9},
        {"f", 1000, 1000}, {"g", 1250, 1250}, {"absent", -9, -9},
    };
    for (const NumberCase& c : numbers) {
        EXPECT_DOUBLE_EQ(s.number(c.key, -9), c.number) << c.key;
        EXPECT_EQ(s.wholeNumber(c.key, -9), c.whole) << c.key;
    }
    {
        // The section was built under the C locale, so these results show that the locale is
        // looked up at each read. Under German 7,5 becomes 7.5, and 1,250.00 fits neither form.
        LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_DOUBLE_EQ(s.number("b", -9), 7.5);
        EXPECT_DOUBLE_EQ(s.number("e", -9), 1.5); // the plain form first
        EXPECT_DOUBLE_EQ(s.number("g", -9), -9);
    }
    // Each value is read with both defaults. Where the two columns differ, the value did not
    // convert and the default came through.
    struct FlagCase {
        const char* key;
        bool whenDefaultFalse;
        bool whenDefaultTrue;
    };
    // A number other than 0 counts as true, so 2 and -1 do; "yes" is not understood and leaves the
    // default.
    const FlagCase booleans[] = {
        {"t1", true, true}, {"t2", false, false}, {"t3", false, false}, {"t4", true, true},
        {"t5", true, true}, {"t6", false, true},  {"a", false, true},   {"absent", false, true},
    };
    for (const FlagCase& c : booleans) {
        EXPECT_EQ(s.boolean(c.key, false), c.whenDefaultFalse) << c.key;
        EXPECT_EQ(s.boolean(c.key, true), c.whenDefaultTrue) << c.key;
    }
    // Stricter than the Booleans: 2 converts but is not 1, so it reads as off even when the
    // default is on. "on" does not convert and keeps the default.
    const FlagCase switches[] = {
        {"s1", true, true}, {"s2", false, false}, {"s3", false, false}, {"s4", true, true},
        {"s5", false, true}, {"absent", false, true},
    };
    for (const FlagCase& c : switches) {
        EXPECT_EQ(s.isSet(c.key, false), c.whenDefaultFalse) << c.key;
        EXPECT_EQ(s.isSet(c.key, true), c.whenDefaultTrue) << c.key;
    }
}

// A save writes every key at once and keeps the rest of the file, also what another writer
// stored meanwhile; one key that cannot be stored writes none.
TEST_F(PrintOptionSectionTest, SaveWritesAllKeysOrNone)
{
    // CR LF line ends, a comment and a foreign section are there to show that a save leaves them
    // alone.
    WriteFile(path(), "; settings\r\n[InventoryMain]\r\nLogo=C:\\logo.wmf\r\n[Invoice]\r\nLabel1=Old\r\n");
    PrintOptionSection s("Invoice", path());
    s.setText("Label1", "New");
    s.setSwitch("CalcTax", true);
    s.setBoolean("optTemplate", false);
    // Saves between the construction of s and its own save. Had s written back the content it
    // first saw, Label2 would be lost.
    PrintOptionSection other("Invoice", path());
    other.setText("Label2", "Meanwhile");
    ASSERT_TRUE(other.save());
    ASSERT_TRUE(s.save());
    EXPECT_FALSE(s.hasPendingWrites());
    // A known key is replaced in its place, and new ones are added at the end of the section with
    // the file's own line ends.
    EXPECT_EQ(FileBytes(path()), QByteArray("; settings\r\n[InventoryMain]\r\nLogo=C:\\logo.wmf\r\n[Invoice]\r\n"
                                            "Label1=New\r\nLabel2=Meanwhile\r\nCalcTax=1\r\noptTemplate=False\r\n"));
    // The raw text comes back without any unescaping, so a path with single backslashes stays
    // whole.
    EXPECT_EQ(PrintOptionSection("InventoryMain", path()).rawText("Logo"), "C:\\logo.wmf");

    const QByteArray before = FileBytes(path());
    s.setText("Label1", "Newer");
    // Raw text is stored without escaping, so a line break in it cannot be kept on one line and
    // the save is refused. Label1 would be storable by itself, but must not be written either.
    s.setRawText("Logo", "two\nlines");
    EXPECT_FALSE(s.save());
    EXPECT_EQ(FileBytes(path()), before);
    // The refused changes stay pending in the object.
    EXPECT_TRUE(s.hasPendingWrites());
}

TEST_F(PrintOptionSectionTest, AFileThatCannotBeWrittenKeepsItsContent)
{
    const QString folder = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/Stocklane.ini";
    WriteFile(file, "[Invoice]\nLabel1=Old\n");
    // Takes the write permission from the folder and not from the file, so the expected failure
    // shows that a save needs to write in the folder.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        FileModesObeyed obeyed;
        PrintOptionSection s("Invoice", file);
        s.setText("Label1", "New");
        s.setText("Label2", "Other");
        EXPECT_FALSE(s.save());
    }
    // Given back before the end of the test, so that the temporary folder can be removed with its
    // content.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(FileBytes(file), QByteArray("[Invoice]\nLabel1=Old\n"));
}
