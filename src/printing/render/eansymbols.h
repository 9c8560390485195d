#pragma once
// The building blocks of the EAN and UPC symbols (ISO/IEC 15420) that the barcode encoder and the
// standalone EAN-13 routines share: number sets, parities, guards, check digits and add-ons.
// Texts hold digits only; callers filter and count them first. Module texts carry no quiet zone.
#include <QString>

namespace ean {

// The check digit of a run of digits by the GS1 rule: weight 3 on the rightmost digit, then
// alternately 1 and 3 leftwards; 10 minus the sum's remainder, 0 for 10.
int CheckDigit(const QString& digits);
// The eleven UPC-A digits of a UPC-E number system and six digits (zero suppression).
QString ExpandUpcE(const QString& sevenDigits);

// 13 digits -> 95 modules: the first digit chooses the parities of the left half.
QString Ean13Symbol(const QString& digits13);
// 8 digits -> 67 modules.
QString Ean8Symbol(const QString& digits8);
// 12 digits -> 95 modules.
QString UpcASymbol(const QString& digits12);
// Number system (0 or 1), six digits and the check digit -> 51 modules; the check digit and the
// number system choose the parities.
QString UpcESymbol(const QString& digits8);
// 2 or 5 digits -> the gap of `gap` space modules, the add-on start and the digits; an empty
// text for any other count.
QString AddOnSymbol(const QString& digits, int gap);

} // namespace ean
