#pragma once
// A stream cipher of the RC4 kind over text, with a text key. Characters are taken by their
// Windows-1252 codes (a character outside it counts as "?"); the same call deciphers.
// Offered for callers that need it; no command uses it. Not a protection of secrets.
#include <QString>

QString Rc4Text(const QString& text, const QString& key);
