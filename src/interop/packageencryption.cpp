#include "packageencryption.h"

#include "compoundfile.h"
#include "littleendian.h"
#include "xlsencryption.h"

#include <QHash>
#include <QXmlStreamReader>
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <openssl/evp.h>

using namespace LittleEndian;

namespace {

using Outcome = DecryptedPackage::Outcome;

constexpr qint64 MaxInfoBytes = 1 << 20; // a header or descriptor takes a few kilobytes
constexpr qint64 SegmentBytes = 4096;    // of agile encryption, each with an IV of its own
constexpr int AesBlock = 16;
constexpr quint32 MaxSpinCount = 10'000'000; // the most rounds of hashing Excel lets a file ask for
constexpr quint32 StandardRounds = 50'000;

DecryptedPackage failed(Outcome outcome, const QString& detail)
{
    DecryptedPackage d;
    d.outcome = outcome;
    d.detail = detail;
    return d;
}

DecryptedPackage damaged(const QString& detail) { return failed(Outcome::Damaged, detail); }

// The bytes cut or padded (with 0x36, as keys and IVs are) to n.
QByteArray sized(QByteArray b, qsizetype n)
{
    if (b.size() > n)
        b.truncate(n);
    else
        b.append(QByteArray(n - b.size(), '\x36'));
    return b;
}

// One of OpenSSL's hashes, its context kept for the rounds that make a key.
class Digest {
public:
    explicit Digest(const EVP_MD* md) : md_(md), ctx_(EVP_MD_CTX_new()) {}
    ~Digest() { EVP_MD_CTX_free(ctx_); }
    Digest(const Digest&) = delete;
    Digest& operator=(const Digest&) = delete;

    int size() const { return EVP_MD_get_size(md_); }
    // The hash of the parts one after the other into out (size() bytes; it may be one of them).
    bool of(std::initializer_list<QByteArrayView> parts, char* out)
    {
        if (!ctx_ || EVP_DigestInit_ex(ctx_, md_, nullptr) != 1)
            return false;
        for (const QByteArrayView p : parts) {
            if (EVP_DigestUpdate(ctx_, p.data(), size_t(p.size())) != 1)
                return false;
        }
        unsigned int n = 0;
        return EVP_DigestFinal_ex(ctx_, reinterpret_cast<unsigned char*>(out), &n) == 1;
    }
    QByteArray of(std::initializer_list<QByteArrayView> parts)
    {
        QByteArray out(size(), Qt::Uninitialized);
        return of(parts, out.data()) ? out : QByteArray();
    }
    // The built-in password hashed after the salt, then rounds times after each round's number.
    QByteArray iterated(QByteArrayView salt, quint32 rounds)
    {
        QByteArray h = of({salt, ExcelBuiltInPasswordUtf16()});
        char counter[4];
        for (quint32 i = 0; i < rounds && !h.isEmpty(); ++i) {
            qToLittleEndian(i, counter);
            if (!of({QByteArrayView(counter, 4), h}, h.data()))
                h.clear();
        }
        return h;
    }

private:
    const EVP_MD* md_;
    EVP_MD_CTX* ctx_;
};

// AES of a key of 16, 24 or 32 bytes decrypting whole blocks in place, in ECB or CBC.
class Aes {
public:
    Aes(QByteArrayView key, bool cbc) : key_(key.toByteArray()), ctx_(EVP_CIPHER_CTX_new())
    {
        switch (key.size()) {
        case 16: cipher_ = cbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb(); break;
        case 24: cipher_ = cbc ? EVP_aes_192_cbc() : EVP_aes_192_ecb(); break;
        case 32: cipher_ = cbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb(); break;
        default: break;
        }
    }
    ~Aes() { EVP_CIPHER_CTX_free(ctx_); }
    Aes(const Aes&) = delete;
    Aes& operator=(const Aes&) = delete;

