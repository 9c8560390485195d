#pragma once
// The program's cipher (core/base/cipher.h) under the program's keys, which are settings of
// the per-user store.
#include <QString>

// The settings CipherDefaultKey (used for an empty key) and CipherSettingsKey (the key of the
// password in the main settings file), written to the per-user store when missing.
QString CipherDefaultKey();
QString CipherSettingsKey();

// Enciphers text under key (the default key when key is empty; the caller's variable then
// holds it). Empty text gives "". Throws AppError when the text holds a character outside
// Windows-1252 or a code that with the key's offset lies outside 10 to 999: a password that
// cannot be enciphered must not be stored as an empty one.
QString EncryptText(const QString& text, QString& key);
QString EncryptText(const QString& text, const QString& key);
// Deciphers; "" for empty or malformed text (a code below 100 before the last place, a
// character outside Windows-1252, a result outside 0 to 255).
QString DecryptText(const QString& text, QString& key);
QString DecryptText(const QString& text, const QString& key);
