#pragma once
// E-mail addresses as the mail window takes them from its boxes: "name@domain",
// "Display Name <name@domain>" or "\"Quoted, Name\" <name@domain>". On the wire the domain goes
// in its ASCII-compatible form (IDNA) and the name before "@" as typed, which needs SMTPUTF8
// (RFC 6531) when it is not ASCII; in headers a display name goes as RFC 2047 words.
// Does not: check that a mailbox exists, or take groups, comments or source routes.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct MailAddress {
    bool valid = false;
    QString display; // the display name, unquoted; empty for none
    QString local;   // before the last "@" (the whole address when it has none)
    QString domain;  // after the last "@", as typed; empty for none
    QString ace;     // the domain's ASCII form; empty when it has none
};

// One mailbox of a box. Not valid when a quote or "<" is not closed, text follows ">", the
// address holds blanks, or a domain has no ASCII form.
MailAddress ParseMailAddress(const QString& text);
// A box's text split at the commas outside quotes and angle brackets (elements untrimmed).
QStringList SplitMailAddresses(const QString& text);
// The domain's ASCII-compatible form: an ASCII domain as it stands, another through IDNA;
// empty when it has none.
QString AceDomain(const QString& domain);
// True when the name before "@" is not ASCII: only SMTPUTF8 carries it.
bool NeedsSmtpUtf8(const MailAddress& address);
// The address in MAIL FROM and RCPT TO: the name as typed (UTF-8), "@", the ASCII domain.
QByteArray WireAddress(const MailAddress& address);
// The address in a From or To header: the display name (as it stands when it is plain ASCII
// words, a quoted string when it holds other ASCII signs, RFC 2047 UTF-8 words otherwise)
// and the address in angle brackets; the address alone without a display name.
QByteArray MailboxHeader(const MailAddress& address);
