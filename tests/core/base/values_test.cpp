// Value guards, number reading, quoting and the mail link.
#include "core/base/values.h"

#include "support/localescope.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// Checks the helpers that stand between loosely typed values and the program's texts, numbers and
// links. Most tests run a table of inputs through one or more helpers, and many of the inputs come
// from the two makers here, which separate a null text from a variant without a type. The number
// readers take no locale, so their tests set the default one first and keep it for the length of
// the check. The mail test puts its own handler in place of the desktop's and looks at the link
// that arrives.
QVariant Null() { return QVariant(QMetaType::fromType<QString>()); }
// An invalid variant with no type at all. isNull() is true for this and for Null(), but only
// Null() is valid, so a helper has to cope with both.
QVariant Empty() { return QVariant(); }

const QLocale English(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);

} // namespace

TEST(ValueGuards, ReturnNeutralValueOrTheValueItself)
{
    struct Case {
        const char* name;
        // The guards share this signature, which lets one table drive them all.
        QVariant (*guard)(const QVariant&);
        QVariant in;
        QVariant out;
    };
    // The guards differ in what they count as nothing. NzText and NzZero also replace text made of
    // spaces, by "" and by the text "0". NzAmount and NzDateText replace just null and invalid
    // values, the first by the integer 0, and leave blank text as it is. A value that passes keeps
    // its type and its outer spaces.
    const Case cases[] = {
        {"NzText empty", NzText, Empty(), QString()},
        {"NzText null", NzText, Null(), QString()},
        {"NzText two spaces", NzText, QStringLiteral("  "), QString()},
        {"NzText not trimmed", NzText, QStringLiteral(" a "), QStringLiteral(" a ")},
        {"NzText tab is not blank", NzText, QStringLiteral("\t"), QStringLiteral("\t")},
        {"NzText number 0", NzText, 0, 0},
        {"NzZero null", NzZero, Null(), QStringLiteral("0")},
        {"NzZero empty text", NzZero, QString(), QStringLiteral("0")},
        {"NzZero empty value", NzZero, Empty(), QStringLiteral("0")},
        {"NzZero blanks", NzZero, QStringLiteral("   "), QStringLiteral("0")},
        {"NzZero number", NzZero, 12.5, 12.5},
        {"NzAmount empty text stays", NzAmount, QString(""), QString("")},
        {"NzAmount blank stays", NzAmount, QStringLiteral("  "), QStringLiteral("  ")},
        {"NzAmount null", NzAmount, Null(), 0},
        {"NzAmount empty value", NzAmount, Empty(), 0},
        {"NzAmount number", NzAmount, 7.25, 7.25},
        {"NzDateText null", NzDateText, Null(), QString()},
        {"NzDateText empty value", NzDateText, Empty(), QString()},
        {"NzDateText blank stays", NzDateText, QStringLiteral(" "), QStringLiteral(" ")},
        {"NzDateText date", NzDateText, QDate(2024, 2, 29), QDate(2024, 2, 29)},
    };
    for (const Case& c : cases) {
        const QVariant r = c.guard(c.in);
        // Variants holding an int and a double compare equal when their values do, so the type is
        // checked on its own.
        EXPECT_EQ(r.typeId(), c.out.typeId()) << c.name;
        EXPECT_EQ(r, c.out) << c.name;
        // Fails when a guard hands back a null variant where a real value is expected.
        EXPECT_FALSE(r.isNull() && c.out.isValid() && !c.out.isNull()) << c.name;
    }
}

TEST(ValueGuards, NeutralTextIsNeverNull)
{
    // A neutral "" must be usable as a value to write, not read back as a database Null.
    EXPECT_TRUE(NzText(Null()).isValid());
    EXPECT_EQ(NzText(Null()).toString(), QString(""));
    EXPECT_EQ(NzZero(Null()).toString(), QStringLiteral("0"));
}

