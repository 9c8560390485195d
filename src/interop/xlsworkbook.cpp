#include "xlsworkbook.h"

#include "workbookcells.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <freexl.h>

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// A DATE, DATETIME or TIME cell's text ("YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS", "HH:MM:SS").
QVariant dateCell(unsigned char type, const char* text)
{
    const QString t = QString::fromLatin1(text);
    QDateTime d;
    if (type == FREEXL_CELL_DATE)
        d = QDateTime(QDate::fromString(t, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    else if (type == FREEXL_CELL_DATETIME)
        d = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    else
        d = QDateTime(QDate(1899, 12, 30), QTime::fromString(t, QStringLiteral("HH:mm:ss")));
    return d.isValid() ? QVariant(d) : EmptyCell();
}

} // namespace

QString FreexlErrorText(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND: return QStringLiteral("the file cannot be read");
    case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("there is not enough memory");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE: return QStringLiteral("its compound-file header is broken");
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR: return QStringLiteral("it ends before the data it names");
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_INVALID_MINI_STREAM:
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY: return QStringLiteral("its allocation table is broken");
    case FREEXL_BIFF_INVALID_BOF:
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_BIFF_ILLEGAL_SST_INDEX: return QStringLiteral("its workbook records are broken");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return QStringLiteral("it holds no Excel workbook (an encrypted workbook looks so)");
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET: return QStringLiteral("its texts are in a character set that cannot be read");
    case FREEXL_ILLEGAL_RK_VALUE: return QStringLiteral("a number of it is broken");
    case FREEXL_CRAFTED_FILE: return QStringLiteral("its records contradict each other");
    default: return QStringLiteral("freexl error %1").arg(code);
    }
}

std::unique_ptr<XlsWorkbook> XlsWorkbook::open(const QString& path, QString* error)
{
    const void* handle = nullptr;
    const int rc = freexl_open(QFile::encodeName(path).constData(), &handle);
    if (rc != FREEXL_OK) {
        freexl_close(handle);
        *error = QStringLiteral("\"%1\" is damaged: %2.").arg(shown(path), FreexlErrorText(rc));
        return nullptr;
    }
    unsigned int count = 0, password = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count);
    freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &password);
    // freexl stops at the record that starts an encrypted stream and reports no sheets.
    if (count == 0 || password == FREEXL_BIFF_OBFUSCATED) {
        freexl_close(handle);
        *error = QStringLiteral("\"%1\" shows no sheets: it is protected by a password or damaged. "
                                "Save it without a password and try again.")
                     .arg(shown(path));
        return nullptr;
    }
    QStringList sheets;
    for (unsigned int i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle, (unsigned short)i, &name) != FREEXL_OK || !name) {
            freexl_close(handle);
            *error = QStringLiteral("\"%1\" is damaged: sheet %2 has no name.").arg(shown(path)).arg(i + 1);
            return nullptr;
        }
        sheets << QString::fromUtf8(name);
    }
    return std::unique_ptr<XlsWorkbook>(new XlsWorkbook(path, handle, sheets));
}

XlsWorkbook::XlsWorkbook(const QString& path, const void* handle, const QStringList& sheets)
    : Workbook(path, sheets, {}), handle_(handle)
{
}

XlsWorkbook::~XlsWorkbook() { freexl_close(handle_); }

std::optional<WorkbookTable> XlsWorkbook::readTable(int index, QString* error)
{
    if (index < 0 || index >= names_.size()) {
        *error = QStringLiteral("\"%1\" has no sheet %2.").arg(shown(fileName_)).arg(index);
        return std::nullopt;
    }
    const QString& sheet = names_[index];
    unsigned int rows = 0;
    unsigned short columns = 0;
    int rc = freexl_select_active_worksheet(handle_, (unsigned short)index);
    if (rc == FREEXL_OK)
        rc = freexl_worksheet_dimensions(handle_, &rows, &columns);
    if (rc != FREEXL_OK) {
        *error = QStringLiteral("\"%1\" is damaged: sheet \"%2\": %3.").arg(shown(fileName_), sheet, FreexlErrorText(rc));
        return std::nullopt;
    }
    WorkbookCells cells;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            rc = freexl_get_cell_value(handle_, r, c, &v);
            if (rc != FREEXL_OK) {
                *error = QStringLiteral("\"%1\" is damaged: sheet \"%2\": %3.")
                             .arg(shown(fileName_), sheet, FreexlErrorText(rc));
                return std::nullopt;
            }
            switch (v.type) {
            case FREEXL_CELL_INT: cells.add(int(r), c, double(v.value.int_value)); break;
            case FREEXL_CELL_DOUBLE: cells.add(int(r), c, v.value.double_value); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT: {
                const QString text = QString::fromUtf8(v.value.text_value);
                if (!text.isEmpty())
                    cells.add(int(r), c, text);
                break;
            }
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME: cells.add(int(r), c, dateCell(v.type, v.value.text_value)); break;
            default: break;
            }
        }
    }
    const auto used = cells.usedArea();
    if (!used) {
        *error = QStringLiteral("The sheet \"%1\" is empty.").arg(sheet);
        return std::nullopt;
    }
    return cells.table(*used, sheet, error);
}
