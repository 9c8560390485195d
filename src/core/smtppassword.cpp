/*
 * Seals the mail password for storage and opens it again, both with the key kept in the settings
 * store. ProtectSmtpPassword goes through keyForSealing, which may create and save a key;
 * RecoverSmtpPassword goes through storedKey alone, so reading a password creates none. Failures
 * while sealing raise an AppError, while failures to open give an empty string.
 */
#include "smtppassword.h"

#include "settings.h"
#include "core/base/apperror.h"

#include <QByteArray>
#include <optional>
#include <sodium.h>

namespace {

const QString Prefix = QStringLiteral("$sb1$");

bool sodiumReady()
{
    // sodium_init gives 0 on success and 1 when the library is already initialised; the static
    // runs it once and keeps the result, a failure included.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// This user's key, when the store holds a well-formed one.
std::optional<QByteArray> storedKey()
{
    const QByteArray key = QByteArray::fromBase64(GetSetting(QString::fromLatin1(SmtpPasswordKeySetting)).toLatin1());
    // A setting that decodes to any other length counts as no key: keyForSealing then makes a new
    // one, and RecoverSmtpPassword returns an empty string.
    if (key.size() != int(crypto_secretbox_KEYBYTES))
        return std::nullopt;
    return key;
}

QByteArray keyForSealing()
{
    if (std::optional<QByteArray> key = storedKey())
        return *key;
    QByteArray key(int(crypto_secretbox_KEYBYTES), Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    const QString text = QString::fromLatin1(key.toBase64());
    SaveSetting(QString::fromLatin1(SmtpPasswordKeySetting), text);
    // A key the store did not keep would seal a password that nobody could open again.
    if (GetSetting(QString::fromLatin1(SmtpPasswordKeySetting)) != text)
        throw AppError(5, QStringLiteral("The key of the mail password could not be kept in the settings store."));
    return key;
}

} // namespace

bool IsProtectedSmtpPassword(const QString& stored) { return stored.startsWith(Prefix); }

QString ProtectSmtpPassword(const QString& plain)
{
    if (plain.isEmpty())
        return QString();
    if (!sodiumReady())
        throw AppError(5, QStringLiteral("The mail password could not be protected."));
    const QByteArray key = keyForSealing();
    const QByteArray message = plain.toUtf8();
    // One buffer holds nonce, MAC and ciphertext in that order: an 8-byte password takes 24 + 16 +
    // 8 = 48 bytes before Base64.
    QByteArray sealed(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + message.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // secretbox needs a new nonce for each message under the same key, so sealing one password
    // twice gives two different values.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    if (crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(message.constData()),
                              static_cast<unsigned long long>(message.size()), nonce,
                              reinterpret_cast<const unsigned char*>(key.constData())) != 0)
        throw AppError(5, QStringLiteral("The mail password could not be protected."));
    return Prefix + QString::fromLatin1(sealed.toBase64());
}

QString RecoverSmtpPassword(const QString& stored)
{
    if (!IsProtectedSmtpPassword(stored))
        return stored;
    const std::optional<QByteArray> key = storedKey();
    if (!key || !sodiumReady())
        return QString();
    const QByteArray sealed = QByteArray::fromBase64(stored.mid(Prefix.size()).toLatin1());
    const int overhead = int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
    // A shorter value has no room for nonce and MAC and would give the message buffer below a
    // negative size.
    if (sealed.size() < overhead)
        return QString();
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    const unsigned char* box = nonce + crypto_secretbox_NONCEBYTES;
    const auto boxSize = static_cast<unsigned long long>(sealed.size() - int(crypto_secretbox_NONCEBYTES));
    QByteArray message(sealed.size() - overhead, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()), box, boxSize, nonce,
                                   reinterpret_cast<const unsigned char*>(key->constData())) != 0)
        return QString();
    const QString plain = QString::fromUtf8(message);
    // Wipes the decrypted bytes before the buffer is freed; unlike memset, this call is not
    // optimised away.
    sodium_memzero(message.data(), size_t(message.size()));
    return plain;
}
