#include "sheetxmlscanner.h"

#include <array>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Letters and digits: the bytes of the attribute values of a usual cell.
constexpr auto alnum = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    return t;
}();

// The bytes of character data that need a closer look (see checkContent).
constexpr auto special = [] {
    std::array<bool, 256> t{};
    t['&'] = t['<'] = t['\r'] = t[']'] = true;
    return t;
}();

// The n bytes at p are those of mark (n at most 16), compared a word at a time.
inline bool sameMark(const char* p, const char* mark, qsizetype n)
{
    auto word = [](const char* at, auto bytes) {
        decltype(bytes) w;
        std::memcpy(&w, at, sizeof w);
        return w;
    };
    if (n >= 8)
        return word(p, quint64()) == word(mark, quint64()) && word(p + n - 8, quint64()) == word(mark + n - 8, quint64());
    if (n >= 4)
        return word(p, quint32()) == word(mark, quint32()) && word(p + n - 4, quint32()) == word(mark + n - 4, quint32());
    if (n >= 2)
        return word(p, quint16()) == word(mark, quint16()) && word(p + n - 2, quint16()) == word(mark + n - 2, quint16());
    return n == 0 || *p == *mark;
}

#ifdef __SSE2__
// Of 16 bytes: a bit for each that is a letter or a digit (bytes above 0x7F compare as negative).
inline unsigned alnumBits(__m128i v)
{
    auto within = [](__m128i x, char lo, char hi) {
        return _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(char(lo - 1))), _mm_cmplt_epi8(x, _mm_set1_epi8(char(hi + 1))));
    };
    const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20)); // upper case letters to lower, nothing else to a letter
    return unsigned(_mm_movemask_epi8(_mm_or_si128(within(v, '0', '9'), within(folded, 'a', 'z'))));
}
#endif

// The end of an attribute value of letters and digits that starts at q: its closing quote, or
// nullptr when another byte or the window's end comes first.
inline const char* alnumValueEnd(const char* q, const char* e, char quote)
{
#ifdef __SSE2__
    // Sixteen bytes at a time: where the first quote is, and whether all before it qualify.
    while (e - q >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const unsigned quotes = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(quote))));
        const unsigned alnums = alnumBits(v);
        if (quotes) {
            const unsigned before = (quotes & (0u - quotes)) - 1;
            return (alnums & before) == before ? q + __builtin_ctz(quotes) : nullptr;
        }
        if (alnums != 0xFFFF)
            return nullptr;
        q += 16;
    }
#endif
    while (q < e && alnum[uchar(*q)])
        ++q;
    return q < e && *q == quote ? q : nullptr;
}

// The first byte of character data from q on that needs a closer look ('&', '<', CR, ']'), or e.
inline const char* specialByte(const char* q, const char* e)
{
#ifdef __SSE2__
    while (e - q >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('&')), _mm_cmpeq_epi8(v, _mm_set1_epi8('<'))),
                                          _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8(']'))));
        if (const unsigned bits = unsigned(_mm_movemask_epi8(hits)))
            return q + __builtin_ctz(bits);
        q += 16;
    }
#endif
    while (q < e && !special[uchar(*q)])
        ++q;
    return q;
}

// Names are short: a loop beats a call of memcmp.
bool sameBytes(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Every byte belongs to a well-formed UTF-8 sequence of a character XML allows.
bool validCharacters(QByteArrayView bytes)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const e = s + bytes.size();
    auto continuation = [&](int n) {
        if (e - s <= n)
            return false;
        for (int i = 1; i <= n; ++i) {
            if ((s[i] & 0xC0) != 0x80)
                return false;
        }
        return true;
    };
    while (s < e) {
#ifdef __SSE2__
        // Sixteen at once: no byte at or above 0x80 (negative as signed) nor below a blank.
        while (e - s >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            if (_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20))) != 0)
                break;
            s += 16;
        }
        if (s == e)
            break;
