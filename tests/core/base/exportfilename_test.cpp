// The proposed name of an exported document: kind and number, path characters made "_".
#include "core/base/exportfilename.h"

#include <gtest/gtest.h>

// Kind and number are joined with nothing between them, so an empty number leaves just the kind.
// Each path character, tab or line feed becomes one "_", while dots, blanks and accented letters
// stay: "../../x" gives ".._.._x".
TEST(ExportFileName, KindAndNumberWithoutPathCharacters)
{
    const struct {
        const char* kind;
        const char* number;
        const char* expected;
    } cases[] = {
        {"Invoice", "0000123", "Invoice0000123"}, {"Invoice", "12/34", "Invoice12_34"},
        {"Invoice", "A\\B", "InvoiceA_B"},        {"Order", "a:b*c?d\"e<f>g|h", "Ordera_b_c_d_e_f_g_h"},
        {"Invoice", "../../x", "Invoice.._.._x"}, {"Invoice", "1\t2\n3", "Invoice1_2_3"},
        {"Product", "", "Product"},               {"Invoice", "Nº 5 ü", "InvoiceNº 5 ü"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportFileName(QString::fromUtf8(c.kind), QString::fromUtf8(c.number)), QString::fromUtf8(c.expected))
            << c.number;
}
