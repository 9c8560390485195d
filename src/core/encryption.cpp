/*
 * Enciphers and deciphers text through the cipher functions, taking the default key from the
 * settings when the caller's key is empty, and stores a starting value for a key setting found
 * empty.
 */
#include "encryption.h"

#include "settings.h"
#include "core/base/cipher.h"

#include <utility>

namespace {
QString keyOrDefault(const QString& key) { return key.isEmpty() ? CipherDefaultKey() : key; }

QString settingOrSeed(const QString& name, const QString& seed)
{
    // An empty stored value counts as missing, so merely reading a key can write to the settings.
    const QString v = GetSetting(name);
    if (!v.isEmpty())
        return v;
    SaveSetting(name, seed);
    return seed;
}
} // namespace

QString CipherDefaultKey() { return settingOrSeed("CipherDefaultKey", "BlueHarbour"); }

QString CipherSettingsKey() { return settingOrSeed("CipherSettingsKey", "614273"); }

QString EncryptText(const QString& text, QString& key)
{
    if (key.isEmpty())
        key = CipherDefaultKey();
    // std::as_const selects the const overload; without it this function would call itself without
    // end.
    return EncryptText(text, std::as_const(key));
}

QString EncryptText(const QString& text, const QString& key)
{
    if (text.isEmpty())
        return QString();
    return EncipherText(text, keyOrDefault(key));
}

QString DecryptText(const QString& text, QString& key)
{
    if (key.isEmpty())
        key = CipherDefaultKey();
    return DecryptText(text, std::as_const(key));
}

QString DecryptText(const QString& text, const QString& key)
{
    if (text.isEmpty())
        return QString();
    return DecipherText(text, keyOrDefault(key));
}