#endif
        if (e - s >= 8) {  // eight ASCII characters, none a control character, at once
            quint64 w;
            std::memcpy(&w, s, 8);
            constexpr quint64 high = 0x8080808080808080ULL, spaces = 0x2020202020202020ULL;
            if (!(w & high) && !((w - spaces) & ~w & high)) {
                s += 8;
                continue;
            }
        }
        const unsigned char c = *s;
        char32_t cp;
        if (c < 0x80) {
            cp = c;
            s += 1;
        } else if (c >= 0xC2 && c < 0xE0 && continuation(1)) {
            cp = char32_t(c & 0x1F) << 6 | (s[1] & 0x3F);
            s += 2;
        } else if (c >= 0xE0 && c < 0xF0 && continuation(2)) {
            cp = char32_t(c & 0x0F) << 12 | char32_t(s[1] & 0x3F) << 6 | (s[2] & 0x3F);
            if (cp < 0x800)
                return false;
            s += 3;
        } else if (c >= 0xF0 && c < 0xF5 && continuation(3)) {
            cp = char32_t(c & 0x07) << 18 | char32_t(s[1] & 0x3F) << 12 | char32_t(s[2] & 0x3F) << 6 | (s[3] & 0x3F);
            if (cp < 0x10000)
                return false;
            s += 4;
        } else {
            return false;
        }
        if (!isXmlChar(cp))
            return false;
    }
    return true;
}

// The reference at q ("&...;"): the character it stands for and the position after it; nullptr
// for an unknown entity, a malformed reference or a character XML does not allow.
const char* reference(const char* q, const char* e, char32_t* cp)
{
    ++q;
    if (q < e && *q == '#') {
        ++q;
        const bool hex = q < e && *q == 'x';
        q += hex ? 1 : 0;
        const char* const digits = q;
        char32_t v = 0;
        for (; q < e && *q != ';'; ++q) {
            int d;
            if (*q >= '0' && *q <= '9')
                d = *q - '0';
            else if (hex && *q >= 'a' && *q <= 'f')
                d = *q - 'a' + 10;
            else if (hex && *q >= 'A' && *q <= 'F')
                d = *q - 'A' + 10;
            else
                return nullptr;
            v = v * (hex ? 16 : 10) + char32_t(d);
            if (v > 0x10FFFF)
                return nullptr;
        }
        if (q == digits || q == e || !isXmlChar(v))
            return nullptr;
        *cp = v;
        return q + 1;
    }
    static const struct {
        QByteArrayView name;
        char c;
    } entities[] = {{"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}};
    for (const auto& entity : entities) {
        if (e - q >= entity.name.size() && QByteArrayView(q, entity.name.size()) == entity.name) {
            *cp = char32_t(entity.c);
            return q + entity.name.size();
        }
    }
    return nullptr;
}

// Character data or an attribute value as written is well-formed and holds nothing whose
// meaning needs white-space normalisation (carriage returns; in attribute values any white space
// but blanks, written or referenced). *plain: it holds no reference.
Q_ALWAYS_INLINE bool checkContent(QByteArrayView raw, bool attribute, bool* plain)
{
    // The bytes that need a closer look: 1 in character data and attribute values, 2 in
    // attribute values only. The rest are passed over by a table look-up each.
    static constexpr auto special = [] {
        std::array<unsigned char, 256> t{};
        t['&'] = t['<'] = t['\r'] = t[']'] = 1;
        t['\t'] = t['\n'] = 2;
        return t;
    }();
    const unsigned char mask = attribute ? 3 : 1;
    *plain = true;
    const char* const e = raw.data() + raw.size();
    for (const char* q = raw.data(); q < e;) {
        while (q < e && !(special[uchar(*q)] & mask))
            ++q;
        if (q == e)
            break;
        const char c = *q;
        if (c == '&') {
            char32_t cp = 0;
            q = reference(q, e, &cp);
            if (!q || (attribute && (cp == '\t' || cp == '\n' || cp == '\r')))
                return false;
            *plain = false;
        } else if (c == '\r' || c == '<' || (attribute && (c == '\t' || c == '\n'))
                   || (c == ']' && !attribute && e - q >= 3 && q[1] == ']' && q[2] == '>')) {
            return false;
        } else {
            ++q;
        }
    }
    return true;
}

// Appends checked content with its references replaced.
void appendDecoded(QByteArrayView raw, bool plain, QString* out)
{
    if (plain) {
        if (out->isEmpty())
            *out = QString::fromUtf8(raw);
        else
            *out += QString::fromUtf8(raw);
        return;
    }
    QByteArray bytes;
    bytes.reserve(raw.size());
    const char* const e = raw.data() + raw.size();
    for (const char* q = raw.data(); q < e;) {
        if (*q != '&') {
            bytes += *q++;
            continue;
        }
        char32_t cp = 0;
        q = reference(q, e, &cp);
        if (!q)  // checked before: cannot happen
            return;
        const char32_t one[1] = {cp};
        bytes += QString::fromUcs4(one, 1).toUtf8();
    }
    *out += QString::fromUtf8(bytes);
}

// Checked content in place of *out. Texts of ASCII alone without references, most of a sheet's,
// are widened into its buffer, which is reused when not shared.
void assignDecoded(QByteArrayView raw, QString* out)
{
    const qsizetype n = raw.size();
    if (n == 0) {
        out->clear();
        return;
    }
    if (out->size() != n || !out->isDetached())
        out->resize(n);
    QChar* const o = out->data();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = raw[i];
        if (uchar(c) >= 0x80 || c == '&') {
            out->clear();
            appendDecoded(raw, !raw.contains('&'), out);
            return;
        }
        o[i] = QLatin1Char(c);
    }
}

} // namespace

