#pragma once
// An Office Open XML package (an ".xlsx") that Excel encrypted with a password: a compound file
// of the streams "EncryptionInfo" and "EncryptedPackage". Decrypted when the password is the one
// Excel gives a workbook it protects only from changes ("VelvetSweatshop", which Excel tries
// itself before it asks), in both forms Excel writes: standard encryption (EncryptionInfo
// version 2.2 to 4.2: AES in ECB, the key made of the password by SHA-1 in 50,000 rounds) and
// agile encryption (version 4.4: an XML descriptor naming AES in CBC and the hash, SHA-1 to
// SHA-512, that makes the keys; the package in segments of 4,096 bytes). The verifier the file
// holds is checked before the package is decrypted. AES and the hashes are OpenSSL's.
// Every size and count the file states is checked: the stated size of the package against the
// stream, the descriptor's salts, key and block sizes against the algorithms, its rounds of
// hashing against the most Excel writes. Memory stays within the streams read.
// Does not: take a password of the user's, check the package's integrity code (the HMAC of
// agile encryption; a damaged package fails as a zip archive), or decrypt extensible
// encryption, RC4, or AES in another chaining mode.
#include <QByteArray>
#include <QString>

class CompoundFile;

struct DecryptedPackage {
    enum class Outcome {
        Decrypted,     // package holds the package's bytes
        OtherPassword, // the file has a password of its own
        UnknownMethod, // a method this reader does not decrypt: detail names it
        TooLarge,      // the package is larger than the bytes allowed
        Damaged        // detail says what is wrong, so that it can follow "is damaged: "
    };
    Outcome outcome = Outcome::Damaged;
    QByteArray package;
    QString detail;
};

// The package of a compound file that holds "EncryptedPackage"; maxBytes bounds the package.
DecryptedPackage DecryptPackage(const CompoundFile& file, qint64 maxBytes);
