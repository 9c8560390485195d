/*
 * Maps Qt locales to Windows locale numbers, those numbers to ANSI code pages, and code pages to
 * and from font charsets. One table, kLocales, serves both the locale and the code page lookup, so
 * a row added there takes part in both. The running locale is Qt's system locale unless an
 * override is set, and DetectCharset turns it into a charset by way of its code page. Except for
 * the English locales it returns early on, DetectCharset also writes MainFontName, MainFontSize
 * and MainCharset, so calling it is more than a query. CodePageOfCharset goes the opposite way
 * with a switch of its own and touches no shared state.
 */
#include "localeids.h"

#include "appstate.h"

#include <QLocale>

namespace {

// The number that replaces the detected locale; 0 means no override, so 0 itself cannot be forced.
long g_localeOverride = 0;

// Windows locale numbers and their default ANSI code pages (0: Unicode only). An entry with
// AnyTerritory is matched by its language alone; the first entry of a language is the
// language's fallback.
struct LocaleEntry {
    QLocale::Language language;
    QLocale::Territory territory;
    // AnyScript fits every script; a set script separates rows of one language, as the Latin and
    // Cyrillic rows of Serbian.
    QLocale::Script script;
    // Also the search key of LocaleCodePage, which takes the first row with the number; 1033
    // stands in two rows, and both give 1252.
    long lcid;
    long codePage;
};

constexpr auto Any = QLocale::AnyTerritory;
constexpr auto AnyS = QLocale::AnyScript;

// Order matters within a language: the first row whose script fits answers for territories that
// are not listed. French in Senegal gets 1036 because France stands first among the French rows.
// LocaleIdOf does not reach the English row with Any, since the United States row comes before it;
// that row lets LocaleCodePage find 9225.
const LocaleEntry kLocales[] = {
    // The POSIX "C" locale reads as US English.
    {QLocale::C, Any, AnyS, 1033, 1252},
    {QLocale::English, QLocale::UnitedStates, AnyS, 1033, 1252},
    {QLocale::English, QLocale::UnitedKingdom, AnyS, 2057, 1252},
    {QLocale::English, QLocale::Australia, AnyS, 3081, 1252},
    {QLocale::English, QLocale::Canada, AnyS, 4105, 1252},
    {QLocale::English, QLocale::NewZealand, AnyS, 5129, 1252},
    {QLocale::English, QLocale::Ireland, AnyS, 6153, 1252},
    {QLocale::English, QLocale::SouthAfrica, AnyS, 7177, 1252},
    {QLocale::English, QLocale::Jamaica, AnyS, 8201, 1252},
    {QLocale::English, Any, AnyS, 9225, 1252}, // English (Caribbean): no Qt territory
    {QLocale::English, QLocale::Belize, AnyS, 10249, 1252},
    {QLocale::English, QLocale::TrinidadAndTobago, AnyS, 11273, 1252},
    {QLocale::English, QLocale::Zimbabwe, AnyS, 12297, 1252},
    {QLocale::English, QLocale::Philippines, AnyS, 13321, 1252},
    {QLocale::English, QLocale::India, AnyS, 16393, 1252},
    {QLocale::English, QLocale::Malaysia, AnyS, 17417, 1252},
    {QLocale::English, QLocale::Singapore, AnyS, 18441, 1252},
    // East Asia.
    {QLocale::Japanese, QLocale::Japan, AnyS, 1041, 932},
    {QLocale::Chinese, QLocale::China, AnyS, 2052, 936},
    {QLocale::Chinese, QLocale::Taiwan, AnyS, 1028, 950},
    {QLocale::Chinese, QLocale::HongKong, AnyS, 3076, 950},
    {QLocale::Chinese, QLocale::Singapore, AnyS, 4100, 936},
    {QLocale::Chinese, QLocale::Macao, AnyS, 5124, 950},
    {QLocale::Korean, QLocale::SouthKorea, AnyS, 1042, 949},
    // Central Europe (1250).
    {QLocale::Polish, QLocale::Poland, AnyS, 1045, 1250},
    {QLocale::Czech, QLocale::Czechia, AnyS, 1029, 1250},
    {QLocale::Slovak, QLocale::Slovakia, AnyS, 1051, 1250},
    {QLocale::Hungarian, QLocale::Hungary, AnyS, 1038, 1250},
    {QLocale::Slovenian, QLocale::Slovenia, AnyS, 1060, 1250},
    {QLocale::Croatian, QLocale::Croatia, AnyS, 1050, 1250},
    {QLocale::Romanian, QLocale::Romania, AnyS, 1048, 1250},
    {QLocale::Albanian, QLocale::Albania, AnyS, 1052, 1250},
    {QLocale::Serbian, Any, QLocale::LatinScript, 2074, 1250},
    {QLocale::Bosnian, QLocale::BosniaAndHerzegovina, AnyS, 5146, 1250},
    // Cyrillic (1251).
    {QLocale::Russian, QLocale::Russia, AnyS, 1049, 1251},
    {QLocale::Ukrainian, QLocale::Ukraine, AnyS, 1058, 1251},
    {QLocale::Bulgarian, QLocale::Bulgaria, AnyS, 1026, 1251},
    {QLocale::Belarusian, QLocale::Belarus, AnyS, 1059, 1251},
    {QLocale::Serbian, Any, QLocale::CyrillicScript, 3098, 1251},
    {QLocale::Macedonian, Any, AnyS, 1071, 1251},
    {QLocale::Kazakh, QLocale::Kazakhstan, AnyS, 1087, 1251},
    {QLocale::Kyrgyz, QLocale::Kyrgyzstan, AnyS, 1088, 1251},
    {QLocale::Mongolian, QLocale::Mongolia, AnyS, 1104, 1251},
    {QLocale::Tatar, QLocale::Russia, AnyS, 1092, 1251},
    // Western Europe and others (1252).
    {QLocale::German, QLocale::Germany, AnyS, 1031, 1252},
    {QLocale::German, QLocale::Switzerland, AnyS, 2055, 1252},
    {QLocale::German, QLocale::Austria, AnyS, 3079, 1252},
    {QLocale::German, QLocale::Luxembourg, AnyS, 4103, 1252},
    {QLocale::German, QLocale::Liechtenstein, AnyS, 5127, 1252},
    {QLocale::French, QLocale::France, AnyS, 1036, 1252},
    {QLocale::French, QLocale::Belgium, AnyS, 2060, 1252},
    {QLocale::French, QLocale::Canada, AnyS, 3084, 1252},
    {QLocale::French, QLocale::Switzerland, AnyS, 4108, 1252},
    {QLocale::French, QLocale::Luxembourg, AnyS, 5132, 1252},
    {QLocale::Spanish, QLocale::Spain, AnyS, 3082, 1252},
    {QLocale::Spanish, QLocale::Mexico, AnyS, 2058, 1252},
    {QLocale::Spanish, QLocale::Argentina, AnyS, 11274, 1252},
    {QLocale::Italian, QLocale::Italy, AnyS, 1040, 1252},
    {QLocale::Italian, QLocale::Switzerland, AnyS, 2064, 1252},
    {QLocale::Portuguese, QLocale::Brazil, AnyS, 1046, 1252},
    {QLocale::Portuguese, QLocale::Portugal, AnyS, 2070, 1252},
    {QLocale::Dutch, QLocale::Netherlands, AnyS, 1043, 1252},
    {QLocale::Dutch, QLocale::Belgium, AnyS, 2067, 1252},
    {QLocale::Danish, QLocale::Denmark, AnyS, 1030, 1252},
    {QLocale::Swedish, QLocale::Sweden, AnyS, 1053, 1252},
    {QLocale::Swedish, QLocale::Finland, AnyS, 2077, 1252},
    {QLocale::NorwegianBokmal, QLocale::Norway, AnyS, 1044, 1252},
    {QLocale::NorwegianNynorsk, QLocale::Norway, AnyS, 2068, 1252},
    {QLocale::Finnish, QLocale::Finland, AnyS, 1035, 1252},
    {QLocale::Icelandic, QLocale::Iceland, AnyS, 1039, 1252},
    {QLocale::Faroese, QLocale::FaroeIslands, AnyS, 1080, 1252},
    {QLocale::Catalan, QLocale::Spain, AnyS, 1027, 1252},
    {QLocale::Basque, QLocale::Spain, AnyS, 1069, 1252},
    {QLocale::Galician, QLocale::Spain, AnyS, 1110, 1252},
    {QLocale::Indonesian, QLocale::Indonesia, AnyS, 1057, 1252},
    {QLocale::Malay, QLocale::Malaysia, AnyS, 1086, 1252},
    {QLocale::Afrikaans, QLocale::SouthAfrica, AnyS, 1078, 1252},
    {QLocale::Swahili, QLocale::Kenya, AnyS, 1089, 1252},
    // Greek, Turkish, Hebrew, Arabic, Baltic.
    {QLocale::Greek, QLocale::Greece, AnyS, 1032, 1253},
    {QLocale::Turkish, QLocale::Turkey, AnyS, 1055, 1254},
    {QLocale::Azerbaijani, QLocale::Azerbaijan, AnyS, 1068, 1254},
    {QLocale::Uzbek, QLocale::Uzbekistan, AnyS, 1091, 1254},
    {QLocale::Hebrew, QLocale::Israel, AnyS, 1037, 1255},
    {QLocale::Arabic, QLocale::SaudiArabia, AnyS, 1025, 1256},
    {QLocale::Arabic, QLocale::Iraq, AnyS, 2049, 1256},
    {QLocale::Arabic, QLocale::Egypt, AnyS, 3073, 1256},
    {QLocale::Arabic, QLocale::UnitedArabEmirates, AnyS, 14337, 1256},
    {QLocale::Persian, QLocale::Iran, AnyS, 1065, 1256},
    {QLocale::Urdu, QLocale::Pakistan, AnyS, 1056, 1256},
    {QLocale::Estonian, QLocale::Estonia, AnyS, 1061, 1257},
    {QLocale::Latvian, QLocale::Latvia, AnyS, 1062, 1257},
    {QLocale::Lithuanian, QLocale::Lithuania, AnyS, 1063, 1257},
    // Code pages without a charset row of their own, and Unicode-only locales.
    {QLocale::Thai, QLocale::Thailand, AnyS, 1054, 874},
    {QLocale::Vietnamese, QLocale::Vietnam, AnyS, 1066, 1258},
    {QLocale::Hindi, QLocale::India, AnyS, 1081, 0},
    {QLocale::Georgian, QLocale::Georgia, AnyS, 1079, 0},
    {QLocale::Armenian, QLocale::Armenia, AnyS, 1067, 0},
};

// The low 10 bits are the primary language (9 is English), the bits above them the sublanguage.
// 2057 & 0x3FF is 9 and 2057 >> 10 is 2, so 2057 counts. 16393 has sublanguage 16, so it does not
// count and takes the way through the code page table in DetectCharset.
bool isEnglishLocale(long lcid)
{
    // English with sublanguages 1 to 13.
    return (lcid & 0x3FF) == 0x09 && (lcid >> 10) >= 1 && (lcid >> 10) <= 13 && lcid <= 0xFFFF;
}

} // namespace