SheetXmlScanner::SheetXmlScanner(QByteArrayView xml)
    : p_(xml.data()), end_(xml.data() + xml.size()), held_(end_)
{
    if (!p_ || !validCharacters(xml)) {
        token_ = GaveUp;
        return;
    }
    start();
}

SheetXmlScanner::SheetXmlScanner(Source source, qint64 maxBytes, qint64 window)
    : p_(nullptr), end_(nullptr), held_(nullptr), sourceEnded_(false), source_(std::move(source)), maxBytes_(maxBytes),
      buffer_(new char[size_t(std::max<qint64>(window, 16))]), capacity_(std::max<qint64>(window, 16))
{
    p_ = end_ = held_ = buffer_.get();
    if (!refill()) {
        token_ = GaveUp;
        return;
    }
    start();
}

void SheetXmlScanner::start()
{
    if (QByteArrayView(p_, end_ - p_).startsWith("\xEF\xBB\xBF"))
        p_ += 3;
    if (QByteArrayView(p_, end_ - p_).startsWith("<?xml") && !readDeclaration())
        token_ = GaveUp;
}

// Called with the window read: the bytes held back move to the front and more are drawn until
// the window ends before a '<' (or the document ends). The views of the last token die here.
bool SheetXmlScanner::refill()
{
    if (!source_ || sourceFailed_)
        return false;
    name_ = {};
    text_ = {};
    attributes_.clear();
    qint64 filled = held_ - end_;
    std::memmove(buffer_.get(), end_, size_t(filled));
    for (;;) {
        while (!sourceEnded_ && filled < capacity_) {
            const qint64 n = source_(buffer_.get() + filled, capacity_ - filled);
            if (n < 0 || (drawn_ += std::max<qint64>(n, 0)) > maxBytes_) {
                sourceFailed_ = true;
                return false;
            }
            sourceEnded_ = n == 0;
            filled += n;
        }
        char* const b = buffer_.get();
        const char* cut = b + filled;
        if (!sourceEnded_) {
            cut = filled > 1 ? static_cast<const char*>(memrchr(b + 1, '<', size_t(filled - 1))) : nullptr;
            if (!cut) {  // one token fills the window: widen it
                const qint64 wider = std::min(capacity_ * 2, maxBytes_ + 1);
                if (wider <= capacity_) {
                    sourceFailed_ = true;
                    return false;
                }
                std::unique_ptr<char[]> grown(new char[size_t(wider)]);
                std::memcpy(grown.get(), b, size_t(filled));
                buffer_ = std::move(grown);
                capacity_ = wider;
                continue;
            }
        }
        p_ = b;
        end_ = cut;
        held_ = b + filled;
        return validCharacters(QByteArrayView(p_, end_ - p_));
    }
}

