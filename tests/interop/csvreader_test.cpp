// The CSV reader of the list import: records per RFC 4180 with the import's counts, the separator
// that splits every record alike (or the file refused), the formula guard taken off, UTF-8 or
// the code page of the settings, and the files of tests/data/csv.
#include "interop/csvreader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The tests pass texts, files or raw bytes to the reader and compare the records as one line of
// text, which shown() builds. ParseCsvText is tried first on record and quote rules, then on the
// choice of separator and on its refusals. StripFormulaGuard and DecodeCsvBytes are also called
// alone, and ReadCsvFile runs on stored files. A refusal is checked by its message and by the
// record number handed back beside it.
QString dataFile(const QString& name) { return QStringLiteral(STOCKLANE_TEST_DATA "/csv/") + name; }

// Records as one line each, values in brackets, control characters spelled out.
QString shown(const QVector<QStringList>& records)
{
    QStringList lines;
    for (const QStringList& r : records) {
        QString line;
        // Each value is a copy because replace() edits the text in place. Without the spelled-out
        // control characters, a line break kept in a value would be hard to tell from one that
        // ended a record.
        for (QString v : r)
            line += '[' + v.replace('\r', "\\r").replace('\n', "\\n").replace('\t', "\\t") + ']';
        lines << line;
    }
    // A record of no values leaves nothing between two slashes, while one empty value shows as []:
    // "a\n\nb" gives "[a] /  / [b]", but "," gives "[]".
    return lines.join(" / ");
}

struct ParseCase {
    const char* what;
    QString text;
    QString records;
};

TEST(CsvReader, ParsesRecordsWithTheImportsCounts)
{
    // A comma at the end closes a value and opens none: "a,,b," gives a, an empty value and b, so
    // three, while the quotes in a,"" make a second value. In the ";" cases a comma is plain text,
    // so 1;12,5;"x""y" holds three values.
    const ParseCase cases[] = {
        {"plain values", "a,b,c", "[a][b][c]"},
        {"a trailing comma adds no value", "a,,b,", "[a][][b]"},
        {"one value and a comma", "a,", "[a]"},
        {"a lone comma is one empty value", ",", "[]"},
        {"two commas", ",,", "[][]"},
        {"a quoted empty value at the end counts", "a,\"\"", "[a][]"},
        {"a quoted value holds commas", "\"12 High St, Leeds\",x", "[12 High St, Leeds][x]"},
        {"doubled quotes", "\"The \"\"Quoted\"\" Ltd\",\"\"\"\"", "[The \"Quoted\" Ltd][\"]"},
        {"a quoted LF", "\"one\ntwo\",b\nc", "[one\\ntwo][b] / [c]"},
        {"a quoted CR LF stays", "\"one\r\ntwo\"\r\nc", "[one\\r\\ntwo] / [c]"},
        {"CR LF ends records, the last one too", "a,b\r\nc,d\r\n", "[a][b] / [c][d]"},
        {"LF ends records", "a\nb\n", "[a] / [b]"},
        {"a trailing comma before CR LF", "a,\r\nb,\n", "[a] / [b]"},
        {"an empty line is a record of no values", "a\n\nb\r\n\r\nc", "[a] /  / [b] /  / [c]"},
        {"a short line keeps its length", "a,b,c\nd,e,f\ng", "[a][b][c] / [d][e][f] / [g]"},
        {"a lone CR is part of the value", "a\rb,c", "[a\\rb][c]"},
        {"a quote inside an unquoted value", "ab\"c,d", "[ab\"c][d]"},
        {"text after a closing quote is kept", "\"ab\"cd,e", "[abcd][e]"},
        {"blanks are kept", " a , \"b\" ", "[ a ][ \"b\" ]"},
        {"the guard's apostrophe comes off", "'=1+2,''=x,'-5,'abc,'\t1,\"'@SUM(A1)\",'+1", "[=1+2]['=x][-5]['abc][\\t1][@SUM(A1)][+1]"},
        {"nothing", "", ""},
        // Spreadsheets where the comma is the decimal sign write ";" between values.
        {"a first record of \";\" and no comma", "a;b;\"c;d\"\r\n1;12,5;\"x\"\"y\"\r\n",
         "[a][b][c;d] / [1][12,5][x\"y]"},
        {"a trailing \";\" adds no value", "a;b;\n;;\n", "[a][b] / [][]"},
        {"a quoted comma counts as none", "\"a,b\";c\nd;e,f", "[a,b][c] / [d][e,f]"},
    };
    for (const ParseCase& c : cases) {
        QString error;
        const auto records = ParseCsvText(c.text, &error);
        // The check must stop the test here, since the next line reads the records.
        ASSERT_TRUE(records) << c.what << ": " << error.toStdString();
        EXPECT_EQ(shown(*records), c.records) << c.what;
    }
}

