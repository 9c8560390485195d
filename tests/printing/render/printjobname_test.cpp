// Print jobs named after what they print.
#include "printing/render/printjobname.h"

#include <gtest/gtest.h>

TEST(PrintJobNames, KindThenTheDocumentOrHowManyMore)
{
    // Blank names are dropped and the rest trimmed before counting: " Birch " and "" leave one
    // name. Three names give the first and "2 more"; with none left, the label kinds stand alone
    // in the plural. An unknown kind is used as it is.
    const struct {
        const char* kind;
        QStringList names;
        const char* expected;
    } cases[] = {
        {"Invoice", {"0000012"}, "Invoice 0000012"},
        {"Invoicem", {"0000012"}, "Invoice 0000012"},
        {"SaleReceipt", {"000003sr"}, "Sales Receipt 000003sr"},
        {"Receiver", {"0000007", "0000008", "0000009"}, "Receipt 0000007 and 2 more"},
        {"Customer", {" Birch ", ""}, "Customer Statement Birch"},
        {"CustomerLabel", {}, "Customer Labels"},
        {"Product", {"", " "}, "Item Labels"},
        {"Mystery", {"1"}, "Mystery 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintJobName(c.kind, c.names), QString::fromUtf8(c.expected)) << c.kind;
}
