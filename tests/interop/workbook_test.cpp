// The workbook reader on the workbooks LibreOffice wrote (tests/data/xlsx, tests/data/xls; see
// scripts/make-import-fixtures), each read alike from ".xlsx" and ".xls"; on the ".xls" files
// written there record by record (the records LibreOffice does not write, Excel 5.0's format,
// files as other programs write them); on the files of Excel 2.x, 3.0 and 4.0 written record by record by
// scripts/make-old-excel-fixtures, each read as LibreOffice's ".xlsx" of it reads; on the hostile
// files beside them; and on a hand-written ".xlsx" with the parts LibreOffice does not write
// (inline and rich strings, ISO dates, the 1904 date system, cells without references,
// sheet-local and whole-column names).
#include "interop/exceldates.h"
#include "interop/sheetxmlscanner.h"
#include "interop/workbook.h"
#include "interop/workbookcells.h"
#include "interop/xlsxworkbook.h"
#include "interop/zipcrc32.h"
#include "support/sourcerows.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <bit>
#include <zlib.h>
#include <zip.h>

namespace {

QString dataFile(const QString& name) { return QStringLiteral(STOCKLANE_TEST_DATA "/") + name; }

struct Shown {
    QString columns;
    QStringList rows;
};

Shown shownTable(const WorkbookTable& t)
{
    Shown s{t.columns.join(" | "), {}};
    for (const QVariantList& r : t.rows) {
        EXPECT_EQ(r.size(), t.columns.size());
        s.rows << SourceRowText(r).replace('\n', "\\n");
    }
    return s;
}

struct TableCase {
    const char* file;
    QString table;
    QString columns;
    QStringList rows;
};

TEST(Workbook, ListsSheetsThenNamedRanges)
{
    const struct {
        const char* file;
        QStringList names;
        int sheets;
    } cases[] = {
        {"xlsx/workbook.xlsx", {"Items", "Customers", "PriceList"}, 2},
        {"xlsx/customers.xlsx", {"customers"}, 1},
        {"xlsx/sheetnames.xlsx", {"a]b'c", "Empty", "Quoted"}, 2},
        {"xlsx/pricelist.xlsx", {"Products", "Prices", "Products!Codes"}, 1},
        // the chart sheet between them is left out, as are the hidden, built-in and formula names
        {"xls/records.xls", {"Data", "Größe", "Columns", "Größe!Local"}, 2},
        {"xls/biff5.xls", {"Preise", "Bereich"}, 1},
        // a worksheet of Excel 2.x to 4.0 is one sheet, named as its file, with names of its own
        {"xls/biff2.xls", {"biff2", "Codes"}, 1},
        {"xls/biff3.xls", {"biff3", "Codes"}, 1},
        {"xls/biff4.xls", {"biff4", "Prices"}, 1},
        // an Excel 4.0 workbook: its chart sheet left out, the names its sheets hold their own
        {"xls/book4.xls", {"Items", "Customers", "Items!Prices"}, 2},
        // sheet names in Windows-1258 that end in a letter the decoder holds back
        {"xls/biff5-cp1258.xls", {"Implied", "Miscellany", "SSF", "Tiếng Việt"}, 4},
        // no element of another namespace or of an extension adds a sheet or a name
        {"xlsx/extension-elements.xlsx", {"Dates", "Head"}, 1},
        // sheet names in Macintosh code pages, through iconv and through a table of the program's
        {"xls/biff5-cp10029.xls", {"Ärkusz1"}, 1},
        {"xls/biff5-cp10006.xls", {"Φύλλο1"}, 1},
        // in a code page the program cannot convert, ASCII names
        {"xls/codepage-unknown.xls", {"Plain", "Data"}, 2},
        // SpreadsheetML in the namespace of a pre-release of Excel 2007
        {"xlsx/beta-namespace.xlsx", {"Beta", "Head"}, 1},
    };
    for (const auto& c : cases) {
        QString error;
        const auto book = Workbook::open(dataFile(c.file), &error);
        ASSERT_TRUE(book) << c.file << ": " << error.toStdString();
        EXPECT_EQ(book->tableNames(), c.names) << c.file;
        for (int i = 0; i <= c.names.size(); ++i)
            EXPECT_EQ(book->isNamedRange(i), i >= c.sheets && i < c.names.size()) << c.file << " " << i;
    }
}

TEST(Workbook, ReadsCellsInTheirOwnKinds)
{
    const QString oldItems = "ProductCode | ProductName | List Price | Qty | Added | TaxInv | FullName";
    const QString items = "ProductCode | ProductName | List Price | Taxable | Added | F6 | Note";
    const QString products = "ProductCode | ProductName | YourCost | List Price | TaxInv | FullName | Added | Lead time";
    const QStringList day60{"d:59.5 | t:1900-02-28 12:00:00", "d:60 | d:60", "d:60.3333333333333 | d:60.3333333333333",
                            "d:61 | t:1900-03-01 00:00:00"};
    const QStringList day60of1904{"d:59.5 | t:1904-02-29 12:00:00", "d:60 | t:1904-03-01 00:00:00",
                                  "d:60.3333333333333 | t:1904-03-01 08:00:00", "d:61 | t:1904-03-02 00:00:00"};
    // 0, 24 h, 36.5 h, 1.5 h and a negative duration in the format [h]:mm:ss: serials 0, 1,
    // 1.52..., 0.0625 read as the dates of those serials (as any duration does); the negative one
    // is no date, so a number
    const QString durations = "Zero | Day | Day and a half | Hour and a half | Negative";
    const QStringList durationRows{
        "t:1899-12-30 00:00:00 | t:1900-01-01 00:00:00 | t:1900-01-01 12:30:00 | t:1899-12-30 01:30:00 | d:-0.0625",
        "t:1899-12-30 00:00:00 | t:1900-01-01 00:00:00 | t:1900-01-01 12:30:00 | t:1899-12-30 01:30:00 | d:-1.5"};
    QStringList labelRows; // a LABEL of no characters without its option byte in row 5
    for (int r = 1; r <= 23; ++r)
        labelRows << QString("s:k%1 | %2 | d:%1").arg(r).arg(r == 5 ? "s:null" : QString("s:t%1").arg(r));
    const QString bare = "Key | Text | Qty | When";
    const TableCase cases[] = {
        {"xlsx/workbook.xlsx", "Items", items,
         {"s:00123 | s:Widget, large | d:12.5 | b:1 | t:2024-03-14 00:00:00 | s:x | s:O'Brien",
          "s:Ähre | s:Two\\nlines | d:1001 | b:0 | t:2023-12-31 13:45:00 | s:null | s:50%",
          // a formula's saved number and text; an error value reads as empty
          "s:a_b | s:null | d:25 | s:null | s:null | d:-7 | s:00123-a_b"}},
        {"xlsx/workbook.xlsx", "Customers", "CustomNomer | CompanyName | Hold",
         {"s:C-1 | s:Smith & Co | d:0", "s:ÄHRE | s:Ähre GmbH | d:1"}},
        {"xlsx/workbook.xlsx", "PriceList", "ProductCode | ProductName | List Price",
         {"s:00123 | s:Widget, large | d:12.5", "s:Ähre | s:Two\\nlines | d:1001"}},
        // LibreOffice's CSV filter: numbers and dates ("yyyy\-mm\-dd") typed, the mark dropped
        {"xlsx/customers.xlsx", "customers", "CustomNomer | CompanyName | BillingAddress1 | Phone1 | Balance | Since",
         {"s:C-1 | s:Smith, Jones & Co | s:12 High St, Leeds | s:555-0100 | d:12.5 | t:2024-03-14 00:00:00",
          "s:C-2 | s:The \"Quoted\" Ltd | s:Line one\\nLine two | s:null | d:-3 | t:2023-01-02 00:00:00",
          "s:Ähre | s:Ähre GmbH | s:null | s:null | d:1001 | s:null",
          "s:O'Brien | s:50% Off | s:a_b | s:'+44 1 | s:null | s:null"}},
        {"xlsx/sheetnames.xlsx", "a]b'c", "Key | Value", {"s:k1 | d:1", "s:k2 | d:2"}},
        {"xlsx/sheetnames.xlsx", "Quoted", "Key | Value", {"s:k1 | d:1"}},
        // damage in one part leaves the others readable
        {"xlsx/bad-crc.xlsx", "Customers", "CustomNomer | CompanyName | Hold",
         {"s:C-1 | s:Smith & Co | d:0", "s:ÄHRE | s:Ähre GmbH | d:1"}},
        // formulas giving numbers, Booleans (LibreOffice writes them as numbers in its Boolean
        // format), texts, an error and an empty text; durations keep their days
        {"xlsx/pricelist.xlsx", "Products", products,
         {"s:P-1 | s:Widget | d:10 | d:15 | b:1 | s:P-1 Widget | t:2024-03-14 00:00:00 | t:1900-01-10 15:10:10",
          "s:P-2 | s:Gadget | d:2.5 | d:3.75 | b:0 | s:P-2 Gadget | t:2024-02-29 13:45:00 | t:1899-12-30 01:30:00",
          "s:P-3 | s:null | d:-4 | s:null | b:1 | s:null | t:2023-12-31 23:59:59 | s:null"}},
        // the same dates from other serial numbers; a duration counts from the system's first day
        {"xlsx/pricelist1904.xlsx", "Products", products,
         {"s:P-1 | s:Widget | d:10 | d:15 | b:1 | s:P-1 Widget | t:2024-03-14 00:00:00 | t:1904-01-11 15:10:10",
          "s:P-2 | s:Gadget | d:2.5 | d:3.75 | b:0 | s:P-2 Gadget | t:2024-02-29 13:45:00 | t:1904-01-01 01:30:00",
          "s:P-3 | s:null | d:-4 | s:null | b:1 | s:null | t:2023-12-31 23:59:59 | s:null"}},
        {"xlsx/pricelist.xlsx", "Prices", "ProductCode | ProductName | YourCost | List Price | TaxInv",
         {"s:P-1 | s:Widget | d:10 | d:15 | b:1", "s:P-2 | s:Gadget | d:2.5 | d:3.75 | b:0"}},
        {"xlsx/pricelist.xlsx", "Products!Codes", "ProductCode | ProductName", {"s:P-1 | s:Widget", "s:P-2 | s:Gadget"}},
        // shared strings with CR LF, rich text, phonetic data and a text that goes on in a
        // CONTINUE record two bytes a character; MULRK, RK hundredths and halves; BOOLERR;
        // formula results of every kind, one text going on in a CONTINUE record; a chart's
        // records inside the sheet left out
        {"xls/records.xls", "Data", "Key | Text | Zahl Ω | When | Flag",
         {"s:r1 | s:a\r\\nb | d:7 | t:2024-03-14 00:00:00 | b:1",
          "s:r2 | s:Bold | d:12.34 | t:1900-01-01 12:00:00 | b:0",
          "s:r3 | s:Kanji | d:2.5 | s:null | b:1",
          "s:r4 | s:Sum: €5 | s:null | s:null | s:null",
          "s:r5 | s:abcdeΩΩΩΩΩ | d:-0.25 | t:2023-12-31 13:45:00 | s:Last"}},
        // all 65,536 rows of columns A and B: down to the last used row
        {"xls/records.xls", "Columns", "Key | Text",
         {"s:r1 | s:a\r\\nb", "s:r2 | s:Bold", "s:r3 | s:Kanji", "s:r4 | s:Sum: €5", "s:r5 | s:abcdeΩΩΩΩΩ"}},
        {"xls/records.xls", "Größe!Local", "Local", {}},
        // Excel 5.0: texts in the code page, the 1904 date system
        {"xls/biff5.xls", "Preise", "Nr | Name | Preis | Datum | Ok",
         {"s:1 | s:Grüße\r\\nZeile | d:12.5 | t:2024-06-19 00:00:00 | b:1", "s:2 | s:Summe € | d:3.75 | b:0 | s:null"}},
        {"xls/biff5.xls", "Bereich", "Nr | Name", {"s:1 | s:Grüße\r\\nZeile"}},
        // Excel 2.x: INTEGER up to 65535; cell attributes naming the XF (or an IXFE record
        // naming it), whose format makes numbers (a formula's too) dates and times; texts in the
        // ANSI code page
        {"xls/biff2.xls", "biff2", oldItems,
         {"s:P-1 | s:Grüße | d:12.5 | d:7 | t:2024-03-14 00:00:00 | b:1 | s:P-1 Grüße",
          "s:P-2 | s:Two\\nlines | d:25 | d:65535 | t:2023-12-31 13:45:00 | b:0 | s:null",
          "s:P-3 | s:null | d:-4 | t:1899-12-30 12:00:00 | t:2023-03-15 00:00:00 | b:1 | s:null"}},
        // Excel 3.0 for the Macintosh: its code page, the 1904 date system; RK hundredths
        {"xls/biff3.xls", "biff3", oldItems,
         {"s:P-1 | s:Grüße | d:12.5 | d:7 | t:2028-03-15 00:00:00 | b:1 | s:P-1 Grüße",
          "s:P-2 | s:Two\\nlines | d:25 | d:12.34 | t:2028-01-01 13:45:00 | b:0 | s:null",
          "s:P-3 | s:null | d:-4 | t:1904-01-01 12:00:00 | t:2027-03-16 00:00:00 | b:1 | s:null"}},
        {"xls/biff3.xls", "Codes", "ProductCode | ProductName", {"s:P-1 | s:Grüße", "s:P-2 | s:Two\\nlines", "s:P-3 | s:null"}},
        // the second sheet of an Excel 4.0 workbook, after the first one's formats
        {"xls/book4.xls", "Customers", "CustomNomer | CompanyName | Phone1",
         {"s:C-1 | s:Smith & Co | s:555-0100", "s:C-2 | s:Ähre GmbH | d:5550101"}},
        {"xls/book4.xls", "Items!Prices", "ProductCode | ProductName | List Price",
         {"s:P-1 | s:Grüße | d:12.5", "s:P-2 | s:Two\\nlines | d:25"}},
        // As other programs write them. Plain texts (a FORMAT record's code, labels, a sheet's and
        // a name's name, a formula's text) whose option byte has more bits set than the one of
        // two-byte characters; shared strings with rich-text runs and phonetic data beside them.
        {"xls/format-options.xls", "Data", "When | Time | Rich | Formula",
         {"t:2002-07-01 00:00:00 | t:1900-01-01 12:00:00 | s:Phonetic | s:Text"}},
        {"xls/format-options.xls", "Dates", "When | Time", {"t:2002-07-01 00:00:00 | t:1900-01-01 12:00:00"}},
        // the built-in East Asian and Thai date formats without a FORMAT record; the Thai number
        // formats; a date format whose FORMAT record makes it a number format
        {"xls/east-asian-dates.xls", "Dates", "27 | 31 | 36 | 50 | 55 | 58 | 71 | 76 | 81 | 59 | 62 | 67 | 70 | 57",
         {QString("t:2002-07-01 00:00:00 | ").repeated(9) + "d:37438 | d:37438 | d:37438 | d:37438 | d:37438"}},
        // formula cells under Excel 4.0's record number in Excel 97-2003 and 5.0/95 workbooks
        {"xls/formula-0406.xls", "Prices", "ProductCode | ProductName | List Price | TaxInv | Added",
         {"s:P-1 | s:Widget | d:15 | b:1 | t:2024-03-14 00:00:00", "s:P-2 | s:Gadget | d:3.75 | b:0 | s:null"}},
        {"xls/formula-0406-biff5.xls", "Prices", "ProductCode | ProductName | List Price | TaxInv | Added",
         {"s:P-1 | s:Widget | d:15 | b:1 | t:2024-03-14 00:00:00", "s:P-2 | s:Gadget | d:3.75 | b:0 | s:null"}},
        // A 1904 workbook as Excel 2013 and later write it, an extension's workbookPr after the
        // main one: serial 11 is 1904-01-12; a 1904 flag in the extension alone changes nothing.
        // The number format of a conditional format (<dxf>) of the same id is no cell's.
        {"xlsx/date1904-extension.xlsx", "Dates", "When | Own", {"t:1904-01-12 00:00:00 | t:1904-01-12 00:00:00"}},
        {"xlsx/date1904-extension-only.xlsx", "Dates", "When | Own", {"t:1900-01-11 00:00:00 | t:1900-01-11 00:00:00"}},
        // elements of another namespace named as those of cells, rows, values and texts, and the
        // choice of alternate content, add nothing; its fallback counts
        {"xlsx/extension-elements.xlsx", "Dates", "When | Own | Fallback", {"t:1904-01-12 00:00:00 | t:1904-01-12 00:00:00 | s:null"}},
        {"xlsx/extension-elements.xlsx", "Head", "When | Own", {"t:1904-01-12 00:00:00 | t:1904-01-12 00:00:00"}},
        // Number formats cut short: the characters there are decide ("yyyy-" is a date format,
        // one of 50 characters whose length says 51 too); one cut inside its length is General;
        // the cells of an XF of two bytes are plain numbers, those of the XF after it dates.
        {"xls/format-short.xls", "When", "F0", {"t:2002-07-01 12:00:00"}},
        {"xls/format-cut.xls", "When", "F0 | F1 | F2", {"t:2002-07-01 12:00:00 | t:2002-07-01 12:00:00 | d:37438.5"}},
        {"xls/xf-short.xls", "When", "F0 | F1 | F2", {"t:2002-07-01 12:00:00 | d:37438.5 | t:2002-07-01 12:00:00"}},
        // the date FORMAT's one-byte characters read as two bytes each (every option bit set):
        // four characters of nonsense and half of one, no date format; the cells read
        {"xls/format-all-bits.xls", "Data", "When | Time | Rich | Formula", {"d:37438 | t:1900-01-01 12:00:00 | s:Phonetic | s:Text"}},
        // Windows-1258: texts ending in a letter, in a tone mark, and cut after the base letter of
        // a combining sequence
        {"xls/biff5-cp1258.xls", "Implied", "Key | Text", {"s:letter | s:Tiếng Việt", "s:mark | s:Việ", "s:cut | s:Viê"}},
        {"xls/biff5-cp1258.xls", "Tiếng Việt", "Key | Text", {"s:letter | s:Tiếng Việt", "s:mark | s:Việ", "s:cut | s:Viê"}},
        // Macintosh Central European (through iconv) and Greek (a table of the program's own)
        {"xls/biff5-cp10029.xls", "Ärkusz1", "Nazwa | Ładowność", {"s:Żuraw | d:12.5", "s:Łódź | s:Źdźbło"}},
        {"xls/biff5-cp10006.xls", "Φύλλο1", "Όνομα | Τιμή", {"s:Καλημέρα | d:3.75"}},
        // a code page the program cannot convert: texts of ASCII alone read
        {"xls/codepage-unknown.xls", "Plain", "Key | Text", {"s:k1 | s:ASCII only"}},
        // a shared-string table stating 15 strings and holding 12: its cells name those there are
        {"xls/sst-overstated.xls", "Items", "Name",
         {"s:Item 1", "s:Item 2", "s:Item 3", "s:Item 4", "s:Item 5", "s:Item 6", "s:Item 7", "s:Item 8", "s:Item 9",
          "s:Item 10", "s:Item 11"}},
        // cells of type "d" in every ISO 8601 form: a date, a time alone (on the first day of the
        // date system), both; fractions to the nearest second; a zone left aside; an empty one
        {"xlsx/iso-dates.xlsx", "Dates", "D0 | D1 | D2 | D3 | D4 | D5 | D6 | D7 | D8",
         {"t:2021-02-28 00:00:00 | t:1899-12-30 23:44:52 | t:2021-02-28 23:44:51 | t:2021-02-28 23:44:52 | "
          "t:2021-02-28 23:44:51 | t:2021-02-28 07:05:00 | t:1899-12-30 08:30:00 | t:2021-03-01 00:00:00 | s:null"}},
        {"xlsx/iso-dates-1904.xlsx", "Dates", "D0 | D1 | D2 | D3 | D4 | D5 | D6 | D7 | D8",
         {"t:2021-02-28 00:00:00 | t:1904-01-01 23:44:52 | t:2021-02-28 23:44:51 | t:2021-02-28 23:44:52 | "
          "t:2021-02-28 23:44:51 | t:2021-02-28 07:05:00 | t:1904-01-01 08:30:00 | t:2021-03-01 00:00:00 | s:null"}},
        // the parts of a pre-release of Excel 2007: shared strings, a date style, a named range
        {"xlsx/beta-namespace.xlsx", "Beta", "Code | When", {"s:P-1 | t:2024-03-14 00:00:00", "s:P-2 | t:2024-03-15 00:00:00"}},
        {"xlsx/beta-namespace.xlsx", "Head", "Code | When", {"s:P-1 | t:2024-03-14 00:00:00"}},
        // headings of ideographic spaces, blanks, a tab, a line break: named by their positions
        {"xlsx/blank-headings.xlsx", "Headings", "Code | F2 | F3 | F4 | F5 | Name", {"d:0 | d:1 | d:2 | d:3 | d:4 | d:5"}},
        // Excel's 29th of February 1900 (serial 60 to below 61 of the 1900 system) is no day: its
        // cells keep their numbers, the days around it read as dates; the 1904 system has no such day
        {"xls/day-60.xls", "Dates", "Serial | When", day60},
        {"xlsx/day-60.xlsx", "Dates", "Serial | When", day60},
        {"xls/day-60-1904.xls", "Dates", "Serial | When", day60of1904},
        {"xlsx/day-60-1904.xlsx", "Dates", "Serial | When", day60of1904},
        // Durations as Excel saves them in Strict Open XML (type "d", "PT24H0M0.000S"), in Strict
        // and in transitional namespaces, read as the serials of the transitional file
        {"xlsx/durations-strict.xlsx", "Durations", durations, durationRows},
        {"xlsx/durations.xlsx", "Durations", durations, durationRows},
        {"xlsx/durations-serials.xlsx", "Durations", durations, durationRows},
        // cells whose r is no reference ("0", "A0", "XFE1", "1A", empty) or missing follow the cell
        // before them in their row, in rows with and without r
        {"xlsx/cell-references.xlsx", "Cells", "Key | Name | Qty",
         {"s:k1 | s:one | d:1", "s:k2 | s:two | d:2", "s:null | s:null | s:null", "s:k5 | s:null | d:5",
          "s:null | s:six | d:6", "d:7 | s:null | s:null"}},
        // white space at either end of a <t> without xml:space="preserve" dropped (blanks, tabs,
        // line feeds), kept with it; a run of white space alone between runs kept; a <t> of blanks
        // alone is empty
        {"xlsx/text-blanks.xlsx", "Texts", "Plain | Preserved | Tabs | Line feeds | Runs | Run ends | Blank | Inline | "
                                           "Inline kept | Inline runs",
         {"s:text | s:   kept    | s:tab | s:line feed | s:hello world | s:ab | s:null | s:inline | s:  inline\t | s:x\ty"}},
        // Excel 5.0/95 without a CODEPAGE record: each cell's text in the code page of its font's
        // character set (Cyrillic, and Greek for the second XF, a formula's text too), the sheet's
        // name in that of the first font; with a CODEPAGE record, that page, whatever the fonts say
        {"xls/biff5-charset-two.xls", "Документ", "Ключ | Κείμενο | Τύπος",
         {"s:Универсальный передаточный документ | s:Καλημέρα κόσμε | s:Γειά"}},
        {"xls/biff5-charset-codepage.xls", "Ëèñò1", "Key | Óíèâåðñàëüíûé ïåðåäàòî÷íûé äîêóìåíò", {}},
        {"xls/label-empty.xls", "Labels", "Key | Text | Qty", labelRows},
        // a shared string split around a CONTINUE record of no bytes
        {"xls/sst-continue-empty.xls", "Items", "Name", {"s:Item 1", "s:Item 2", "s:Item 3", "s:Item 4", "s:Продолжение", "s:After"}},
        // Excel 97-2003 and 5.0/95 records alone in a file, their BOF of version 0 (of 6 bytes, of
        // 4): a worksheet named as the file, its formats in its own records
        {"xls/bare-biff8.xls", "bare-biff8", bare, {"s:k1 | s:Größe Ω | d:2.5 | t:2024-03-14 00:00:00"}},
        {"xls/bare-bof4.xls", "bare-bof4", bare, {"s:k1 | s:Größe Ω | d:2.5 | t:2024-03-14 00:00:00"}},
        {"xls/bare-biff5.xls", "bare-biff5", bare, {"s:k1 | s:Größe € | d:2.5 | t:2024-03-14 00:00:00"}},
        // an Excel 2.x worksheet of the later versions' cell records: LABEL, NUMBER, RK, BOOLERR,
        // FORMULA of 3.0 with its STRING and of 4.0, beside 2.x's own FORMULA
        {"xls/biff2-later-records.xls", "biff2-later-records", "Code | Name | Price | Added | Ok",
         {"s:P-1 | s:Grüße | d:12.5 | t:2024-03-14 00:00:00 | b:1", "s:P-2 | s:Summe | d:3.75 | t:2023-03-15 00:00:00 | b:0"}},
        // shared-string cells with an empty <v>, an empty <v></v> and none are empty cells
        {"xlsx/empty-shared-string.xlsx", "Items", items,
         {"s:00123 | s:Widget, large | d:12.5 | b:1 | t:2024-03-14 00:00:00 | s:null | s:O'Brien",
          "s:Ähre | s:Two\\nlines | d:1001 | b:0 | t:2023-12-31 13:45:00 | s:null | s:null",
          "s:null | s:null | d:25 | s:null | s:null | d:-7 | s:00123-a_b"}},
    };
    for (const TableCase& c : cases) {
        QString error;
        const auto book = Workbook::open(dataFile(c.file), &error);
        ASSERT_TRUE(book) << c.file << ": " << error.toStdString();
        const auto table = book->readTable(c.table, &error);
        ASSERT_TRUE(table) << c.file << " " << c.table.toStdString() << ": " << error.toStdString();
        const Shown s = shownTable(*table);
        EXPECT_EQ(s.columns, c.columns) << c.file << " " << c.table.toStdString();
        EXPECT_EQ(s.rows, c.rows) << c.file << " " << c.table.toStdString();
    }
}

// Shared strings that go on in CONTINUE records: each record that goes on with a string's
// characters starts with the byte of their width, also one that holds that byte alone and no
// character; the characters go on in the next record, after its own such byte. Rich-text runs
// and phonetic data have no such byte, whatever their first byte is.
TEST(Workbook, ReadsSharedStringsPastContinueRecordsOfTheirOptionByteAlone)
{
    const struct {
        const char* file;
        QStringList rows; // under "Name"
        QString error;
    } cases[] = {
        // records of the byte alone one after another before the last character; before the
        // first (the string's own option byte the last byte of the SST record)
        {"xls/sst-alone-last-char.xls", {"s:Продолжение", "s:After"}, {}},
        {"xls/sst-alone-first-char.xls", {"s:Продолжение", "s:After"}, {}},
        // the width changing across such a record (whose own byte says nothing), both ways
        {"xls/sst-alone-width.xls", {"s:Größe Ω", "s:ΩΩab", "s:After"}, {}},
        // a string's runs at the start of the record after its last character (their first byte
        // 0), its phonetic data over three records, one of them a single byte 1
        {"xls/sst-alone-rich.xls", {"s:Rich text", "s:After"}, {}},
        // the string left unfinished: such a record last of the shared strings, a cell naming the
        // string; last of the workbook stream
        {"xls/sst-alone-end.xls", {}, "sst-alone-end.xls\" is damaged: sheet \"Items\": cell A2 names shared string 1, which "
                                      "is missing."},
        {"xls/sst-alone-stream-end.xls", {}, "sst-alone-stream-end.xls\" is damaged: its workbook records end early."},
    };
    for (const auto& c : cases) {
        QString error;
        const auto book = Workbook::open(dataFile(c.file), &error);
        const auto table = book ? book->readTable(0, &error) : std::nullopt;
        if (!c.error.isEmpty()) {
            EXPECT_FALSE(table) << c.file;
            EXPECT_TRUE(error.contains(c.error)) << c.file << ": " << error.toStdString();
            continue;
        }
        ASSERT_TRUE(table) << c.file << ": " << error.toStdString();
        EXPECT_EQ(shownTable(*table).columns, "Name") << c.file;
        EXPECT_EQ(shownTable(*table).rows, c.rows) << c.file;
    }

    // A price list as published: string 147 (1,168 characters of two bytes) at A97, 948 of them
    // in the SST record, then CONTINUE records of 1 byte (the option byte), 5 and 437; 322 values.
    QString error;
    const auto book = Workbook::open(dataFile("xls/weekly-prices.xls"), &error);
    ASSERT_TRUE(book) << error.toStdString();
    const auto table = book->readTable("Weekly Prices with taxes", &error);
    ASSERT_TRUE(table) << error.toStdString();
    ASSERT_EQ(table->rows.size(), 96);
    EXPECT_EQ(table->rows[95][0].toString(), QString("Prices in € include VAT at the rates of the week – 7 % on food, 19 % on "
                                                     "the rest; deliveries on Mondays and Thursdays. ")
                                                 .repeated(12)
                                                 .left(1168));
    qsizetype values = table->columns.size();
    for (const QVariantList& row : table->rows)
        values += std::count_if(row.cbegin(), row.cend(), [](const QVariant& v) { return !v.isNull(); });
    EXPECT_EQ(values, 322);
}

// A price list as Python's xlwt writes one: long texts, by turns of two-byte and one-byte
// characters, going on over eleven CONTINUE records at the offsets their lengths bring (a record
// of 8,223 bytes among them, so as not to cut a character in two).
TEST(Workbook, ReadsLongSharedStringsAsXlwtWritesThem)
{
    QString error;
    const auto book = Workbook::open(dataFile("xls/xlwt-prices.xls"), &error);
    ASSERT_TRUE(book) << error.toStdString();
    const auto table = book->readTable("Weekly Prices with taxes", &error);
    ASSERT_TRUE(table) << error.toStdString();
    EXPECT_EQ(table->columns, QStringList({"Code", "Name", "Price"}));
    ASSERT_EQ(table->rows.size(), 16);
    for (int n = 1; n <= 16; ++n) {
        const QString words = n % 2 ? QString("Größe Ł€ ") : QString("Plain text ");
        const int length = 1 + 523 * (n - 1);
        const QString name = words.repeated(length / words.size() + 1).left(length) + QString::number(n);
        const QVariantList& row = table->rows[n - 1];
        EXPECT_EQ(row[0].toString(), QString("C%1").arg(n, 2, 10, QChar('0'))) << n;
        EXPECT_EQ(row[1].toString(), name) << n;
        EXPECT_DOUBLE_EQ(row[2].toDouble(), n * 1.25) << n;
    }
}

// A file of records alone reads every cell record the reader knows, each by its own layout,
// whatever its BOF says (Excel 2.x's, 3.0's, 4.0's, or 0x0809 naming version 0, 5.0 or 97): 2.x's
// LABEL, NUMBER, INTEGER, BOOLERR and FORMULA with its STRING (under a BOF 0x0809, FORMULA 0x0006
// is that version's own), the later LABEL, NUMBER, RK, BOOLERR, FORMULA of 3.0 with its STRING and
// of 4.0, MULRK and RSTRING. A record too short for its layout is damage, also one as long as
// another version's record of that kind.
TEST(Workbook, ReadsEveryCellRecordOfRecordsAloneWhateverTheirBof)
{
    const QString columns = "Label | Number | Whole | Flag | Formula | Formula 4 | Multi 1 | Multi 2 | Rich";
    const QStringList rows{"s:Größe | d:1234.5678 | d:1234 | b:1 | s:Zwei | s:null | s:null | s:null | s:null",
                           "s:Summe € | d:8765.4321 | d:4321 | b:0 | s:Drei | d:2.5 | d:7 | d:8 | s:Fett"};
    const struct {
        const char* file;
        QString columns;
        QStringList rows;
        QString error;
    } cases[] = {
        {"xls/mixed-bof2.xls", columns, rows, {}},
        {"xls/mixed-bof3.xls", columns, rows, {}},
        {"xls/mixed-bof4.xls", columns, rows, {}},
        {"xls/mixed-bof0.xls", columns, rows, {}},
        {"xls/mixed-bof5.xls", columns, rows, {}},
        {"xls/mixed-bof8.xls", columns, rows, {}},
        // with Excel 97's CODEPAGE 1200: the 2.x records' texts are bytes all the same
        {"xls/mixed-bof8-cp1200.xls", columns, rows, {}},
        // the same three values twice, as 2.x's records and as the later ones, under a BOF of
        // version 0 (the later texts laid out as Excel 5.0's)
        {"xls/mixed-rows.xls", "BIFF2 | 1234.5678 | 1234", {"s:BIFF3-5 | d:8765.4321 | d:4321"}, {}},
        // a 2.x NUMBER of 14 bytes under an Excel 97 BOF
        {"xls/mixed-cut.xls", {}, {}, "mixed-cut.xls\" is damaged: sheet \"mixed-cut\": a NUMBER record is cut short."},
    };
    for (const auto& c : cases) {
        QString error;
        const auto book = Workbook::open(dataFile(c.file), &error);
        ASSERT_TRUE(book) << c.file << ": " << error.toStdString();
        const auto table = book->readTable(0, &error);
        if (!c.error.isEmpty()) {
            EXPECT_FALSE(table) << c.file;
            EXPECT_TRUE(error.contains(c.error)) << c.file << ": " << error.toStdString();
            continue;
        }
        ASSERT_TRUE(table) << c.file << ": " << error.toStdString();
        EXPECT_EQ(shownTable(*table).columns, c.columns) << c.file;
        EXPECT_EQ(shownTable(*table).rows, c.rows) << c.file;
    }
}

// A table as one text: its columns and rows, or its error.
QString tableText(Workbook& book, int index)
{
    QString error;
    const auto table = book.readTable(index, &error);
    if (!table)
        return "error: " + error;
    const Shown s = shownTable(*table);
    return s.columns + " / " + s.rows.join(" / ");
}

// Excel 5.0/95 workbooks without a CODEPAGE record whose fonts are all of one character set: the
// sheet's name and the texts in the code page that set stands for.
TEST(Workbook, ReadsTextsInTheCodePageOfTheirFonts)
{
    const std::pair<int, QString> cases[] = {
        {0, "Größe €"},         {1, "Größe €"},         {128, "こんにちは 世界"},      {129, "안녕하세요 세계"},
        {134, "你好 世界"},     {136, "臺灣 你好"},     {161, "Καλημέρα κόσμε"},       {162, "Günaydın dünya"},
        {163, "Tiếng Việt"},   {177, "שלום עולם"},     {178, "مرحبا بالعالم"},        {186, "Labas rytas ąčęėįšųūž"},
        {204, "Универсальный передаточный документ"}, {222, "สวัสดี ชาวโลก"},          {238, "Żółć gęślą jaźń"},
    };
    for (const auto& [charset, text] : cases) {
        const QString file = QString("xls/biff5-charset-%1.xls").arg(charset);
        QString error;
        const auto book = Workbook::open(dataFile(file), &error);
        ASSERT_TRUE(book) << charset << ": " << error.toStdString();
        EXPECT_EQ(book->tableNames(), QStringList{text.section(' ', 0, 0)}) << charset;
        EXPECT_EQ(tableText(*book, 0), "Key | " + text + " / s:k1 | s:" + text) << charset;
    }
}

// Each ".xls" reads as its ".xlsx" twin, and an ".xlsx" whose parts are stored otherwise as the
// plain one.
TEST(Workbook, ReadsTheSameFromXlsAndXlsx)
{
    const std::pair<QString, QString> twins[] = {
        {"xls/workbook.xls", "xlsx/workbook.xlsx"},
        {"xls/customers.xls", "xlsx/customers.xlsx"},
        {"xls/sheetnames.xls", "xlsx/sheetnames.xlsx"},
        {"xls/pricelist.xls", "xlsx/pricelist.xlsx"},
        {"xls/pricelist1904.xls", "xlsx/pricelist1904.xlsx"},
        {"xls/east-asian-dates.xls", "xlsx/east-asian-dates.xlsx"},
        // every entry named with backslashes
        {"xlsx/workbook.xlsx", "xlsx/backslash-names.xlsx"},
    };
    for (const auto& [model, twin] : twins) {
        const std::string file = twin.toStdString();
        QString error;
        const auto xlsx = Workbook::open(dataFile(twin), &error);
        ASSERT_TRUE(xlsx) << file << ": " << error.toStdString();
        const auto expected = Workbook::open(dataFile(model), &error);
        ASSERT_TRUE(expected) << file << ": " << error.toStdString();
        ASSERT_EQ(expected->tableNames(), xlsx->tableNames()) << file;
        for (int i = 0; i < xlsx->tableNames().size(); ++i) {
            const QString table = tableText(*expected, i);
            EXPECT_EQ(table, tableText(*xlsx, i)) << file << " " << xlsx->tableNames()[i].toStdString();
            // and with the sheet drawn through a window of a few bytes
            XlsxWorkbook::useScannerWindow(16);
            EXPECT_EQ(table, tableText(*xlsx, i)) << file << " " << xlsx->tableNames()[i].toStdString();
            XlsxWorkbook::useScannerWindow(SheetXmlScanner::DefaultWindow);
        }
    }
}

// Workbooks as other programs write them that read as another: encrypted with the password Excel
// gives a workbook it protects only from changes (RC4 with MD5 keys, RC4 CryptoAPI with keys of
// 128 and 40 bits, XOR obfuscation in Excel 5.0/95 and 97-2003, and ".xlsx" packages encrypted
// whole), each as the plain file it was made from; a workbook stream alone in a file; a
// shared-string table that states more strings than it holds; a compound file whose allocation
// table has more sectors than it needs; compound files that end in the padding of their last
// sector, the workbook stream in the stream of small streams and in sectors of its own, as the
// stream they hold.
TEST(Workbook, ReadsEncryptedAndCutFilesAsThePlainOnes)
{
    const std::pair<const char*, const char*> twins[] = {
        {"xls/records.xls", "xls/velvet-rc4.xls"},
        {"xls/pricelist.xls", "xls/velvet-cryptoapi.xls"},
        {"xls/records.xls", "xls/velvet-cryptoapi-40.xls"},
        {"xls/biff5.xls", "xls/velvet-xor.xls"},
        {"xls/records.xls", "xls/velvet-xor97.xls"},
        {"xls/pricelist.xls", "xls/sst-count.xls"},
        // a compound file with two spare sectors of its allocation table
        {"xls/pricelist.xls", "xls/spare-fat.xls"},
        // ".xlsx" packages encrypted with Excel's own password: agile (SHA-512 and AES-256, SHA-1
        // and AES-128), standard (4.2 with AES-128, 3.2 with AES-256)
        {"xlsx/pricelist.xlsx", "xlsx/velvet-agile.xlsx"},
        {"xlsx/pricelist.xlsx", "xlsx/velvet-agile-sha1.xlsx"},
        {"xlsx/pricelist.xlsx", "xlsx/velvet-standard.xlsx"},
        {"xlsx/pricelist.xlsx", "xlsx/velvet-standard-aes256.xlsx"},
        // the same as Apache POI encrypts them (standard, AES-128)
        {"xlsx/workbook.xlsx", "xlsx/poi-velvet-workbook.xlsx"},
        {"xlsx/customers.xlsx", "xlsx/poi-velvet-customers.xlsx"},
        // a workbook stream of Excel 97-2003 alone in a file
        {"xls/records.xls", "xls/bare-book8.xls"},
    };
    for (const auto& [plain, twin] : twins) {
        QString error;
        const auto expected = Workbook::open(dataFile(plain), &error);
        ASSERT_TRUE(expected) << plain << ": " << error.toStdString();
        const auto book = Workbook::open(dataFile(twin), &error);
        ASSERT_TRUE(book) << twin << ": " << error.toStdString();
        ASSERT_EQ(book->tableNames(), expected->tableNames()) << twin;
        for (int i = 0; i < book->tableNames().size(); ++i)
            EXPECT_EQ(tableText(*book, i), tableText(*expected, i)) << twin << " " << i;
    }
    for (const auto& [file, textBytes] : {std::pair{"xls/padding-cut.xls", 3061}, {"xls/padding-cut-big.xls", 4500}}) {
        QString error;
        const auto book = Workbook::open(dataFile(file), &error);
        ASSERT_TRUE(book) << file << ": " << error.toStdString();
        const auto table = book->readTable("Sheet1", &error);
        ASSERT_TRUE(table) << file << ": " << error.toStdString();
        EXPECT_EQ(table->columns, QStringList({"Title", "Note"})) << file;
        ASSERT_EQ(table->rows.size(), 1) << file;
        EXPECT_GT(table->rows[0][0].toString().size(), textBytes - 300) << file;
        EXPECT_EQ(table->rows[0][0].toString().count('x'), table->rows[0][0].toString().size()) << file;
    }
}

// The files of Excel 2.x to 4.0 read as LibreOffice's ".xlsx" of each reads, table by table.
// LibreOffice names the sheet of a 3.0 or 4.0 worksheet "Sheet1" and the sheets of a workbook
// "Sheet1", "Sheet2" ..., keeps a chart sheet as an empty sheet, gives the names of one sheet to
// every sheet, and keeps no number format of a workbook's sheets: the workbook's sheet "Items",
// the sheet of biff4.xls, is compared with LibreOffice's biff4.xlsx.
TEST(Workbook, ReadsOldFilesAsLibreOfficeSavedThem)
{
    const struct {
        const char* xls;
        int table;
        const char* xlsx;
        int twin;
    } cases[] = {
        {"biff2", 0, "biff2", 0}, {"biff2", 1, "biff2", 1}, {"biff3", 0, "biff3", 0}, {"biff3", 1, "biff3", 1},
        {"biff4", 0, "biff4", 0}, {"biff4", 1, "biff4", 1}, {"book4", 0, "biff4", 0}, {"book4", 1, "book4", 1},
        {"book4", 2, "book4", 3},
        // a DIMENSIONS record stating every row and column a sheet can have changes nothing
        {"biff4-dimensions", 0, "biff4", 0},
    };
    for (const auto& c : cases) {
        QString error;
        const auto xls = Workbook::open(dataFile(QString("xls/%1.xls").arg(c.xls)), &error);
        ASSERT_TRUE(xls) << c.xls << ": " << error.toStdString();
        const auto xlsx = Workbook::open(dataFile(QString("xlsx/%1.xlsx").arg(c.xlsx)), &error);
        ASSERT_TRUE(xlsx) << c.xlsx << ": " << error.toStdString();
        QString saved = tableText(*xlsx, c.twin);
        // LibreOffice drops the format of an Excel 2.x formula cell (Gnumeric keeps it, as the
        // cell's attributes say): the date stays a number there.
        if (QString(c.xls) == "biff2")
            saved.replace("d:45291.5729166667", "t:2023-12-31 13:45:00");
        EXPECT_EQ(tableText(*xls, c.table), saved) << c.xls << " " << xls->tableNames().value(c.table).toStdString();
    }
}

TEST(Workbook, RefusesHostileFilesWithAMessage)
{
    const std::pair<const char*, QString> cases[] = {
        {"xlsx/empty.xlsx", "empty.xlsx\" is empty."},
        {"xls/empty.xls", "empty.xls\" is empty."},
        {"xlsx/text.xlsx", "text.xlsx\" is not an Excel workbook."},
        {"csv/customers.csv", "customers.csv\" is not an Excel workbook."},
        {"xlsx/not-a-workbook.xlsx", "not-a-workbook.xlsx\" is not an Excel workbook."},
        {"xlsx/truncated.xlsx", "truncated.xlsx\" is damaged: it is no readable zip archive"},
        {"xls/truncated.xls", "truncated.xls\" is damaged: it ends before the data it names."},
        {"xls/password.xls", "password.xls\" is protected by a password, so it cannot be read."},
        {"xlsx/password.xlsx", "password.xlsx\" is protected by a password, so it cannot be read."},
        // the same in a compound file with spare sectors of its allocation table
        {"xlsx/password-spare-fat.xlsx", "password-spare-fat.xlsx\" is protected by a password, so it cannot be read."},
        // a header naming a sector of the allocation table past the end of the file, one sector
        // twice, and the header's own place (-1) as one
        {"xls/fat-beyond-end.xls", "fat-beyond-end.xls\" is damaged: its allocation table lies beyond the end of the file."},
        {"xls/fat-twice.xls", "fat-twice.xls\" is damaged: the list of its allocation table names a sector twice."},
        {"xls/fat-header.xls", "fat-header.xls\" is damaged: the list of its allocation table names fewer sectors than its "
                               "header counts."},
        {"xls/loop.xls", "loop.xls\" is damaged: a sector chain loops."},
        {"xls/long-record.xls", "long-record.xls\" is damaged: a record at byte 1363 runs past the end of its stream."},
        {"xls/many-sheets.xls", "many-sheets.xls\" is damaged: it lists more than 65535 sheets."},
        {"xlsx/missing.xlsx", "missing.xlsx\" cannot be opened: "},
        {"xls/biff2-truncated.xls", "biff2-truncated.xls\" is damaged: a record at byte 725 runs past the end of its stream."},
        {"xls/book4-cut.xls", "book4-cut.xls\" is damaged: a record at byte 1472 runs past the end of its stream."},
        {"xls/biff4-password.xls", "biff4-password.xls\" is protected by a password, so it cannot be read."},
        {"xls/biff4-chart.xls", "biff4-chart.xls\" holds no worksheet."},
        {"xls/unknown-version.xls", "unknown-version.xls\" is an Excel file of a version the program does not know, so "
                                    "it cannot be read."},
        // records of Excel 97-2003 alone in a file: a BOF and nothing after it
        {"xls/bare-bof-only.xls", "bare-bof-only.xls\" is damaged: its records end before its end record."},
        // ".xlsx" packages encrypted with a password of the user's (standard encryption), or with
        // Excel's own and a verifier that fits no password (agile, standard)
        {"xlsx/password-standard.xlsx", "password-standard.xlsx\" is protected by a password, so it cannot be read."},
        {"xlsx/poi-secret.xlsx", "poi-secret.xlsx\" is protected by a password, so it cannot be read."},
        {"xlsx/velvet-agile-bad-verifier.xlsx", "velvet-agile-bad-verifier.xlsx\" is protected by a password"},
        {"xlsx/velvet-standard-bad-verifier.xlsx", "velvet-standard-bad-verifier.xlsx\" is protected by a password"},
        // damaged packages: a descriptor missing a field, a package shorter than it says (agile,
        // standard), one ending inside a block of its cipher, blocks of a size AES has not
        {"xlsx/velvet-agile-no-salt.xlsx", "velvet-agile-no-salt.xlsx\" is damaged: its encryption descriptor lacks the "
                                           "saltValue of keyData."},
        {"xlsx/velvet-agile-short.xlsx", "velvet-agile-short.xlsx\" is damaged: its encrypted package holds "},
        {"xlsx/velvet-standard-short.xlsx", "velvet-standard-short.xlsx\" is damaged: its encrypted package holds "},
        {"xlsx/velvet-agile-cut-block.xlsx", "velvet-agile-cut-block.xlsx\" is damaged: its encrypted package ends inside "
                                             "a block of its cipher."},
        {"xlsx/velvet-agile-block-size.xlsx", "velvet-agile-block-size.xlsx\" is damaged: its encryption descriptor gives "
                                              "keyData AES blocks of 24 bytes."},
        // a file that ends inside its workbook stream: in the stream of small streams, in sectors
        // of its own
        {"xls/padding-cut-stream.xls", "padding-cut-stream.xls\" is damaged: it ends before the data it names."},
        {"xls/padding-cut-big-stream.xls", "padding-cut-big-stream.xls\" is damaged: it ends before the data it names."},
        // a sheet's name in a code page the program cannot convert
        {"xls/codepage-unknown-name.xls", "codepage-unknown-name.xls\" is written in code page 4321, which the program "
                                          "cannot convert, so its texts cannot be read."},
        // Passwords of the user's (RC4, XOR), a verifier that fits no password, a FILEPASS of an
        // unknown kind and one cut short.
        {"xls/password-rc4.xls", "password-rc4.xls\" is protected by a password, so it cannot be read. Save it without a "
                                 "password and try again."},
        {"xls/password-xor.xls", "password-xor.xls\" is protected by a password, so it cannot be read."},
        {"xls/velvet-bad-verifier.xls", "velvet-bad-verifier.xls\" is protected by a password, so it cannot be read."},
        {"xls/filepass-unknown.xls", "filepass-unknown.xls\" is encrypted by a method the program cannot decrypt "
                                     "(encryption type 2), so it cannot be read. Save it without a password and try again."},
        {"xls/filepass-cut.xls", "filepass-cut.xls\" is damaged: its FILEPASS record is cut short."},
        // a document type in a part read as the workbook opens: an external entity in the
        // workbook, an entity in the relationships, none in the content types
        {"xlsx/doctype-external.xlsx", "doctype-external.xlsx\" is damaged: its part \"xl/workbook.xml\" has a document "
                                       "type declaration (DOCTYPE), which no part of a workbook has."},
        {"xlsx/doctype-relationships.xlsx", "doctype-relationships.xlsx\" is damaged: its part \"xl/_rels/workbook.xml.rels\" "
                                            "has a document type declaration"},
        {"xlsx/doctype-content-types.xlsx", "doctype-content-types.xlsx\" is damaged: its part \"[Content_Types].xml\" has a "
                                            "document type declaration"},
        // entry names with backslashes that, read as slashes, reach out of the package
        {"xlsx/dotdot-entry.xlsx", "dotdot-entry.xlsx\" is damaged: its entry \"..\\x.xml\" has a \"..\" part in its name."},
        {"xlsx/absolute-entry.xlsx", "absolute-entry.xlsx\" is damaged: its entry \"\\xl\\x.xml\" has an absolute name."},
        // a part twice, under the same name or spelled otherwise
        {"xlsx/duplicate-part.xlsx",
         "duplicate-part.xlsx\" is damaged: its part \"xl/worksheets/sheet1.xml\" is in the archive twice."},
        {"xlsx/duplicate-part-spelled.xlsx",
         "duplicate-part-spelled.xlsx\" is damaged: its part \"xl/worksheets/sheet1.xml\" is in the archive twice."},
    };
    for (const auto& [file, message] : cases) {
        QString error;
        EXPECT_FALSE(Workbook::open(dataFile(file), &error)) << file;
        EXPECT_TRUE(error.contains(message)) << file << ": " << error.toStdString();
    }
}

TEST(Workbook, RefusesDamagedAndEmptySheetsWithAMessage)
{
    const struct {
        const char* file;
        QString table;
        QString message;
    } cases[] = {
        {"xlsx/bad-crc.xlsx", "Items", "bad-crc.xlsx\" is damaged: its part \"xl/worksheets/sheet1.xml\" cannot be unpacked"},
        {"xlsx/malformed.xlsx", "Items", "malformed.xlsx\" is damaged: its part \"xl/worksheets/sheet1.xml\" is not well-formed XML"},
        {"xlsx/far-cell.xlsx", "Items", "\"Items\" is too large to load: 1048576 rows of 16384 columns"},
        {"xlsx/sheetnames.xlsx", "Empty", "The sheet \"Empty\" is empty."},
        {"xls/sheetnames.xls", "Empty", "The sheet \"Empty\" is empty."},
        {"xlsx/workbook.xlsx", "Nothing", "has no sheet or named range \"Nothing\"."},
        {"xls/biff3-long-label.xls", "biff3-long-label",
         "biff3-long-label.xls\" is damaged: sheet \"biff3-long-label\": a LABEL record is cut short."},
        {"xls/biff4-far-cell.xls", "biff4-far-cell", "\"biff4-far-cell\" is too large to load: 65536 rows of 256 columns"},
        {"xls/formula-cut.xls", "Prices", "formula-cut.xls\" is damaged: sheet \"Prices\": a FORMULA record is cut short."},
        // a LABEL of 7 bytes: its text's length cut; a later versions' LABEL in a 2.x file
        // stating more characters than it holds
        {"xls/label-cut.xls", "Labels", "label-cut.xls\" is damaged: sheet \"Labels\": a LABEL record is cut short."},
        {"xls/biff2-later-cut.xls", "biff2-later-cut", "biff2-later-cut.xls\" is damaged: sheet \"biff2-later-cut\": a "
                                                       "LABEL record is cut short."},
        // durations of no parts, of years, and with no number, in Strict and transitional files
        {"xlsx/durations-strict.xlsx", "PT", "durations-strict.xlsx\" is damaged: sheet \"PT\": cell A2 holds \"PT\", which "
                                             "is no date or time."},
        {"xlsx/durations-strict.xlsx", "P1Y", "cell A2 holds \"P1Y\", which is no date or time."},
        {"xlsx/durations-strict.xlsx", "PTxH", "cell A2 holds \"PTxH\", which is no date or time."},
        {"xlsx/durations.xlsx", "PT", "durations.xlsx\" is damaged: sheet \"PT\": cell A2 holds \"PT\""},
        {"xlsx/durations.xlsx", "P1Y", "cell A2 holds \"P1Y\", which is no date or time."},
        {"xlsx/durations.xlsx", "PTxH", "cell A2 holds \"PTxH\", which is no date or time."},
        // a text in a code page the program cannot convert, told, never read as replacement marks
        {"xls/codepage-unknown.xls", "Data", "codepage-unknown.xls\" is written in code page 4321, which the program cannot "
                                             "convert, so its texts cannot be read."},
        // a cell naming a shared string past those the table holds (it states more)
        {"xls/sst-missing.xls", "Items", "sst-missing.xls\" is damaged: sheet \"Items\": cell A13 names shared string 13, "
                                         "which is missing."},
        // cells of type "d" whose time or date does not exist
        {"xlsx/iso-dates.xlsx", "Hour 24", "iso-dates.xlsx\" is damaged: sheet \"Hour 24\": cell A2 holds \"24:00:00\", which "
                                           "is no date or time."},
        {"xlsx/iso-dates.xlsx", "February 30", "iso-dates.xlsx\" is damaged: sheet \"February 30\": cell A2 holds "
                                               "\"2021-02-30\", which is no date or time."},
        // a shared string past the last, beside the empty ones of the workbook's other sheet
        {"xlsx/empty-shared-string.xlsx", "Customers",
         "empty-shared-string.xlsx\" is damaged: sheet \"Customers\": cell A2 names shared string 21, which is missing."},
        // a document type in a part read with a sheet, refused before any entity is expanded: 41
        // million expansions to nothing in the shared strings, a parameter entity in the styles,
        // no entity in the sheet
        {"xlsx/entity-bomb.xlsx", "Dates", "entity-bomb.xlsx\" is damaged: its part \"xl/sharedStrings.xml\" has a document "
                                           "type declaration (DOCTYPE), which no part of a workbook has."},
        {"xlsx/doctype-parameter.xlsx", "Dates", "doctype-parameter.xlsx\" is damaged: its part \"xl/styles.xml\" has a document "
                                                 "type declaration"},
        {"xlsx/doctype-plain.xlsx", "Dates", "doctype-plain.xlsx\" is damaged: its part \"xl/worksheets/sheet1.xml\" has a "
                                             "document type declaration"},
    };
    // and with sheets drawn through a window of a few bytes, inflated blocks ahead by a thread
    for (const qint64 window : {SheetXmlScanner::DefaultWindow, qint64(16)}) {
        XlsxWorkbook::useScannerWindow(window);
        for (const auto& c : cases) {
            QString error;
            const auto book = Workbook::open(dataFile(c.file), &error);
            ASSERT_TRUE(book) << c.file << ": " << error.toStdString();
            EXPECT_FALSE(book->readTable(c.table, &error)) << c.file << " " << c.table.toStdString();
            EXPECT_TRUE(error.contains(c.message)) << c.file << " " << window << ": " << error.toStdString();
        }
    }
    XlsxWorkbook::useScannerWindow(SheetXmlScanner::DefaultWindow);
}

// Every workbook of the data folders, those above and those kept for one fault alike, opens or is
// refused with a message naming it, and each of its tables reads or is refused with a message.
TEST(Workbook, EveryWorkbookOfTheDataFoldersIsReadOrRefused)
{
    int files = 0;
    for (const char* folder : {"xls", "xlsx"}) {
        const QDir dir(dataFile(folder));
        for (const QString& name : dir.entryList({"*.xls", "*.xlsx"}, QDir::Files, QDir::Name)) {
            ++files;
            QString error;
            const auto book = Workbook::open(dir.filePath(name), &error);
            if (!book) {
                EXPECT_TRUE(error.contains("\"" + dir.filePath(name) + "\"")) << error.toStdString();
                continue;
            }
            for (int i = 0; i < book->tableNames().size(); ++i) {
                error.clear();
                EXPECT_TRUE(book->readTable(i, &error) || !error.isEmpty()) << name.toStdString() << " " << i;
            }
        }
    }
    EXPECT_GT(files, 50);
}

// Writes a zip of the named parts.
bool writeZip(const QString& path, const std::vector<std::pair<const char*, QByteArray>>& parts)
{
    int code = 0;
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z)
        return false;
    for (const auto& [name, bytes] : parts) {
        zip_source_t* src = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!src || zip_file_add(z, name, src, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(src);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

const char* const Main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const Rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

QByteArray relationships(const QList<std::array<const char*, 3>>& rels)
{
    QByteArray x = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const auto& r : rels)
        x += QByteArray("<Relationship Id=\"") + r[0] + "\" Type=\"" + Rels + "/" + r[1] + "\" Target=\"" + r[2] + "\"/>";
    return x + "</Relationships>";
}

TEST(Workbook, ReadsThePartsOfAHandWrittenWorkbook)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("hand.xlsx");
    const QByteArray workbook = QByteArray("<workbook xmlns=\"") + Main + "\" xmlns:r=\"" + Rels + "\">"
        "<workbookPr date1904=\"1\"/><sheets>"
        "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>"
        "<sheet name=\"Chart\" sheetId=\"2\" r:id=\"rId2\"/>"
        "<sheet name=\"Other\" sheetId=\"3\" r:id=\"rId3\"/></sheets>"
        "<definedNames>"
        "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">Data!$A$1:$B$2</definedName>"
        "<definedName name=\"Secret\" hidden=\"1\">Data!$A$1</definedName>"
        "<definedName name=\"Rate\">0.19</definedName>"
        "<definedName name=\"Two\">Data!$A$1,Data!$C$1</definedName>"
        "<definedName name=\"Local\" localSheetId=\"2\">Data!$B$1:$A$2</definedName>"
        "<definedName name=\"Columns\">Data!$A:$B</definedName>"
        "</definedNames></workbook>";
    const QByteArray sheet = QByteArray("<worksheet xmlns=\"") + Main + "\"><sheetData>"
        "<row r=\"1\"><c t=\"inlineStr\"><is><t>Code</t></is></c><c t=\"s\"><v>0</v></c><c/><c t=\"s\"><v>1</v></c></row>"
        "<row><c r=\"A2\" t=\"inlineStr\"><is><r><t>in</t></r><r><rPr><b/></rPr><t>line</t></r></is></c>"
        "<c r=\"B2\" s=\"1\"><v>0</v></c><c r=\"C2\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c><c r=\"D2\" t=\"str\"><f>A2</f><v>a_x000D_b</v></c></row>"
        "<row r=\"4\"><c r=\"A4\" t=\"d\"><v>2024-02-29T10:30:00</v></c><c r=\"B4\" s=\"2\"><v>1.5</v></c>"
        "<c r=\"C4\" t=\"b\"><v>true</v></c><c r=\"D4\" s=\"1\" t=\"n\"><v>365</v></c></row>"
        "</sheetData></worksheet>";
    const QByteArray strings = QByteArray("<sst xmlns=\"") + Main + "\">"
        "<si><r><t>Na</t></r><r><t xml:space=\"preserve\">me </t></r><rPh sb=\"0\" eb=\"1\"><t>NA</t></rPh></si>"
        "<si><t>When</t></si></sst>";
    const QByteArray styles = QByteArray("<styleSheet xmlns=\"") + Main + "\">"
        "<numFmts><numFmt numFmtId=\"200\" formatCode=\"0.0&quot; days&quot;\"/></numFmts>"
        "<cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs>"
        "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"><alignment/></xf><xf numFmtId=\"200\"/></cellXfs></styleSheet>";
    const QByteArray other = QByteArray("<worksheet xmlns=\"") + Main + "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>5</v></c></row></sheetData></worksheet>";
    ASSERT_TRUE(writeZip(path, {
        {"_rels/.rels", relationships({{{"rId1", "officeDocument", "book/workbook.xml"}}})},
        {"book/workbook.xml", workbook},
        // targets relative, absolute, through "..", with backslashes
        {"book/_rels/workbook.xml.rels",
         relationships({{{"rId1", "worksheet", "sheets/data.xml"}}, {{"rId2", "chartsheet", "charts/c.xml"}},
                        {{"rId3", "worksheet", "/book/sheets/../sheets/other.xml"}}, {{"rId4", "sharedStrings", "..\\book\\strings.xml"}},
                        {{"rId5", "styles", "styles.xml"}}})},
        {"book/sheets/data.xml", sheet},
        {"book/sheets/other.xml", other},
        {"book/strings.xml", strings},
        {"book/styles.xml", styles},
    }));

    QString error;
    const auto book = Workbook::open(path, &error);
    ASSERT_TRUE(book) << error.toStdString();
    // the chart sheet, the built-in, hidden, constant and two-area names are left out
    EXPECT_EQ(book->tableNames(), QStringList({"Data", "Other", "Other!Local", "Columns"}));

    const auto data = book->readTable("Data", &error);
    ASSERT_TRUE(data) << error.toStdString();
    const Shown s = shownTable(*data);
    EXPECT_EQ(s.columns, "Code | Name  | F3 | When");
    EXPECT_EQ(s.rows, QStringList({
                          // 1904 system: serial 0 is 1904-01-01; "_x000D_" is a CR
                          "s:inline | t:1904-01-01 00:00:00 | s:null | s:a\rb",
                          "s:null | s:null | s:null | s:null",
                          // a quoted "d" in a format makes no date
                          "t:2024-02-29 10:30:00 | d:1.5 | b:1 | t:1904-12-31 00:00:00",
                      }));

    const auto local = book->readTable("Other!Local", &error);
    ASSERT_TRUE(local) << error.toStdString();
    EXPECT_EQ(shownTable(*local).columns, "Code | Name ");
    EXPECT_EQ(shownTable(*local).rows, QStringList({"s:inline | t:1904-01-01 00:00:00"}));

    // whole columns end at the sheet's last used row
    const auto columns = book->readTable("Columns", &error);
    ASSERT_TRUE(columns) << error.toStdString();
    EXPECT_EQ(columns->rows.size(), 3);

    const auto second = book->readTable(1, &error);
    ASSERT_TRUE(second) << error.toStdString();
    EXPECT_EQ(second->columns, QStringList({"5"}));
    EXPECT_TRUE(second->rows.isEmpty());
}

// A workbook of one sheet of that XML, with two shared strings (the second a rich text with a
// phonetic run) and a date style (1).
bool writeSheetBook(const QString& path, const QByteArray& sheet)
{
    return writeZip(path, {
        {"_rels/.rels", relationships({{{"rId1", "officeDocument", "xl/workbook.xml"}}})},
        {"xl/workbook.xml", QByteArray("<workbook xmlns=\"") + Main + "\" xmlns:r=\"" + Rels
                                + "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         relationships({{{"rId1", "worksheet", "sheet.xml"}}, {{"rId2", "sharedStrings", "strings.xml"}},
                        {{"rId3", "styles", "styles.xml"}}})},
        {"xl/sheet.xml", sheet},
        {"xl/strings.xml", QByteArray("<sst xmlns=\"") + Main
                               + "\"><si><t>zero</t></si><si><r><t>o</t></r><r><t>ne</t></r><rPh><t>X</t></rPh></si></sst>"},
        {"xl/styles.xml", QByteArray("<styleSheet xmlns=\"") + Main
                              + "\"><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>"},
    });
}

