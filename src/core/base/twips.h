#pragma once
#include <QString>

// Window and layout sizes are kept in twips (1440 to the inch); this is the one conversion.
int TwipsToPixels(double twips);
double PixelsToTwips(int pixels);
// A length in twips in the named unit ("TWIP", "INCH", "CM", "MM", any case); 0 for others.
float FromTwips(const QString& unit, double twips);
// A length in the named unit in twips; 0 for other unit names.
float ToTwips(const QString& unit, double length);
