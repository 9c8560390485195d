#include "inifile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

bool holdsLineBreak(const QString& s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

QString trimmedValue(const QString& raw)
{
    QString v = raw.trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))
        v = v.mid(1, v.size() - 2);
    return v;
}

} // namespace

bool IsStorableIniValue(const QString& value) { return !holdsLineBreak(value); }

IniFile::Line IniFile::parseLine(const QString& raw)
{
    Line line{raw, QString(), QString()};
    const QString t = raw.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return line;
    if (t.startsWith(QLatin1Char('['))) {
        const int close = t.indexOf(QLatin1Char(']'));
        if (close > 0) {
            line.section = t.mid(1, close - 1).trimmed();
            if (line.section.isEmpty())
                line.section = QStringLiteral("\x01"); // "[]" names no section we can ask for
        }
        return line;
    }
    const int eq = t.indexOf(QLatin1Char('='));
    if (eq > 0)
        line.key = t.left(eq).trimmed();
    return line;
}

IniFile::IniFile(const QString& text)
{
    if (text.isEmpty())
        return;
    eol_ = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    finalEol_ = text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'));
    QString body = text;
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList raw = body.split(QLatin1Char('\n'));
    if (finalEol_ && !raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast();
    for (const QString& r : raw)
        lines_.append(parseLine(r));
}

IniFile IniFile::load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return IniFile();
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes); // an older file in a one-byte code page
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return IniFile(text);
}

int IniFile::sectionLine(const QString& section) const
{
    const QString wanted = section.trimmed();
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

bool IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString sec = section.trimmed();
    const QString k = key.trimmed();
    if (sec.isEmpty() || sec.contains(QLatin1Char(']')) || holdsLineBreak(sec) || k.isEmpty()
        || k.contains(QLatin1Char('=')) || k.startsWith(QLatin1Char('[')) || k.startsWith(QLatin1Char(';'))
        || holdsLineBreak(k) || holdsLineBreak(value))
        return false;
    int s = sectionLine(sec);
    if (s < 0) {
        lines_.append(parseLine(QLatin1Char('[') + sec + QLatin1Char(']')));
        lines_.append(parseLine(k + QLatin1Char('=') + value));
        return true;
    }
    const int end = sectionEnd(s);
    for (int i = s + 1; i < end; ++i) {
        Line& l = lines_[i];
        if (!l.key.isEmpty() && l.key.compare(k, Qt::CaseInsensitive) == 0) {
            l = parseLine(l.key + QLatin1Char('=') + value);
            return true;
        }
    }
    // A new key goes after the section's last non-blank line.
    int at = end;
    while (at > s + 1 && lines_[at - 1].raw.trimmed().isEmpty())
        --at;
    lines_.insert(at, parseLine(k + QLatin1Char('=') + value));
    return true;
}

QString IniFile::text() const
{
    QString out;
    for (int i = 0; i < lines_.size(); ++i) {
        out += lines_[i].raw;
        if (i + 1 < lines_.size() || finalEol_)
            out += eol_;
    }
    return out;
}

bool IniFile::save(const QString& path) const
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text().toUtf8();
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

QString ReadIniString(const QString& path, const QString& section, const QString& key, const QString& defaultValue)
{
    const std::optional<QString> v = IniFile::load(path).value(section, key);
    return v ? *v : defaultValue;
}

bool WriteIniString(const QString& path, const QString& section, const QString& key, const QString& value)
{
    IniFile ini = IniFile::load(path);
    if (!ini.setValue(section, key, value))
        return false;
    return ini.save(path);
}
