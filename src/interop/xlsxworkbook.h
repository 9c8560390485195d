#pragma once
// ".xlsx" workbooks (Office Open XML, transitional or strict, and as the pre-releases of Excel
// 2007 wrote them, in namespaces of their own) read through libzip and
// QXmlStreamReader: the sheets of workbook.xml in their order as its relationships name them
// (chart and macro sheets are left out), then its defined names that refer to one area of a
// sheet (built-in "_xlnm." names, hidden names and names of formulas, constants or several
// areas are left out). Cells: shared strings (rich-text runs joined, phonetic runs left out),
// inline strings, formula strings, Booleans, numbers, ISO 8601 dates and times and the durations
// Strict Open XML keeps as such (exceldates.h; a duration as the number it stands for) and errors
// (read as empty); a number whose cell style has a date format (see exceldates.h) reads as a date, in the
// workbook's 1900 or 1904 date system, one with LibreOffice's Boolean format as a Boolean. The
// white space at the ends of a <t> goes, as Excel drops it, unless xml:space="preserve" keeps it
// (or it is all of a run of a rich text). A cell whose r is missing or no reference follows the
// cell before it in its row.
// Parts are found by name in any letter case, folders parted by "/" or "\\" (some writers store
// them so; nothing is extracted); an entry whose name is then absolute or holds "..", or two
// entries of one part, make the archive damaged. Every part is read whole with a byte limit,
// then by an XML parser that expands no external entities; a part that is missing, too large,
// fails its CRC or is not well-formed is reported as damage. A shared-string cell naming no
// string (an empty or absent <v>) is empty. Worksheets and shared strings are read by SheetXmlScanner, or by QXmlStreamReader when
// the scanner gives up on them (with the same cells either way).
#include "workbook.h"

class XlsxWorkbook : public Workbook {
public:
    // nullptr with *error set (see Workbook::open).
    static std::unique_ptr<XlsxWorkbook> open(const QString& path, QString* error);
    // The same for the package of the file at path held in memory (decrypted, see
    // packageencryption.h): messages name the file.
    static std::unique_ptr<XlsxWorkbook> open(const QString& path, const QByteArray& package, QString* error);
    ~XlsxWorkbook() override;

    std::optional<WorkbookTable> readTable(int index, QString* error) override;
    bool date1904() const;
    // Whether worksheets and shared strings are read by SheetXmlScanner first (the default), for
    // every workbook: tests compare both ways of reading.
    static void useScanner(bool used);
    // The window the scanner draws a part through (SheetXmlScanner::DefaultWindow unless set):
    // tests read with tiny ones.
    static void useScannerWindow(qint64 bytes);

    // The most bytes one part of the workbook may unpack to, and an encrypted package may have
    // (it is decrypted in memory).
    static constexpr qint64 MaxPartBytes = 256LL * 1024 * 1024;
    static constexpr qint64 MaxPackageBytes = 256LL * 1024 * 1024;

private:
    struct Impl;
    // The workbook of an archive that Impl opened (or failed to: opened false).
    static std::unique_ptr<XlsxWorkbook> read(std::unique_ptr<Impl> impl, bool opened, QString* error);
    XlsxWorkbook(const QString& path, std::unique_ptr<Impl> impl, const QStringList& sheets, const QStringList& ranges);
    std::unique_ptr<Impl> d;
};
