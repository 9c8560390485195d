/*
 * Converts between database text and Qt values, and reads SQL and connection strings for what a
 * driver needs. coerce brings a value to a FieldType, with nullOf for nulls and parseIsoDateTime
 * for date text. SQL is not fully parsed: tokenize feeds the functions that look for spellings,
 * relations and the base table, while numberedPlaceholders scans the bytes itself, since all but
 * the '?' must come out as written. The state that changes between calls is the date cache, one
 * per thread, and the last_ text of a ReusedText.
 */
#include "dbinternal.h"

#include "connectionstring.h"

#include <QRegularExpression>
#include <QSet>
#include <charconv>

namespace dbi {

// Returns the number of units written, or -1 when the text has to go to Qt's decoder; dst may be
// partly filled by then. dst needs room for len units: sequences of one to three bytes give one
// unit and those of four give two, so the output never outgrows the input.
qsizetype utf8ToUtf16Whole(char16_t* dst, const char* src, qsizetype len)
{
    const auto* s = reinterpret_cast<const unsigned char*>(src);
    if (len >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF)
        return -1; // Qt drops the mark
    qsizetype i = 0, o = 0;
    while (i < len) {
#ifdef __SSE2__
        // ASCII sixteen bytes at a time. All sixteen are widened: those from the first other
        // byte on are written over by what follows, as o never passes i.
        if (len - i >= 16) {
            // The sixteen units stored below stay inside dst: o <= i and len - i >= 16 give o + 16
            // <= len. Loads and stores are the unaligned kind, as i and o can take any value.
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + o), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + o + 8), _mm_unpackhi_epi8(bytes, zero));
            const unsigned high = unsigned(_mm_movemask_epi8(bytes));
            if (high == 0) {
                i += 16;
                o += 16;
                continue;
            }
            // Bit k of high is set when byte k is 0x80 or more. high is not 0 here, as
            // __builtin_ctz requires. With "abc" before an é the lowest set bit is 3: three units
            // are kept and the code below decodes the é at s[i].
            const int ascii = __builtin_ctz(high);
            i += ascii;
            o += ascii;
        }
#endif
        const unsigned b = s[i];
        if (b < 0x80) {
            dst[o++] = char16_t(b);
            ++i;
        } else if (b >= 0xC2 && b <= 0xDF) {
            // 0xC0 and 0xC1 could start only overlong forms, so they fall to the refusal at the
            // bottom. C3 A9 gives (3 << 6) | 0x29 = 0xE9, an é.
            if (len - i < 2 || (s[i + 1] & 0xC0) != 0x80)
                return -1;
            dst[o++] = char16_t(((b & 0x1F) << 6) | (s[i + 1] & 0x3F));
            i += 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            // The length is tested first, so a sequence cut off at the end is not read past len.
            if (len - i < 3 || (s[i + 1] & 0xC0) != 0x80 || (s[i + 2] & 0xC0) != 0x80)
                return -1;
            const unsigned cp = ((b & 0x0F) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
            // overlong forms, surrogates and noncharacters are Qt's to judge
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF) || (cp >= 0xFDD0 && cp <= 0xFDEF) || cp >= 0xFFFE)
                return -1;
            dst[o++] = char16_t(cp);
            i += 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            if (len - i < 4 || (s[i + 1] & 0xC0) != 0x80 || (s[i + 2] & 0xC0) != 0x80 || (s[i + 3] & 0xC0) != 0x80)
                return -1;
            const unsigned cp =
                ((b & 0x07) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
            // The last test catches the two noncharacters that end each plane, such as U+1FFFE and
            // U+1FFFF.
            if (cp < 0x10000 || cp > 0x10FFFF || (cp & 0xFFFE) == 0xFFFE)
                return -1;
            // 0xD7C0 is 0xD800 less 0x10000 >> 10, which saves subtracting 0x10000 from cp first.
            // U+1F600 gives 0xD7C0 + 0x7D = 0xD83D and then 0xDE00.
            dst[o++] = char16_t(0xD7C0 + (cp >> 10));
            dst[o++] = char16_t(0xDC00 | (cp & 0x3FF));
            i += 4;
        } else {
            return -1;
        }
    }
    return o;
}

