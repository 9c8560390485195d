/*
 * Tells the kind of a workbook from the file's first eight bytes and hands the path to the
 * matching reader. An encrypted package is decrypted first, and its bytes then go to the reader
 * that also takes plain packages. The base class keeps the one list of names that both readers
 * fill through its constructor, and a lookup by name ends in the reader's own readTable by index.
 */
#include "workbook.h"

#include "compoundfile.h"
#include "packageencryption.h"
#include "workbookcells.h"
#include "xlsworkbook.h"
#include "xlsxworkbook.h"

#include <QDir>
#include <QFile>

std::unique_ptr<Workbook> Workbook::open(const QString& path, QString* error)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("\"%1\" cannot be opened: %2.").arg(shown, file.errorString());
        return nullptr;
    }
    // A shorter file yields fewer bytes, so the compound file test, which compares all eight,
    // cannot match it.
    const QByteArray head = file.read(8);
    if (head.isEmpty()) {
        *error = QStringLiteral("\"%1\" is empty.").arg(shown);
        return nullptr;
    }
    if (head.startsWith(QByteArrayLiteral("PK\x03\x04")))
        return XlsxWorkbook::open(path, error);
    if (head == QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        // An ".xls" of Excel 5.0 and later, or an ".xlsx" encrypted with a password.
        CompoundFile compound;
        QString detail;
        if (!compound.open(&file, &detail)) {
            *error = WorkbookDamaged(path, detail);
            return nullptr;
        }
        // The compound file already parsed is passed on, so the reader need not open it again.
        if (!compound.hasStream(QStringLiteral("EncryptedPackage")))
            return XlsWorkbook::open(path, compound, error);
        DecryptedPackage d = DecryptPackage(compound, XlsxWorkbook::MaxPackageBytes);
        file.close();
        // Only Decrypted returns from inside the switch; the other outcomes set *error and share
        // the nullptr below.
        switch (d.outcome) {
        case DecryptedPackage::Outcome::Decrypted: return XlsxWorkbook::open(path, d.package, error);
        case DecryptedPackage::Outcome::OtherPassword: *error = WorkbookProtected(path); break;
        case DecryptedPackage::Outcome::UnknownMethod: *error = WorkbookEncryptedBy(path, d.detail); break;
        case DecryptedPackage::Outcome::Damaged: *error = WorkbookDamaged(path, d.detail); break;
        case DecryptedPackage::Outcome::TooLarge:
            *error = QStringLiteral("\"%1\" is too large to read: its encrypted package has more than %2 bytes.")
                         .arg(shown)
                         .arg(XlsxWorkbook::MaxPackageBytes);
            break;
        }
        return nullptr;
    }
    if (XlsWorkbook::startsWithBof(head))
        return XlsWorkbook::open(path, error);
    *error = QStringLiteral("\"%1\" is not an Excel workbook.").arg(shown);
    return nullptr;
}

// Ranges follow the sheets, so sheetCount_ alone tells them apart: with 3 sheets and 2 ranges,
// indexes 3 and 4 are ranges.
Workbook::Workbook(const QString& fileName, const QStringList& sheets, const QStringList& ranges)
    : fileName_(fileName), names_(sheets + ranges), sheetCount_(int(sheets.size()))
{
}

Workbook::~Workbook() = default;

std::optional<WorkbookTable> Workbook::readTable(const QString& name, QString* error)
{
    // The first match wins, so a sheet hides a range of the same name.
    const qsizetype index = names_.indexOf(name);
    if (index < 0) {
        *error = QStringLiteral("\"%1\" has no sheet or named range \"%2\".")
                     .arg(QDir::toNativeSeparators(fileName_), name);
        return std::nullopt;
    }
    return readTable(int(index), error);
}
