/*
 * Replaces SQLite's ASCII-only case handling with versions that know the letters of other scripts.
 * InstallSqliteCaseFolding registers callbacks on a connection; the comparison and LIKE callbacks
 * reduce both sides to lowered code points through FoldedText, while lower() and upper() convert
 * through QString. FoldedCompare and FoldedLike offer the same rules to C++ callers, so results
 * there agree with those inside SQL. Apart from LIKE's two per-thread buffers, no state outlives a
 * call.
 */
#include "sqlitefolding.h"

#include <QList>
#include <QString>
#include <cstring>
#include <sqlite3.h>
#include <string>

namespace {

inline unsigned char asciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// Walks UTF-8 text as lowered code points, as QString::toLower lowers them (one character,
// U+0130, lowers to two), without building strings. Bad bytes read as U+FFFD.
class FoldedText {
public:
    // A length of zero or less gives an empty walk.
    FoldedText(const char* s, int n)
        : p_(reinterpret_cast<const unsigned char*>(s)), end_(p_ + (n > 0 ? n : 0)) {}

    bool next(char32_t& out)
    {
        // The second half of a two-character lowering goes out before more input is read; zero
        // means that nothing waits.
        if (pending_) {
            out = pending_;
            pending_ = 0;
            return true;
        }
        if (p_ >= end_)
            return false;
        const char32_t c = decode();
        if (c == 0x130) { // capital I with dot above: "i" and a combining dot
            out = U'i';
            pending_ = 0x307;
            return true;
        }
        out = c < 0x80 ? asciiLower(static_cast<unsigned char>(c)) : QChar::toLower(c);
        return true;
    }

private:
    // Needs at least one byte left, which next() checks. Each call consumes at least one byte,
    // whatever the input, so a walk over bad bytes still ends.
    char32_t decode()
    {
        const unsigned char b = *p_++;
        if (b < 0x80)
            return b;
        int extra;
        char32_t c;
        if ((b & 0xE0) == 0xC0) { extra = 1; c = b & 0x1F; }
        else if ((b & 0xF0) == 0xE0) { extra = 2; c = b & 0x0F; }
        else if ((b & 0xF8) == 0xF0) { extra = 3; c = b & 0x07; }
        else return 0xFFFD;
        // A sequence cut off by the end of the text becomes a single U+FFFD, and the rest is
        // dropped.
        if (end_ - p_ < extra)
            { p_ = end_; return 0xFFFD; }
        for (int i = 0; i < extra; ++i) {
            // Stops in front of the byte that does not continue the sequence, so that byte is
            // decoded on its own: C3 41 gives U+FFFD and then "a".
            if ((p_[i] & 0xC0) != 0x80)
                { p_ += i; return 0xFFFD; }
            c = (c << 6) | (p_[i] & 0x3F);
        }
        p_ += extra;
        // The smallest value that needs each number of extra bytes. C0 80 decodes to 0, below the
        // 0x80 required for one extra byte, so this overlong form is refused, as are surrogates
        // and values past U+10FFFF.
        static const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (c < least[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return 0xFFFD;
        return c;
    }

    const unsigned char* p_;
    const unsigned char* end_;
    char32_t pending_ = 0;
};

} // namespace

// Folded code points of UTF-8 text.
void FoldedCodePoints(const char* s, int n, std::u32string& out)
{
    out.clear();
    FoldedText t(s, n);
    char32_t c;
    while (t.next(c))
        out.push_back(c);
}

namespace {

// Pattern match with % (any run) and _ (one character); backtracks to the last % only.
bool likeMatch(const std::u32string& p, const std::u32string& t, char32_t escape)
{
    size_t pi = 0, ti = 0;
    size_t starP = std::u32string::npos, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size()) {
            char32_t pc = p[pi];
            // An escape that ends the pattern has nothing to protect and is handled like any other
            // character. An escaped character that differs from the text falls through to the
            // backtracking below.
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
        // Lets the last % take one more character and tries the rest of the pattern again. Earlier
        // % signs need no second try, since their shortest match leaves the most text for what
        // follows.
        pi = starP;
        ti = ++starT;
    }
    // The text is used up, so whatever remains of the pattern must be able to match nothing.
    while (pi < p.size() && p[pi] == U'%')
        ++pi;
    return pi == p.size();
}

int nocaseCollation(void*, int na, const void* a, int nb, const void* b)
{
    return FoldedCompare(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

// SQLite passes the pattern first: "x LIKE y" arrives as like(y, x), with the ESCAPE character as
// an optional third argument. A NULL in any argument makes the result NULL.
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
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int np = sqlite3_value_bytes(argv[0]);
    const char* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int nt = sqlite3_value_bytes(argv[1]);
    // Kept per thread so that a scan over many rows reuses the memory; FoldedCodePoints clears
    // them before filling.
    thread_local std::u32string fp, ft;
    FoldedCodePoints(p, np, fp);
    FoldedCodePoints(t, nt, ft);
    // The pattern has been lowered, so the escape must be too: with ESCAPE 'X', the pattern "aX%"
    // is now "ax%". An escape that lowers to two code points stays as it was.
    if (escape) {
        std::u32string fe;
        const QByteArray eu = QString(QString::fromUcs4(&escape, 1)).toUtf8();
        FoldedCodePoints(eu.constData(), int(eu.size()), fe);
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
    // The converted bytes die when this function returns, so SQLite is told to take its own copy.
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

} // namespace

int FoldedCompare(const char* a, int na, const char* b, int nb)
{
    // Equal ASCII runs need no decoding (ASCII letters lower to ASCII, nothing else to them
    // but Kelvin's K and the like, which the decoding below meets).
    int i = 0;
    const int n = na < nb ? na : nb;
    for (; i < n; ++i) {
        const unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        // Everything before i was ASCII on both sides, so i is a character boundary in both texts
        // and decoding can start there.
        if ((ca | cb) >= 0x80)
            break;
        const unsigned char la = asciiLower(ca), lb = asciiLower(cb);
        if (la != lb)
            return la < lb ? -1 : 1;
    }
    // Lowered code points compare as the UTF-8 bytes of the lowered text do.
    FoldedText x(a + i, na - i), y(b + i, nb - i);
    for (;;) {
        char32_t ca, cb;
        const bool ha = x.next(ca), hb = y.next(cb);
        // When one text runs out first, it sorts first: "ab" comes before "abc". Both ending
        // together means equal.
        if (!ha || !hb)
            return ha == hb ? 0 : (ha ? 1 : -1);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
}

bool FoldedLike(const QByteArray& pattern, const QByteArray& text, char32_t escape)
{
    std::u32string fp, ft;
    FoldedCodePoints(pattern.constData(), int(pattern.size()), fp);
    FoldedCodePoints(text.constData(), int(text.size()), ft);
    return likeMatch(fp, ft, escape);
}

// Returns false for a null connection or at the first registration that fails; the ones made
// before it stay in place. An index or ORDER BY using NOCASE then follows FoldedCompare, so an
// index built under another NOCASE order does not fit this connection.
bool InstallSqliteCaseFolding(sqlite3* db)
{
    if (!db)
        return false;
    // Deterministic functions give the same result for the same arguments, which lets SQLite
    // factor out repeated calls and accept them in index expressions.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    bool ok = sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, nocaseCollation, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function_v2(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function_v2(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function_v2(db, "lower", 1, flags, nullptr, caseFunction<false>, nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function_v2(db, "upper", 1, flags, nullptr, caseFunction<true>, nullptr, nullptr, nullptr) == SQLITE_OK;
    return ok;
}
