// The interface font settings and the charset and code pages of the locale.
#include "core/localeids.h"

#include "fontstate.h"
#include "core/mainfont.h"

#include <QLocale>

namespace {

// The Latin letters here are full-width characters, so the name does not equal one typed with
// plain MS and P.
const QString Gothic = QString::fromUtf8("ＭＳ Ｐゴシック");

} // namespace

TEST_F(FontState, DetectCharsetByLocaleCodePage)
{
    struct Case {
        long lcid;
        long charset;
        QString face;
        float size;
    };
    // The Japanese, Chinese and Korean rows set a face and size 9. Other locales clear the face
    // and leave the size at 11, and one without a matching row gets charset 1.
    const Case cases[] = {
        {1041, 128, Gothic, 9},
        {2052, 134, QString::fromUtf8("宋体"), 9},
        {4100, 134, QString::fromUtf8("宋体"), 9},
        {1042, 129, QString::fromUtf8("굴림"), 9},
        {1028, 136, QString::fromUtf8("新細明體"), 9},
        {1045, 238, QString(), 11},
        {1049, 204, QString(), 11},
        {1031, 0, QString(), 11},
        {1032, 161, QString(), 11},
        {1055, 162, QString(), 11},
        {1037, 177, QString(), 11},
        {1025, 178, QString(), 11},
        {1062, 186, QString(), 11},
        {1054, 1, QString(), 11},  // Thai: a code page without a row
        {1081, 1, QString(), 11},  // Hindi: Unicode only, no code page
        {0, 1, QString(), 11},     // an unknown locale
    };
    for (const Case& c : cases) {
        // These are globals that the previous case has changed. A filled name and a size of 11
        // make both a cleared face and an untouched size visible.
        MainFontName = QStringLiteral("Arial");
        MainFontSize = 11;
        MainCharset = 1;
        EXPECT_EQ(DetectCharset(c.lcid), c.charset) << c.lcid;
        EXPECT_EQ(MainCharset, c.charset) << c.lcid;
        EXPECT_EQ(MainFontName, c.face) << c.lcid;
        EXPECT_EQ(MainFontSize, c.size) << c.lcid;
    }
}

TEST_F(FontState, EnglishLocalesGiveZeroAndChangeNothingElse)
{
    for (long lcid : {1033L, 2057L, 3081L, 4105L, 5129L, 6153L, 7177L, 8201L, 9225L, 10249L, 11273L, 12297L, 13321L}) {
        MainFontName = QStringLiteral("Arial");
        MainFontSize = 11;
        MainCharset = 1;
        EXPECT_EQ(DetectCharset(lcid), 0) << lcid;
        EXPECT_EQ(MainFontName, QStringLiteral("Arial"));
        EXPECT_EQ(MainFontSize, 11);
        // The returned 0 is not stored here, unlike for German (1031) above, where MainCharset
        // becomes 0 as well.
        EXPECT_EQ(MainCharset, 1);
    }
    // English of India is not among them: it takes its code page row.
    EXPECT_EQ(DetectCharset(16393), 0);
    // The return value is 0 on both paths, so only the cleared name shows that the code page row
    // was applied.
    EXPECT_TRUE(MainFontName.isEmpty());
}

TEST(LocaleTable, QtLocalesMapToWindowsNumbers)
{
    struct Case {
        const char* name;
        long lcid;
        long codePage;
    };
    // Script matters as well as territory: Serbian has 1250 in Latin and 1251 in Cyrillic. A code
    // page of 0 means none, either for a known locale such as ka_GE or because the locale number
    // itself is 0, as for zu_ZA.
    const Case cases[] = {
        {"en_US", 1033, 1252}, {"en_GB", 2057, 1252},  {"en_PH", 13321, 1252}, {"ja_JP", 1041, 932},
        {"zh_CN", 2052, 936},  {"zh_TW", 1028, 950},   {"ko_KR", 1042, 949},   {"de_AT", 3079, 1252},
        {"pl_PL", 1045, 1250}, {"ru_RU", 1049, 1251},  {"sr_Latn_RS", 2074, 1250}, {"sr_Cyrl_RS", 3098, 1251},
        {"el_GR", 1032, 1253}, {"tr_TR", 1055, 1254},  {"he_IL", 1037, 1255},  {"ar_EG", 3073, 1256},
        {"lt_LT", 1063, 1257}, {"fr_SN", 1036, 1252},  // territory not in the table: the language's first
        {"C", 1033, 1252},     {"ka_GE", 1079, 0},     {"zu_ZA", 0, 0},
    };
    for (const Case& c : cases) {
        const long lcid = LocaleIdOf(QLocale(QLatin1String(c.name)));
        EXPECT_EQ(lcid, c.lcid) << c.name;
        EXPECT_EQ(LocaleCodePage(lcid), c.codePage) << c.name;
    }
    EXPECT_EQ(LocaleCodePage(99999), 0);
}