// The separator is the one that splits every record into as many values as the first (a few
// shorter), whatever the first record holds; a file that none splits so is refused, naming the
// record that does not fit.
TEST(CsvReader, TakesTheSeparatorThatSplitsEveryRecordAlike)
{
    // In the refused "Code;Name;Price" case, ";" gives 3, 3 and 4 values, so record 3 is named.
    // The title line holds one value and the record after it two, so record 2 is named. In the
    // last case comma and semicolon both give 3, 2 and 2, and no single record is to blame.
    const struct {
        const char* what;
        QString text;
        QString records; // empty: refused
        // 0 stands for an accepted text or for a refusal that names no record.
        int errorRecord = 0;
    } cases[] = {
        {"Excel's \";\" with commas in the heading", "Name;Text (short, long);Code\r\nScrew;M4;S4\r\nGlue;x;G\r\n",
         "[Name][Text (short, long)][Code] / [Screw][M4][S4] / [Glue][x][G]"},
        {"one comma in the heading, decimal commas below", "A;B (x, y);C\nd;1,5;2\ne;2,5;3\n",
         "[A][B (x, y)][C] / [d][1,5][2] / [e][2,5][3]"},
        {"two columns that split alike at both: decimal commas tell", "Code;Price (EUR, net)\r\nB-1;12,5\r\n",
         "[Code][Price (EUR, net)] / [B-1][12,5]"},
        {"two columns that split alike at both: else the comma", "a;b,c\nd;e,f", "[a;b][c] / [d;e][f]"},
        {"tabs, commas inside", "Name\tNote (a, b, c)\nx\t1,5\n", "[Name][Note (a, b, c)] / [x][1,5]"},
        {"a comma file with a semicolon in the heading", "Code,Price; net,Cost\nH-1,12.5,3\n",
         "[Code][Price; net][Cost] / [H-1][12.5][3]"},
        {"rows whose last values were left out", "a;b;c\n1;2;3\n4;5\n6;7;8\n9;;\n", "[a][b][c] / [1][2][3] / [4][5] / [6][7][8] / [9][]"},
        {"quoted separators count for nothing", "\"a;b\",c\n\"d;e\",f", "[a;b][c] / [d;e][f]"},
        {"a quote inside an unquoted value opens nothing", "12\" screen;x\n13\" screen;y", "[12\" screen][x] / [13\" screen][y]"},
        {"one value a record", "a\nb\n", "[a] / [b]"},
        {"a record longer than the first at every separator", "Code;Name;Price\nA;x;1,5\nB;y;z;2,5\n", {}, 3},
        {"a title line before the heading", "Price list\nCode,Price\nA,1.5\n", {}, 2},
        {"records shorter than the first, no other separator", "a,b,c,d\n1,2\n3,4\n", "[a][b][c][d] / [1][2] / [3][4]"},
        {"most records shorter than the first at both separators", "a,b,c;d;e\n1;2,3\n4;5,6\n", {}, 0},
    };
    for (const auto& c : cases) {
        QString error;
        // Starting at -1 shows that an expected 0 was written by the call and is not just the
        // starting value.
        int at = -1;
        const auto records = ParseCsvText(c.text, &error, &at);
        // An empty text marks a refusal, so a case whose accepted records show as nothing cannot
        // go in this table.
        if (c.records.isEmpty()) {
            EXPECT_FALSE(records) << c.what;
            EXPECT_EQ(at, c.errorRecord) << c.what;
            EXPECT_TRUE(error.startsWith("The values of the file cannot be told apart")) << c.what << ": " << error.toStdString();
        } else {
            ASSERT_TRUE(records) << c.what << ": " << error.toStdString();
            EXPECT_EQ(shown(*records), c.records) << c.what;
        }
    }
    // The whole message is compared once, here; the table looks only at how it begins. Its numbers
    // come from record 3, "B;y;z;2,5", which ";" splits into 4 values against 3 in the heading.
    QString error;
    ParseCsvText("Code;Name;Price\nA;x;1,5\nB;y;z;2,5\n", &error);
    EXPECT_EQ(error, "The values of the file cannot be told apart: neither a comma, a semicolon nor a tab splits its "
                     "records into the same number of values. With \";\" between values, record 3 holds 4 values where "
                     "the first record holds 3. Put each value that holds the separator in double quotes, or save the "
                     "file again as CSV from the program that made it.");
}