    // n: a multiple of the block; iv: a block (CBC), empty (ECB).
    bool decrypt(char* data, qint64 n, QByteArrayView iv = {})
    {
        auto* bytes = reinterpret_cast<unsigned char*>(data);
        if (!ctx_ || !cipher_ || n % AesBlock != 0
            || EVP_DecryptInit_ex(ctx_, cipher_, nullptr, reinterpret_cast<const unsigned char*>(key_.constData()),
                                  iv.isEmpty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.data())) != 1
            || EVP_CIPHER_CTX_set_padding(ctx_, 0) != 1)
            return false;
        for (qint64 at = 0; at < n;) {
            const int chunk = int(std::min<qint64>(n - at, 1 << 30));
            int out = 0;
            if (EVP_DecryptUpdate(ctx_, bytes + at, &out, bytes + at, chunk) != 1 || out != chunk)
                return false;
            at += chunk;
        }
        unsigned char rest[2 * AesBlock];
        int out = 0;
        return EVP_DecryptFinal_ex(ctx_, rest, &out) == 1 && out == 0;
    }
    // The first `keep` bytes of encrypted whole blocks; empty when they are fewer or not whole.
    QByteArray decrypted(QByteArray encrypted, qsizetype keep, QByteArrayView iv = {})
    {
        if (encrypted.size() < keep || !decrypt(encrypted.data(), encrypted.size(), iv))
            return QByteArray();
        encrypted.truncate(keep);
        return encrypted;
    }

private:
    QByteArray key_;
    EVP_CIPHER_CTX* ctx_;
    const EVP_CIPHER* cipher_ = nullptr;
};

// The encrypted package: its size (8 bytes) and the encrypted bytes, read within maxBytes, the
// blocks that hold the package whole. false with *failure set otherwise.
bool readPackage(const CompoundFile& file, qint64 maxBytes, QByteArray* bytes, qint64* size, DecryptedPackage* failure)
{
    const QString name = QStringLiteral("EncryptedPackage");
    // Writers may pad the stream: a segment's worth more is room enough.
    const qint64 streamBytes = file.streamSize(name);
    if (streamBytes > maxBytes + 8 + SegmentBytes) {
        *failure = failed(Outcome::TooLarge, QString());
        return false;
    }
    QString detail;
    auto stream = file.stream(name, maxBytes + 8 + SegmentBytes, &detail);
    if (!stream) {
        *failure = damaged(detail);
        return false;
    }
    if (stream->size() < 8) {
        *failure = damaged(QStringLiteral("its encrypted package is cut short"));
        return false;
    }
    const quint64 stated = u64(stream->constData());
    const qint64 held = stream->size() - 8;
    if (stated > quint64(held)) {
        *failure = damaged(QStringLiteral("its encrypted package holds %1 bytes, fewer than the %2 it says").arg(held).arg(stated));
        return false;
    }
    if (qint64(stated) > maxBytes) {
        *failure = failed(Outcome::TooLarge, QString());
        return false;
    }
    if ((qint64(stated) + AesBlock - 1) / AesBlock * AesBlock > held) {
        *failure = damaged(QStringLiteral("its encrypted package ends inside a block of its cipher"));
        return false;
    }
    *bytes = std::move(*stream);
    *size = qint64(stated);
    return true;
}

// The package decrypted in place: the size before it dropped, the padding after it cut off.
void keepPackage(QByteArray* bytes, qint64 size)
{
    bytes->remove(0, 8);
    bytes->truncate(size);
}

