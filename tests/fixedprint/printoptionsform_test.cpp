// What the print-options dialogs load from a section and write back: the dialog defaults of an
// empty or hand-spoilt section, every key written in order in one save, the first tax rate
// checked before anything is written, rates stored with ".", character sets only for the
// documents, and a file that cannot be written left as it was.
#include "fixedprint/printoptionsform.h"

#include "core/base/inifile.h"
#include "support/filemodes.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own empty temporary
// directory and no ini file until it writes or saves one.
class PrintOptionsFormTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath("Stocklane.ini"); }
    // ASSERT_TRUE leaves only this helper when it fails; the calling test is marked failed but
    // runs on.
    void write(const QString& section, const QString& key, const QString& value)
    {
        ASSERT_TRUE(WriteIniString(path(), section, key, value));
    }
    // The fallback "<absent>" keeps a missing key apart from one stored with an empty value, which
    // the blank second tax rate relies on.
    QString read(const QString& section, const QString& key) { return ReadIniString(path(), section, key, "<absent>"); }
    // A file that cannot be opened gives the same empty array as an empty file.
    QByteArray fileBytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The keys of a section in file order.
    QStringList keysOf(const QString& section) const
    {
        QStringList keys;
        bool inside = false;
        // Each header line sets the flag anew, so keys count only between the wanted header and
        // the next one. Trimming also drops the "\r" of Windows line ends, and cutting at the
        // first "=" keeps the key whole when the value has one too: "Label2=a=b" gives "Label2".
        for (const QString& line : QString::fromUtf8(fileBytes()).split('\n')) {
            const QString t = line.trimmed();
            if (t.startsWith('['))
                inside = t == "[" + section + "]";
            else if (inside && t.contains('='))
                keys << t.section('=', 0, 0);
        }
        return keys;
    }
};

// All parts of one font come before the next font: Font1Bold, Font1Name and so on to Font1Charset,
// then Font2Bold. That makes 48 keys with the character sets and 42 without.
QStringList fontKeyOrder(bool charset)
{
    QStringList keys;
    for (int k = 1; k <= 6; ++k)
        for (const char* part : {"Bold", "Name", "Size", "Italic", "Strikethru", "Underline", "Color", "Charset"})
            if (charset || QLatin1String(part) != QLatin1String("Charset"))
                keys << QString("Font%1%2").arg(k).arg(part);
    return keys;
}

} // namespace

TEST_F(PrintOptionsFormTest, AnEmptySectionShowsTheDialogDefaultsAndOkWritesEveryKeyInOrder)
{
    // Nothing has been written yet, so there is no section to read and every value checked here is
    // a default.
    const PrintOptionsForm form = LoadPrintOptionsForm("Invoice", path());
    EXPECT_EQ(form.captions.value(6), "Invoice");
    EXPECT_EQ(form.captions.value(0), " ");
    EXPECT_EQ(form.captions.value(37), " ");
    EXPECT_EQ(form.captions.keys(), CaptionIndices(PrintOptionFamily::Document));
    EXPECT_EQ(form.switches.keys(), SwitchIndices(PrintOptionFamily::Document));
    EXPECT_EQ(form.fonts[1].size, 12);
    EXPECT_EQ(form.fonts[3].size, 8);
    EXPECT_EQ(form.fonts[6].size, 8);
    EXPECT_EQ(form.taxRate[0], "0");

    // The rest of the test reads the saved file, so a failed save ends it here.
    ASSERT_EQ(SavePrintOptionsForm(form, path()).outcome, PrintOptionsSaveResult::Saved);
    QStringList expected;
    for (int n : CaptionIndices(PrintOptionFamily::Document))
        expected << QString("Label%1").arg(n);
    for (int n : SwitchIndices(PrintOptionFamily::Document))
        expected << QString("Check%1").arg(n);
    expected << fontKeyOrder(true) << TaxDefaultKeys();
    // Comparing the whole list catches a missing key, an extra one and a changed order alike:
    // captions, switches, fonts, then the tax keys.
    EXPECT_EQ(keysOf("Invoice"), expected);
    EXPECT_EQ(read("Invoice", "Label6"), "Invoice");
    EXPECT_EQ(read("Invoice", "Label0"), " "); // the blank, kept as a blank
    EXPECT_EQ(read("Invoice", "Font1Size"), "12");
    EXPECT_EQ(read("Invoice", "Font2Charset"), "0");
    EXPECT_EQ(read("Invoice", "TaxRate"), "0");
    EXPECT_EQ(read("Invoice", "CalcTax2"), "0");
}