SheetXmlScanner::Kept SheetXmlScanner::keep(std::string* arena, QByteArrayView bytes)
{
    const Kept k{qsizetype(arena->size()), bytes.size()};
    if (!bytes.isEmpty())
        arena->append(bytes.data(), size_t(bytes.size()));
    return k;
}

// <?xml version="1.0" encoding="UTF-8" standalone="yes"?>, encoding and standalone optional.
bool SheetXmlScanner::readDeclaration()
{
    const char* q = p_ + 5;
    auto spaces = [&] {
        const char* const from = q;
        while (q < end_ && isSpace(*q))
            ++q;
        return q > from;
    };
    // A pseudo-attribute: absent (nothing read), read, or bad.
    enum { Absent, Read, Bad };
    auto pseudo = [&](QByteArrayView key, QByteArrayView* value) {
        const char* const from = q;
        if (!spaces() || !QByteArrayView(q, end_ - q).startsWith(key)) {
            q = from;
            return Absent;
        }
        q += key.size();
        spaces();
        if (q == end_ || *q != '=')
            return Bad;
        ++q;
        spaces();
        if (q == end_ || (*q != '"' && *q != '\''))
            return Bad;
        const char quote = *q++;
        const char* const close = static_cast<const char*>(std::memchr(q, quote, size_t(end_ - q)));
        if (!close)
            return Bad;
        *value = QByteArrayView(q, close - q);
        q = close + 1;
        return Read;
    };
    QByteArrayView value;
    if (pseudo("version", &value) != Read || value != "1.0")
        return false;
    switch (pseudo("encoding", &value)) {
    case Bad: return false;
    case Read:
        if (value.compare("UTF-8", Qt::CaseInsensitive) != 0)
            return false;
        break;
    default: break;
    }
    switch (pseudo("standalone", &value)) {
    case Bad: return false;
    case Read:
        if (value != "yes" && value != "no")
            return false;
        break;
    default: break;
    }
    spaces();
    if (!QByteArrayView(q, end_ - q).startsWith("?>"))
        return false;
    p_ = q + 2;
    return true;
}

SheetXmlScanner::Token SheetXmlScanner::readNext()
{
    if (atEnd())
        return token_;
    if (pendingEnd_) {
        pendingEnd_ = false;
        endElement();
        return token_ = EndElement;
    }
    if (p_ == end_) {
        if (!sourceEnded_ && !refill())
            return giveUp();
        if (p_ == end_)
            return open_.empty() && rootSeen_ ? token_ = EndDocument : giveUp();
    }
    if (*p_ != '<')
        return readText();
    if (end_ - p_ >= 2 && p_[1] == '/')
        return readEndTag();
    return readStartTag();
}

SheetXmlScanner::Token SheetXmlScanner::readText()
{
    const auto* lt = static_cast<const char*>(std::memchr(p_, '<', size_t(end_ - p_)));
    text_ = QByteArrayView(p_, (lt ? lt : end_) - p_);
    p_ = lt ? lt : end_;
    if (open_.empty()) {  // before or after the root: white space only
        for (const char c : text_) {
            if (!isSpace(c))
                return giveUp();
        }
        textPlain_ = true;
        return token_ = Characters;
    }
    if (!checkContent(text_, false, &textPlain_))
        return giveUp();
    return token_ = Characters;
}