TEST(CsvReader, TakesOffExactlyOneGuardApostrophe)
{
    // One apostrophe goes when =, +, -, @, a tab or a CR follows, directly or after more
    // apostrophes: "'''@" becomes "''@". "'abc" and "''" stay whole, and so does "a'=b", where the
    // apostrophe is not first.
    const std::pair<QString, QString> cases[] = {
        {"'=1+2", "=1+2"}, {"''=x", "'=x"}, {"'-5", "-5"},   {"'+1", "+1"},    {"'@a", "@a"},
        {"'\tx", "\tx"},   {"'\rx", "\rx"}, {"'''@", "''@"}, {"'abc", "'abc"}, {"'", "'"},
        {"''", "''"},      {"=1", "=1"},    {"a'=b", "a'=b"}, {"", ""},
    };
    for (const auto& [value, read] : cases)
        EXPECT_EQ(StripFormulaGuard(value), read) << value.toStdString();
}

TEST(CsvReader, NamesTheRecordOfAQuoteNeverClosed)
{
    // The number counts records, not lines: in the third case the open quote stands on the third
    // line of the text but in record 2, because the first line break is inside quotes.
    const std::pair<QString, int> cases[] = {
        {"\"open", 1},
        {"a\nb\n\"c\nd", 3},
        {"\"x\ny\"\n\"z\",\"open\n", 2}, // a quoted line break starts no record
        {"a,\"b\"\"", 1},                // the doubled quote is no closing one
    };
    for (const auto& [text, record] : cases) {
        QString error;
        int at = 0;
        EXPECT_FALSE(ParseCsvText(text, &error, &at)) << text.toStdString();
        EXPECT_EQ(at, record) << text.toStdString();
        // The message and the number handed back must name the same record.
        EXPECT_TRUE(error.startsWith(QStringLiteral("Record %1: ").arg(record))) << error.toStdString();
    }
}

