/*
 * Matches the three label kinds by exact, case-sensitive name.
 */
#include "rendercontext.h"

bool IsLabelKind(const QString& kind)
{
    return kind == QLatin1String("Product") || kind == QLatin1String("CustomerLabel") ||
           kind == QLatin1String("VendorLabel");
}