// The first sheet of a workbook as one line: its columns and rows, or its error.
QString readSheetText(const QString& path)
{
    QString error;
    const auto book = Workbook::open(path, &error);
    const auto table = book ? book->readTable(0, &error) : std::nullopt;
    if (!table)
        return "error: " + error;
    const Shown s = shownTable(*table);
    return s.columns + " / " + s.rows.join(" / ");
}

// Both ways of reading one sheet: with the scanner (drawing the part through its usual window and
// through one so small that nearly every token needs a refill) and with QXmlStreamReader alone.
struct ReadWays {
    QString scanned, windowed, parsed;
};

ReadWays readBothWays(const QString& path)
{
    ReadWays r;
    r.scanned = readSheetText(path);
    XlsxWorkbook::useScannerWindow(16);
    r.windowed = readSheetText(path);
    XlsxWorkbook::useScannerWindow(SheetXmlScanner::DefaultWindow);
    XlsxWorkbook::useScanner(false);
    r.parsed = readSheetText(path);
    XlsxWorkbook::useScanner(true);
    return r;
}

bool scannerGivesUp(const QByteArray& xml)
{
    SheetXmlScanner scanner(xml);
    while (!scanner.atEnd())
        scanner.readNext();
    return scanner.gaveUp();
}

QByteArray inSheet(const QByteArray& rows)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\"") + Main
        + "\" xmlns:r=\"" + Rels + "\"><sheetData>" + rows + "</sheetData></worksheet>";
}