TEST(CsvReader, ReadsTheFilesOfTestData)
{
    struct FileCase {
        const char* file;
        QString records; // empty: refused
        // Only a part is compared, because the message also holds the folder, which differs from
        // one machine to another.
        QString error;   // a part of the message
        int errorRecord = 0;
    };
    // Three of the German files expect the same records, so encoding and separator must leave no
    // trace in the values. Amounts such as 1.234,50 stay texts as written; the reader turns
    // nothing into numbers.
    const FileCase cases[] = {
        {"customers.csv",
         "[CustomNomer][CompanyName][BillingAddress1][Phone1][Balance][Since]"
         " / [C-1][Smith, Jones & Co][12 High St, Leeds][555-0100][12.50][2024-03-14]"
         " / [C-2][The \"Quoted\" Ltd][Line one\\nLine two][][-3][2023-01-02]"
         " / [Ähre][Ähre GmbH][][][1001]"
         " / [O'Brien][50% Off][a_b][+44 1][]",
         {}},
        {"windows-1252.csv",
         "[CustomNomer][CompanyName][Comments] / [C-1][Café Müller][€ 5] / [C-2][naïve][“quoted”]", {}},
        {"excel-de.csv",
         "[Artikel][Bezeichnung][Preis][Einkauf] / [B-1][Bürste; weich][12,5][3,75] / [B-2][Schraube M4][0,08][0,02]"
         " / [B-3][Werkbank][1.234,50][899]",
         {}},
        {"excel-de-utf8.csv",
         "[Artikel][Bezeichnung][Preis][Einkauf] / [B-1][Bürste; weich][12,5][3,75] / [B-2][Schraube M4][0,08][0,02]"
         " / [B-3][Werkbank][1.234,50][899]",
         {}},
        {"google-sheets-de.csv",
         "[Artikel][Bezeichnung][Preis][Einkauf] / [B-1][Bürste; weich][12,5][3,75] / [B-2][Schraube M4][0,08][0,02]"
         " / [B-3][Werkbank][1.234,50][899]",
         {}},
        {"excel-de-heading-comma.csv",
         "[ProductName][Beschreibung (kurz, lang)][ProductCode][PODescription][Einkauf (netto, EUR)][ListPrice][SalesPrice]"
         " / [Schraube M4][Schraube][SCHR4][][0,12][0,15][0,20]"
         " / [Werkbank][Werkbank Buche, geölt][WB1][][899][1.250,00][1.499,00]"
         " / [Leim][][LEIM][Leim 0,5 l][3,5][4][4,99]",
         {}},
        {"google-sheets-de.tsv",
         "[Artikel][Bezeichnung (kurz, lang)][Preis][Einkauf] / [B-1][Bürste; weich][12,5][3,75]"
         " / [B-2][Schraube M4][0,08][0,02] / [B-3][Werkbank][1.234,50][899]",
         {}},
        {"unclosed-quote.csv", {}, "unclosed-quote.csv\": Record 3: the quoted value that starts with \"Jones, never closed", 3},
        {"empty.csv", {}, "empty.csv\" is empty."},
        {"bom-only.csv", {}, "bom-only.csv\" is empty."},
        {"missing.csv", {}, "missing.csv\" cannot be opened"},
    };
    for (const FileCase& c : cases) {
        QString error;
        // This start value equals the expected 0 of the empty and missing files, so there the
        // check only shows that no other number was set.
        int at = 0;
        const auto records = ReadCsvFile(dataFile(c.file), &error, &at);
        if (c.records.isEmpty()) {
            EXPECT_FALSE(records) << c.file;
            EXPECT_TRUE(error.contains(c.error)) << c.file << ": " << error.toStdString();
            EXPECT_EQ(at, c.errorRecord) << c.file;
        } else {
            ASSERT_TRUE(records) << c.file << ": " << error.toStdString();
            EXPECT_EQ(shown(*records), c.records) << c.file;
        }
    }
}

// Without a second argument, bytes that are not UTF-8 are expected to read as Windows-1252. In the
// last call the literal is broken before the d because \xF3 would otherwise take it as a further
// hex digit.
TEST(CsvReader, DecodesUtf8OrTheCodePageOfTheSettings)
{
    EXPECT_EQ(DecodeCsvBytes("\xEF\xBB\xBF\xC3\x84hre"), "Ähre");
    EXPECT_EQ(DecodeCsvBytes("\xC3\x84hre"), "Ähre");
    // One byte that is no UTF-8 sends the whole text to Windows-1252, the mark dropped.
    EXPECT_EQ(DecodeCsvBytes("\xEF\xBB\xBF\xC3\x84 \xC4"), "Ã„ Ä");
    // Neither byte is valid UTF-8 where it stands, so both come from the code page: 80 is the euro
    // sign and E9 is é.
    EXPECT_EQ(DecodeCsvBytes("\x80 \xE9"), "€ é");
    // Polish Excel's CSV is in Windows-1250, the code page of Polish settings.
    EXPECT_EQ(DecodeCsvBytes("\x8C" "ruba \xB3\xF3" "d\xBF", 1250), "Śruba łódż");
}

} // namespace