QString utf8Text(const char* p, qsizetype len)
{
    // Lengths of zero and below keep the meaning fromUtf8 gives them, such as -1 for text ended by
    // a NUL.
    if (len <= 0)
        return QString::fromUtf8(p, len);
    QString text(len, Qt::Uninitialized);
    const qsizetype n = utf8ToUtf16(reinterpret_cast<char16_t*>(text.data()), p, len);
    // The quick conversion gave up, so Qt decodes the whole text again from its start and the
    // partly filled one is dropped.
    if (n < 0)
        return QString::fromUtf8(p, len);
    if (n != len)
        text.resize(n);
    return text;
}

QVariant ReusedText::valueInNewRoom(const char* p, qsizetype len)
{
    if (len <= 0 || len > MaxReused)
        return textValue(p, len);
    // The variant shares the buffer of last_ by Qt's implicit sharing. Values handed out earlier
    // hold on to their own buffer when last_ is replaced.
    last_ = utf8Text(p, len);
    return QVariant(last_);
}

QVariant nullOf(FieldType t)
{
    // Copied: making a null value by its type costs several times more.
    static const QVariant integer(QMetaType::fromType<qlonglong>()), number(QMetaType::fromType<double>()),
        yesNo(QMetaType::fromType<bool>()), date(QMetaType::fromType<QDateTime>()),
        bytes(QMetaType::fromType<QByteArray>()), text(QMetaType::fromType<QString>());
    // The nulls are valid variants that carry a type, unlike QVariant(). Empty has no type of its
    // own and gets the text null.
    switch (t) {
    case FieldType::Integer: return integer;
    case FieldType::Double: return number;
    case FieldType::Boolean: return yesNo;
    case FieldType::Date: return date;
    case FieldType::Binary: return bytes;
    case FieldType::Text:
    case FieldType::Empty: break;
    }
    return text;
}