TEST(Workbook, ScannerReadsSheetsAsQXmlStreamReaderDoes)
{
    const QByteArray a1 = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Key</t></is></c></row>";
    const struct {
        const char* what;
        QByteArray xml;
        bool givesUp;      // the scanner leaves the part to QXmlStreamReader
        QString expected;  // in what both read
    } cases[] = {
        {"every kind of cell",
         inSheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>A&amp;B &lt;&gt;&quot;&apos;"
                 " &#233;&#x20AC; \xC3\xA4</t></is></c><c r=\"C1\" s=\"1\"><v>45365</v></c><c r=\"D1\" t=\"b\"><v>1</v></c>"
                 "<c r=\"E1\" t=\"str\"><f>x</f><v>a_x000D_b</v></c><c r=\"F1\" t=\"e\"><v>#N/A</v></c><c r=\"G1\">"
                 "<v> 2.5 </v></c><c r=\"H1\" t=\"d\"><v>2024-02-29T10:30:00</v></c></row>"
                 "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"B2\"/><c r=\"C2\"><v/></c></row>"),
         false,
         "one | A&B <>\"' \u00E9\u20AC \u00E4 | 2024-03-14 | TRUE | a\rb | F6 | 2.5 | 2024-02-29 10:30:00 / s:zero | s:null"},
        {"cells without references, unknown elements skipped by depth, rich and nested text",
         inSheet("<row><c t=\"inlineStr\"><is><r><rPr><b/></rPr><t>in</t></r><rPh><t>P</t></rPh><r><t>li<x>n</x>e</t></r>"
                 "</is></c><c><extLst><v>9</v></extLst><v>3</v></c></row><row><c><v>4</v></c></row>"),
         false, "inline | 3 / d:4 | s:null"},
        {"declared prefixes, xml:space, a byte-order mark, CRLF outside the root",
         "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?>\r\n<x:worksheet xmlns:x=\"" + QByteArray(Main)
             + "\" xmlns:mc=\"urn:mc\" mc:Ignorable=\"x14ac\" xmlns:x14ac=\"urn:ac\"><x:sheetData>"
               "<x:row r=\"1\" x14ac:dyDescent=\"0.25\"><x:c r=\"A1\" t=\"inlineStr\"><x:is><x:t xml:space=\"preserve\">"
               " a </x:t></x:is></x:c><x:c r=\"B1\" x:t=\"s\"><x:v>7</x:v></x:c></x:row></x:sheetData></x:worksheet>\r\n",
         false, " a  | 7"},
        {"a missing shared string", inSheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row>"), false,
         "sheet \"S\": cell A1 names shared string 7, which is missing."},
        {"shared-string cells naming no string",
         inSheet("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Key</t></is></c></row><row r=\"2\"><c r=\"A2\" t=\"s\"><v/></c>"
                 "<c r=\"B2\" t=\"s\"><v></v></c><c r=\"C2\" t=\"s\"><v> </v></c><c r=\"D2\" t=\"s\"/><c r=\"E2\" t=\"s\"><v>0</v></c></row>"),
         false, "Key | F2 | F3 | F4 | F5 / s:null | s:null | s:null | s:null | s:zero"},
        // a reference that is none: the cell follows the one before it
        {"a bad reference", inSheet("<row><c r=\"1A\"><v>1</v></c><c r=\"B1\"><v>2</v></c><c r=\"A0\"><v>3</v></c></row>"),
         false, "1 | 2 | 3"},
        {"no number", inSheet("<row><c r=\"A1\"><v>1,5</v></c></row>"), false, "cell A1 holds \"1,5\", which is no number"},
        {"a row too far", inSheet("<row r=\"1048577\"><c><v>1</v></c></row>"), false,
         "row 1048577 is beyond the last row"},
        // not well-formed: QXmlStreamReader reports it
        {"mismatched tags", inSheet("<row><c><v>1</c></v></row>"), true, "is not well-formed XML"},
        {"an unclosed tag", inSheet(a1).replace("</worksheet>", ""), true, "is not well-formed XML"},
        {"an unknown entity", inSheet("<row><c t=\"inlineStr\"><is><t>&nbsp;</t></is></c></row>"), true,
         "is not well-formed XML"},
        {"a bad character reference", inSheet("<row><c t=\"inlineStr\"><is><t>&#0;</t></is></c></row>"), true,
         "is not well-formed XML"},
        {"< in text", inSheet("<row><c><v>1<2</v></c></row>"), true, "is not well-formed XML"},
        {"truncated in a tag", inSheet(a1).left(150), true, "is not well-formed XML"},
        {"an unquoted attribute", inSheet("<row><c r=A1><v>1</v></c></row>"), true, "is not well-formed XML"},
        {"an attribute twice", inSheet("<row><c r=\"A1\" r=\"B1\"><v>1</v></c></row>"), true, "is not well-formed XML"},
        {"an undeclared prefix", inSheet("<row><c r=\"A1\" q:x=\"1\"><v>1</v></c></row>"), true,
         "is not well-formed XML"},
        {"text after the root", inSheet(a1) + "x", true, "is not well-formed XML"},
        {"two roots", inSheet(a1) + "<worksheet/>", true, "is not well-formed XML"},
        {"a bad XML declaration", "<?xml version=\"1.0\" standalone=?>" + inSheet(a1).mid(56), true,
         "is not well-formed XML"},
        {"]]> in text", inSheet("<row><c t=\"inlineStr\"><is><t>a]]>b</t></is></c></row>"), true,
         "is not well-formed XML"},
        // a cell below a default namespace of another declared inside the sheet is no cell
        {"a cell of another namespace in alternate content", inSheet(a1 + "<row r=\"2\"><c r=\"A2\"><v>7</v></c>"
             "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
             "<mc:Fallback xmlns=\"urn:other\"><c r=\"B2\"><v>5</v></c></mc:Fallback></mc:AlternateContent></row>"),
         false, "Key / d:7"},
        // no part has a document type: refused before anything of it is read
        {"a DOCTYPE", "<!DOCTYPE worksheet>" + inSheet(a1).mid(56), true, "has a document type declaration"},
        // outside the scanner's subset: read by QXmlStreamReader
        {"CDATA", inSheet("<row><c t=\"inlineStr\"><is><t><![CDATA[a<b]]></t></is></c></row>"), true, "a<b"},
        {"a comment", inSheet("<row><!-- note --><c><v>5</v></c></row>"), true, "5"},
        {"a processing instruction", inSheet("<?pi x?>" + a1), true, "Key"},
        {"a carriage return in text", inSheet("<row><c t=\"inlineStr\"><is><t>a\r\nb</t></is></c></row>"), true,
         "a\nb"},
        // A line break of a cell as Excel and LibreOffice write it stays CR LF.
        {"CR LF as Excel writes it", inSheet("<row><c t=\"inlineStr\"><is><t>a_x000D_\nb</t></is></c></row>"), false,
         "a\r\nb"},
        {"CR LF as references", inSheet("<row><c t=\"inlineStr\"><is><t>a&#13;&#10;b</t></is></c></row>"), false,
         "a\r\nb"},
        {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + inSheet(
             "<row><c t=\"inlineStr\"><is><t>\xE4</t></is></c></row>").mid(56), true, "\u00E4"},
        {"bad UTF-8", inSheet("<row><c t=\"inlineStr\"><is><t>\xC3(</t></is></c></row>"), true, ""},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString("s%1.xlsx").arg(n++));
        ASSERT_TRUE(writeSheetBook(path, c.xml)) << c.what;
        EXPECT_EQ(scannerGivesUp(c.xml), c.givesUp) << c.what;
        const auto [scanned, windowed, parsed] = readBothWays(path);
        EXPECT_EQ(scanned, parsed) << c.what;
        EXPECT_EQ(windowed, parsed) << c.what;
        EXPECT_TRUE(scanned.contains(c.expected)) << c.what << ": " << scanned.toStdString();
    }
}

