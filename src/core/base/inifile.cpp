/*
 * Holds a settings file as a list of lines, each with its original bytes and line end beside the
 * decoded text, so that saving joins stored bytes and only edited lines are encoded anew.
 * fromBytes splits and decodes the lines, then parse marks each as a section, a key or neither,
 * and lookups scan those marks. setValue builds changed and added lines through makeLine, which
 * uses the encoding and line end that fromBytes found. ReadIniString and WriteIniString load the
 * file afresh on each call.
 */
#include "inifile.h"

#include "codepage.h"
#include "replacingfile.h"
#include "wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

bool holdsLineBreak(const QString& s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

QString trimmedValue(const QString& raw)
{
    QString v = raw.trimmed();
    // The size test keeps a lone apostrophe from counting as both the opening and the closing one.
    // One pair is removed and blanks inside it stay.
    if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))
        v = v.mid(1, v.size() - 2);
    return v;
}

} // namespace

bool IsStorableIniValue(const QString& value) { return !holdsLineBreak(value); }

namespace {

// A line's text: UTF-8 when its bytes are valid UTF-8, else Windows-1252.
QString decodeLine(const QByteArray& bytes, bool* utf8Multibyte, bool* notUtf8)
{
    // Stateless makes a sequence cut off at the end of the line an error instead of a state held
    // for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        // A character beyond ASCII takes more bytes in UTF-8 than units in UTF-16 ("é" is 2 bytes
        // and 1 unit), so differing sizes show that the line holds one.
        if (utf8Multibyte && text.size() != bytes.size())
            *utf8Multibyte = true;
        return text;
    }
    if (notUtf8)
        *notUtf8 = true;
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes)
        out += Cp1252Char(uchar(c));
    return out;
}

QByteArray encodeLine(const QString& text, bool legacy)
{
    if (legacy) {
        QByteArray out;
        out.reserve(text.size());
        for (QChar c : text) {
            const int code = Cp1252Code(c);
            // The whole line turns to UTF-8, not just this character, because decodeLine picks one
            // encoding for a line.
            if (code < 0)
                return text.toUtf8(); // a character the code page lacks
            out += char(code);
        }
        return out;
    }
    return text.toUtf8();
}

const QByteArray Bom = QByteArrayLiteral("\xEF\xBB\xBF");

} // namespace

void IniFile::parse(Line& line) const
{
    line.section.clear();
    line.key.clear();
    const QString t = line.raw.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return;
    if (t.startsWith(QLatin1Char('['))) {
        const int close = t.indexOf(QLatin1Char(']'));
        // The text starts with "[", so a "]" that is found is at 1 or later. Without one the line
        // is neither section nor key.
        if (close > 0) {
            line.section = t.mid(1, close - 1).trimmed();
            // The name must not stay empty: sectionEnd stops at a line with a section name, and so
            // "[]" still ends the section above it.
            if (line.section.isEmpty())
                line.section = QStringLiteral("\x01"); // "[]" names no section we can ask for
        }
        return;
    }
    const int eq = t.indexOf(QLatin1Char('='));
    // A line such as "=x" has no key and is passed over by lookups.
    if (eq > 0)
        line.key = t.left(eq).trimmed();
}

IniFile::Line IniFile::makeLine(const QString& raw) const
{
    Line line;
    line.raw = raw;
    line.bytes = encodeLine(raw, legacy_);
    line.eol = eol_;
    parse(line);
    return line;
}

IniFile::IniFile(const QString& text)
{
    if (!text.isEmpty())
        *this = fromBytes(text.toUtf8());
}

