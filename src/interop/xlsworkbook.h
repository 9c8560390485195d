#pragma once
// ".xls" workbooks: the records of Excel 97-2003 (BIFF8) and Excel 5.0/95 (BIFF5) in the
// "Workbook" or "Book" stream of a compound file (compoundfile.h). The worksheets in their order
// (chart, macro and module sheets are left out), then the names that refer to one area of one
// sheet (built-in and hidden names, and names of formulas, constants or several areas, are
// left out; an area of all 65,536 rows counts as whole columns, one of all 256 columns as whole
// rows). Cells: numbers (NUMBER, RK, MULRK), shared strings (SST and its CONTINUE records),
// LABEL and RSTRING texts, Booleans and errors (BOOLERR), and the result a FORMULA record saved
// (a number, the text of the STRING record after it, a Boolean; an error reads as empty). A
// number reads as a date, time or Boolean by the format of its cell (exceldates.h), in the
// workbook's 1900 or 1904 date system. Texts are kept as the file has them (CR LF stays CR LF);
// BIFF5 texts are read in the workbook's code page.
// Every length, count and position the file states is checked against the file: a record that
// runs past its stream, shared strings fewer than stated, more sheets than a workbook can number
// or a cell outside its records is reported as damage.
// Does not: read workbooks encrypted with a password (FILEPASS; nor an Office file encrypted
// as a whole), nor BIFF2 to BIFF4 files (which are no compound files).
#include "workbook.h"

class XlsWorkbook : public Workbook {
public:
    // nullptr with *error set (see Workbook::open).
    static std::unique_ptr<XlsWorkbook> open(const QString& path, QString* error);
    ~XlsWorkbook() override;

    std::optional<WorkbookTable> readTable(int index, QString* error) override;

    // The most bytes the workbook stream may have, and the most sheets a workbook may list (as
    // many as its 16-bit sheet numbers can count).
    static constexpr qint64 MaxStreamBytes = 256LL * 1024 * 1024;
    static constexpr int MaxSheets = 65535;

private:
    struct Impl;
    XlsWorkbook(const QString& path, std::unique_ptr<Impl> impl, const QStringList& sheets, const QStringList& ranges);
    std::unique_ptr<Impl> d;
};