// Extensions, elements of other namespaces and alternate content, cells whose r is no reference,
// texts with white space at their ends and durations read alike through the scanner and through
// QXmlStreamReader.
TEST(Workbook, SheetsReadAlikeEitherWay)
{
    const std::pair<const char*, const char*> cases[] = {
        {"xlsx/date1904-extension.xlsx", "When | Own"}, {"xlsx/date1904-extension-only.xlsx", "When | Own"},
        {"xlsx/extension-elements.xlsx", "When | Own"}, {"xlsx/cell-references.xlsx", "Key | Name | Qty / s:k1"},
        {"xlsx/text-blanks.xlsx", "Plain | "},         {"xlsx/durations-strict.xlsx", "Zero | Day"},
    };
    for (const auto& [file, start] : cases) {
        const auto [scanned, windowed, parsed] = readBothWays(dataFile(file));
        EXPECT_TRUE(parsed.startsWith(start)) << file << ": " << parsed.toStdString();
        EXPECT_EQ(scanned, parsed) << file;
        EXPECT_EQ(windowed, parsed) << file;
    }
}

// The archive's checksum, folded sixteen bytes at a time where the processor can: as zlib's at
// every length and start, and carried on from a running value.
TEST(Workbook, ZipCrc32AgreesWithZlib)
{
    QByteArray data(5000, '\0');
    QRandomGenerator random(68);
    for (char& c : data)
        c = char(random.bounded(256));
    for (int from = 0; from < 16; ++from) {
        for (int n = 0; from + n <= data.size(); n += n < 300 ? 1 : 97) {
            const auto* p = reinterpret_cast<const Bytef*>(data.constData() + from);
            EXPECT_EQ(ZipCrc32(0, data.constData() + from, n), crc32(0, p, uInt(n))) << from << " " << n;
            EXPECT_EQ(ZipCrc32(0x12345678, data.constData() + from, n), crc32(0x12345678, p, uInt(n))) << from << " " << n;
        }
    }
}

