#pragma once
// The program's reversible text cipher: a short text (a password) to characters of codes
// 100 to 199 and back, under a key text. It is obfuscation, not protection: what protects
// a stored password is the owner-only permission of the file it is stored in.
// Characters are taken by their Windows-1252 codes, so files written by earlier versions
// still decipher. The key is used as given: the program's keys and the default key for an
// empty one are settings (EncryptText and DecryptText of core/encryption.h).
#include <QString>

// Enciphers text under key. Empty text gives "". Throws AppError when the key or the text
// holds a character outside Windows-1252, or a code that with the key's offset lies outside
// 10 to 999: a password that cannot be enciphered must not be stored as an empty one.
QString EncipherText(const QString& text, const QString& key);
// Deciphers; "" for empty or malformed text (a code below 100 before the last place, a
// character outside Windows-1252, a result outside 0 to 255).
QString DecipherText(const QString& text, const QString& key);

QString RemoveSpaces(const QString& text);
// The characters at positions 2, 4, ... followed by those at 1, 3, ...
QString ReorderText(const QString& text);
// The inverse of ReorderText.
QString RestoreOrder(const QString& text);

// The offset the key adds to every code (the key as given, not replaced when empty).
long CipherKeyOffset(const QString& key);