// Holds until the next call. The number is not checked against the table; for one without a row
// LocaleCodePage gives 0.
void SetLocaleIdOverride(long lcid) { g_localeOverride = lcid; }

// Two passes, so that a listed territory wins over the language's first row wherever it stands.
// German in Austria gives 3079 in the first pass; German in Italy matches no territory and gets
// 1031 in the second.
long LocaleIdOf(const QLocale& locale)
{
    const QLocale::Language lang = locale.language();
    // Applied in both passes, so Serbian in Latin script gets 2074 and in Cyrillic script 3098,
    // whatever its territory.
    auto scriptFits = [&](const LocaleEntry& e) { return e.script == AnyS || e.script == locale.script(); };
    // Rows with Any are left to the second pass. Without that test an English locale that reports
    // no territory would match the 9225 row here instead of falling back to 1033.
    for (const LocaleEntry& e : kLocales)
        if (e.language == lang && scriptFits(e) && e.territory != Any && e.territory == locale.territory())
            return e.lcid;
    // The language's first entry when its territory is not in the table.
    for (const LocaleEntry& e : kLocales)
        if (e.language == lang && scriptFits(e))
            return e.lcid;
    // Reached when no row has the language with a fitting script.
    return 0;
}

// Nothing is cached: without an override each call asks Qt again.
long CurrentLocaleId() { return g_localeOverride != 0 ? g_localeOverride : LocaleIdOf(QLocale::system()); }