Q_ALWAYS_INLINE bool SheetXmlScanner::readName(Name* name)
{
    const char* const from = p_;
    const char* local = p_;
    auto ncName = [&] {
        if (p_ == end_ || !isNameStart(*p_))
            return false;
        ++p_;
        while (p_ < end_ && isNameChar(*p_))
            ++p_;
        return true;
    };
    if (!ncName())
        return false;
    if (p_ < end_ && *p_ == ':') {
        local = ++p_;
        if (!ncName())
            return false;
    }
    *name = {QByteArrayView(from, p_ - from), QByteArrayView(local, p_ - local)};
    return true;
}

SheetXmlScanner::Token SheetXmlScanner::readStartTag()
{
    if ((rootSeen_ && open_.empty()) || open_.size() >= size_t(MaxDepth))
        return giveUp();
    ++p_;
    if (!readName(&name_))  // also "<!" and "<?": comments, CDATA, DOCTYPE, instructions
        return giveUp();
    attributes_.clear();
    const int depth = int(open_.size()) + 1;
    bool defaultDeclared = false, empty = false;
    for (;;) {
        const char* const from = p_;
        while (p_ < end_ && isSpace(*p_))
            ++p_;
        if (p_ == end_)
            return giveUp();
        if (*p_ == '>') {
            ++p_;
            break;
        }
        if (*p_ == '/') {
            if (end_ - p_ < 2 || p_[1] != '>')
                return giveUp();
            p_ += 2;
            empty = true;
            break;
        }
        Name name;
        if (p_ == from || !readName(&name))
            return giveUp();
        while (p_ < end_ && isSpace(*p_))
            ++p_;
        if (p_ == end_ || *p_ != '=')
            return giveUp();
        ++p_;
        while (p_ < end_ && isSpace(*p_))
            ++p_;
        if (p_ == end_ || (*p_ != '"' && *p_ != '\''))
            return giveUp();
        const char quote = *p_++;
        const auto* close = static_cast<const char*>(std::memchr(p_, quote, size_t(end_ - p_)));
        if (!close)
            return giveUp();
        const QByteArrayView value(p_, close - p_);
        p_ = close + 1;
        bool plain = true;
        if (!checkContent(value, true, &plain))
            return giveUp();
        if (name.qualified == "xmlns" || (name.prefixed() && name.prefix() == "xmlns")) {
            // the namespaces the XML recommendation reserves are left to QXmlStreamReader
            if (!plain || value == "http://www.w3.org/XML/1998/namespace" || value == "http://www.w3.org/2000/xmlns/")
                return giveUp();
            if (!name.prefixed()) {
                if (defaultDeclared)
                    return giveUp();
                defaultDeclared = true;
                declare(QByteArrayView(), value, depth);
                continue;
            }
            const QByteArrayView prefix = name.local;
            if (value.isEmpty() || prefix == "xml" || prefix == "xmlns")
                return giveUp();
            for (auto d = prefixes_.rbegin(); d != prefixes_.rend() && d->depth == depth; ++d) {
                if (kept(prefixNames_, d->prefix) == prefix)
                    return giveUp();
            }
            declare(prefix, value, depth);
            continue;
        }
        // Two attributes of one local name are either the same name twice or, through two
        // prefixes, perhaps the same namespace: both are errors, or too close to tell here.
        for (const Attribute& a : attributes_) {
            if (a.name.local == name.local)
                return giveUp();
        }
        attributes_.push_back({name, value});
    }
    if (name_.prefixed() && !prefixDeclared(name_, true))
        return giveUp();
    for (const Attribute& a : attributes_) {
        if (a.name.prefixed() && !prefixDeclared(a.name, false))
            return giveUp();
    }
    open_.push_back(keep(&openNames_, name_.qualified));
    rootSeen_ = true;
    pendingEnd_ = empty;
    return token_ = StartElement;
}