namespace {
// Needs n readable characters, which the caller checks by length, and takes nothing but digits: no
// sign, no blank. On false, out may hold the digits read so far.
bool digits(const char* s, int n, int& out)
{
    out = 0;
    for (int i = 0; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}
} // namespace

// One cache per thread, so no lock is needed; a reference from here must stay on its thread.
static QHash<qint64, QDateTime>& dateCache()
{
    thread_local QHash<qint64, QDateTime> cache;
    return cache;
}

QDateTime parseIsoDateTime(const char* s, int len)
{
    int y, mo, d, h = 0, mi = 0, sec = 0, ms = 0;
    // The length comes first, as it makes the fixed positions up to s[9] readable. A date alone
    // leaves the time at midnight.
    if (len < 10 || s[4] != '-' || s[7] != '-' || !digits(s, 4, y) || !digits(s + 5, 2, mo) || !digits(s + 8, 2, d))
        return {};
    if (len > 10) {
        if ((s[10] != ' ' && s[10] != 'T') || len < 16 || s[13] != ':' || !digits(s + 11, 2, h) || !digits(s + 14, 2, mi))
            return {};
        int p = 16;
        // Seconds are optional, but need both digits: with "10:20:5" p stays at 16 and the length
        // test below refuses the text.
        if (len >= 19 && s[16] == ':') {
            if (!digits(s + 17, 2, sec))
                return {};
            p = 19;
            if (p < len && s[p] == '.') {
                int q = p + 1, frac = 0, nd = 0;
                while (q < len && s[q] >= '0' && s[q] <= '9') {
                    // Digits after the third are read but dropped, not rounded: ".1239" gives 123.
                    if (nd < 3) {
                        frac = frac * 10 + (s[q] - '0');
                        ++nd;
                    }
                    ++q;
                }
                // Short fractions are filled up to milliseconds: ".5" goes 5, 50, 500.
                while (nd < 3) {
                    frac *= 10;
                    ++nd;
                }
                ms = frac;
                p = q;
            }
        }
        // Whatever is left over refuses the text, so a "Z" or "+02:00" is not silently read as
        // local time.
        if (p != len)
            return {};
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, sec, ms);
    if (!date.isValid() || !time.isValid())
        return {};
    // Local date-times cost the C library a look at the time zone file each; results repeat.
    QHash<qint64, QDateTime>& cache = dateCache();
    // Day number times the milliseconds of a day, plus those since midnight, so two different
    // moments cannot share a key.
    const qint64 key = date.toJulianDay() * 86400000 + time.msecsSinceStartOfDay();
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return it.value();
    // Bounds the memory: a full cache is emptied at once and fills again from the next results.
    if (cache.size() >= 8192)
        cache.clear();
    const QDateTime dt(date, time);
    cache.insert(key, dt);
    return dt;
}

// Empties the cache of the calling thread; those of other threads stay as they are.
void resetDateCache() { dateCache().clear(); }

FieldType typeFromDeclared(const QByteArray& declared, int* size)
{
    const QByteArray decl = declared.toUpper();
    if (size) {
        *size = 0;
        // The first number in the brackets is the size: VARCHAR(50) gives 50, NUMERIC(10,2) gives
        // 10. Without brackets, or with a word in them, it is 0.
        const int open = int(decl.indexOf('('));
        if (open >= 0) {
            const int close = int(decl.indexOf(')', open));
            const QByteArray inner = decl.mid(open + 1, close - open - 1);
            *size = inner.split(',').value(0).trimmed().toInt();
        }
    }
    if (decl.isEmpty())
        return FieldType::Empty;
    // Parts of the name are matched in order and the first hit decides: TIMESTAMP is a Date
    // through TIME, BIGINT an Integer through INT.
    if (decl.contains("BOOL") || decl.startsWith("BIT") || decl.contains("YESNO"))
        return FieldType::Boolean;
    if (decl.contains("DATE") || decl.contains("TIME"))
        return FieldType::Date;
    if (decl.contains("INT"))
        return FieldType::Integer;
    if (decl.contains("CHAR") || decl.contains("TEXT") || decl.contains("CLOB"))
        return FieldType::Text;
    if (decl.contains("BLOB") || decl.contains("BINARY") || decl.contains("BYTEA"))
        return FieldType::Binary;
    if (decl.contains("REAL") || decl.contains("FLOA") || decl.contains("DOUB") || decl.contains("NUMERIC") ||
        decl.contains("DECIMAL") || decl.contains("MONEY"))
        return FieldType::Double;
    // An unknown type is Empty, for which coerce leaves values other than nulls as they are.
    return FieldType::Empty;
}

QVariant coerce(const QVariant& v, FieldType t)
{
    if (!v.isValid())
        return v;
    // An invalid variant was passed through above; a null one is exchanged for the null of the
    // wanted type, whatever type it had.
    if (v.isNull())
        return nullOf(t);
    const int id = v.metaType().id();
    switch (t) {
    case FieldType::Boolean:
        if (id == QMetaType::Bool)
            return v;
        if (id == QMetaType::QString) {
            const QString s = v.toString().trimmed().toLower();
            if (s == "true" || s == "t")
                return true;
            if (s == "false" || s == "f")
                return false;
            bool ok = false;
            // Number text counts as well: "1" is true and "0.0" false, while "maybe" stays a
            // string.
            const double d = s.toDouble(&ok);
            return ok ? QVariant(d != 0) : v;
        }
        return QVariant(v.toDouble() != 0);
    case FieldType::Integer:
        if (id == QMetaType::LongLong)
            return v;
        if (id == QMetaType::Int || id == QMetaType::Short || id == QMetaType::UInt || id == QMetaType::Long ||
            id == QMetaType::Bool || id == QMetaType::ULongLong)
            return QVariant(v.toLongLong());
        if (id == QMetaType::Double) {
            const double d = v.toDouble();
            // Whole numbers alone become integers: 3.0 gives 3, but 3.5 stays a double rather than
            // lose its fraction.
            return d == double(qlonglong(d)) ? QVariant(qlonglong(d)) : v;
        }
        if (id == QMetaType::QString) {
            bool ok = false;
            // Text that is no whole number, such as "12.5", stays a string, so a caller cannot
            // rely on getting an integer.
            const qlonglong n = v.toString().trimmed().toLongLong(&ok);
            return ok ? QVariant(n) : v;
        }
        return v;
    case FieldType::Double:
        if (id == QMetaType::Double)
            return v;
        if (id == QMetaType::QString) {
            bool ok = false;
            const double d = v.toString().trimmed().toDouble(&ok);
            return ok ? QVariant(d) : v;
        }
        if (v.canConvert<double>())
            return QVariant(v.toDouble());
        return v;
    case FieldType::Date:
        if (id == QMetaType::QDateTime)
            return v;
        if (id == QMetaType::QDate)
            return QVariant(QDateTime(v.toDate(), QTime(0, 0)));
        if (id == QMetaType::QString) {
            const QByteArray s = v.toString().trimmed().toUtf8();
            // Date text in another form than parseIsoDateTime reads is returned as the string it
            // was.
            const QDateTime dt = parseIsoDateTime(s.constData(), int(s.size()));
            return dt.isValid() ? QVariant(dt) : v;
        }
        return v;
    case FieldType::Binary:
        return id == QMetaType::QByteArray ? v : QVariant(v.toByteArray());
    case FieldType::Text:
        if (id == QMetaType::QString)
            return v;
        if (id == QMetaType::QByteArray)
            return QVariant(QString::fromUtf8(v.toByteArray()));
        // Numbers and dates keep their type here; asking for Text does not turn them into strings.
        return v;
    case FieldType::Empty: break;
    }
    return v;
}

namespace {

// Quoted holds the bare name without its delimiters, whereas a string Literal keeps its
// apostrophes. depth counts the open brackets around the token.
struct Token {
    enum Kind { Word, Quoted, Punct, Literal } kind;
    QString text;
    int depth;
};

// Splits SQL into words, quoted names, punctuation and literals; comments are dropped.
QVector<Token> tokenize(const QString& sql)
{
    QVector<Token> out;
    const int n = int(sql.size());
    int depth = 0;
    for (int i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == '-' && i + 1 < n && sql.at(i + 1) == '-') {
            while (i < n && sql.at(i) != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && sql.at(i + 1) == '*') {
            const int e = int(sql.indexOf("*/", i + 2));
            i = e < 0 ? n : e + 2;
        } else if (c == '\'') {
            int j = i + 1;
            while (j < n) {
                if (sql.at(j) == '\'') {
                    if (j + 1 < n && sql.at(j + 1) == '\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Without a closing apostrophe j is n: mid() stops at the end of the text and i = n +
            // 1 ends the loop. Quoted names below end the same way.
            out.append({Token::Literal, sql.mid(i, j + 1 - i), depth});
            i = j + 1;
        } else if (c == '"' || c == '[' || c == '`') {
            // Doubling the closing character is read for '"' alone: "a""b" gives a"b, while a name
            // in [ ] or backticks ends at the first closing one.
            const QChar close = c == '[' ? QChar(']') : c;
            int j = i + 1;
            QString name;
            while (j < n) {
                if (sql.at(j) == close) {
                    if (close == '"' && j + 1 < n && sql.at(j + 1) == '"') {
                        name += '"';
                        j += 2;
                        continue;
                    }
                    break;
                }
                name += sql.at(j++);
            }
            out.append({Token::Quoted, name, depth});
            i = j + 1;
        } else if (c.isLetter() || c == '_') {
            int j = i + 1;
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == '_' || sql.at(j) == '$'))
                ++j;
            out.append({Token::Word, sql.mid(i, j - i), depth});
            i = j;
        } else if (c.isDigit()) {
            // Letters and dots belong to the number, so 1.5 and 0x1F are single literals and leave
            // no "." that could pass for schema.table.
            int j = i + 1;
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == '.'))
                ++j;
            out.append({Token::Literal, sql.mid(i, j - i), depth});
            i = j;
        } else {
            // Both brackets carry the inner depth, as '(' counts up before it is stored and ')'
            // counts down after: in "f(a)" f has 0 and the other three have 1.
            if (c == '(')
                ++depth;
            out.append({Token::Punct, QString(c), depth});
            if (c == ')')
                --depth;
            ++i;
        }
    }
    return out;
}

// Quoted names never match, so a column called "from" is not taken for the keyword.
bool isWord(const Token& t, const char* w) { return t.kind == Token::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; }

} // namespace