// 0 has two meanings that the caller cannot tell apart: a number without a row, and a row whose
// code page is 0, such as 1081. DetectCharset treats both alike.
long LocaleCodePage(long lcid)
{
    for (const LocaleEntry& e : kLocales)
        if (e.lcid == lcid)
            return e.codePage;
    return 0;
}

long DetectCharset() { return DetectCharset(CurrentLocaleId()); }

// Goes from locale number to code page to charset. For 1041 the code page is 932, so the charset
// is 128 and a Japanese face at size 9 is stored. For 1049 it is 1251, so the charset is 204, the
// face becomes empty and the size stays as it was.
long DetectCharset(long lcid)
{
    // This early return leaves the three font globals untouched, so a font set before the call
    // stays in force.
    if (isEnglishLocale(lcid))
        return 0;
    long charset = 1;
    // Filled only for the four East Asian code pages, but stored in MainFontName in every case,
    // which replaces an earlier name.
    QString face;
    // Starts from the present size, so the store after the switch changes it only where a case
    // sets 9.
    float size = MainFontSize;
    switch (LocaleCodePage(lcid)) {
    case 932: charset = 128; face = QString::fromUtf8("ＭＳ Ｐゴシック"); size = 9; break;
    case 936: charset = 134; face = QString::fromUtf8("宋体"); size = 9; break;
    case 949: charset = 129; face = QString::fromUtf8("굴림"); size = 9; break;
    case 950: charset = 136; face = QString::fromUtf8("新細明體"); size = 9; break;
    case 1250: charset = 238; break;
    case 1251: charset = 204; break;
    case 1252: charset = 0; break;
    case 1253: charset = 161; break;
    case 1254: charset = 162; break;
    case 1255: charset = 177; break;
    case 1256: charset = 178; break;
    case 1257: charset = 186; break;
    // Takes 874, 1258 and 0, so Thai, Vietnamese, Unicode-only and unknown locales get charset 1.
    default: charset = 1; break;
    }
    MainFontName = face;
    MainFontSize = size;
    MainCharset = charset;
    return charset;
}

// Mirrors the switch in DetectCharset, so a pair changed there has to change here too. It also
// knows 163 and 222, which DetectCharset does not produce.
long CodePageOfCharset(long charset, long otherwise)
{
    switch (charset) {
    case 0: case 1: return 1252; // ANSI, and the system's default
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    // By passing a value of its own, such as 0, a caller can tell an unknown charset from a real
    // 1252.
    default: return otherwise;
    }
}