SheetXmlScanner::Token SheetXmlScanner::readEndTag()
{
    p_ += 2;
    Name name;
    if (!readName(&name))
        return giveUp();
    while (p_ < end_ && isSpace(*p_))
        ++p_;
    if (p_ == end_ || *p_ != '>' || open_.empty() || !sameBytes(kept(openNames_, open_.back()), name.qualified))
        return giveUp();
    ++p_;
    name_ = name;
    endElement();
    return token_ = EndElement;
}

void SheetXmlScanner::declare(QByteArrayView prefix, QByteArrayView uri, int depth)
{
    // The namespace after its prefix in the same arena, so that both go when the prefix goes.
    const Kept p = keep(&prefixNames_, prefix);
    prefixes_.push_back({p, keep(&prefixNames_, uri), depth});
    if (prefix.isEmpty() && depth > 1)
        ++innerDefaults_;
}

bool SheetXmlScanner::prefixDeclared(const Name& name, bool element) const
{
    if (!name.prefixed())
        return true;
    const QByteArrayView prefix = name.prefix();
    if (prefix == "xml")
        return !element;
    for (const Declaration& d : prefixes_) {
        if (d.prefix.size > 0 && kept(prefixNames_, d.prefix) == prefix)
            return true;
    }
    return false;
}

QByteArrayView SheetXmlScanner::namespaceUri() const
{
    const QByteArrayView prefix = name_.prefixed() ? name_.prefix() : QByteArrayView();
    for (auto d = prefixes_.rbegin(); d != prefixes_.rend(); ++d) {
        if (kept(prefixNames_, d->prefix) == prefix)
            return kept(prefixNames_, d->uri);
    }
    return QByteArrayView();
}

void SheetXmlScanner::endElement()
{
    openNames_.resize(size_t(open_.back().at));
    open_.pop_back();
    while (!prefixes_.empty() && prefixes_.back().depth > int(open_.size())) {
        if (prefixes_.back().prefix.size == 0 && prefixes_.back().depth > 1)
            --innerDefaults_;
        prefixNames_.resize(size_t(prefixes_.back().prefix.at));
        prefixes_.pop_back();
    }
}

bool SheetXmlScanner::nameIs(QLatin1StringView local) const
{
    return sameBytes(name_.local, QByteArrayView(local.data(), local.size()));
}

void SheetXmlScanner::attribute(QLatin1StringView qualifiedName, QString* value) const
{
    const QByteArrayView wanted(qualifiedName.data(), qualifiedName.size());
    for (const Attribute& a : attributes_) {
        if (sameBytes(a.name.qualified, wanted)) {
            assignDecoded(a.value, value);
            return;
        }
    }
    if (!value->isEmpty())
        value->resize(0);
}

void SheetXmlScanner::appendText(QString* out) const { appendDecoded(text_, textPlain_, out); }

void SheetXmlScanner::readElementText(bool includeChildElements, QString* text)
{
    // Most elements read so hold text alone, closed by their end tag as the start tag named it:
    // that text is taken at once; anything else goes token by token.
    if (token_ == StartElement && !pendingEnd_) {
        const QByteArrayView open = kept(openNames_, open_.back());
        const auto* lt = static_cast<const char*>(std::memchr(p_, '<', size_t(end_ - p_)));
        if (lt && end_ - lt > open.size() + 2 && lt[1] == '/' && lt[open.size() + 2] == '>'
            && sameBytes(QByteArrayView(lt + 2, open.size()), open)) {
            const QByteArrayView raw(p_, lt - p_);
            bool plain = true;
            if (!checkContent(raw, false, &plain)) {
                giveUp();
                return;
            }
            assignDecoded(raw, text);
            p_ = lt + open.size() + 3;
            endElement();  // name_ still names it: the start tag's name
            token_ = EndElement;
            return;
        }
    }
    QString read;
    int depth = 0;
    for (;;) {
        switch (readNext()) {
        case Characters: appendText(&read); break;
        case StartElement:
            if (includeChildElements)
                ++depth;
            else
                skipCurrentElement();
            break;
        case EndElement:
            if (depth == 0) {
                *text = std::move(read);
                return;
            }
            --depth;
            break;
        default: *text = std::move(read); return;
        }
    }
}

