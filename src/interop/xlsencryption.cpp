#include "xlsencryption.h"

#include "core/base/rc4.h"
#include "littleendian.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

using namespace LittleEndian;

namespace {

QByteArray hashOf(QCryptographicHash::Algorithm algorithm, const QByteArray& data)
{
    return QCryptographicHash::hash(data, algorithm);
}

// RC4 over the stream in blocks of 1024 bytes, each with a key of its own (keyOf its number),
// the key stream of a block run from the block's start: a byte's place in the stream decides
// which key stream byte it takes, encrypted or not.
class Rc4Cipher : public WorkbookCipher {
public:
    using KeyOf = QByteArray (*)(const QByteArray& base, quint32 block, int keyBytes);
    Rc4Cipher(KeyOf keyOf, QByteArray base, int keyBytes)
        : keyOf_(keyOf), base_(std::move(base)), keyBytes_(keyBytes)
    {
    }

    void decrypt(char* data, qint64 n, qint64 at, qint64) override
    {
        while (n > 0) {
            const quint32 block = quint32(at / BlockBytes);
            const qint64 offset = at % BlockBytes;
            if (!rc4_ || block != block_ || offset < offset_) {
                rc4_.emplace(keyOf_(base_, block, keyBytes_));
                block_ = block;
                offset_ = 0;
            }
            rc4_->skip(offset - offset_);
            const qint64 k = std::min(n, BlockBytes - offset);
            rc4_->apply(data, k);
            offset_ = offset + k;
            data += k;
            at += k;
            n -= k;
        }
    }

    // Whether the verifier, decrypted with block 0's key, hashes to the verifier hash after it.
    bool verifies(const QByteArray& verifier, const QByteArray& verifierHash,
                  QCryptographicHash::Algorithm algorithm) const
    {
        Rc4Stream rc4(keyOf_(base_, 0, keyBytes_));
        QByteArray v = verifier, h = verifierHash;
        rc4.apply(v.data(), v.size());
        rc4.apply(h.data(), h.size());
        return hashOf(algorithm, v) == h;
    }

    // RC4 of Excel 97 (FILEPASS 1.1): the password's MD5 cut to 5 bytes, sixteen times with the
    // salt, hashed and cut to 5 bytes again; each block's key the MD5 of that and its number.
    static QByteArray md5Base(const QByteArray& salt)
    {
        const QByteArray cut = hashOf(QCryptographicHash::Md5, ExcelBuiltInPasswordUtf16()).left(5);
        return hashOf(QCryptographicHash::Md5, (cut + salt).repeated(16)).left(5);
    }
    static QByteArray md5Key(const QByteArray& base, quint32 block, int)
    {
        return hashOf(QCryptographicHash::Md5, base + le32(block));
    }
    // RC4 CryptoAPI: the SHA-1 of the salt and the password; each block's key the SHA-1 of that
    // and its number, cut to the key size (40 bits are padded to 128 with zeros).
    static QByteArray sha1Base(const QByteArray& salt) { return hashOf(QCryptographicHash::Sha1, salt + ExcelBuiltInPasswordUtf16()); }
    static QByteArray sha1Key(const QByteArray& base, quint32 block, int keyBytes)
    {
        const QByteArray key = hashOf(QCryptographicHash::Sha1, base + le32(block)).left(keyBytes);
        return keyBytes == 5 ? key + QByteArray(11, '\0') : key;
    }

private:
    static constexpr qint64 BlockBytes = 1024;
    KeyOf keyOf_;
    QByteArray base_;
    int keyBytes_;
    std::optional<Rc4Stream> rc4_;
    quint32 block_ = 0;
    qint64 offset_ = 0; // of the key stream in its block
};

// XOR obfuscation (method 1): a 16-bit key and verifier of the password, and sixteen bytes made
// of the password, padded, and the key, that bytes are XORed with by their place after their
// record's end.
class XorCipher : public WorkbookCipher {
public:
    static quint16 verifierOf(QByteArrayView password)
    {
        quint16 v = 0;
        for (qsizetype i = password.size(); i >= 0; --i) {
            const quint8 b = i == 0 ? quint8(password.size()) : quint8(password[i - 1]);
            v = quint16((((v & 0x4000) ? 1 : 0) | ((v << 1) & 0x7FFF)) ^ b);
        }
        return v ^ 0xCE4B;
    }
    static quint16 keyOf(QByteArrayView password)
    {
        // Each bit of the password's characters (seven a character, the last character first)
        // adds one value of a 16-bit shift register (polynomial 0x1021) run eight steps a
        // character; the start value is the register run eight steps a character from 0xE1F0.
        auto step = [](quint16 v) { return quint16((v << 1) ^ ((v & 0x8000) ? 0x1021 : 0)); };
        quint16 key = 0xE1F0;
        for (qsizetype i = 1; i < password.size(); ++i) {
            for (int k = 0; k < 8; ++k)
                key = step(key);
        }
        quint16 value = 0x1021;
        for (qsizetype i = password.size() - 1; i >= 0; --i) {
            for (int bit = 0; bit < 8; ++bit) {
                if (bit < 7 && (quint8(password[i]) >> bit) & 1)
                    key ^= value;
                value = step(value);
            }
        }
        return key;
    }

    explicit XorCipher(QByteArrayView password)
    {
        static constexpr quint8 pad[15] = {0xBB, 0xFF, 0xFF, 0xBA, 0xFF, 0xFF, 0xB9, 0x80,
                                           0x00, 0xBE, 0x0F, 0x00, 0xBF, 0x0F, 0x00};
        const quint16 key = keyOf(password);
        for (int i = 0; i < 16; ++i) {
            const quint8 p = i < password.size() ? quint8(password[i]) : pad[i - password.size()];
            const quint8 v = p ^ quint8(i % 2 ? key >> 8 : key & 0xFF);
            array_[i] = quint8((v >> 1) | (v << 7));
        }
    }

