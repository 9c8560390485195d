/*
 * Replaces SQLite's ASCII-only NOCASE, LIKE, lower and upper with versions that fold case through
 * Qt's Unicode mapping. InstallSqliteCaseFolding registers the callbacks on one connection: the
 * collation goes to FoldedCompare, and LIKE folds both sides to code points before likeMatch
 * compares them. FoldedLike gives C++ callers the same matching without a database. Pure ASCII
 * text takes shorter paths that build no QString.
 */
#include "sqlitefolding.h"

#include <QList>
#include <QString>
#include <cstring>
#include <sqlite3.h>
#include <string>

namespace {

inline unsigned char asciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

QByteArray foldedUtf8(const char* s, int n) { return QString::fromUtf8(s, n).toLower().toUtf8(); }

// Folded code points of UTF-8 text; ASCII without a detour through QString.
void foldedCodePoints(const char* s, int n, std::u32string& out)
{
    out.clear();
    bool ascii = true;
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        out.resize(n);
        for (int i = 0; i < n; ++i)
            out[i] = asciiLower(static_cast<unsigned char>(s[i]));
        return;
    }
    const QString lowered = QString::fromUtf8(s, n).toLower();
    out.reserve(lowered.size());
    for (int i = 0; i < lowered.size(); ++i) {
        const QChar c = lowered.at(i);
        // QString holds UTF-16, so a surrogate pair is joined into one code point; otherwise _
        // would match only half of such a character. A lone surrogate is passed on as it is.
        if (c.isHighSurrogate() && i + 1 < lowered.size() && lowered.at(i + 1).isLowSurrogate()) {
            out.push_back(QChar::surrogateToUcs4(c, lowered.at(i + 1)));
            ++i;
        } else {
            out.push_back(c.unicode());
        }
    }
}

// Pattern match with % (any run) and _ (one character); backtracks to the last % only.
bool likeMatch(const std::u32string& p, const std::u32string& t, char32_t escape)
{
    size_t pi = 0, ti = 0;
    // starP is the pattern position after the last %, starT the text position where its run ends.
    // Pattern a%bc on text abxbc: % gives starP 2 and starT 1; b matches but c fails on x, so
    // starT grows to 2, fails again, then to 3, where bc matches up to the end.
    size_t starP = std::u32string::npos, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size()) {
            char32_t pc = p[pi];
            // Tested before % and _, because an escaped wildcard is an ordinary character. An
            // escape that ends the pattern has nothing to escape and is treated like any other
            // character.
            if (escape && pc == escape && pi + 1 < p.size()) {
                if (p[pi + 1] == t[ti]) {
                    pi += 2;
                    ++ti;
                    continue;
                }
            } else if (pc == U'%') {
                starP = ++pi;
                starT = ti;
                continue;
            } else if (pc == U'_' || pc == t[ti]) {
                ++pi;
                ++ti;
                continue;
            }
        }
        if (starP == std::u32string::npos)
            return false;
        pi = starP;
        ti = ++starT;
    }
    // The text is used up; any % left over can still match an empty run.
    while (pi < p.size() && p[pi] == U'%')
        ++pi;
    return pi == p.size();
}

int nocaseCollation(void*, int na, const void* a, int nb, const void* b)
{
    return FoldedCompare(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    char32_t escape = 0;
    if (argc == 3) {
        const char* e = reinterpret_cast<const char*>(sqlite3_value_text(argv[2]));
        const QString es = QString::fromUtf8(e, sqlite3_value_bytes(argv[2]));
        const auto ucs = es.toUcs4();
        if (ucs.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = ucs.front();
    }
    // SQLite passes the pattern first: X LIKE Y arrives as like(Y, X). The byte count is read
    // after sqlite3_value_text, since that call may convert the value to UTF-8 and change its
    // length.
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int np = sqlite3_value_bytes(argv[0]);
    const char* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int nt = sqlite3_value_bytes(argv[1]);
    // Kept per thread, so that a scan over many rows reuses the memory of both buffers.
    thread_local std::u32string fp, ft;
    foldedCodePoints(p, np, fp);
    foldedCodePoints(t, nt, ft);
    if (escape) {
        std::u32string fe;
        const QByteArray eu = QString(QString::fromUcs4(&escape, 1)).toUtf8();
        foldedCodePoints(eu.constData(), int(eu.size()), fe);
        // The pattern is already folded, so the escape has to be folded too: with ESCAPE 'X' the
        // folded pattern holds x. When folding does not give exactly one code point, the escape
        // stays as given.
        escape = fe.size() == 1 ? fe[0] : escape;
    }
    sqlite3_result_int(ctx, likeMatch(fp, ft, escape) ? 1 : 0);
}

template <bool Upper>
void caseFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const char* s = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QString text = QString::fromUtf8(s, sqlite3_value_bytes(argv[0]));
    const QByteArray out = (Upper ? text.toUpper() : text.toLower()).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because out dies on return.
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

} // namespace

int FoldedCompare(const char* a, int na, const char* b, int nb)
{
    // ASCII letters fold to ASCII and nothing else folds to them but a few non-ASCII letters,
    // so equal ASCII prefixes can be skipped; the rest goes through Qt's mapping.
    int i = 0;
    const int n = na < nb ? na : nb;
    for (; i < n; ++i) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca >= 0x80 || cb >= 0x80)
            break;
        const unsigned char la = asciiLower(ca), lb = asciiLower(cb);
        if (la != lb)
            return la < lb ? -1 : 1;
    }
    // Both sides are equal up to the shorter length. If the longer one goes on with an ASCII byte,
    // length alone decides: ab sorts before abc.
    if (i == n && (i == na || static_cast<unsigned char>(a[i]) < 0x80) && (i == nb || static_cast<unsigned char>(b[i]) < 0x80))
        return na == nb ? 0 : (na < nb ? -1 : 1);
    // Only ASCII bytes were skipped, so both rests begin at a character boundary and can be
    // decoded on their own.
    const QByteArray fa = foldedUtf8(a + i, na - i);
    const QByteArray fb = foldedUtf8(b + i, nb - i);
    const int m = int(fa.size() < fb.size() ? fa.size() : fb.size());
    const int c = std::memcmp(fa.constData(), fb.constData(), size_t(m));
    if (c != 0)
        return c < 0 ? -1 : 1;
    return fa.size() == fb.size() ? 0 : (fa.size() < fb.size() ? -1 : 1);
}

bool FoldedLike(const QByteArray& pattern, const QByteArray& text, char32_t escape)
{
    std::u32string fp, ft;
    foldedCodePoints(pattern.constData(), int(pattern.size()), fp);
    foldedCodePoints(text.constData(), int(text.size()), ft);
    return likeMatch(fp, ft, escape);
}

bool InstallSqliteCaseFolding(sqlite3* db)
{
    if (!db)
        return false;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // The built-in names are replaced for this connection only. Indexes on NOCASE columns are
    // ordered by this collation, so a change to the order FoldedCompare gives calls for a REINDEX.
    bool ok = sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, nocaseCollation, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function_v2(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
    // SQLite calls the three-argument form for LIKE with ESCAPE. After a failure the later
    // registrations are skipped, but the earlier ones stay in place.
    ok = ok && sqlite3_create_function_v2(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function_v2(db, "lower", 1, flags, nullptr, caseFunction<false>, nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function_v2(db, "upper", 1, flags, nullptr, caseFunction<true>, nullptr, nullptr, nullptr) == SQLITE_OK;
    return ok;
}