// Cells of the usual forms are taken in one step (numbers of a short form without a full parse,
// texts widened straight into their strings); they must come out as the general path makes them,
// numbers to the last bit.
TEST(Workbook, UsualCellsReadInOneStepAsTokenByToken)
{
    const QList<QByteArray> numbers = {"-12.25", "0.1", "2.675", "123456789012345", "1234567890123456", "007",
                                       "0.000001", "-0", "9007199254740993", "1e5", "99999999999999.9", "5.", "-.5"};
    const QList<QByteArray> texts = {"plain", "a_x000D_b and more", "Gr\xC3\xB6\xC3\x9F" "e \xC3\xBC" "ber acht",
                                     "sixteen chars ok", "", "under_score, no escape", "_x0041_"};
    const auto column = [](qsizetype i) { return QByteArray(1, char('A' + i)); };
    QByteArray rows = "<row r=\"1\">";
    for (qsizetype i = 0; i < std::max(numbers.size(), texts.size()); ++i)
        rows += "<c r=\"" + column(i) + "1\" t=\"inlineStr\"><is><t>N" + QByteArray::number(i) + "</t></is></c>";
    rows += "</row><row r=\"2\">";
    for (qsizetype i = 0; i < numbers.size(); ++i)
        rows += "<c r=\"" + column(i) + "2\"><v>" + numbers[i] + "</v></c>";
    rows += "</row><row r=\"3\">";
    for (qsizetype i = 0; i < texts.size(); ++i)
        rows += "<c r=\"" + column(i).toLower() + "3\" t=\"inlineStr\"><is><t>" + texts[i] + "</t></is></c>";
    rows += "</row>";
    QTemporaryDir dir;
    const QString path = dir.filePath("usual.xlsx");
    ASSERT_TRUE(writeSheetBook(path, inSheet(rows)));
    EXPECT_FALSE(scannerGivesUp(inSheet(rows)));
    const auto read = [&] {
        QString error;
        const auto book = Workbook::open(path, &error);
        const auto table = book ? book->readTable(0, &error) : std::nullopt;
        EXPECT_TRUE(table.has_value()) << error.toStdString();
        return table ? table->rows : QVector<QVariantList>();
    };
    const QVector<QVariantList> scanned = read();
    XlsxWorkbook::useScanner(false);
    const QVector<QVariantList> parsed = read();
    XlsxWorkbook::useScanner(true);
    ASSERT_EQ(scanned.size(), 2);
    ASSERT_EQ(parsed.size(), 2);
    for (qsizetype r = 0; r < 2; ++r) {
        for (qsizetype i = 0; i < parsed[r].size(); ++i) {
            const QVariant& a = scanned[r].value(i);
            const QVariant& b = parsed[r][i];
            EXPECT_EQ(a.metaType(), b.metaType()) << r << " " << i;
            if (b.metaType().id() == QMetaType::Double) {
                // as a full parse rounds it
                const quint64 bits = std::bit_cast<quint64>(numbers[i].toDouble());
                EXPECT_EQ(std::bit_cast<quint64>(a.toDouble()), bits) << numbers[i].toStdString();
                EXPECT_EQ(std::bit_cast<quint64>(b.toDouble()), bits) << numbers[i].toStdString();
            } else {
                EXPECT_EQ(a.toString(), b.toString()) << r << " " << i;
            }
        }
    }
    EXPECT_EQ(parsed[0][1].toDouble(), 0.1);
    EXPECT_EQ(parsed[1][1].toString(), "a\rb and more");
    EXPECT_EQ(parsed[1][6].toString(), "A");
}