TEST(LocaleTable, CodePageOfCharset)
{
    // Charsets without a code page of their own, such as 1, 255 and -5, fall back to 1252 when the
    // caller names no fallback.
    const std::pair<long, long> cases[] = {{128, 932},  {129, 949},  {134, 936},  {136, 950},  {161, 1253},
                                           {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257},
                                           {204, 1251}, {222, 874},  {238, 1250}, {0, 1252},   {1, 1252},
                                           {255, 1252}, {-5, 1252}};
    for (const auto& [charset, cp] : cases)
        EXPECT_EQ(CodePageOfCharset(charset), cp) << charset;
    // Symbols and OEM name no code page: the caller's own fallback.
    EXPECT_EQ(CodePageOfCharset(2, 0), 0);
    EXPECT_EQ(CodePageOfCharset(255, 0), 0);
    // Charset 0 has a real code page, so the fallback of 0 is not used.
    EXPECT_EQ(CodePageOfCharset(0, 0), 1252);
}

TEST(LocaleTable, OverrideReplacesTheSystemLocale)
{
    SetLocaleIdOverride(1041);
    EXPECT_EQ(CurrentLocaleId(), 1041);
    // Zero removes the override. Left in place, it would change the locale seen by later tests.
    SetLocaleIdOverride(0);
    EXPECT_EQ(CurrentLocaleId(), LocaleIdOf(QLocale::system()));
}

TEST_F(FontState, UnreadableFontValuesCountAsTheirDefaults)
{
    font("FontSize", QStringLiteral("big"));
    font("FontCharset", QStringLiteral("x"));
    font("ForeColor", QStringLiteral("red"));
    font("FontBold", QStringLiteral("maybe"));
    // A readable value among unreadable ones: each setting is judged separately, and one bad value
    // does not stop the rest from being read.
    font("FontItalic", QStringLiteral("1"));
    ReadMainFontSettings();
    EXPECT_EQ(MainFontSize, 8);
    EXPECT_EQ(MainCharset, 1);
    EXPECT_EQ(MainForeColor, 0);
    EXPECT_FALSE(MainFontBold);
    EXPECT_TRUE(MainFontItalic);
}

TEST_F(FontState, FontSizeIsReadInTheUsersLocale)
{
    // A default-constructed QLocale is the current default. It is kept because setDefault acts on
    // the whole process, and it is put back before the check.
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    font("FontSize", QStringLiteral("9,5"));
    ReadMainFontSettings();
    QLocale::setDefault(old);
    EXPECT_FLOAT_EQ(MainFontSize, 9.5f);
}

// The font dialog writes "7.8" whatever the locale (a file's plain form); a size written by hand
// in the person's locale reads too; what none reads keeps the default.
TEST_F(FontState, FontSizeReadsAsTheFileWritesItInEveryLocale)
{
    const QLocale old;
    const struct {
        QLocale locale;
        const char* stored;
        float size;
    } cases[] = {
        {QLocale::c(), "7.8", 7.8f},
        {QLocale(QLocale::German, QLocale::Germany), "7.8", 7.8f},
        {QLocale(QLocale::French, QLocale::France), "7.8", 7.8f},
        {QLocale(QLocale::German, QLocale::Germany), "7,8", 7.8f},
        {QLocale(QLocale::French, QLocale::France), "7,8", 7.8f},
        {QLocale::c(), "7,8", 8},
        {QLocale(QLocale::German, QLocale::Germany), "10.5.1", 8},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        font("FontSize", QString::fromLatin1(c.stored));
        // Each read starts from the default and not from the last size: "7,8" under the C locale
        // gives 8 although the case before it left 7.8.
        ReadMainFontSettings();
        // 7.8 has no exact binary form, so the sizes are compared with a small tolerance.
        EXPECT_FLOAT_EQ(MainFontSize, c.size) << c.stored << " under " << c.locale.name().toStdString();
    }
    QLocale::setDefault(old);
}
