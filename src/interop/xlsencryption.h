#pragma once
// The encryption a FILEPASS record names in an Excel 5.0/95 or 97-2003 workbook stream, with the
// password Excel gives a workbook that it only protects from changes ("VelvetSweatshop"): such
// files Excel and other readers open without asking. Three methods: RC4 (MD5 keys; FILEPASS
// version 1.1), RC4 CryptoAPI (SHA-1 keys; versions 2.2 to 4.2) and XOR obfuscation (Excel
// 5.0/95, and 97-2003 by choice). The file's verifier is checked before a cipher is made.
// The caller walks the records: their headers are never encrypted, nor are the records BOF,
// FILEPASS, USREXCL, FILELOCK, INTERFACEHDR, RRDINFO and RRDHEAD (IsClearRecord), nor the first
// four bytes of BOUNDSHEET (its stream position).
// Does not: take a password of the user's, or decrypt the Office files encrypted as a whole
// (packageencryption.h does).
#include <QByteArrayView>
#include <QString>
#include <memory>

// The password Excel encrypts a workbook with when the workbook is only protected from changes,
// as its characters and as keys take it (UTF-16, little-endian).
QByteArrayView ExcelBuiltInPassword();
QByteArray ExcelBuiltInPasswordUtf16();

class WorkbookCipher {
public:
    enum class Outcome {
        Ready,          // the built-in password fits: the cipher decrypts
        OtherPassword,  // the file has a password of its own
        UnknownMethod,  // a method this cipher does not know: *method names it
        CutShort        // the FILEPASS record is shorter than its method's data
    };
    // The cipher of a FILEPASS record's data (biff8: of Excel 97-2003, else of 5.0/95); nullptr
    // unless the outcome is Ready.
    static std::unique_ptr<WorkbookCipher> forFilePass(QByteArrayView filePass, bool biff8, Outcome* outcome,
                                                       QString* method);
    virtual ~WorkbookCipher() = default;

    // Decrypts in place n bytes that lie at stream position `at`, in a record of recordSize
    // bytes of data. Calls come in the order of the stream.
    virtual void decrypt(char* data, qint64 n, qint64 at, qint64 recordSize) = 0;

    // Whether a record of that type is never encrypted.
    static bool isClearRecord(quint16 type);
    // The bytes at the start of a record's data that stay in clear (BOUNDSHEET's position).
    static int clearBytesOf(quint16 type);
};
