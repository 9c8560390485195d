// The recipient, number, subject and text of a mailed document, and which kinds have a page.
#include "htmlfixture.h"
#include "mail/documentmail.h"
#include "mail/htmlexport.h"

namespace {

// Checks the mail details that DocumentMailFor builds from a document's kind and key, and which
// kinds HasHtmlRenderer accepts. The look-up cases need the records HtmlFixture inserts, while the
// renderer cases are a plain test without a database. Each look-up result is flattened to address,
// number, subject and text and compared as one list.
class DocumentMailTest : public HtmlFixture {};

TEST_P(DocumentMailTest, LooksUpTheFirstRecordsPartyAndNumber)
{
    // The fixture leaves Email unset, so these two updates give an address to customer 1 and
    // vendor 1 alone. Invoice 2 belongs to customer 2 and must still give its number, with an
    // empty address.
    exec("update Customer set Email = 'birch@example.com' where CustomerKey = 1");
    exec("update Vendor set Email = 'acme@example.com' where VendorKey = 1");
    const struct {
        const char* kind;
        long key;
        QStringList expected; // address, number, subject, text
    } cases[] = {
        {"Invoice", 1, {"birch@example.com", "0000001", "Invoice # 0000001", "Invoice # 0000001 from Wren & Co"}},
        {"Invoice", 2, {"", "0000002", "Invoice # 0000002", "Invoice # 0000002 from Wren & Co"}}, // no address
        {"Order", 1, {"birch@example.com", "0000010", "Order # 0000010", "Order # 0000010 from Wren & Co"}},
        {"POrder", 1, {"acme@example.com", "PO-1", "POrder # PO-1", "POrder # PO-1 from Wren & Co"}},
        {"Receiver", 1, {"acme@example.com", "R-0001", "Receiver # R-0001", "Receiver # R-0001 from Wren & Co"}},
        {"Payment", 1, {"birch@example.com", "P-1", "Payment # P-1", "Payment # P-1 from Wren & Co"}},
        {"PaymentVen", 1, {"acme@example.com", "VP-1", "PaymentVen # VP-1", "PaymentVen # VP-1 from Wren & Co"}},
        {"Invoice", 0, {"", "", "Invoice # ", "Invoice #  from Wren & Co"}},    // no look-up
        {"Invoice", 42, {"", "", "Invoice # ", "Invoice #  from Wren & Co"}},   // no such document
        {"Customer", 1, {"", "", "Statement ", "Customer #  from Wren & Co"}},  // statements: no look-up
        {"Vendor", 1, {"", "", "Statement ", "Vendor #  from Wren & Co"}},
    };
    for (const auto& c : cases) {
        const DocumentMail m = DocumentMailFor(*conn, c.kind, c.key, "Wren & Co");
        // The order of the members must match the expected lists. Kind and key are printed because
        // all the cases share this one line.
        EXPECT_EQ(QStringList({m.address, m.number, m.subject, m.text}), c.expected) << c.kind << " " << c.key;
    }
}

TEST(DocumentMail, KindsWithAPage)
{
    for (const char* kind : {"Invoice", "Order", "POrder", "Receiver", "Payment", "PaymentVen", "Customer", "Vendor"})
        EXPECT_TRUE(HasHtmlRenderer(kind)) << kind;
    for (const char* kind : {"WorkOrder", "Transfer", "Estimate", "SaleReceipt", ""})
        EXPECT_FALSE(HasHtmlRenderer(kind)) << kind;
    // The second argument is a template key: with one an estimate has a page, while a work order
    // still has none.
    EXPECT_TRUE(HasHtmlRenderer("Estimate", 5)) << "with its screen template";
    EXPECT_FALSE(HasHtmlRenderer("WorkOrder", 5));
}

STOCKLANE_BOTH_ENGINES(DocumentMailTest);

} // namespace
