/*
 * Turns criteria text into a tree of conditions and tests field values against single conditions.
 * ParseCriteria() runs a recursive descent parser: OR groups hold AND groups, which hold
 * conditions or parenthesised groups, and one cursor moves through the text as each level takes
 * its part. Field names are resolved to indexes during the parse, so a tree fits only the field
 * list it was parsed against. CriterionMatches() settles Null first, then LIKE, and leaves the
 * other operators to the sign that CompareValues() returns. Text the parser cannot use ends in
 * AppError 3001.
 */
#include "recordcriteria.h"

#include "dbinternal.h"
#include "core/base/apperror.h"
#include "core/base/datetext.h"

namespace {

const char* const BadArguments = "Arguments are of the wrong type, are out of acceptable range, or are in conflict with "
                                 "one another.";

// Being noreturn, it lets op() end on this call without returning a value.
[[noreturn]] void badCriteria() { throw AppError(3001, QString::fromLatin1(BadArguments)); }

// Holds one parse: i_ is the index of the next unread character, and each method that takes
// something leaves it just after what it took. An object serves for a single parse() call.
class CriteriaParser {
public:
    CriteriaParser(const QString& text, const std::function<int(const QString&)>& fieldIndex)
        : s_(text), fieldIndex_(fieldIndex) {}

