// The export's choice of renderer by kind, and where the page goes.
#include "htmlfixture.h"
#include "mail/htmlexport.h"
#include "mail/htmlpagewriter.h"
#include "mail/statementhtml.h"

#include "core/base/apperror.h"
#include "support/filemodes.h"

#include <QFileInfo>

namespace {

// Checks that the export picks the renderer by kind and puts the page at the requested path or,
// without a path, in a private mail file. RenderHtmlPage gives the page alone, while
// ExportHtmlPage also writes it and reports whether and where it did. The failure cases show that
// nothing is left on disk when rendering does not succeed.
class HtmlExportTest : public HtmlFixture {};

TEST_P(HtmlExportTest, WritesTheKindsPageToThePathOrAMailFile)
{
    // The members are, in order, kind, keys, template key, first and last day of the period, and
    // path.
    HtmlExportRequest r{"Customer", {1}, 0, QDate(2024, 3, 1), QDate(2024, 3, 31), homePath() + "/statement.htm"};
    const HtmlExportResult written = ExportHtmlPage(*conn, r);
    EXPECT_TRUE(written.written);
    EXPECT_EQ(written.path, r.path);
    QFile f(r.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file must equal the statement renderer's own page after conversion to bytes, so both the
    // choice of renderer and the encoding are covered.
    EXPECT_EQ(f.readAll(), HtmlPageBytes(StatementHtml(*conn, "Customer", {1}, r.from, r.to)));

    const struct {
        const char* kind;
        const char* contains;
    } kinds[] = {{"Payment", "P-1"}, {"PaymentVen", "VP-1"}, {"Invoice", "0000001"}, {"Receiver", "R-0001"}};
    for (const auto& k : kinds)
        EXPECT_TRUE(RenderHtmlPage(*conn, {k.kind, {1}}).contains(k.contains)) << k.kind;

    // A sales document with its screen template; without one an estimate has no page.
    exec("insert into Template (PKey, FormName, TemplateName, TemplateScreen, Inactive) values (5, 'Estimate', 'T', ?, 0)",
         {"scrHead,check,0,1,Quote\r\n"});
    // The word Quote occurs in the template's screen text, so finding it shows that template 5 was
    // used.
    EXPECT_TRUE(RenderHtmlPage(*conn, {"Estimate", {1}, 5}).contains(">Quote<"));
    // Template key 0 means no template. The result then says not written, without an exception.
    EXPECT_FALSE(ExportHtmlPage(*conn, {"Estimate", {1}, 0, {}, {}, homePath() + "/none.htm"}).written);
    EXPECT_FALSE(QFileInfo::exists(homePath() + "/none.htm"));

    // No path: a private mail file named after the kind.
    const HtmlExportResult mail = ExportHtmlPage(*conn, {"Invoice", {1}});
    EXPECT_TRUE(mail.written);
    EXPECT_EQ(QFileInfo(mail.path).absolutePath(), MailFolder());
    EXPECT_TRUE(QFileInfo(mail.path).fileName().startsWith("Invoice-"));
    EXPECT_EQ(ModeOf(mail.path), "600");
}

TEST_P(HtmlExportTest, AFailureWritesNothing)
{
    const QString path = homePath() + "/missing.htm";
    // Invoice 1 could be rendered, but the missing 42 must prevent the whole file. Both failing
    // exports use the same path, so the one check at the end covers them.
    EXPECT_THROW(ExportHtmlPage(*conn, {"Invoice", {1, 42}, 0, {}, {}, path}), AppError);
    EXPECT_THROW(ExportHtmlPage(*conn, {"Customer", {1}, 0, {}, {}, path}), AppError) << "a statement needs its period";
    EXPECT_FALSE(QFileInfo::exists(path));
}

STOCKLANE_BOTH_ENGINES(HtmlExportTest);

} // namespace