// ValDouble works in two steps: text that does not look numeric in the locale gives 0, and the
// rest is read with "." as the decimal sign up to the first character that does not fit. German
// "1,5" passes the first step and stops at the comma, giving 1.
TEST(Numbers, ValDoubleReadsWithPointWhateverTheLocale)
{
    struct Case {
        QLocale locale;
        QVariant in;
        double out;
    };
    const Case cases[] = {
        {English, QStringLiteral("3.75"), 3.75},
        {German, QStringLiteral("3.75"), 3.75},   // "." is a group sign there: numeric, read with "."
        {German, QStringLiteral("1,5"), 1},       // numeric in German, read up to ","
        {English, QStringLiteral("1,5"), 1},
        {English, QStringLiteral("12abc"), 0},    // not numeric
        {English, Null(), 0},
        {English, Empty(), 0},
        {English, QString(), 0},
        {English, QStringLiteral("  -2.5  "), -2.5},
        {English, QStringLiteral("1.5E2"), 150},
        {English, QStringLiteral("abc"), 0},
        {German, 1.5, 1.5},                       // a number keeps its decimals in every locale
        {English, QDate(2024, 1, 1), 0},
    };
    for (const Case& c : cases) {
        // Named so that it lives to the end of the loop body; a temporary would be gone before the
        // check.
        LocaleScope scope(c.locale);
        EXPECT_DOUBLE_EQ(ValDouble(c.in), c.out) << c.locale.name().toStdString() << " " << c.in.toString().toStdString();
    }
}

// ValText has no numeric check in front, so a leading number counts whatever follows: "12.5kg" is
// 12.5 here, while ValDouble gives 0 for "12abc".
TEST(Numbers, ValTextStopsAtTheFirstCharacterThatCannotContinue)
{
    EXPECT_DOUBLE_EQ(ValText(QStringLiteral("12.5kg")), 12.5);
    // Blanks are skipped even between digits.
    EXPECT_DOUBLE_EQ(ValText(QStringLiteral(" 1 000 ")), 1000);
    EXPECT_DOUBLE_EQ(ValText(QStringLiteral("&HFF")), 255);
    // An exponent sign without digits is dropped and the number before it stands.
    EXPECT_DOUBLE_EQ(ValText(QStringLiteral("1e")), 1);
    EXPECT_DOUBLE_EQ(ValText(QStringLiteral("-.5")), -0.5);
    EXPECT_DOUBLE_EQ(ValText(QStringLiteral("x1")), 0);
}

TEST(Numbers, ToLongAndToDoubleGiveZeroForNonNumbers)
{
    LocaleScope scope(English);
    struct Case {
        QVariant in;
        long asLong;
        double asDouble;
    };
    const Case cases[] = {
        {QStringLiteral("12abc"), 0, 0},
        {QStringLiteral("42"), 42, 42},
        {Null(), 0, 0},
        {Empty(), 0, 0},
        {QString(), 0, 0},
        {QStringLiteral("2.5"), 2, 2.5},    // halves to the even neighbour
        {QStringLiteral("3.5"), 4, 3.5},
        {QStringLiteral("-2.5"), -2, -2.5},
        {QStringLiteral("1,234.5"), 1234, 1234.5},
        {QStringLiteral(" 7 "), 7, 7},
        {QStringLiteral("1e400"), 0, 0},   // out of range
        {QStringLiteral("1e30"), 0, 1e30}, // too big for a whole number
        {QStringLiteral(",5"), 0, 0},      // a group sign must stand between digits
        {QStringLiteral("-"), 0, 0},
        {true, 1, 1},
        {qlonglong(9), 9, 9},
        {QDateTime(QDate(2024, 1, 1), QTime(0, 0)), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToLong(c.in), c.asLong) << c.in.toString().toStdString();
        EXPECT_DOUBLE_EQ(ToDouble(c.in), c.asDouble) << c.in.toString().toStdString();
    }
}