// A small sheet of most kinds of cells, every prefix of it, it with each byte turned into "<" or
// "&", and a fixed series of random edits (bytes changed, cut out, copied in) of one to three
// places each.
QList<QByteArray> damagedSheets()
{
    const QByteArray sheet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><worksheet xmlns=\"urn:m\" xmlns:x=\"urn:x\">"
        "<sheetData><row r=\"1\" x:h=\"1\">"
        "<c r=\"A1\" t=\"inlineStr\"><is><r><t>K&amp;y&#65;</t></r></is></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
        "<row r=\"2\"><c r=\"A2\" s=\"1\"><f>B2</f><v>45365</v></c><c r=\"B2\"/><c r=\"C2\" t=\"inlineStr\"><is>"
        "<t>a \xC3\xA4</t></is></c><c r=\"D2\" s=\"1\"><v>-12.5</v></c></row></sheetData></worksheet>";
    QList<QByteArray> variants;
    for (qsizetype i = 0; i < sheet.size(); ++i) {
        variants << sheet.left(i);
        for (const char c : {'<', '&'}) {
            if (sheet[i] != c)
                variants << QByteArray(sheet).replace(i, 1, QByteArray(1, c));
        }
    }
    const QByteArray bytes = QByteArray("<>&;#x\"'/=: \r]?!-\x80\xC3" "019.eErvts") + '\0';
    QRandomGenerator random(46);
    for (int n = 0; n < 600; ++n) {
        QByteArray xml = sheet;
        for (int edits = 1 + random.bounded(3); edits > 0 && !xml.isEmpty(); --edits) {
            const int at = random.bounded(int(xml.size()));
            switch (random.bounded(3)) {
            case 0: xml[at] = bytes[random.bounded(int(bytes.size()))]; break;
            case 1: xml.remove(at, 1 + random.bounded(5)); break;
            default: xml.insert(at, xml.mid(random.bounded(int(xml.size())), 1 + random.bounded(10)));
            }
        }
        variants << xml;
    }
    return variants;
}