// Standard encryption: after the version, flags and the size of the header; the header (flags,
// size extra, algorithm, hash algorithm, key size in bits, provider, two reserved, the
// provider's name); the verifier (salt size, salt, verifier, hash size, hash in whole blocks).
DecryptedPackage decryptStandard(QByteArrayView info, const CompoundFile& file, qint64 maxBytes)
{
    const auto cutShort = [] { return damaged(QStringLiteral("its encryption information is cut short")); };
    if (info.size() < 12)
        return cutShort();
    const quint32 headerBytes = u32(info.data() + 8);
    if (headerBytes < 32 || headerBytes > quint64(info.size() - 12))
        return cutShort();
    const char* header = info.data() + 12;
    const quint32 flags = u32(info.data() + 4) | u32(header);
    if (flags & 0x10)
        return failed(Outcome::UnknownMethod, QStringLiteral("extensible encryption"));
    const quint32 algorithm = u32(header + 8), hash = u32(header + 12), keyBits = u32(header + 16);
    int keyBytes = 0;
    switch (algorithm) {
    case 0: keyBytes = (flags & 0x20) ? 16 : 0; break; // AES-128 when the flags say AES
    case 0x660E: keyBytes = 16; break;
    case 0x660F: keyBytes = 24; break;
    case 0x6610: keyBytes = 32; break;
    default: break;
    }
    if (keyBytes == 0)
        return failed(Outcome::UnknownMethod,
                      QStringLiteral("standard encryption with the algorithm 0x%1").arg(algorithm, 4, 16, QLatin1Char('0')));
    if (hash != 0 && hash != 0x8004)
        return failed(Outcome::UnknownMethod,
                      QStringLiteral("standard encryption with the hash 0x%1").arg(hash, 4, 16, QLatin1Char('0')));
    if (keyBits != 0 && keyBits != quint32(8 * keyBytes))
        return damaged(QStringLiteral("its encryption header gives AES-%1 a key of %2 bits").arg(8 * keyBytes).arg(keyBits));
    const qsizetype v = 12 + qsizetype(headerBytes);
    if (info.size() < v + 4 + 16 + 16 + 4 + 32)
        return cutShort();
    if (u32(info.data() + v) != 16 || u32(info.data() + v + 36) != 20)
        return damaged(QStringLiteral("its verifier is not of a salt of 16 bytes and a hash of 20"));
    const QByteArrayView salt = info.sliced(v + 4, 16);

    // The key: SHA-1 of the salt and password, 50,000 rounds, then of block 0; that hash in two
    // blocks of 64 bytes XORed with 0x36 and 0x5C, hashed again, makes the key's bytes.
    Digest sha1(EVP_sha1());
    const QByteArray h = sha1.iterated(salt, StandardRounds);
    const QByteArray final = sha1.of({h, le32(0)});
    QByteArray inner(64, '\x36'), outer(64, '\x5C');
    for (qsizetype i = 0; i < final.size(); ++i) {
        inner[i] = char(inner[i] ^ final[i]);
        outer[i] = char(outer[i] ^ final[i]);
    }
    const QByteArray key = (sha1.of({inner}) + sha1.of({outer})).left(keyBytes);
    if (h.isEmpty() || final.isEmpty() || key.size() != keyBytes)
        return damaged(QStringLiteral("its key cannot be made"));

    Aes aes(key, false);
    const QByteArray verifier = aes.decrypted(info.sliced(v + 20, 16).toByteArray(), 16);
    const QByteArray verifierHash = aes.decrypted(info.sliced(v + 40, 32).toByteArray(), 20);
    if (verifier.isEmpty() || verifierHash != sha1.of({verifier}))
        return failed(Outcome::OtherPassword, QString());

    DecryptedPackage d;
    qint64 size = 0;
    if (!readPackage(file, maxBytes, &d.package, &size, &d))
        return d;
    if (!aes.decrypt(d.package.data() + 8, (size + AesBlock - 1) / AesBlock * AesBlock))
        return damaged(QStringLiteral("its package cannot be decrypted"));
    keepPackage(&d.package, size);
    d.outcome = Outcome::Decrypted;
    return d;
}

// What agile encryption's descriptor says of the key data or of the password's key encryptor.
struct AgileParameters {
    QByteArray salt;
    const EVP_MD* md = nullptr;
    int keyBytes = 0;
    // encryptedKey only
    quint32 spinCount = 0;
    QByteArray verifierInput, verifierValue, keyValue;
};

const QLatin1StringView EncryptionUri("http://schemas.microsoft.com/office/2006/encryption");
const QLatin1StringView PasswordUri("http://schemas.microsoft.com/office/2006/keyEncryptor/password");

