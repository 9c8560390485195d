#pragma once
// Window and layout sizes are kept in twips (1440 to the inch); this is the one conversion.
int TwipsToPixels(double twips);
double PixelsToTwips(int pixels);
