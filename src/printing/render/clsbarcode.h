#pragma once
// The barcode encoder: a text to the modules of a linear barcode in one of eleven symbologies
// ("1" a bar module, "0" a space module, five space modules of quiet zone at each end; POSTNET
// one character per bar, "1" full and "0" half height, no quiet zone) and the text that goes
// under the bars.
//
// It draws nothing and shows nothing: a refused text leaves its reason in `refusal` for the
// caller to report (the texts users know, carriage returns kept), and failures that are not a
// plain refusal also go to the `Error` handler. Every refusal is complete: no bars, `pbDataCode`
// and `pbSupplement` empty. Nothing of one call carries into the next.
#include <QList>
#include <QString>
#include <functional>

// Type numbers of the symbologies, as BarcodeTypeCode gives them.
namespace BarType {
enum : int { Codabar = 0, Code128 = 1, Code25 = 2, Code39 = 3, Ean8 = 4, Ean13 = 5, Itf = 6, Msi = 7, Postnet = 8, UpcA = 9, UpcE = 10 };
}

// The number every failure of the encoder carries (application errors' base plus 600).
constexpr long BarcodeErrorNumber = -2147220904;

// The type number of a symbology name as templates store it, compared whole in any case:
// CODE39 and CODE39S 3, CODABAR 0, CODE128 1, CODE25 2, EAN13 5, EAN8 4, ITF 6, MSI 7,
// POSTNET 8, UPCA 9, UPCE 10; every other name (the empty one too) 0, Codabar.
int BarcodeTypeCode(const QString& name);

// Keeps the digits 0-9 of a text in their order and drops everything else.
void KeepDigits(QString& text);


// One bar of a module text: left edge and width, in the unit of the module width.
struct BarSpan {
    long left = 0;
    long width = 0;
    bool operator==(const BarSpan&) const = default;
};
// Bar n at index n - 1.
using BarTable = QList<BarSpan>;
// The bars (maximal runs of "1") of a module text, each module `moduleWidth` wide.
BarTable FillBarTable(const QString& modules, long moduleWidth);

class clsBarCode {
public:
    // codePage: the Windows page of Code 128's start, switch and shift characters (1250 to 1257;
    // any other is taken as 1252).
    explicit clsBarCode(int codePage = 1252);

    int mbtBarCodeType = 0;  // type number of the last BarEncode
    QString pbDataCode;      // text under the bars of the last BarEncode
    QString pbSupplement;    // add-on digits of the last EAN or UPC encoding
    QString refusal;         // why the last BarEncode refused; empty when it encoded

    // Encodes `DataToEncode` in symbology `TypeOfBarCode`. IncludeCheckDigit asks for the
    // optional check character of industrial 2 of 5, Code 39, ITF and POSTNET; Compress prints
    // a UPC-A number as UPC-E. A refusal returns "0000000000" when it has a message of its own,
    // "" when it went to Error only (Code 39 over 32 characters, a Code 128 character outside
    // its code set or code page).
    QString BarEncode(const QString& DataToEncode, int TypeOfBarCode, bool IncludeCheckDigit, bool Compress);
    bool refused() const { return !refusal.isEmpty(); }

    // The EAN-13 check digit of the first 12 digits of a text (other characters skipped).
    // Throws AppError when the text holds fewer than 12 digits.
    int Ean13CheckDigit(const QString& text) const;
    // Fills `table` with the bars of a module text, each module lngWidth wide; the bar count.
    long PrintBarCode(const QString& DataCode, long lngWidth, BarTable& table) const;

    // Told of every failure that is not a plain refusal (the number is BarcodeErrorNumber).
    // There is no Cancel: every failure refuses.
    std::function<void(long ErrorNumber, const QString& Source, const QString& Description)> Error;

private:
    QString encodeCodabar(const QString& text);
    QString encodeCode128(const QString& text);
    QString encodeCode25(const QString& text, bool check);
    QString encodeCode39(const QString& text, bool check);
    QString encodeItf(const QString& text, bool check);
    QString encodeMsi(const QString& text);
    QString encodePostnet(const QString& text, bool check);
    QString encodeEan13(const QString& text);
    QString encodeEan8(const QString& text);
    QString encodeUpcA(const QString& text, bool compress);
    QString encodeUpcE(const QString& text);

    // The common EAN/UPC steps: digits counted against base (the count without check digit),
    // split into data and add-on, a supplied check digit verified. False after a refusal.
    bool splitRetail(const QString& text, int base, const QString& countMessage, QString& data,
                     QString& addOn, const std::function<int(const QString&)>& check);

    void refuse(const QString& message);
    void raise(const QString& source, const QString& description);

    int codePage_;
    bool failed_ = false;
    bool messageGiven_ = false;
};
