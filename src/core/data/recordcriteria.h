#pragma once
// The criteria of a recordset's Find and Filter: "Field op value" conditions (op one of
// = <> < > <= >= LIKE; value 'text' with '' inside, #date#, a number, True, False or Null;
// LIKE takes * and % as wildcards), joined by AND and OR, with parentheses.
// Values compare as the recordset's fields do: numbers by value, dates by time, text without
// regard to letter case. Not handled: expressions, functions, IN or BETWEEN.
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

struct Criterion {
    enum Op { Eq, Ne, Lt, Gt, Le, Ge, Like } op = Eq;
    int field = -1;
    QVariant value; // invalid: Null
};

struct CriteriaNode {
    enum Kind { Leaf, And, Or } kind = Leaf;
    Criterion leaf;
    std::vector<CriteriaNode> children;
};

// Parses criteria, naming fields through fieldIndex (-1 for an unknown name). Bad criteria,
// an unknown field among them, throw AppError 3001.
CriteriaNode ParseCriteria(const QString& text, const std::function<int(const QString&)>& fieldIndex);
// Whether a field value meets one condition (Null only meets "= Null", and "<> Null" only a
// value that is not Null).
bool CriterionMatches(const Criterion& c, const QVariant& v);
// Orders two values that are not Null: <0, 0, >0.
int CompareValues(const QVariant& a, const QVariant& b);