void SheetXmlScanner::skipCurrentElement()
{
    int depth = 1;
    while (depth > 0 && !atEnd()) {
        const Token t = readNext();
        if (t == EndElement)
            --depth;
        else if (t == StartElement)
            ++depth;
    }
}

bool SheetXmlScanner::readUsualCell(Cell* cell)
{
    // Deep enough for <c><is><t> to stay within MaxDepth; a pending end tag comes first. Below a
    // default namespace of its own a <c> may be of another namespace: read token by token.
    if (atEnd() || pendingEnd_ || open_.empty() || open_.size() + 2 >= size_t(MaxDepth) || innerDefaults_ > 0)
        return false;
    const char* q = p_;
    const char* const e = end_;
    if (e - q < 3 || q[0] != '<' || q[1] != 'c')
        return false;
    q += 2;
    QByteArrayView ref, type, style;
    bool hasRef = false, hasType = false, hasStyle = false;
    // The layout Excel and most writers use, r="..." first in double quotes, told by one word.
    if (e - q >= 8 && sameMark(q, " r=\"", 4)) {
        const char* const close = alnumValueEnd(q + 4, e, '"');
        if (!close)
            return false;
        ref = QByteArrayView(q + 4, close - (q + 4));
        hasRef = true;
        q = close + 1;
    }
    while (q < e && *q == ' ') {
        ++q;
        if (e - q < 3 || q[1] != '=' || (q[2] != '"' && q[2] != '\''))
            return false;
        QByteArrayView* value;
        bool* seen;
        switch (q[0]) {
        case 'r': value = &ref, seen = &hasRef; break;
        case 's': value = &style, seen = &hasStyle; break;
        case 't': value = &type, seen = &hasType; break;
        default: return false;
        }
        if (*seen)
            return false;
        *seen = true;
        const char quote = q[2];
        q += 3;
        const char* const close = alnumValueEnd(q, e, quote);
        if (!close)
            return false;
        *value = QByteArrayView(q, close - q);
        q = close + 1;
    }
    // The rest of the cell as written: "/>", or ">" + open + text + close. The marks are
    // compared a machine word at a time.
    auto follows = [&](const char* mark, qsizetype n) {
        if (e - q < n || !sameMark(q, mark, n))
            return false;
        q += n;
        return true;
    };
    Cell::Content content = Cell::Empty;
    QByteArrayView text;
    if (!follows("/>", 2)) {
        if (follows("><v>", 4))
            content = Cell::Value;
        else if (follows("><is><t>", 8))
            content = Cell::InlineString;
        else
            return false;
        // The text runs to its '<': no reference, carriage return or "]]>" on the way (what
        // checkContent finds in character data), else it is read token by token.
        const char* const from = q;
        for (;;) {
            q = specialByte(q, e);
            if (q == e || *q != ']')
                break;
            if (e - q >= 3 && q[1] == ']' && q[2] == '>')
                return false;
            ++q;
        }
        if (q == e || *q != '<')
            return false;
        text = QByteArrayView(from, q - from);
        if (!(content == Cell::Value ? follows("</v></c>", 8) : follows("</t></is></c>", 13)))
            return false;
    }
    *cell = {ref, type, style, text, content};
    name_ = {QByteArrayView(p_ + 1, 1), QByteArrayView(p_ + 1, 1)};
    p_ = q;
    token_ = EndElement;
    return true;
}