TEST(Numbers, ToDoubleUsesTheLocaleSeparators)
{
    LocaleScope scope(German);
    EXPECT_DOUBLE_EQ(ToDouble(QStringLiteral("1.234,5")), 1234.5);
    EXPECT_DOUBLE_EQ(ToDouble(QStringLiteral("0,25")), 0.25);
    EXPECT_EQ(ToLong(QStringLiteral("2,5")), 2);
    EXPECT_FALSE(IsNumeric(QStringLiteral("1.5"))) << "the point is no decimal sign here";
    EXPECT_FALSE(IsNumeric(QStringLiteral("1,2,")));
    // The reading stops at the second point and keeps 1.5, though IsNumeric refuses even "1.5" in
    // this locale.
    EXPECT_DOUBLE_EQ(ValDouble(QStringLiteral("1.5.2")), 1.5) << "ValDouble keeps its looser reading";
}

TEST(Texts, SqlQuoteDoublesOnlyApostrophes)
{
    // The result has no quotes around it; whoever builds the statement adds them. Backslashes and
    // double quotes pass unchanged.
    EXPECT_EQ(SqlQuote(QStringLiteral("O'Hara's")), QStringLiteral("O''Hara''s"));
    EXPECT_EQ(SqlQuote(Null()), QString());
    EXPECT_EQ(SqlQuote(Empty()), QString());
    EXPECT_EQ(SqlQuote(QStringLiteral("a\\b\"c")), QStringLiteral("a\\b\"c"));
    EXPECT_EQ(SqlQuote(QString::fromUtf8("Müller's Straße")), QString::fromUtf8("Müller''s Straße"));
    EXPECT_EQ(DoubleQuotes(QStringLiteral("say \"hi\"")), QStringLiteral("say \"\"hi\"\""));
    EXPECT_EQ(DoubleQuotes(Null()), QString());
}

TEST(Texts, SmallTextHelpers)
{
    EXPECT_EQ(CutAtNul(QStringLiteral("abc") + QChar(0) + QStringLiteral("junk")), QStringLiteral("abc"));
    EXPECT_EQ(CutAtNul(QStringLiteral("whole")), QStringLiteral("whole"));
    EXPECT_EQ(CutAtNul(QString(QChar(0))), QString());
    // Only spaces are taken off. The tabs end the trimming on both sides, so the space before the
    // last tab stays too.
    EXPECT_EQ(TrimBlanks(QStringLiteral(" \ta \t ")), QStringLiteral("\ta \t"));
    EXPECT_EQ(TransferRouteText(QStringLiteral("Main"), QStringLiteral("Shop")), QStringLiteral(" at Main->Shop"));
    LocaleScope scope(English);
    EXPECT_EQ(CommaToPoint(QStringLiteral("1,5")), QStringLiteral("1.5"));
    // Only the last comma becomes the point; an earlier one stays as a group sign.
    EXPECT_EQ(CommaToPoint(QStringLiteral("1,234,5")), QStringLiteral("1,234.5"));
    EXPECT_EQ(CommaToPoint(QStringLiteral("abc")), QStringLiteral("0"));
}

TEST(Texts, VariantTextOfEachKind)
{
    LocaleScope scope(German);
    EXPECT_EQ(VariantText(1.5), QStringLiteral("1,5"));
    // Booleans keep the English word under a German locale, while numbers and dates follow the
    // locale.
    EXPECT_EQ(VariantText(true), QStringLiteral("True"));
    EXPECT_EQ(VariantText(qlonglong(-3)), QStringLiteral("-3"));
    EXPECT_EQ(VariantText(Null()), QString());
    // A time of midnight is left out, so a moment at exactly 00:00 reads like a plain date.
    EXPECT_EQ(VariantText(QDateTime(QDate(2024, 3, 9), QTime(0, 0))), QStringLiteral("09.03.2024"));
    EXPECT_EQ(VariantText(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 6))), QStringLiteral("09.03.2024 14:05:06"));
}