TEST_F(PrintOptionsFormTest, EachFamilyKeepsItsCaptionsSwitchesAndCharsets)
{
    // The charset flag also says whether the kind stores tax rates; title is the expected caption
    // 6 of an empty section.
    const struct {
        const char* kind;
        bool charset;
        const char* title;
    } cases[] = {
        {"Receiver", true, "Receiver"},
        {"Customer", false, "Statement"},
        {"Vendor", false, "Statement"},
        {"Payment", false, "Payment"},
        {"PaymentVen", false, "PaymentVen"},
    };
    // All kinds save into the same file. Each has its own section and keysOf looks at one section,
    // so earlier rounds do not disturb the counts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const PrintOptionsForm form = LoadPrintOptionsForm(c.kind, path());
        EXPECT_EQ(form.captions.value(6), c.title);
        ASSERT_EQ(SavePrintOptionsForm(form, path()).outcome, PrintOptionsSaveResult::Saved);
        const QStringList keys = keysOf(c.kind);
        // filter() accepts a match anywhere in the key, so the anchors are needed to count whole
        // key names only.
        EXPECT_EQ(keys.filter(QRegularExpression("^Font\\dCharset$")).size(), c.charset ? 6 : 0);
        EXPECT_EQ(keys.filter(QRegularExpression("^Label\\d+$")).size(), CaptionIndices(form.family).size());
        EXPECT_EQ(keys.filter(QRegularExpression("^Check\\d+$")).size(), SwitchIndices(form.family).size());
        EXPECT_EQ(keys.contains("TaxRate"), c.charset);
    }
    // The vendor statement's own headings.
    const PrintOptionsForm vendor = LoadPrintOptionsForm("Vendor", path());
    // The loop has already saved the Vendor section, so these headings are read after a round trip
    // through the file.
    EXPECT_EQ(vendor.captions.value(31), "Receive #");
    EXPECT_EQ(vendor.captions.value(34), "Applay Paid");
    EXPECT_EQ(vendor.captions.value(35), "Credit");
    EXPECT_EQ(vendor.captions.value(9), "");
}

TEST_F(PrintOptionsFormTest, HandEditedValuesLoadAsDefaultsAndAreStoredSound)
{
    write("Order", "Font2Size", "abc");
    write("Order", "Font2Color", "red");
    write("Order", "Font2Bold", "maybe");
    write("Order", "Check3", "x");
    write("Order", "Check4", "1");
    write("Order", "Label6", "   ");
    write("Order", "Font6Charset", "204");
    PrintOptionsForm form = LoadPrintOptionsForm("Order", path());
    // The default size depends on the font: 10 for font 2 here, 12 for font 1 and 8 for fonts 3
    // and 6 in the empty section.
    EXPECT_EQ(form.fonts[2].size, 10);
    EXPECT_EQ(form.fonts[2].color, 0);
    EXPECT_FALSE(form.fonts[2].bold);
    EXPECT_FALSE(form.switches.value(3));
    EXPECT_TRUE(form.switches.value(4));
    EXPECT_EQ(form.captions.value(6), "Order"); // a blank title shows the section
    EXPECT_EQ(form.fonts[6].charset, 204);
    // Loading went on past the spoilt keys: later keys keep their stored values.
    form.captions[20] = "Thank you\nfor your order";
    form.fonts[1].strikethru = true;
    // Three different bytes, so a swap on the way to the file or back would show. The file holds
    // the number in decimal: 86 * 65536 + 52 * 256 + 18 = 5649426.
    form.fonts[1].color = 0x563412;
    ASSERT_EQ(SavePrintOptionsForm(form, path()).outcome, PrintOptionsSaveResult::Saved);
    // Saving replaces the spoilt text with the default that was loaded for it, so "abc" becomes
    // 10.
    EXPECT_EQ(read("Order", "Font2Size"), "10");
    EXPECT_EQ(read("Order", "Font2Color"), "0");
    EXPECT_EQ(read("Order", "Font2Bold"), "False");
    EXPECT_EQ(read("Order", "Check3"), "0");
    EXPECT_EQ(read("Order", "Font6Charset"), "204");
    EXPECT_EQ(read("Order", "Font1Strikethru"), "True");
    EXPECT_EQ(read("Order", "Font1Color"), "5649426");
    const PrintOptionsForm again = LoadPrintOptionsForm("Order", path());
    // An ini entry takes one line, so this checks that the line break in the caption survives both
    // saving and loading.
    EXPECT_EQ(again.captions.value(20), "Thank you\nfor your order");
    EXPECT_TRUE(again.fonts[1].strikethru);
    EXPECT_EQ(again.fonts[1].color, 0x563412);
}