// Damaged sheets read every way: the same cells or the same failure, never a crash or a read out
// of bounds.
TEST(Workbook, ScannerAgreesOnDamagedSheets)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("damaged.xlsx");
    for (const QByteArray& xml : damagedSheets()) {
        ASSERT_TRUE(writeSheetBook(path, xml));
        const auto [scanned, windowed, parsed] = readBothWays(path);
        ASSERT_EQ(scanned, parsed) << xml.toStdString();
        ASSERT_EQ(windowed, parsed) << xml.toStdString();
    }
}

// A sheet walked as the workbook reader walks it, written out: cells (in one step where the
// scanner takes them so, else token by token, alike) and the other tokens; "gave up" at the end
// when the scanner did.
QString walkSheet(SheetXmlScanner& x)
{
    QString out;
    auto cellLine = [&](const QString& ref, const QString& type, const QString& style, int content, const QString& text) {
        return QString("c[%1|%2|%3|%4:%5]").arg(ref, type, style).arg(content).arg(text);
    };
    for (;;) {
        SheetXmlScanner::Cell cell;
        if (x.readUsualCell(&cell)) {
            out += cellLine(QString::fromUtf8(cell.ref), QString::fromUtf8(cell.type), QString::fromUtf8(cell.style),
                            cell.content, QString::fromUtf8(cell.text));
            continue;
        }
        if (x.atEnd())
            break;
        const auto token = x.readNext();
        if (token != SheetXmlScanner::StartElement || !x.nameIs(QLatin1StringView("c"))) {
            out += QString::number(token);
            continue;
        }
        QString ref, type, style, text;
        x.attribute(QLatin1StringView("r"), &ref);
        x.attribute(QLatin1StringView("t"), &type);
        x.attribute(QLatin1StringView("s"), &style);
        int content = SheetXmlScanner::Cell::Empty;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == SheetXmlScanner::EndElement && x.nameIs(QLatin1StringView("c")))
                break;
            if (t != SheetXmlScanner::StartElement)
                continue;
            QString read;
            if (x.nameIs(QLatin1StringView("v"))) {
                x.readElementText(false, &read);
                content = SheetXmlScanner::Cell::Value;
            } else if (!x.nameIs(QLatin1StringView("is"))) {
                x.readElementText(true, &read);
                content = SheetXmlScanner::Cell::InlineString;
            }
            text += read;
        }
        out += cellLine(ref, type, style, content, text);
    }
    return x.gaveUp() ? out + " gave up" : out;
}

// The scanner drawing a sheet through a small window, fed a few bytes at a time, reads what it
// reads from the sheet held whole, and gives up where that does (perhaps later: it sees the rest
// only as it comes). A source that fails makes it give up.
TEST(Workbook, ScannerDrawnThroughAWindowReadsAsWhole)
{
    QRandomGenerator random(61);
    for (const QByteArray& xml : damagedSheets()) {
        SheetXmlScanner whole(xml);
        const QString expected = walkSheet(whole);
        for (const qint64 window : {16, 41, 100}) {
            qint64 at = 0;
            SheetXmlScanner drawn(
                [&](char* into, qint64 size) {
                    const qint64 n = std::min({size, xml.size() - at, qint64(1 + random.bounded(9))});
                    std::memcpy(into, xml.constData() + at, size_t(n));
                    at += n;
                    return n;
                },
                xml.size(), window);
            const QString read = walkSheet(drawn);
            if (whole.gaveUp())
                ASSERT_TRUE(drawn.gaveUp()) << xml.toStdString() << "\n" << read.toStdString();
            else
                ASSERT_EQ(read, expected) << xml.toStdString();
        }
    }
    const QByteArray xml = damagedSheets().first();
    qint64 at = 0;
    SheetXmlScanner failing(
        [&](char* into, qint64 size) -> qint64 {
            if (at > 200)
                return -1;
            const qint64 n = std::min<qint64>(size, 50);
            std::memcpy(into, xml.constData() + at, size_t(n));
            at += n;
            return n;
        },
        xml.size(), 64);
    EXPECT_TRUE(walkSheet(failing).endsWith(" gave up"));
    EXPECT_TRUE(failing.sourceFailed());
}