TEST(Texts, TakeFittingTextBreaksAfterTheLastBreakCharacterThatFits)
{
    const QFontMetrics fm(QFont(QStringLiteral("DejaVu Sans"), 10));
    QString text = QStringLiteral("alpha beta;gamma delta");
    // The limit is measured with the same metrics, so the result does not hang on the font really
    // found. Both the blank and the ";" fit, and the later one wins. It stays with the head, and
    // text is shortened in place to the rest.
    const QString head = TakeFittingText(text, fm, fm.horizontalAdvance(QStringLiteral("alpha beta;gam")));
    EXPECT_EQ(head, QStringLiteral("alpha beta;"));
    EXPECT_EQ(text, QStringLiteral("gamma delta"));

    QString word = QStringLiteral("unbreakable");
    const QString part = TakeFittingText(word, fm, fm.horizontalAdvance(QStringLiteral("unbr")));
    // Without a break character the word is cut where the width ends, and no letter may be lost or
    // doubled.
    EXPECT_EQ(part + word, QStringLiteral("unbreakable"));
    EXPECT_FALSE(part.isEmpty());
    EXPECT_LE(fm.horizontalAdvance(part), fm.horizontalAdvance(QStringLiteral("unbr")));

    // Nothing fits a width of 0, yet one character is taken, so a loop that runs until the text is
    // empty comes to an end.
    QString tiny = QStringLiteral("W");
    EXPECT_EQ(TakeFittingText(tiny, fm, 0), QStringLiteral("W")); // at least one character
    EXPECT_TRUE(tiny.isEmpty());
}

TEST(SystemServices, MouseButtonsOutsideOneToThreeAreNeverDown)
{
    for (int b : {0, 4, -1, 99})
        EXPECT_FALSE(IsMouseButtonDown(b)) << b;
    for (int b : {1, 2, 3})
        EXPECT_FALSE(IsMouseButtonDown(b)) << b; // nothing pressed in a headless run
}

TEST(SystemServices, MailtoLinkShapes)
{
    struct Case {
        const char* address;
        const char* subject;
        const char* body;
        const char* link;
    };
    // Empty parts are left out, and the first part present follows "?", so a body alone gives
    // "?body=B". An address that already begins with mailto, in any case, is not given a second
    // one.
    const Case cases[] = {
        {"a@b.org", "", "B", "mailto:a@b.org?body=B"},
        {"a@b.org", "S", "", "mailto:a@b.org?subject=S"},
        {"a@b.org", "S", "B", "mailto:a@b.org?subject=S&body=B"},
        {"a@b.org", "", "", "mailto:a@b.org"},
        {"MAILTO:a@b.org", "", "", "MAILTO:a@b.org"},
        {"MailTo:a@b.org", "S", "", "MailTo:a@b.org?subject=S"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailtoLink(QString::fromUtf8(c.address), QString::fromUtf8(c.subject), QString::fromUtf8(c.body)),
                  QString::fromUtf8(c.link));
}

namespace {
// Q_OBJECT in a source file needs the values_test.moc include at the end, and the slot is found by
// name at run time.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};
} // namespace

TEST(SystemServices, OpenMailClientHandsTheLinkToTheMailHandler)
{
    UrlCatcher catcher;
    // From here a mailto link goes to the catcher's open slot and starts no mail program.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    OpenMailClient(QStringLiteral("support@example.org"), QStringLiteral("From Wrenfold Inventory System"), QString());
    // Taken off before the ASSERT below, which can leave the test early.
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(catcher.urls[0].path(), QStringLiteral("support@example.org"));
    // Blanks may be encoded inside the link, so the subject is compared fully decoded.
    EXPECT_EQ(QUrlQuery(catcher.urls[0]).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("From Wrenfold Inventory System"));
}

TEST(SmallRoutines, TrimNulAndScanApostrophes)
{
    EXPECT_EQ(TrimNul(QString("abc") + QChar(0) + "junk"), "abc");
    EXPECT_EQ(TrimNul("whole"), "whole");
    EXPECT_EQ(TrimNul(QString(QChar(0))), "");
    // The apostrophe comes back single, where SqlQuote would double it.
    EXPECT_EQ(ScanApostrophes("O'Neil"), "O'Neil");
}

#include "values_test.moc"