// The parameters of one element of the descriptor; false with *failure set when one is missing,
// not what it must be, or names a method this reader does not know.
bool readParameters(const QXmlStreamAttributes& a, const QString& element, bool encryptedKey, AgileParameters* p,
                    DecryptedPackage* failure)
{
    const auto lacks = [&](const QString& name) {
        *failure = damaged(QStringLiteral("its encryption descriptor lacks the %1 of %2").arg(name, element));
        return false;
    };
    const auto text = [&](const char* name, QString* out) {
        if (!a.hasAttribute(QLatin1StringView(name)))
            return lacks(QLatin1StringView(name));
        *out = a.value(QLatin1StringView(name)).toString();
        return true;
    };
    const auto number = [&](const char* name, quint32* out) {
        QString t;
        if (!text(name, &t))
            return false;
        bool ok = false;
        *out = t.toUInt(&ok);
        if (ok)
            return true;
        *failure = damaged(QStringLiteral("its encryption descriptor gives the %1 of %2 as \"%3\", which is no number")
                               .arg(QLatin1StringView(name), element, t));
        return false;
    };
    const auto base64 = [&](const char* name, QByteArray* out) {
        QString t;
        if (!text(name, &t))
            return false;
        auto decoded = QByteArray::fromBase64Encoding(t.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded) {
            *out = std::move(*decoded);
            return true;
        }
        *failure = damaged(QStringLiteral("its encryption descriptor gives the %1 of %2 in no Base64").arg(QLatin1StringView(name), element));
        return false;
    };
    const auto unknown = [&](const QString& method) {
        *failure = failed(Outcome::UnknownMethod, method);
        return false;
    };
    QString cipher, chaining, hash;
    quint32 saltSize = 0, blockSize = 0, keyBits = 0, hashSize = 0;
    if (!number("saltSize", &saltSize) || !number("blockSize", &blockSize) || !number("keyBits", &keyBits)
        || !number("hashSize", &hashSize) || !text("cipherAlgorithm", &cipher) || !text("cipherChaining", &chaining)
        || !text("hashAlgorithm", &hash) || !base64("saltValue", &p->salt))
        return false;
    if (encryptedKey
        && (!number("spinCount", &p->spinCount) || !base64("encryptedVerifierHashInput", &p->verifierInput)
            || !base64("encryptedVerifierHashValue", &p->verifierValue) || !base64("encryptedKeyValue", &p->keyValue)))
        return false;
    if (cipher != u"AES")
        return unknown(QStringLiteral("agile encryption with the cipher %1").arg(cipher));
    if (chaining != u"ChainingModeCBC")
        return unknown(QStringLiteral("agile encryption with AES in %1").arg(chaining));
    static const QHash<QString, const EVP_MD* (*)()> hashes{
        {QStringLiteral("SHA1"), EVP_sha1},     {QStringLiteral("SHA-1"), EVP_sha1},     {QStringLiteral("SHA256"), EVP_sha256},
        {QStringLiteral("SHA384"), EVP_sha384}, {QStringLiteral("SHA512"), EVP_sha512},
    };
    const auto md = hashes.value(hash);
    if (!md)
        return unknown(QStringLiteral("agile encryption with the hash %1").arg(hash));
    p->md = md();
    if (keyBits != 128 && keyBits != 192 && keyBits != 256)
        return unknown(QStringLiteral("agile encryption with AES keys of %1 bits").arg(keyBits));
    p->keyBytes = int(keyBits / 8);
    const auto wrong = [&](const QString& what) {
        *failure = damaged(QStringLiteral("its encryption descriptor gives %1 %2").arg(element, what));
        return false;
    };
    if (blockSize != AesBlock)
        return wrong(QStringLiteral("AES blocks of %1 bytes").arg(blockSize));
    if (hashSize != quint32(EVP_MD_get_size(p->md)))
        return wrong(QStringLiteral("%1 hashes of %2 bytes").arg(hash).arg(hashSize));
    if (p->salt.isEmpty() || saltSize != quint32(p->salt.size()))
        return wrong(QStringLiteral("a salt of %1 bytes, and holds one of %2").arg(saltSize).arg(p->salt.size()));
    if (p->spinCount > MaxSpinCount)
        return wrong(QStringLiteral("%1 rounds of hashing, more than %2").arg(p->spinCount).arg(MaxSpinCount));
    return true;
}