QHash<QString, QString> identifierSpellings(const QString& sql)
{
    QHash<QString, QString> out;
    for (const Token& t : tokenize(sql)) {
        // Keywords are words too and get an entry like any name.
        if (t.kind != Token::Word && t.kind != Token::Quoted)
            continue;
        const QString key = t.text.toLower();
        auto it = out.find(key);
        // The first spelling stays unless it is all lower case: "id, ID, Id" ends with ID, as the
        // third no longer meets a folded one.
        if (it == out.end())
            out.insert(key, t.text);
        else if (it.value() == key && t.text != key)
            it.value() = t.text; // a spelling with capitals says more than the folded one
    }
    return out;
}

SqlNames sqlNames(const QString& sql)
{
    SqlNames out;
    out.spellings = identifierSpellings(sql);
    const QVector<Token> toks = tokenize(sql);
    static const char* const fromEnds[] = {"where", "group", "order", "having", "limit", "offset", "union", "except",
                                           "intersect", "window", "fetch", "for", "select", "returning"};
    QVector<int> fromDepths; // depths at which a FROM list is being read
    for (int i = 0; i < toks.size(); ++i) {
        const Token& t = toks[i];
        if (isWord(t, "as") && i + 1 < toks.size() &&
            (toks[i + 1].kind == Token::Word || toks[i + 1].kind == Token::Quoted)) {
            out.aliases.insert(toks[i + 1].text.toLower(), toks[i + 1].text);
            continue;
        }
        if (t.kind == Token::Word) {
            // A word that ends the FROM list does so at its own depth. In "from a, b order by c,
            // d" the second comma therefore opens no relation.
            for (const char* e : fromEnds)
                if (isWord(t, e))
                    fromDepths.removeAll(t.depth);
            if (isWord(t, "from"))
                fromDepths.append(t.depth);
        }
        const bool opensRelation = isWord(t, "from") || isWord(t, "join") ||
                                   (t.kind == Token::Punct && t.text == "," && fromDepths.contains(t.depth));
        if (!opensRelation || i + 1 >= toks.size())
            continue;
        // r looks ahead on its own and i does not move, so the tokens skipped here are still
        // visited by the outer loop.
        int r = i + 1;
        // "FROM ((a LEFT JOIN b ...": the first name inside the brackets
        while (r + 1 < toks.size() && toks[r].kind == Token::Punct && toks[r].text == "(")
            ++r;
        // schema.table: the table
        while (r + 2 < toks.size() && toks[r + 1].kind == Token::Punct && toks[r + 1].text == ".")
            r += 2;
        const Token& rel = toks[r];
        // A bracket that leads to a subquery names no table itself; the tables inside are found
        // when the loop reaches the inner FROM.
        const bool subquery = isWord(rel, "select") || isWord(rel, "with") || isWord(rel, "values");
        if ((rel.kind == Token::Word || rel.kind == Token::Quoted) && !subquery &&
            !out.relations.contains(rel.text, Qt::CaseInsensitive))
            out.relations.append(rel.text);
    }
    return out;
}

