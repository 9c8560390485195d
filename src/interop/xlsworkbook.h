#pragma once
// ".xls" workbooks (BIFF5 and BIFF8 in a compound file) read through freexl: its sheets in
// their order, and per cell the whole numbers, numbers, texts and dates and times freexl
// reports. freexl offers no named ranges, skips formula cells (they read as empty) and gives
// Booleans as the numbers 1 and 0. A workbook protected by a password shows freexl no sheets:
// it is refused, as is a damaged file, with freexl's reason.
#include "workbook.h"

class XlsWorkbook : public Workbook {
public:
    // nullptr with *error set (see Workbook::open).
    static std::unique_ptr<XlsWorkbook> open(const QString& path, QString* error);
    ~XlsWorkbook() override;

    std::optional<WorkbookTable> readTable(int index, QString* error) override;

private:
    XlsWorkbook(const QString& path, const void* handle, const QStringList& sheets);
    const void* handle_;
};

// freexl's text for one of its error codes.
QString FreexlErrorText(int code);
