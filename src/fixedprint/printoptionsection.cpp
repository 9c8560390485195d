/*
 * Serves one section of a settings file from a copy held in memory. Readers fetch the stored text
 * from that copy, then decode or convert it, and fall back on the caller's default when there is
 * nothing usable. Setters turn a value into its stored text and queue it in pending_, which the
 * readers do not consult. save() merges the queue into a freshly loaded file and, once that is
 * written, makes it the new copy.
 */
#include "printoptionsection.h"

#include "core/appstate.h"
#include "core/base/filenumber.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {

// Counted after decoding: text() cuts the decoded string, so an escaped line break uses one of the
// 199 places, not two.
constexpr int MaxReadLength = 199;

} // namespace

QString EncodeSettingText(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else
            out += c;
    }
    // Tested on the escaped text. A text with its own pair of apostrophes gets a second pair,
    // because the reader drops one; a lone apostrophe is too short to be a pair and stays bare.
    const bool quoted = out.size() >= 2 && out.startsWith(QLatin1Char('\'')) && out.endsWith(QLatin1Char('\''));
    if (out != out.trimmed() || quoted)
        out = QLatin1Char('\'') + out + QLatin1Char('\'');
    return out;
}

QString DecodeSettingText(const QString& stored)
{
    QString out;
    out.reserve(stored.size());
    for (int i = 0; i < stored.size(); ++i) {
        const QChar c = stored[i];
        // A backslash at the very end has no partner and is kept. Each pair is consumed whole, so
        // two backslashes followed by n decode to one backslash and an n, not to a line break.
        if (c == QLatin1Char('\\') && i + 1 < stored.size()) {
            const QChar n = stored[i + 1];
            if (n == QLatin1Char('\\')) {
                out += QLatin1Char('\\');
                ++i;
                continue;
            }
            if (n == QLatin1Char('n')) {
                out += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (n == QLatin1Char('r')) {
                out += QLatin1Char('\r');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString SettingNumberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == 0)
        return QStringLiteral("0"); // no "-0"
    return QLocale::c().toString(value, 'g', 15);
}

PrintOptionSection::PrintOptionSection(const QString& section, const QString& path)
    : section_(section), path_(path.isEmpty() ? MainIniPath() : path)
{
    // Needs path_, which the initializer list has already set.
    reload();
}

void PrintOptionSection::reload() { ini_ = IniFile::load(path_); }

std::optional<QString> PrintOptionSection::stored(const QString& key) const { return ini_.value(section_, key); }

bool PrintOptionSection::has(const QString& key) const { return stored(key).has_value(); }

QString PrintOptionSection::text(const QString& key, const QString& defaultValue) const
{
    const std::optional<QString> v = stored(key);
    return v ? DecodeSettingText(*v).left(MaxReadLength) : defaultValue;
}

QString PrintOptionSection::rawText(const QString& key, const QString& defaultValue) const
{
    const std::optional<QString> v = stored(key);
    return v ? *v : defaultValue;
}

double PrintOptionSection::number(const QString& key, double defaultValue) const
{
    const std::optional<QString> v = stored(key);
    if (!v)
        return defaultValue;
    return FileNumber(*v).value_or(defaultValue);
}

long PrintOptionSection::wholeNumber(const QString& key, long defaultValue) const
{
    const std::optional<QString> v = stored(key);
    if (!v)
        return defaultValue;
    const std::optional<double> n = FileNumber(*v);
    // A fraction is refused, not rounded: 1.5 gives the default, 2.0 gives 2.
    if (!n || std::floor(*n) != *n || *n < double(std::numeric_limits<qint64>::min())
        || *n > double(std::numeric_limits<qint64>::max()))
        return defaultValue;
    return long(*n);
}

bool PrintOptionSection::boolean(const QString& key, bool defaultValue) const
{
    const std::optional<QString> v = stored(key);
    if (!v)
        return defaultValue;
    const QString t = v->trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Reached for anything but the two words: -1 gives true, 0 gives false, and text that is no
    // number falls through to the default.
    if (const std::optional<double> n = FileNumber(t))
        return *n != 0;
    return defaultValue;
}

bool PrintOptionSection::isSet(const QString& key, bool defaultValue) const
{
    const std::optional<QString> v = stored(key);
    if (!v)
        return defaultValue;
    const std::optional<double> n = FileNumber(*v);
    // A number other than 1 is false even when defaultValue is true; the default covers only an
    // absent key or text that is no number.
    return n ? *n == 1 : defaultValue;
}

QString PrintOptionSection::labelKey(int index) { return QStringLiteral("Label") + QString::number(index); }
QString PrintOptionSection::checkKey(int index) { return QStringLiteral("Check") + QString::number(index); }

QString PrintOptionSection::label(int index, const QString& defaultValue) const
{
    return text(labelKey(index), defaultValue);
}

void PrintOptionSection::setStored(const QString& key, const QString& value)
{
    for (auto& p : pending_)
        if (p.first.compare(key, Qt::CaseInsensitive) == 0) {
            // The entry keeps its first spelling and its place in the queue; only the value
            // changes.
            p.second = value;
            return;
        }
    pending_.append({key, value});
}

void PrintOptionSection::setText(const QString& key, const QString& value) { setStored(key, EncodeSettingText(value)); }
void PrintOptionSection::setRawText(const QString& key, const QString& value) { setStored(key, value); }
void PrintOptionSection::setNumber(const QString& key, double value) { setStored(key, SettingNumberText(value)); }
void PrintOptionSection::setWholeNumber(const QString& key, long value) { setStored(key, QString::number(value)); }

void PrintOptionSection::setBoolean(const QString& key, bool value)
{
    setStored(key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

void PrintOptionSection::setSwitch(const QString& key, bool on)
{
    setStored(key, on ? QStringLiteral("1") : QStringLiteral("0"));
}

bool PrintOptionSection::save()
{
    if (pending_.isEmpty())
        return true;
    // The file as it is now, so that keys other windows wrote meanwhile stay.
    IniFile file = IniFile::load(path_);
    // Changes only the local copy, so a return from here leaves ini_, pending_ and the file as
    // they were.
    for (const auto& p : std::as_const(pending_))
        if (!file.setValue(section_, p.first, p.second))
            return false;
    if (!file.save(path_))
        return false;
    // From here on readers see the saved keys, together with what others had written to the file
    // meanwhile.
    ini_ = file;
    pending_.clear();
    return true;
}