    CriteriaNode parse()
    {
        CriteriaNode n = orExpr();
        skipSpace();
        // Text left over after a complete expression is an error, so "a = 1 b = 2" is refused
        // instead of being read as "a = 1".
        if (i_ != s_.size())
            badCriteria();
        return n;
    }

private:
    void skipSpace()
    {
        while (i_ < s_.size() && s_.at(i_).isSpace())
            ++i_;
    }
    // Takes the word only if it stands alone: with "or", the text "order" stays unread because a
    // letter follows. When it returns false, only leading spaces have been passed.
    bool keyword(const char* w)
    {
        skipSpace();
        const QLatin1String kw(w);
        if (s_.mid(i_, kw.size()).compare(kw, Qt::CaseInsensitive) != 0)
            return false;
        const qsizetype end = i_ + kw.size();
        if (end < s_.size() && (s_.at(end).isLetterOrNumber() || s_.at(end) == '_'))
            return false;
        i_ = end;
        return true;
    }
    // A run of operands joined by one keyword (OR over AND groups over conditions).
    CriteriaNode joined(CriteriaNode::Kind kind, const char* word, CriteriaNode (CriteriaParser::*operand)())
    {
        CriteriaNode first = (this->*operand)();
        const qsizetype keep = i_;
        if (!keyword(word))
            return first;
        // The cursor goes back before the first keyword so that the loop below handles each
        // keyword the same way. A lone operand has already been returned without a group around
        // it. For example, "a=1 or b=2 and c=3" becomes Or(a=1, And(b=2, c=3)).
        i_ = keep;
        CriteriaNode n;
        n.kind = kind;
        n.children.push_back(std::move(first));
        while (keyword(word))
            n.children.push_back((this->*operand)());
        return n;
    }
    CriteriaNode orExpr() { return joined(CriteriaNode::Or, "or", &CriteriaParser::andExpr); }
    CriteriaNode andExpr() { return joined(CriteriaNode::And, "and", &CriteriaParser::primary); }
    CriteriaNode primary()
    {
        skipSpace();
        if (i_ < s_.size() && s_.at(i_) == '(') {
            ++i_;
            CriteriaNode n = orExpr();
            skipSpace();
            if (i_ >= s_.size() || s_.at(i_) != ')')
                badCriteria();
            ++i_;
            return n;
        }
        CriteriaNode n;
        n.leaf.field = fieldIndex_(fieldName());
        if (n.leaf.field < 0)
            badCriteria();
        n.leaf.op = op();
        n.leaf.value = value();
        return n;
    }
    QString fieldName()
    {
        skipSpace();
        // A bracketed name runs to the next ] and may hold spaces or punctuation; a bare name ends
        // at the first character that is not a letter, digit or underscore.
        if (i_ < s_.size() && s_.at(i_) == '[') {
            const qsizetype e = s_.indexOf(']', i_);
            if (e < 0)
                badCriteria();
            const QString name = s_.mid(i_ + 1, e - i_ - 1);
            i_ = e + 1;
            return name;
        }
        const qsizetype start = i_;
        while (i_ < s_.size() && (s_.at(i_).isLetterOrNumber() || s_.at(i_) == '_'))
            ++i_;
        if (i_ == start)
            badCriteria();
        return s_.mid(start, i_ - start);
    }
    Criterion::Op op()
    {
        skipSpace();
        if (keyword("like"))
            return Criterion::Like;
        // The two-character operators must come first. If "<" were tried before "<=", the text
        // "<=5" would give Lt and leave "=5", which is not a value.
        static const struct { const char* text; Criterion::Op op; } ops[] = {
            {"<>", Criterion::Ne}, {"<=", Criterion::Le}, {">=", Criterion::Ge},
            {"=", Criterion::Eq},  {"<", Criterion::Lt},  {">", Criterion::Gt}};
        for (const auto& o : ops)
            if (s_.mid(i_).startsWith(QLatin1String(o.text))) {
                i_ += qsizetype(qstrlen(o.text));
                return o.op;
            }
        badCriteria();
    }
    QVariant value()
    {
        skipSpace();
        if (i_ >= s_.size())
            badCriteria();
        const QChar c = s_.at(i_);
        if (c == '\'') {
            QString text;
            ++i_;
            for (;;) {
                if (i_ >= s_.size())
                    badCriteria();
                if (s_.at(i_) == '\'') {
                    // Two quotes in a row stand for one quote in the text, so 'it''s' gives it's.
                    // A single quote ends the value, and text that runs out before it is an error.
                    if (i_ + 1 < s_.size() && s_.at(i_ + 1) == '\'') {
                        text += '\'';
                        i_ += 2;
                        continue;
                    }
                    ++i_;
                    return text;
                }
                text += s_.at(i_++);
            }
        }
        if (c == '#') {
            const qsizetype e = s_.indexOf('#', i_ + 1);
            if (e < 0)
                badCriteria();
            const QString inner = s_.mid(i_ + 1, e - i_ - 1).trimmed();
            i_ = e + 1;
            const QDateTime dt = parseDate(inner);
            // Text between # signs that does not read as a date is kept as plain text, and
            // CompareValues() decides what to make of it.
            return dt.isValid() ? QVariant(dt) : QVariant(inner);
        }
        if (keyword("null"))
            return QVariant();
        if (keyword("true"))
            return QVariant(true);
        if (keyword("false"))
            return QVariant(false);
        const qsizetype start = i_;
        while (i_ < s_.size() && (s_.at(i_).isDigit() || QStringLiteral("+-.eE").contains(s_.at(i_))))
            ++i_;
        bool ok = false;
        const double d = s_.mid(start, i_ - start).toDouble(&ok);
        if (!ok)
            badCriteria();
        return d;
    }
    static QDateTime parseDate(const QString& text)
    {
        const QByteArray iso = text.toLatin1();
        QDateTime dt = dbi::parseIsoDateTime(iso.constData(), int(iso.size()));
        if (dt.isValid())
            return dt;
        // M/d/yy or M/d/yyyy, then an optional time; two-digit years as everywhere else.
        const qsizetype space = text.indexOf(QLatin1Char(' '));
        const QDate date = ParseMdyDateText(space < 0 ? text : text.left(space));
        if (!date.isValid())
            return {};
        if (space < 0)
            return QDateTime(date, QTime(0, 0));
        const QString timeText = text.mid(space + 1).trimmed();
        static const char* const times[] = {"H:mm:ss", "H:mm", "h:mm:ss AP", "h:mm AP"};
        // The first format that fits the whole time text wins: "3:30 PM" fails the first three and
        // gives 15:30 with the last. A time that fits none makes the whole date invalid.
        for (const char* tf : times) {
            const QTime t = QTime::fromString(timeText, QString::fromLatin1(tf));
            if (t.isValid())
                return QDateTime(date, t);
        }
        return {};
    }

