#pragma once
// Pieces of a mail message in transit (RFC 5321 and 5322, MIME of RFC 2045 to 2047): line ends,
// dot-stuffing, Base64 bodies, encoded header words, the date, the message identifier and the
// part boundary. Plain byte work; the SMTP client puts the message together.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// True when a text holds CR, LF or NUL: it cannot stand in a command or a header line.
bool HasLineBreakOrNul(const QString& text);
// Every bare LF, bare CR and CR LF as CR LF.
QByteArray CanonicalLineEnds(const QByteArray& text);
// Another "." before every line (of CR LF lines) that begins with ".", so that no line of the
// data reads as its end.
QByteArray DotStuffed(const QByteArray& data);
// Base64 of the bytes in lines of 76 characters joined by CR LF (no CR LF after the last).
QByteArray Base64Lines(const QByteArray& bytes);
// True when the bytes can go as a "7bit" body: no byte above 127, no NUL, lines of at most 998
// octets (the bytes have CR LF line ends).
bool IsSevenBitBody(const QByteArray& bytes);
// A header value: the text itself when it is printable ASCII without "=?" and short enough for
// one line; else RFC 2047 "B" words in the code page, at most 75 characters each, folded onto
// lines of their own. The text must be convertible (see TextToCodePage).
QByteArray HeaderValue(const QString& text, int codePage);
// The Date header's value: "15 Jan 2024 10:00:00 +0100".
QByteArray MailDate(const QDateTime& when);
// A new message identifier "<random@domain>"; the domain is the sender's, else the host's.
QByteArray NewMessageId(const QString& sender, const QString& hostName);
// A boundary "NextMimePart_" + random letters that occurs in none of the parts.
QByteArray NewBoundary(const QList<QByteArray>& parts);