// Agile encryption: after the version and a reserved field, the XML descriptor.
DecryptedPackage decryptAgile(QByteArrayView info, const CompoundFile& file, qint64 maxBytes)
{
    if (info.size() < 8)
        return damaged(QStringLiteral("its encryption information is cut short"));
    QXmlStreamReader xml(info.sliced(8).toByteArray());
    std::optional<QXmlStreamAttributes> keyData, encryptedKey;
    bool keyEncryptor = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::DTD)
            return damaged(QStringLiteral("its encryption descriptor has a document type declaration"));
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.namespaceUri() == EncryptionUri && xml.name() == u"keyData" && !keyData)
            keyData = xml.attributes();
        else if (xml.namespaceUri() == EncryptionUri && xml.name() == u"keyEncryptor")
            keyEncryptor = true;
        else if (xml.namespaceUri() == PasswordUri && xml.name() == u"encryptedKey" && !encryptedKey)
            encryptedKey = xml.attributes();
    }
    if (xml.hasError())
        return damaged(QStringLiteral("its encryption descriptor is not well-formed XML (line %1: %2)")
                           .arg(xml.lineNumber())
                           .arg(xml.errorString()));
    if (!keyData)
        return damaged(QStringLiteral("its encryption descriptor lacks keyData"));
    if (!encryptedKey) {
        if (keyEncryptor)
            return failed(Outcome::UnknownMethod, QStringLiteral("agile encryption for a certificate"));
        return damaged(QStringLiteral("its encryption descriptor lacks the password's encryptedKey"));
    }
    DecryptedPackage failure;
    AgileParameters data, password;
    if (!readParameters(*keyData, QStringLiteral("keyData"), false, &data, &failure)
        || !readParameters(*encryptedKey, QStringLiteral("encryptedKey"), true, &password, &failure))
        return failure;

    // The keys of the verifier, its hash and the package's key: the password's iterated hash,
    // hashed with a block key of each; the IV the salt.
    Digest hash(password.md);
    const QByteArray h = hash.iterated(password.salt, password.spinCount);
    if (h.isEmpty())
        return damaged(QStringLiteral("its key cannot be made"));
    const auto keyFor = [&](const char* blockKey) {
        return sized(hash.of({h, QByteArray::fromHex(blockKey)}), password.keyBytes);
    };
    const QByteArray iv = sized(password.salt, AesBlock);
    Aes verifierKey(keyFor("fea7d2763b4b9e79"), true), hashKey(keyFor("d7aa0f6d3061344e"), true),
        secretKey(keyFor("146e0be7abacd0d6"), true);
    const QByteArray verifier = verifierKey.decrypted(password.verifierInput, password.salt.size(), iv);
    const QByteArray verifierHash = hashKey.decrypted(password.verifierValue, hash.size(), iv);
    if (verifier.isEmpty() || verifierHash.isEmpty())
        return damaged(QStringLiteral("the verifier of its encryption descriptor is cut short"));
    if (hash.of({verifier}) != verifierHash)
        return failed(Outcome::OtherPassword, QString());
    const QByteArray secret = secretKey.decrypted(password.keyValue, data.keyBytes, iv);
    if (secret.isEmpty())
        return damaged(QStringLiteral("the key of its encryption descriptor is cut short"));

    DecryptedPackage d;
    qint64 size = 0;
    if (!readPackage(file, maxBytes, &d.package, &size, &d))
        return d;
    // Segment by segment, each with the IV of its number; the last in the blocks it takes.
    Digest ivHash(data.md);
    Aes aes(secret, true);
    const qint64 blocks = (size + AesBlock - 1) / AesBlock * AesBlock;
    for (qint64 at = 0, segment = 0; at < blocks; at += SegmentBytes, ++segment) {
        const QByteArray segmentIv = sized(ivHash.of({data.salt, le32(quint32(segment))}), AesBlock);
        if (segmentIv.isEmpty() || !aes.decrypt(d.package.data() + 8 + at, std::min(SegmentBytes, blocks - at), segmentIv))
            return damaged(QStringLiteral("its package cannot be decrypted"));
    }
    keepPackage(&d.package, size);
    d.outcome = Outcome::Decrypted;
    return d;
}

} // namespace

DecryptedPackage DecryptPackage(const CompoundFile& file, qint64 maxBytes)
{
    QString detail;
    const auto info = file.stream(QStringLiteral("EncryptionInfo"), MaxInfoBytes, &detail);
    if (!info)
        return damaged(detail);
    if (info->size() < 4)
        return damaged(QStringLiteral("its encryption information is cut short"));
    const quint16 major = u16(info->constData()), minor = u16(info->constData() + 2);
    if (major == 4 && minor == 4)
        return decryptAgile(*info, file, maxBytes);
    if (major >= 2 && major <= 4 && minor == 2)
        return decryptStandard(*info, file, maxBytes);
    if ((major == 3 || major == 4) && minor == 3)
        return failed(Outcome::UnknownMethod, QStringLiteral("extensible encryption"));
    return failed(Outcome::UnknownMethod, QStringLiteral("encryption of version %1.%2").arg(major).arg(minor));
}
