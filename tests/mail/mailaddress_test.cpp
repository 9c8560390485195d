// Addresses of the mail boxes: splitting a box, reading a mailbox, and its forms on the wire
// and in headers.
#include "mail/mailaddress.h"

#include <gtest/gtest.h>

TEST(MailAddresses, BoxesSplitAtCommasOutsideQuotesAndBrackets)
{
    const struct {
        QString box;
        QStringList parts;
    } cases[] = {
        {"a@x.org,b@y.org", {"a@x.org", "b@y.org"}},
        {"a@x.org, ,b@y.org", {"a@x.org", " ", "b@y.org"}},
        {"\"Smith, Ann\" <a@x.org>, b@y.org", {"\"Smith, Ann\" <a@x.org>", " b@y.org"}},
        {"\"Say \\\"hi, there\\\"\" <a@x.org>", {"\"Say \\\"hi, there\\\"\" <a@x.org>"}},
        {"Ann <a,b@x.org>", {"Ann <a,b@x.org>"}},
        {"", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitMailAddresses(c.box), c.parts) << c.box.toStdString();
}

TEST(MailAddresses, WireAndHeaderForms)
{
    const struct {
        QString typed;
        bool valid;
        bool utf8;
        QByteArray wire;
        QByteArray header;
    } cases[] = {
        {"ann@example.org", true, false, "ann@example.org", "ann@example.org"},
        {" Ann Lee <ann@example.org> ", true, false, "ann@example.org", "Ann Lee <ann@example.org>"},
        // Domains as IDNA; a name before "@" that is not ASCII stays UTF-8 (SMTPUTF8 only).
        {QString::fromUtf8("zoë@bücher.example"), true, true, "zo\xC3\xAB@xn--bcher-kva.example",
         "zo\xC3\xAB@xn--bcher-kva.example"},
        {QString::fromUtf8("ann@BÜCHER.example"), true, false, "ann@xn--bcher-kva.example", "ann@xn--bcher-kva.example"},
        // Display names: signs in a quoted string, other letters as RFC 2047 words.
        {"\"O'Brien, \\\"Bob\\\"\" <bob@example.org>", true, false, "bob@example.org",
         "\"O'Brien, \\\"Bob\\\"\" <bob@example.org>"},
        {QString::fromUtf8("Ζωή Παππά <zoe@example.gr>"), true, false, "zoe@example.gr",
         "=?UTF-8?B?zpbPic6uIM6gzrHPgM+Azqw=?= <zoe@example.gr>"},
        {"=?x?= <a@example.org>", true, false, "a@example.org", "=?UTF-8?B?PT94Pz0=?= <a@example.org>"},
        // No address: an open quote or bracket, text after ">", blanks, a domain without ASCII form.
        {"\"Ann <ann@example.org>", false, false, "", ""},
        {"Ann <ann@example.org", false, false, "", ""},
        {"Ann <ann@example.org> x", false, false, "", ""},
        {"ann @example.org", false, false, "", ""},
        {QString::fromUtf8("ann@exa\u00ADmple.\u2028org"), false, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const MailAddress a = ParseMailAddress(c.typed);
        EXPECT_EQ(a.valid, c.valid);
        if (!c.valid)
            continue;
        EXPECT_EQ(NeedsSmtpUtf8(a), c.utf8);
        EXPECT_EQ(WireAddress(a), c.wire);
        EXPECT_EQ(MailboxHeader(a), c.header);
    }
    // A long display name is folded into words of whole characters.
    const QByteArray folded = MailboxHeader(ParseMailAddress(QString(40, QChar(0x03A9)) + " <o@example.gr>"));
    EXPECT_EQ(folded.count("=?UTF-8?B?"), 2);
    for (const QByteArray& line : folded.split('\n'))
        EXPECT_LE(line.size(), 78);
}
