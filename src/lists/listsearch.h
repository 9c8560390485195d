#pragma once
// The search of the Find command over a list's recordset: from the row after the current one
// to the last, each field but the first (the record key) compared without regard to letter
// case. Numbers are compared in the form "0.00" of the user's locale, so 12.5 is found by
// "12.50", "2.5" and "12.5"; every other value as its text.
// Does not: wrap around to the rows above the start, except that a search begun on the last
// row (or past the end) starts at the first row.
#include <QString>

class Recordset;

// The text a field of a row is compared as.
QString ListSearchText(const Recordset& rs, int row, int field);

struct ListSearchResult {
    bool found = false;
    int row = -1;      // the matching row (0-based position), -1 when none
    int startRow = -1; // the row the search began at; -1 on an empty list
};

// Searches for text (trimmed; blank finds nothing and moves nothing) and makes the matching
// row current; when no row matches, the start row is made current.
ListSearchResult SearchList(Recordset& rs, const QString& text);
