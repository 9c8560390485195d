// The file-reading render pass on both engines: a template read from a ".dtm" file gives the
// records the template text gives where the two passes' queries agree; its own line queries
// (purchase-order lines without DescriptionS, receipt lines by key) and the kinds that take the
// template pass's lines; a missing or empty file.
#include "renderfixture.h"
#include "core/base/apperror.h"
#include "core/data/recordset.h"
#include "printing/filerender.h"
#include "printing/templaterender.h"
#include "support/localescope.h"
#include "support/recordingpresenter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace templatelines;

namespace {

std::string joined(const QStringList& l) { return l.join(" | ").toStdString(); }

const FixedAdvanceMeasurer kMeasurer(10);

const QString kTemplate = bands() + text("picHead", "field", 300, 0, 3000, "aInvNomer") +
                          text("picHead", "field", 600, 0, 3000, "cCompanyName") +
                          text("picItemHead", "label", 100, 0, 2000, "Item") +
                          text("picItem", "field", 0, 0, 1500, "dProductCode") +
                          text("picItem", "field", 0, 1600, 4000, "dDescriptionS") +
                          text("picFooter", "field", 400, 6000, 1500, "wTotalWeight");

QStringList rows(const RenderContext& c)
{
    QStringList out;
    for (const PreviewTextItem& t : c.lists.TextItems.mid(1))
        out << QString("%1,%2,%3:%4").arg(t.X).arg(t.Y).arg(t.Page).arg(t.Text);
    return out;
}

class FileRender : public RenderFixtureTest {
protected:
    FileRender() : RenderFixtureTest(Objects::TablesAndViews) {}
    void SetUp() override
    {
        RenderFixtureTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TestPresenter().clear();
        QString error;
        ASSERT_TRUE(WritePrintTemplateFile(path(), ParsePrintTemplate(kTemplate), &error)) << error.toStdString();
    }
    QString path() const { return dir.filePath("doc.dtm"); }

    std::unique_ptr<RenderContext> context(const QString& kind, const QString& headerSql, long key)
    {
        auto c = std::make_unique<RenderContext>();
        c->db = conn.get();
        c->pbRegim = kind;
        c->PageHeight = 15840;
        c->measurer = &kMeasurer;
        c->HeaderRecordset = conn->query(headerSql, {qlonglong(key)});
        c->RecordFirstPage = 1;
        return c;
    }

    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
    QTemporaryDir dir;
};

TEST_P(FileRender, FileAndTextGiveTheSameRecordsWhereTheQueriesAgree)
{
    // Invoice 0000123 by both passes; its lines and weights come from either query.
    auto fromText = context("Invoice", "select * from Invoice where InvKey=?", 1);
    RenderTemplate(*fromText, kTemplate);
    auto fromFile = context("Invoice", "select * from Invoice where InvKey=?", 1);
    RenderTemplateFromFile(*fromFile, path());
    EXPECT_EQ(joined(rows(*fromFile)), joined(rows(*fromText)));
    EXPECT_DOUBLE_EQ(fromFile->TotalWeight, fromText->TotalWeight);
    EXPECT_EQ(TestPresenter().shown.size(), 0);
}

TEST_P(FileRender, EachKindReadsItsOwnLines)
{
    const struct {
        const char* kind;
        const char* header;
        long key;
        QStringList expected; // the number (aInvNomer), the party, the item head, the row, the weight
        double weight;
    } cases[] = {
        // A purchase-order line: no DescriptionS, no weight summed; the vendor by its own query.
        {"POrder", "select * from POrder where POrdKey=?", 1, {"700,1000,1:", "700,1300,1:Acme Supply", "1940:Item",
                                                               "2240:BOLT", "2240:", "2940:0"}, 0},
        // An estimate takes its own lines and weight (the nut weighs nothing), and its customer.
        {"Estimate", "select * from Estimate where InvKey=?", 20, {"700,1000,1:0000300", "700,1300,1:Maple Inc", "1940:Item",
                                                                   "2240:NUT", "2240:Estimate nut", "2940:0"}, 0},
        // Receipt lines by line key from the print view.
        {"Receiver", "select * from Receiver where ReceiverKey=?", 1, {"700,1000,1:", "700,1300,1:Acme Supply",
                                                                       "1940:Item", "2240:BOLT", "2240:Received bolt", "2940:0"}, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        auto c = context(k.kind, k.header, k.key);
        RenderTemplateFromFile(*c, path());
        QStringList got;
        for (const PreviewTextItem& t : c->lists.TextItems.mid(1))
            got << (got.size() < 2 ? QString("%1,%2,%3:%4").arg(t.X).arg(t.Y).arg(t.Page).arg(t.Text)
                                   : QString("%1:%2").arg(t.Y).arg(t.Text));
        EXPECT_EQ(joined(got), joined(k.expected));
        EXPECT_DOUBLE_EQ(c->TotalWeight, k.weight);
    }
    EXPECT_EQ(TestPresenter().shown.size(), 0);
}

TEST_P(FileRender, AMissingOrEmptyFileIsRefusedBeforeAnythingIsPlaced)
{
    QFile empty(dir.filePath("empty.dtm"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    for (const QString& file : {dir.filePath("none.dtm"), dir.filePath("empty.dtm")}) {
        auto c = context("Invoice", "select * from Invoice where InvKey=?", 1);
        try {
            RenderTemplateFromFile(*c, file);
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.description().contains(QFileInfo(file).fileName())) << e.description().toStdString();
        }
        EXPECT_EQ(c->lists.TextItems.size(), 1);
        // The item band reports it in a message box.
        RenderItemBandFromFile(*c, "0000123", file);
        EXPECT_EQ(c->lists.TextItems.size(), 1);
    }
    EXPECT_EQ(TestPresenter().shown.size(), 2);
}

} // namespace

STOCKLANE_BOTH_ENGINES(FileRender);