    QString s_;
    qsizetype i_ = 0;
    std::function<int(const QString&)> fieldIndex_;
};

// Bool counts as a number here, so True compares equal to 1.
bool isNumberType(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Bool: case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float: case QMetaType::Short:
    case QMetaType::Long: return true;
    default: return false;
    }
}

bool isDateType(const QVariant& v)
{
    return v.metaType().id() == QMetaType::QDateTime || v.metaType().id() == QMetaType::QDate;
}

QDateTime asDateTime(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    const QByteArray t = v.toString().trimmed().toLatin1();
    return dbi::parseIsoDateTime(t.constData(), int(t.size()));
}

int sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

// Compares two non-null values: numbers by value, dates by time, text without case.
} // namespace

int CompareValues(const QVariant& a, const QVariant& b)
{
    if (isNumberType(a) && isNumberType(b))
        return sign(a.toDouble() - b.toDouble());
    if (isDateType(a) || isDateType(b)) {
        const QDateTime da = asDateTime(a), db = asDateTime(b);
        // If either side cannot be read as a date, the comparison falls through to the number and
        // text steps below.
        if (da.isValid() && db.isValid())
            return da < db ? -1 : (db < da ? 1 : 0);
    }
    // A number against text that reads as a number still compares by value: 10 against "9" gives
    // 1, where a text comparison would put "10" before "9".
    if (isNumberType(a) || isNumberType(b)) {
        bool oka = false, okb = false;
        const double x = a.toString().trimmed().toDouble(&oka);
        const double y = b.toString().trimmed().toDouble(&okb);
        if (oka && okb)
            return sign(x - y);
    }
    const int c = a.toString().compare(b.toString(), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace {

bool wildcardMatch(const QString& pattern, const QString& text)
{
    // starP is the pattern index after the last wildcard, and starT the text index where that
    // wildcard's run currently ends. On a mismatch the wildcard swallows one more character and
    // matching resumes from starP. With "a*c" and "abcc", the first c matches too early, so the
    // run grows to "bc" and the last c completes the match.
    qsizetype p = 0, t = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern.at(p) == '*' || pattern.at(p) == '%')) {
            starP = ++p;
            starT = t;
        } else if (p < pattern.size() && pattern.at(p) == text.at(t)) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            p = starP;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Wildcards left at the end of the pattern match empty text, so "ab*" matches "ab".
    while (p < pattern.size() && (pattern.at(p) == '*' || pattern.at(p) == '%'))
        ++p;
    return p == pattern.size();
}

} // namespace

bool CriterionMatches(const Criterion& c, const QVariant& v)
{
    const bool valueNull = !v.isValid() || v.isNull();
    if (!c.value.isValid()) {
        if (c.op == Criterion::Eq)
            return valueNull;
        if (c.op == Criterion::Ne)
            return !valueNull;
        return false;
    }
    // A Null field fails each comparison with a value, <> included: "x <> 5" does not select rows
    // where x is Null.
    if (valueNull)
        return false;
    if (c.op == Criterion::Like)
        return wildcardMatch(c.value.toString().toLower(), v.toString().toLower());
    const int r = CompareValues(v, c.value);
    switch (c.op) {
    case Criterion::Eq: return r == 0;
    case Criterion::Ne: return r != 0;
    case Criterion::Lt: return r < 0;
    case Criterion::Gt: return r > 0;
    case Criterion::Le: return r <= 0;
    case Criterion::Ge: return r >= 0;
    case Criterion::Like: break;
    }
    return false;
}

CriteriaNode ParseCriteria(const QString& text, const std::function<int(const QString&)>& fieldIndex)
{
    return CriteriaParser(text, fieldIndex).parse();
}