// Names the table of a select that reads just one, and returns an empty text for any shape it does
// not recognise, such as a join, a grouping or a leading "with".
QString baseTableOf(const QString& sql)
{
    const QVector<Token> toks = tokenize(sql);
    if (toks.isEmpty() || !isWord(toks.first(), "select"))
        return {};
    int from = -1;
    for (int i = 1; i < toks.size(); ++i) {
        const Token& t = toks[i];
        if (t.depth != 0 && !(t.kind == Token::Punct && t.text == "("))
            continue;
        // Rows of these statements do not stand for rows of one table. Inside brackets the words
        // do not count, so a subquery in the column list may group.
        if (t.depth == 0 && (isWord(t, "union") || isWord(t, "except") || isWord(t, "intersect") || isWord(t, "group") ||
                             isWord(t, "having")))
            return {};
        if (from < 0 && t.depth == 0 && isWord(t, "from"))
            from = i;
    }
    if (from < 0 || from + 1 >= toks.size())
        return {};
    static const char* const stops[] = {"where", "order", "limit", "offset", "for", "fetch", "window"};
    QVector<Token> part;
    for (int i = from + 1; i < toks.size(); ++i) {
        const Token& t = toks[i];
        bool stop = false;
        for (const char* s : stops)
            if (t.depth == 0 && isWord(t, s))
                stop = true;
        if (stop)
            break;
        if (t.kind == Token::Punct && t.text == ";")
            break;
        part.append(t);
    }
    // Three tokens are the most one table takes: "t", "t x" or "t as x".
    if (part.isEmpty() || part.size() > 3)
        return {};
    // Commas, dots and brackets are all Punct, so "a, b", "main.t" and a subquery are refused
    // here.
    for (const Token& t : part)
        if (t.kind == Token::Punct || isWord(t, "join"))
            return {};
    if (part[0].kind != Token::Word && part[0].kind != Token::Quoted)
        return {};
    return part[0].text;
}

