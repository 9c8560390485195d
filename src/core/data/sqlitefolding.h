#pragma once
// Letter-case rules of SQLite connections: SQLite's own NOCASE, like(), lower() and upper()
// know ASCII only. These replacements fold by Qt's lower-case mapping and then compare the
// UTF-8 bytes, so "É" equals "é" and text sorts as PostgreSQL sorts lowered text under
// LC_COLLATE C.
#include <QByteArray>
#include <string>

struct sqlite3;

// Registers NOCASE, like() (2 and 3 arguments), lower() and upper() on the connection.
bool InstallSqliteCaseFolding(sqlite3* db);

// The replacement NOCASE: <0, 0, >0.
int FoldedCompare(const char* a, int na, const char* b, int nb);
// LIKE with % and _ over folded text; escape 0 for none.
bool FoldedLike(const QByteArray& pattern, const QByteArray& text, char32_t escape);
// The lowered code points the two above work on (QString::toLower of the decoded text).
void FoldedCodePoints(const char* s, int n, std::u32string& out);
