#include "gridstep.h"

#include "core/base/values.h"

#include <cmath>
#include <limits>

std::optional<int> GridStepFromText(const QString& text)
{
    const std::optional<double> mm = ParseNumber(text.trimmed());
    if (!mm || !std::isfinite(*mm))
        return std::nullopt;
    // 56.7 twips per millimetre, as 567 per ten, so that whole numbers of millimetres are exact.
    const double twips = std::floor(*mm * 567.0 / 10.0);
    if (twips < 1 || twips > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return int(twips);
}

QString GridStepRefusal()
{
    return QStringLiteral("The grid step must be a number of millimetres, at least 0.02 and at most 37000000.");
}
