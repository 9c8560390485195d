#pragma once
// The grid step of the designer: typed in millimetres, kept in whole twips.
#include <QString>
#include <optional>

// The step the designer opens with (2 mm shown, 114 twips kept until the box is left).
inline constexpr int InitialGridStep = 114;

// The step of a typed number of millimetres: the whole part of mm x 56.7 (2 gives 113, 0.5
// gives 28). nullopt for a text that is no number (in the user's locale) or a step below one
// twip or beyond 32 bits: the dot grid and snapping need a whole step of at least 1.
std::optional<int> GridStepFromText(const QString& text);
// Why a text was refused.
QString GridStepRefusal();
