#pragma once
// The RC4 stream cipher: over bytes (Rc4Stream, as the encryption of Excel 97-2003 workbooks
// uses it), and over text with a text key (Rc4Text). The same call deciphers. Not a protection
// of secrets of the program's own.
#include <QByteArrayView>
#include <QString>
#include <array>

class Rc4Stream {
public:
    // The key schedule of a key of 1 to 256 bytes (an empty key leaves the state unmixed).
    explicit Rc4Stream(QByteArrayView key);
    // XORs the next n bytes of the key stream into data.
    void apply(char* data, qsizetype n);
    // Passes over the next n bytes of the key stream.
    void skip(qsizetype n);

private:
    quint8 next();
    std::array<quint8, 256> s_{};
    quint8 i_ = 0, j_ = 0;
};

// Characters are taken by their Windows-1252 codes (a character outside it counts as "?").
// Offered for callers that need it; no command uses it.
QString Rc4Text(const QString& text, const QString& key);