    void decrypt(char* data, qint64 n, qint64 at, qint64 recordSize) override
    {
        for (qint64 k = 0; k < n; ++k) {
            const quint8 v = quint8(data[k]) ^ array_[(at + k + recordSize) & 15];
            data[k] = char(quint8((v >> 5) | (v << 3)));
        }
    }

private:
    std::array<quint8, 16> array_{};
};

} // namespace

// A fixed value Excel publishes and every reader knows, not a secret of ours.
QByteArrayView ExcelBuiltInPassword() { return "VelvetSweatshop"; }

QByteArray ExcelBuiltInPasswordUtf16()
{
    QByteArray b;
    for (const char c : ExcelBuiltInPassword())
        b.append(c).append('\0');
    return b;
}

bool WorkbookCipher::isClearRecord(quint16 type)
{
    switch (type) {
    case 0x0809: // BOF
    case 0x002F: // FILEPASS
    case 0x0194: // USREXCL
    case 0x0195: // FILELOCK
    case 0x00E1: // INTERFACEHDR
    case 0x0196: // RRDINFO
    case 0x0138: // RRDHEAD
        return true;
    default: return false;
    }
}

int WorkbookCipher::clearBytesOf(quint16 type) { return type == 0x0085 ? 4 : 0; }

std::unique_ptr<WorkbookCipher> WorkbookCipher::forFilePass(QByteArrayView filePass, bool biff8, Outcome* outcome,
                                                             QString* method)
{
    const char* d = filePass.data();
    const qsizetype size = filePass.size();
    *outcome = Outcome::CutShort;
    const QByteArrayView password = ExcelBuiltInPassword();
    auto xorCipher = [&](qsizetype at) -> std::unique_ptr<WorkbookCipher> {
        if (size < at + 4)
            return nullptr;
        if (u16(d + at) != XorCipher::keyOf(password) || u16(d + at + 2) != XorCipher::verifierOf(password)) {
            *outcome = Outcome::OtherPassword;
            return nullptr;
        }
        *outcome = Outcome::Ready;
        return std::make_unique<XorCipher>(password);
    };
    if (!biff8)
        return xorCipher(0);
    if (size < 2)
        return nullptr;
    const quint16 type = u16(d);
    if (type == 0)
        return xorCipher(2);
    if (type != 1) {
        *outcome = Outcome::UnknownMethod;
        *method = QStringLiteral("encryption type %1").arg(type);
        return nullptr;
    }
    if (size < 6)
        return nullptr;
    const quint16 major = u16(d + 2), minor = u16(d + 4);
    if (major == 1 && minor == 1) {
        // salt, verifier and its hash, 16 bytes each
        if (size < 54)
            return nullptr;
        auto cipher = std::make_unique<Rc4Cipher>(&Rc4Cipher::md5Key, Rc4Cipher::md5Base(QByteArray(d + 6, 16)), 16);
        if (!cipher->verifies(QByteArray(d + 22, 16), QByteArray(d + 38, 16), QCryptographicHash::Md5)) {
            *outcome = Outcome::OtherPassword;
            return nullptr;
        }
        *outcome = Outcome::Ready;
        return cipher;
    }
    if (minor != 2 || major < 2 || major > 4) {
        *outcome = Outcome::UnknownMethod;
        *method = QStringLiteral("RC4 encryption of version %1.%2").arg(major).arg(minor);
        return nullptr;
    }
    // RC4 CryptoAPI: flags, the header's size, the header (flags, size extra, algorithm, hash
    // algorithm, key size in bits, ...), then the verifier: salt size, salt, verifier, hash
    // size, hash.
    if (size < 14)
        return nullptr;
    const quint32 headerBytes = u32(d + 10);
    if (headerBytes < 20 || qint64(headerBytes) > size - 14)
        return nullptr;
    const char* header = d + 14;
    const quint32 algorithm = u32(header + 8), hashAlgorithm = u32(header + 12);
    quint32 keyBits = u32(header + 16);
    if (keyBits == 0)
        keyBits = 40;
    if ((algorithm != 0x6801 && algorithm != 0) || (hashAlgorithm != 0x8004 && hashAlgorithm != 0) || keyBits < 40
        || keyBits > 128 || keyBits % 8 != 0) {
        *outcome = Outcome::UnknownMethod;
        *method = QStringLiteral("RC4 CryptoAPI encryption with the algorithm 0x%1, the hash 0x%2 and a key of %3 bits")
                      .arg(algorithm, 4, 16, QLatin1Char('0'))
                      .arg(hashAlgorithm, 4, 16, QLatin1Char('0'))
                      .arg(keyBits);
        return nullptr;
    }
    const qsizetype v = 14 + qsizetype(headerBytes);
    if (size < v + 4 || u32(d + v) != 16 || size < v + 40)
        return nullptr;
    const quint32 hashBytes = u32(d + v + 36);
    if (hashBytes != 20 || size < v + 40 + 20)
        return nullptr;
    auto cipher = std::make_unique<Rc4Cipher>(&Rc4Cipher::sha1Key, Rc4Cipher::sha1Base(QByteArray(d + v + 4, 16)),
                                              int(keyBits / 8));
    if (!cipher->verifies(QByteArray(d + v + 20, 16), QByteArray(d + v + 40, 20), QCryptographicHash::Sha1)) {
        *outcome = Outcome::OtherPassword;
        return nullptr;
    }
    *outcome = Outcome::Ready;
    return cipher;
}
