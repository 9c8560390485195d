#pragma once
// ".xls" workbooks: the records of Excel 97-2003 (BIFF8) and Excel 5.0/95 (BIFF5) in the
// "Workbook" or "Book" stream of a compound file (compoundfile.h), and those of Excel 2.x, 3.0
// and 4.0 (BIFF2 to BIFF4), which make up the file alone: a worksheet, whose one sheet takes the
// file's name, or an Excel 4.0 workbook, whose sheets follow its own records in their order.
// Records of Excel 5.0 and later alone in a file, as some writers leave them, are read the same
// way (a worksheet, or a workbook's stream), in the version their BOF names or, where it names
// none, the one their layout shows. A file of records alone may mix the versions' cell records
// (Excel 2.x's INTEGER, NUMBER, LABEL, BOOLERR, FORMULA, STRING; the later NUMBER, LABEL,
// BOOLERR, FORMULA, STRING, RK, MULRK, RSTRING, LABELSST): each is read by its own layout
// whatever the BOF says, record 0x0006 by that of the FORMULA of Excel 5.0 and later where the
// BOF is of those versions (a compound file's stream holds its version's records).
// The worksheets in their order (chart, macro and module sheets are left out), then the names
// that refer to one area of one sheet (built-in and hidden names, and names of formulas,
// constants or several areas, are left out; an area of all rows counts as whole columns, one of
// all 256 columns as whole rows; the names of an Excel 4.0 workbook's sheet are that sheet's
// own, "Sheet!Name"). Cells: numbers (NUMBER, RK, MULRK, Excel 2.x's INTEGER), shared strings
// (SST and its CONTINUE records), LABEL and RSTRING texts, Booleans and errors (BOOLERR), and the
// result a FORMULA record saved (a number, the text of the STRING record after it, a Boolean; an
// error reads as empty; Excel 4.0's record number for it counts in later versions too, as some
// writers use it there). A number reads as a date, time or Boolean by the number format of its
// cell's XF (exceldates.h; before Excel 5.0 a file writes every format it uses, so only their
// codes count, and each sheet of a 4.0 workbook may have formats of its own), in the 1900 or
// 1904 date system. Texts are kept as the file has them (CR LF stays CR LF); in Excel 97 only
// shared strings carry rich-text runs and phonetic data, every other text's option byte names
// no more than its character width (a text of no characters may lack it); texts before Excel 97
// are read in the code page the file names (Excel 2.x and 3.0's ANSI and Macintosh marks
// included; a text beyond ASCII in a page the converter does not know is told, naming the page)
// or, where no CODEPAGE record names one, in that of the character set of the cell's font (of
// the first font for sheet names and names; 1252 where fonts name none, as before Excel 5.0).
// A workbook encrypted with the password Excel gives a workbook it protects only from changes
// is decrypted (xlsencryption.h).
// Every length, count and position the file states is checked against the file: a record that
// runs past its stream, more sheets than a workbook can number, a cell naming a shared string
// the table does not hold (some writers state more than they write) or a cell outside its
// records is reported as damage.
// Does not: read workbooks encrypted with a password of the user's (FILEPASS), nor an Office
// file encrypted as a whole (Workbook::open hands those to packageencryption.h).
#include "workbook.h"

class CompoundFile;

class XlsWorkbook : public Workbook {
public:
    // The file at path of records alone (it starts with a BOF record); nullptr with *error set
    // (see Workbook::open).
    static std::unique_ptr<XlsWorkbook> open(const QString& path, QString* error);
    // The workbook stream of compound, a compound file opened on the file at path.
    static std::unique_ptr<XlsWorkbook> open(const QString& path, const CompoundFile& compound, QString* error);
    // Whether a file's first bytes are a BOF record of some version: a file of Excel records.
    static bool startsWithBof(QByteArrayView head);
    ~XlsWorkbook() override;

    std::optional<WorkbookTable> readTable(int index, QString* error) override;

    // The most bytes the workbook stream (or a file of records) may have, and the most sheets a workbook may list (as
    // many as its 16-bit sheet numbers can count).
    static constexpr qint64 MaxStreamBytes = 256LL * 1024 * 1024;
    static constexpr int MaxSheets = 65535;

private:
    struct Impl;
    XlsWorkbook(const QString& path, std::unique_ptr<Impl> impl, const QStringList& sheets, const QStringList& ranges);
    std::unique_ptr<Impl> d;
};
