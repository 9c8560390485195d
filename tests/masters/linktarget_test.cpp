// What a double-click on a master editor's text box may open: web addresses and one mail
// address, never a file, a program or a mail with files named to attach.
#include "masters/linktarget.h"

#include <gtest/gtest.h>

TEST(LinkTarget, OnlyWebAndMailAddressesOpen)
{
    const struct {
        const char* text;
        const char* opens; // "" for nothing
    } cases[] = {
        {"https://shop.example/cart?x=1", "https://shop.example/cart?x=1"},
        {"  HTTP://shop.example  ", "http://shop.example"},
        {"www.shop.example/a", "https://www.shop.example/a"},
        {"WWW.Shop.Example", "https://www.shop.example"},
        {"sales@shop.example", "mailto:sales@shop.example"},
        {"first.last@mail.shop.example", "mailto:first.last@mail.shop.example"},
        {"mailto:a@b.example?attach=x", ""},
        {"a@b.example?attach=/etc/passwd", ""},
        {"a@b.example,c@d.example", ""},
        {"mailto:a@b.example", ""},
        {"file:///etc/passwd", ""},
        {"file:run.sh", ""},
        {"/usr/bin/xterm.sh", ""},
        {"C:\\Windows\\notepad.exe", ""},
        {"report.pdf", ""},
        {"ftp://files.example", ""},
        {"https://user@evil.example", ""},
        {"www.evil.example@attacker", ""},
        {"https://nohost", ""}, // no "."
        {"555-1234", ""},
        {"see www.shop.example", ""},
    };
    for (const auto& c : cases) {
        const QUrl url = LinkTargetOf(QString::fromLatin1(c.text));
        EXPECT_EQ(url.isValid() ? url.toString() : QString(), QString::fromLatin1(c.opens)) << c.text;
    }
}
