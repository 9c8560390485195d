#include "core/base/rc4.h"

#include "core/base/codepage.h"

#include <gtest/gtest.h>

TEST(Rc4Text, KnownVectorRoundTripAndEmpty)
{
    // The classic test vector: key "Key", text "Plaintext" -> BB F3 16 E8 D9 40 AF 0A D3.
    const QString cipher = Rc4Text("Plaintext", "Key");
    const int expected[] = {0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3};
    ASSERT_EQ(cipher.size(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Cp1252Code(cipher[i]), expected[i]) << i;
    EXPECT_EQ(Rc4Text(cipher, "Key"), "Plaintext");
    EXPECT_EQ(Rc4Text(Rc4Text("Grüße, O'Hara", "k"), "k"), "Grüße, O'Hara");
    EXPECT_EQ(Rc4Text("", "Key"), "");
}
