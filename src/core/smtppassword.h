#pragma once
// The SMTP password of the company record (Company.Type): the mail client must send it, so it
// is stored reversibly, sealed with libsodium's secretbox under a random key of this user.
//
// The key (32 random bytes, Base64) is made on first need and kept as setting SmtpPasswordKey in
// the per-user store, which only its owner can read; whoever sends mail from another account or
// machine needs a copy of that setting. A stored value reads "$sb1$" followed by the Base64 of
// the nonce and the sealed box. A value without that prefix is a password stored in the clear by
// an older version: it reads as itself until the company window stores it sealed.
// Does not: log, show or keep the plain password anywhere.
#include <QString>

inline const char* const SmtpPasswordKeySetting = "SmtpPasswordKey";

// Whether a stored value is in the sealed form.
bool IsProtectedSmtpPassword(const QString& stored);
// The sealed form of a password; "" for an empty password. Makes the key when there is none.
// Raises an AppError when no key can be made or kept (nothing may then be stored).
QString ProtectSmtpPassword(const QString& plain);
// The password a stored value holds: a value without the prefix as it stands, a sealed one
// opened with this user's key; "" for a sealed value this key cannot open (another user's or
// machine's key, a damaged value) or when there is no key.
QString RecoverSmtpPassword(const QString& stored);