TEST_F(PrintOptionsFormTest, TheRatesMustBeNumbersOfTheLocaleAndAreStoredWithAPoint)
{
    // In the German locale the comma is the decimal sign and the point groups thousands, so
    // "1.007,5" is 1007.5.
    const QLocale comma(QLocale::German, QLocale::Germany);
    const QLocale point(QLocale::English, QLocale::UnitedStates);
    using R = PrintOptionsSaveResult;
    const struct {
        const char* first;
        const char* second;
        QLocale locale;
        const char* storedFirst; // nullptr: refused (outcome), nothing written
        const char* storedSecond = nullptr;
        // Accepted cases leave this at Saved; refused ones name which rate is at fault.
        R::Outcome outcome = R::Saved;
    } cases[] = {
        {"7,5", "0", comma, "7.5", "0"},
        {"1.007,5", "2,25", comma, "1007.5", "2.25"},
        {" 6 ", "", point, "6", ""}, // a blank second rate stays blank
        {"7.5", "2,25", comma, nullptr, nullptr, R::BadFirstRate}, // the point is no decimal sign there
        {"7,5", "2.25", comma, nullptr, nullptr, R::BadSecondRate},
        {"8.25", "abc", point, nullptr, nullptr, R::BadSecondRate},
        {"abc", "1", point, nullptr, nullptr, R::BadFirstRate},
        {"", "1", point, nullptr, nullptr, R::BadFirstRate},
        {"7,5x", "1", comma, nullptr, nullptr, R::BadFirstRate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        // Each case starts from a file holding Label2 alone, so nothing stored by the case before
        // can satisfy a check.
        QFile::remove(path());
        write("Invoice", "Label2", "Sold by");
        const QByteArray before = fileBytes();
        PrintOptionsForm form = LoadPrintOptionsForm("Invoice", path());
        // The changed caption exposes a partial save: were captions written before either rate was
        // refused, the bytes would differ from before.
        form.captions[2] = "Changed";
        form.taxRate = {c.first, c.second};
        const PrintOptionsSaveResult r = SavePrintOptionsForm(form, path(), c.locale);
        if (!c.storedFirst) {
            EXPECT_EQ(r.outcome, c.outcome);
            EXPECT_EQ(fileBytes(), before);
            continue;
        }
        ASSERT_EQ(r.outcome, PrintOptionsSaveResult::Saved);
        EXPECT_EQ(read("Invoice", "TaxRate"), c.storedFirst);
        EXPECT_EQ(read("Invoice", "TaxRate2"), c.storedSecond);
        EXPECT_EQ(r.firstRate, QString(c.storedFirst).toDouble());
        EXPECT_EQ(read("Invoice", "Label2"), "Changed");
        // Shown again as the locale writes it, the rate reads back as the same number.
        const PrintOptionsForm again = LoadPrintOptionsForm("Invoice", path(), c.locale);
        EXPECT_EQ(ParseTaxRateText(again.taxRate[0], c.locale), r.firstRate) << again.taxRate[0].toStdString();
    }
    write("Invoice", "TaxRate", "7.5");
    // Loading passes this text through unchanged; saving refuses such a second rate, as the "8.25"
    // / "abc" case shows.
    write("Invoice", "TaxRate2", "abc");
    const PrintOptionsForm shown = LoadPrintOptionsForm("Invoice", path(), comma);
    EXPECT_EQ(shown.taxRate[0], "7,5");
    EXPECT_EQ(shown.taxRate[1], "abc"); // no number: as stored
}

TEST_F(PrintOptionsFormTest, AFileThatCannotBeWrittenIsLeftAsItWas)
{
    // Only the folder loses its write permission later, not the ini file. On POSIX systems that
    // stops files being created or renamed in it, while an existing file could still be written in
    // place, so the expected failure rests on the save putting a new file there.
    const QString folder = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/Stocklane.ini";
    ASSERT_TRUE(WriteIniString(file, "Customer", "Label0", "From"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    // QFile cannot be opened twice without closing, and the same object reads the file again at
    // the end.
    f.close();
    PrintOptionsForm form = LoadPrintOptionsForm("Customer", file);
    // With a changed caption, a save that did get through would alter the bytes compared below.
    form.captions[0] = "Since";
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        FileModesObeyed obeyed;
        // EXPECT and not ASSERT, so that the permissions are restored even when this check fails.
        EXPECT_EQ(SavePrintOptionsForm(form, file).outcome, PrintOptionsSaveResult::WriteFailed);
    }
    // Without write permission on the folder, the temporary directory could not remove the file
    // inside it on clean-up.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}