QByteArray numberedPlaceholders(const QString& sql, int* count)
{
    // Scanning bytes is enough: the characters looked for are ASCII, and no byte of a longer UTF-8
    // sequence is below 0x80.
    const QByteArray in = sql.toUtf8();
    QByteArray out;
    out.reserve(in.size() + 16);
    int n = 0;
    const int len = int(in.size());
    for (int i = 0; i < len;) {
        const char c = in[i];
        auto copyUntil = [&](int end) {
            out.append(in.constData() + i, end - i);
            i = end;
        };
        if (c == '\'' || c == '"') {
            // In PostgreSQL's E'...' strings a backslash escapes the next character, so the
            // apostrophe in E'a\'?' does not end the string and the '?' is left alone.
            const bool backslash = c == '\'' && i > 0 && (in[i - 1] == 'E' || in[i - 1] == 'e');
            int j = i + 1;
            while (j < len) {
                if (backslash && in[j] == '\\') {
                    j += 2;
                    continue;
                }
                if (in[j] == c) {
                    if (j + 1 < len && in[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // The skip after a backslash can carry j past the end, hence the limit to len; an
            // unclosed string is copied to the end.
            copyUntil(j < len ? j + 1 : len);
        } else if (c == '-' && i + 1 < len && in[i + 1] == '-') {
            // The newline is left for the next turn, which copies it like any other character.
            const int e = int(in.indexOf('\n', i));
            copyUntil(e < 0 ? len : e);
        } else if (c == '/' && i + 1 < len && in[i + 1] == '*') {
            const int e = int(in.indexOf("*/", i + 2));
            copyUntil(e < 0 ? len : e + 2);
        } else if (c == '$' && i + 1 < len && (in[i + 1] == '$' || QChar(in[i + 1]).isLetter())) {
            // dollar quoting: $tag$ … $tag$
            const int e = int(in.indexOf('$', i + 1));
            // The tag includes both dollar signs, "$fn$" or just "$$", so the same bytes can be
            // searched for as the closing one.
            const QByteArray tag = e < 0 ? QByteArray() : in.mid(i, e - i + 1);
            bool tagOk = !tag.isEmpty();
            for (int k = 1; tagOk && k + 1 < tag.size(); ++k)
                tagOk = QChar(tag[k]).isLetterOrNumber() || tag[k] == '_';
            if (!tagOk) {
                // Not a tag, as in "$a + $": only the '$' is copied and scanning goes on right
                // behind it, so a later '?' is still numbered.
                out.append(c);
                ++i;
                continue;
            }
            const int close = int(in.indexOf(tag, e + 1));
            copyUntil(close < 0 ? len : close + int(tag.size()));
        } else if (c == '?') {
            // "a = ? and b = ?" becomes "a = $1 and b = $2" with a count of 2.
            out.append('$').append(QByteArray::number(++n));
            ++i;
        } else {
            out.append(c);
            ++i;
        }
    }
    if (count)
        *count = n;
    return out;
}

QString expandTableSource(const QString& source)
{
    const QString s = source.trimmed();
    static const QRegularExpression plain(QStringLiteral("^(?:[A-Za-z_][A-Za-z0-9_]*|\\[[^\\]]+\\]|\"[^\"]+\")$"));
    // Anything but a single name, such as a full statement or "main.t", comes back exactly as
    // given, outer blanks included.
    if (!plain.match(s).hasMatch())
        return source;
    const QString lower = s.toLower();
    // These words fit the name pattern too and would otherwise be read as tables.
    if (lower == "select" || lower == "with" || lower == "values")
        return source;
    QString name = s;
    // [Order Details] becomes "Order Details" in double quotes, the standard SQL form.
    if (name.startsWith('['))
        name = '"' + name.mid(1, name.size() - 2) + '"';
    return QStringLiteral("select * from ") + name;
}

PgTarget pgTargetOf(const QString& connectionString, const QString& user, const QString& password)
{
    const ConnectionString cs = ConnectionString::parse(connectionString);
    const ServerAddress address = SplitServerAddress(cs.value(QStringLiteral("Data Source")));
    PgTarget t;
    // The port is taken as split, so an empty server text means localhost at 5432.
    t.host = address.host.isEmpty() ? QStringLiteral("localhost") : address.host;
    t.port = address.port;
    t.database = cs.value(QStringLiteral("Initial Catalog"));
    // User and password given by the caller go before those in the string, each on its own; an
    // empty one falls back to the string.
    t.user = user.isEmpty() ? cs.value(QStringLiteral("User ID")) : user;
    t.password = password.isEmpty() ? cs.value(QStringLiteral("Password")) : password;
    const int timeout = cs.value(QStringLiteral("Connect Timeout")).trimmed().toInt();
    // A missing or unreadable number is 0 as well and leaves the default of PgTarget. So do the
    // strings ConnectionStringFor builds for kind 2, which say "Connect Timeout=0".
    if (timeout > 0) // 0 would wait forever
        t.timeoutSeconds = timeout;
    return t;
}

} // namespace dbi