IniFile IniFile::fromBytes(const QByteArray& bytes)
{
    IniFile ini;
    bool multibyte = false, notUtf8 = false;
    qsizetype pos = 0;
    bool eolSeen = false;
    while (pos < bytes.size()) {
        qsizetype end = pos;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        Line line;
        line.bytes = bytes.mid(pos, end - pos);
        if (end < bytes.size()) {
            // CR LF is one line end of two bytes; a CR or LF alone is one of a single byte.
            const qsizetype len = (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? 2 : 1;
            line.eol = bytes.mid(end, len);
            // The first line end found becomes the one for added lines; a file without any keeps
            // the default "\n".
            if (!eolSeen) {
                ini.eol_ = line.eol;
                eolSeen = true;
            }
            end += len;
        }
        // The mark is cut from the decoded copy only. line.bytes keeps it, so bytes() writes it
        // back, while the first section or key can still be recognised.
        QByteArray content = line.bytes;
        if (ini.lines_.isEmpty() && content.startsWith(Bom))
            content.remove(0, Bom.size());
        line.raw = decodeLine(content, &multibyte, &notUtf8);
        ini.lines_.append(line);
        pos = end;
    }
    // Known only after all lines are decoded: one line that is no UTF-8 makes the file legacy,
    // unless another line holds valid multibyte UTF-8.
    ini.legacy_ = notUtf8 && !multibyte;
    for (Line& l : ini.lines_)
        ini.parse(l);
    return ini;
}

IniFile IniFile::load(const QString& path)
{
    if (!QFileInfo::exists(path))
        return IniFile();
    QString why;
    const std::optional<QByteArray> bytes = ReadWholeFile(path, MaxTextFileBytes, &why);
    if (!bytes) {
        IniFile none;
        none.readError_ = QStringLiteral("The settings file %1 cannot be read: %2.").arg(path, why);
        return none;
    }
    return fromBytes(*bytes);
}

int IniFile::sectionLine(const QString& section) const
{
    const QString wanted = section.trimmed();
    // Ordinary lines have an empty section, so without the first test an empty name would match
    // one of them.
    for (int i = 0; i < lines_.size(); ++i)
        if (!lines_[i].section.isEmpty() && lines_[i].section.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int IniFile::sectionEnd(int sectionLine) const
{
    int i = sectionLine + 1;
    while (i < lines_.size() && lines_[i].section.isEmpty())
        ++i;
    return i;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    const int s = sectionLine(section);
    if (s < 0)
        return std::nullopt;
    const QString wanted = key.trimmed();
    const int end = sectionEnd(s);
    for (int i = s + 1; i < end; ++i) {
        const Line& l = lines_[i];
        if (!l.key.isEmpty() && l.key.compare(wanted, Qt::CaseInsensitive) == 0) {
            // Cut at the first "=", so "a=b=c" gives "b=c".
            const QString t = l.raw.trimmed();
            return trimmedValue(t.mid(t.indexOf(QLatin1Char('=')) + 1));
        }
    }
    return std::nullopt;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    const int s = sectionLine(section);
    if (s < 0)
        return out;
    const int end = sectionEnd(s);
    for (int i = s + 1; i < end; ++i)
        if (!lines_[i].key.isEmpty())
            out << lines_[i].key;
    return out;
}

void IniFile::insertLine(int at, const QString& raw)
{
    Line line = makeLine(raw);
    // The file's last line may lack a line end: it gets one, and the new last line lacks it.
    if (at == lines_.size() && !lines_.isEmpty() && lines_.last().eol.isEmpty()) {
        lines_.last().eol = eol_;
        line.eol.clear();
    }
    lines_.insert(at, line);
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString sec = section.trimmed();
    const QString k = key.trimmed();
    // A key starting with "[" or ";" would be read back as a section or a comment, so it is
    // refused too.
    if (sec.isEmpty() || sec.contains(QLatin1Char(']')) || holdsLineBreak(sec) || k.isEmpty()
        || k.contains(QLatin1Char('=')) || k.startsWith(QLatin1Char('[')) || k.startsWith(QLatin1Char(';'))
        || holdsLineBreak(k) || holdsLineBreak(value))
        return false;
    const int s = sectionLine(sec);
    if (s < 0) {
        changed_ = true;
        // The size is taken again for the second insert, which puts the key right after its new
        // section line.
        insertLine(int(lines_.size()), QLatin1Char('[') + sec + QLatin1Char(']'));
        insertLine(int(lines_.size()), k + QLatin1Char('=') + value);
        return true;
    }
    const int end = sectionEnd(s);
    for (int i = s + 1; i < end; ++i) {
        Line& l = lines_[i];
        if (!l.key.isEmpty() && l.key.compare(k, Qt::CaseInsensitive) == 0) {
            // Only the value changes: what stands before it (blanks, the key's spelling) stays.
            int at = int(l.raw.indexOf(QLatin1Char('='))) + 1;
            // Blanks after "=" are kept as well: "Key = old" set to "new" becomes "Key = new".
            while (at < l.raw.size() && (l.raw[at] == QLatin1Char(' ') || l.raw[at] == QLatin1Char('\t')))
                ++at;
            const QString raw = l.raw.left(at) + value;
            if (raw == l.raw)
                return true;
            changed_ = true;
            // makeLine gives the file's usual line end. The line's own is put back, which matters
            // with mixed line ends and on a last line that has none.
            const QByteArray eol = l.eol;
            const bool bom = i == 0 && l.bytes.startsWith(Bom);
            l = makeLine(raw);
            l.eol = eol;
            if (bom)
                l.bytes.prepend(Bom);
            return true;
        }
    }
    // A new key goes after the section's last non-blank line.
    int at = end;
    // Blank lines before the next section stay there. With "[A]", "x=1", a blank line and "[B]",
    // at goes from 3 to 2 and the key lands under "x=1".
    while (at > s + 1 && lines_[at - 1].raw.trimmed().isEmpty())
        --at;
    changed_ = true;
    insertLine(at, k + QLatin1Char('=') + value);
    return true;
}

QString IniFile::text() const
{
    QString out;
    for (const Line& l : lines_)
        out += l.raw + QString::fromLatin1(l.eol);
    return out;
}

QByteArray IniFile::bytes() const
{
    QByteArray out;
    for (const Line& l : lines_)
        out += l.bytes + l.eol;
    return out;
}

bool IniFile::save(const QString& path, QString* error) const
{
    if (!readError_.isEmpty()) {
        if (error)
            *error = readError_;
        return false;
    }
    return ReplaceFileWith(path, bytes(), error);
}

QString ReadIniString(const QString& path, const QString& section, const QString& key, const QString& defaultValue)
{
    const std::optional<QString> v = IniFile::load(path).value(section, key);
    return v ? *v : defaultValue;
}

bool WriteIniString(const QString& path, const QString& section, const QString& key, const QString& value)
{
    // A file that cannot be read loads as empty and setValue still succeeds on it; save() is what
    // then refuses to write, because of readError_.
    IniFile ini = IniFile::load(path);
    if (!ini.setValue(section, key, value))
        return false;
    return ini.save(path);
}