// Damaged ".xls" files (and ".xlsx" packages encrypted in a compound file) are read or refused
// with a message naming the file, never a crash, a hang or a read out of bounds: every prefix of
// a small workbook, and a fixed series of random edits (bytes changed, cut out, copied in) of it
// and of a LibreOffice workbook. Fewer of the encrypted packages, each of which makes its key.
TEST(Workbook, DamagedXlsFilesAreReadOrRefused)
{
    QList<QByteArray> variants;
    QRandomGenerator random(57);
    const struct {
        const char* name;
        bool prefixes;
        int edits;
    } sources[] = {
        {"xls/records.xls", true, 800},          {"xls/pricelist.xls", false, 800},   {"xls/biff2.xls", true, 800},
        {"xls/book4.xls", true, 800},            {"xls/format-options.xls", true, 800}, {"xls/formula-0406.xls", true, 800},
        {"xls/velvet-cryptoapi.xls", true, 800}, {"xls/velvet-xor.xls", true, 800},   {"xls/bare-biff8.xls", true, 800},
        {"xls/sst-alone-rich.xls", true, 800},   {"xls/biff5-charset-two.xls", true, 800},
        {"xls/biff2-later-records.xls", true, 800}, {"xls/mixed-bof0.xls", true, 800},
        {"xlsx/velvet-standard.xlsx", false, 60},
        {"xlsx/velvet-agile.xlsx", false, 30},
    };
    for (const auto& [name, prefixes, edits] : sources) {
        QFile f(dataFile(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray file = f.readAll();
        if (prefixes) {
            for (qsizetype i = 0; i < file.size(); i += 5)
                variants << file.left(i);
        }
        for (int n = 0; n < edits; ++n) {
            QByteArray bytes = file;
            for (int edits = 1 + random.bounded(3); edits > 0 && !bytes.isEmpty(); --edits) {
                const int at = random.bounded(int(bytes.size()));
                switch (random.bounded(4)) {
                case 0: bytes[at] = char(random.bounded(256)); break;
                case 1: bytes[at] = char(random.bounded(2) ? 0xFF : 0x00); break;
                case 2: bytes.remove(at, 1 + random.bounded(8)); break;
                default: bytes.insert(at, bytes.mid(random.bounded(int(bytes.size())), 1 + random.bounded(16)));
                }
            }
            variants << bytes;
        }
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("damaged.xls");
    int read = 0;
    for (const QByteArray& bytes : std::as_const(variants)) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        QString error;
        const auto book = Workbook::open(path, &error);
        if (!book) {
            ASSERT_TRUE(error.contains("damaged.xls\"")) << error.toStdString();
            continue;
        }
        ++read;
        for (int i = 0; i < book->tableNames().size(); ++i) {
            const auto table = book->readTable(i, &error);
            ASSERT_TRUE(table || !error.isEmpty());
        }
    }
    EXPECT_GT(read, 0);
}

// The cells of a sheet come as the reader finds them: mostly row by row, sometimes out of order,
// twice, with gaps, or so far apart that they are kept as a list. Every way gives the table a
// plain grid of the cells gives (the value added last for a cell added twice).
TEST(WorkbookCells, TablesAreTheGridOfTheCellsHoweverTheyCame)
{
    struct Added {
        int row, column;
        QVariant value;
    };
    const QList<Added> cells{{0, 0, "Key"}, {0, 1, "Name"}, {0, 3, "Far"}, {1, 0, 1.0},  {1, 1, "one"},
                             {3, 0, 3.0},   {2, 2, true},   {1, 1, "uno"}, {2, 0, QVariant()}, {3, 3, ""},
                             {4, 1, "five"}};
    const QList<Added> far{{70000, 0, "far away"}};
    auto grid = [&](const CellArea& a) {
        QStringList rows;
        for (int r = a.top; r <= a.bottom; ++r) {
            QVariantList row(a.right - a.left + 1, EmptyCell());
            for (const Added& c : cells) {
                if (c.row == r && c.column >= a.left && c.column <= a.right && c.value.isValid() && !c.value.isNull())
                    row[c.column - a.left] = c.value;
            }
            rows << SourceRowText(row);
        }
        return rows;
    };
    auto tableRows = [](const std::optional<WorkbookTable>& t) {
        QStringList rows;
        if (!t)
            return QStringList{"none"};
        rows << t->columns.join(",");
        for (const QVariantList& r : t->rows)
            rows << SourceRowText(r);
        return rows;
    };
    const CellArea area{0, 1, 4, 3};
    for (const auto& [before, after] : {std::pair{QList<Added>{}, QList<Added>{}}, {far, QList<Added>{}},
                                        {QList<Added>{}, far}}) {
        WorkbookCells store;
        for (const QList<Added>* list : {&before, &cells, &after}) {
            for (const Added& c : *list)
                store.add(c.row, c.column, c.value);
        }
        const QString how = before.isEmpty() ? (after.isEmpty() ? "rows" : "spread late") : "spread early";
        QString error;
        const auto range = store.rangeTable(area, "R", &error);
        QStringList expected = grid(area);
        expected.first() = "Name,F2,Far";
        EXPECT_EQ(tableRows(range), expected) << how.toStdString();
        if (after.isEmpty() && before.isEmpty()) {
            QStringList whole = grid({0, 0, 4, 3});
            whole.first() = "Key,Name,F3,Far";
            EXPECT_EQ(tableRows(store.sheetTable("S", &error)), whole);
            EXPECT_EQ(store.size(), 10);
        }
    }
}

TEST(ExcelDates, TellsDateFormats)
{
    const std::pair<const char*, bool> codes[] = {
        {"yyyy\\-mm\\-dd", true}, {"DD.MM.YYYY", true},     {"h:mm AM/PM", true},     {"[h]:mm:ss", true},
        {"[$-409]mmm d", true},   {"General", false},       {"0.00\" m\"", false},    {"\"TRUE\";\"TRUE\";\"FALSE\"", false},
        {"[Red]0.00", false},     {"[h]", false},           {"#,##0_);(#,##0)", false}, {"0\\d", false},
        {"_d0", false},           {"*s0", false},           {"@", false},
    };
    for (const auto& [code, isDate] : codes)
        EXPECT_EQ(IsDateFormatCode(code), isDate) << code;
    // built-in formats without a code of their own: the fixed dates and times, the locale's
    // (East Asian and Thai) dates and times, not the Thai numbers among them (59-62, 67-70)
    for (int id = 0; id < 200; ++id) {
        const bool date = (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47)
                          || (id >= 50 && id <= 58) || (id >= 71 && id <= 81);
        EXPECT_EQ(IsDateNumberFormat(id, {}), date) << id;
    }
    // a locale's format whose code the workbook states is what its code says
    EXPECT_FALSE(IsDateNumberFormat(57, "0.00"));
    EXPECT_TRUE(IsDateNumberFormat(31, "yyyy\"\u5E74\"m\"\u6708\"d\"\u65E5\""));
    // the format LibreOffice gives Boolean cells makes its numbers Booleans
    EXPECT_EQ(NumberKindOf(165, "\"TRUE\";\"TRUE\";\"FALSE\""), NumberKind::Boolean);
    EXPECT_EQ(NumberKindOf(166, "\"yes\";\"yes\";\"no\""), NumberKind::Number);
    EXPECT_EQ(NumberKindOf(14, {}), NumberKind::Date);
}

// The ISO 8601 texts of cells of type "d": every form Excel reads, and texts no form fits.
TEST(ExcelDates, ReadsIsoTexts)
{
    const struct {
        const char* text;
        bool date1904;
        const char* shown; // empty: none
    } cases[] = {
        {"2021-02-28", false, "2021-02-28 00:00:00"},
        {"23:44:51.894", false, "1899-12-30 23:44:52"},
        {"23:44:51.894", true, "1904-01-01 23:44:52"},
        {"T08:30", false, "1899-12-30 08:30:00"},
        {"2021-02-28T23:44:51", true, "2021-02-28 23:44:51"},
        {"2021-02-28 23:44:51", false, "2021-02-28 23:44:51"},
        {"2021-02-28T23:44:51,25", false, "2021-02-28 23:44:51"},
        {"23:44:51.4996", false, "1899-12-30 23:44:51"},
        {"2021-02-28T23:44:51.5Z", false, "2021-02-28 23:44:52"},
        {"2021-02-28T23:44:51+01:00", false, "2021-02-28 23:44:51"},
        {"2021-02-28T23:44:51-0530", false, "2021-02-28 23:44:51"},
        {"2021-02-28T23:44:51+01", false, "2021-02-28 23:44:51"},
        {"2020-02-29T23:59:59.5", false, "2020-03-01 00:00:00"},
        {"00:00", false, "1899-12-30 00:00:00"},
        {"24:00:00", false, ""},
        {"23:60", false, ""},
        {"23:59:60", false, ""},
        {"2021-02-30", false, ""},
        {"2021-13-01", false, ""},
        {"2021-02-28T", false, ""},
        {"2021-02-2823:44", false, ""},
        {"2021-02-28Z", false, ""},
        {"21-02-28", false, ""},
        {"8:30", false, ""},
        {"23:44:51.", false, ""},
        {"yesterday", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        const auto d = ExcelIsoDateTime(QString::fromLatin1(c.text), c.date1904);
        EXPECT_EQ(d ? d->toString("yyyy-MM-dd HH:mm:ss") : QString(), QString(c.shown)) << c.text;
    }
}

// The ISO 8601 durations of cells of type "d" in Strict Open XML, as days.
TEST(ExcelDates, ReadsIsoDurations)
{
    const std::pair<const char*, double> cases[] = {
        {"PT0H0M0.000S", 0},   {"PT24H0M0.000S", 1},      {"PT36H30M0.000S", 36.5 / 24}, {"PT1H30M0.000S", 1.5 / 24},
        {"-PT1H30M0.000S", -1.5 / 24}, {"PT36.5H", 36.5 / 24}, {"P1DT12H", 1.5}, {"PT0,5S", 0.5 / 86400},
        {"P2D", 2},            {"PT90M", 1.5 / 24},
        // none: no part, a "T" with none after it, years, months, weeks, no number, parts out of order
        {"P", -99},            {"PT", -99},               {"P1DT", -99},                 {"P1Y", -99},
        {"P1M", -99},          {"P1W", -99},              {"PTxH", -99},                 {"PT1M2H", -99},
        {"PT1.H", -99},        {"1H", -99},               {"", -99},
    };
    for (const auto& [text, days] : cases) {
        const auto d = ExcelIsoDuration(QString::fromLatin1(text));
        EXPECT_EQ(d.value_or(-99), days) << text;
    }
}

TEST(ExcelDates, TurnsSerialsIntoDates)
{
    const struct {
        double serial;
        bool date1904;
        const char* shown;  // empty: none
    } cases[] = {
        {45365, false, "2024-03-14 00:00:00"},
        {45291.5729166667, false, "2023-12-31 13:45:00"},
        {1, false, "1900-01-01 00:00:00"},
        {59, false, "1900-02-28 00:00:00"},
        {59.5, false, "1900-02-28 12:00:00"},
        // Excel's 29th of February 1900, never a day, nor a time of the 28th rounded up into it
        {60, false, ""},
        {60 + 1.0 / 3, false, ""},
        {60.99999, false, ""},
        {60.999999999, false, ""},
        {59.999999999, false, ""},
        {59.99999, false, "1900-02-28 23:59:59"},
        {61, false, "1900-03-01 00:00:00"},
        {60, true, "1904-03-01 00:00:00"},
        {60 + 1.0 / 3, true, "1904-03-01 08:00:00"},
        {0.5, false, "1899-12-30 12:00:00"},
        {0, true, "1904-01-01 00:00:00"},
        {2958465.99999, false, "9999-12-31 23:59:59"},
        {2958466, false, ""},
        {-1, false, ""},
        {std::nan(""), false, ""},
    };
    for (const auto& c : cases) {
        const auto d = ExcelSerialDateTime(c.serial, c.date1904);
        EXPECT_EQ(d ? d->toString("yyyy-MM-dd HH:mm:ss") : QString(), QString(c.shown)) << c.serial;
    }
}

} // namespace
