// The openers registry: a window opens a window of a higher library by kind.
#include "core/ui/openers.h"

#include "core/ui/lookupeditors.h"
#include "support/recordingpresenter.h"

#include <gtest/gtest.h>

namespace {

// Removes what a test registered.
struct Registry {
    // Runs even when an ASSERT leaves the test early. The openers capture the test's locals by
    // reference, so one left registered would point at dead variables when a later test opened
    // that kind.
    ~Registry()
    {
        // An empty function removes the opener. A test that registers a kind not listed here must
        // add it, or its opener outlives the test.
        for (OpenerKind k : {OpenerKind::Item, OpenerKind::Invoice, OpenerKind::ScreenOptions, OpenerKind::Customer})
            SetOpener(k, {});
        TestPresenter().clear();
    }
};

} // namespace

TEST(Openers, ARegisteredKindOpensWithTheRequestAndReturnsWhatWasSaved)
{
    Registry r;
    OpenRequest seen;
    int opened = 0;
    // Counts the calls and copies the request, so the checks below can tell both that the opener
    // ran and what reached it.
    SetOpener(OpenerKind::Invoice, [&](const OpenRequest& q) {
        ++opened;
        seen = q;
        return OpenResult{true, 42, "0000042"};
    });
    EXPECT_TRUE(HasOpener(OpenerKind::Invoice));
    EXPECT_FALSE(HasOpener(OpenerKind::Customer));

    OpenRequest q;
    q.kind = OpenerKind::Invoice;
    q.isNew = true;
    q.presets = {{Preset::Party, 7}, {Preset::DateFrom, "01/31/25"}};
    const OpenResult got = OpenWindow(q);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(got.saved);
    EXPECT_EQ(got.key, 42);
    EXPECT_EQ(got.name, "0000042");
    EXPECT_TRUE(seen.isNew);
    // The request left its key unset, and the opener sees the default of -1.
    EXPECT_EQ(seen.key, -1);
    EXPECT_EQ(seen.preset(Preset::Party).toInt(), 7);
    EXPECT_EQ(seen.preset(Preset::DateFrom).toString(), "01/31/25");
    // A preset that was not given comes back as an invalid QVariant, or as the fallback when the
    // caller passes one.
    EXPECT_FALSE(seen.preset(Preset::Manufacture).isValid());
    EXPECT_EQ(seen.preset(Preset::Manufacture, false).toBool(), false);
    EXPECT_TRUE(TestPresenter().shown.isEmpty());

    // A second registration replaces the first; an empty one removes it.
    SetOpener(OpenerKind::Invoice, [](const OpenRequest&) { return OpenResult{false, 0, {}}; });
    EXPECT_FALSE(OpenWindow(q).saved);
    // Still 1: the second OpenWindow went to the replacement and did not reach the first opener.
    EXPECT_EQ(opened, 1);
    SetOpener(OpenerKind::Invoice, {});
    EXPECT_FALSE(HasOpener(OpenerKind::Invoice));
}

TEST(Openers, AKindWithoutAnOpenerSaysSoAndSavesNothing)
{
    Registry r;
    TestPresenter().clear();
    for (OpenerKind kind : {OpenerKind::Customer, OpenerKind::TemplateDesigner, OpenerKind::PrintOptions}) {
        OpenRequest q;
        q.kind = kind;
        // A key is passed in so that the 0 checked below shows the result is empty and no echo of
        // the request.
        q.key = 5;
        const OpenResult got = OpenWindow(q);
        EXPECT_FALSE(got.saved);
        EXPECT_EQ(got.key, 0);
        EXPECT_TRUE(got.name.isEmpty());
    }
    // ASSERT, because the lines below index the list; the messages stand in the order of the loop.
    ASSERT_EQ(TestPresenter().shown.size(), 3);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "The customer window is not available yet.");
    EXPECT_EQ(TestPresenter().shown[1].prompt, "The template designer is not available yet.");
    EXPECT_EQ(TestPresenter().shown[2].prompt, "The print options window is not available yet.");
    EXPECT_EQ(TestPresenter().shown[0].style, Vb::OKOnly | Vb::Information);
}

// The lookup editors' opener is the registry's opener of the matching kind, both ways.
TEST(Openers, LookupEditorsAreAClientOfTheRegistry)
{
    Registry r;
    LookupEditorRequest seen;
    // Registered through the editors' side, opened through the registry's: DocumentKind arrives as
    // regim, Top and Left as top and left, and the result comes back with the same saved, key and
    // name.
    SetLookupEditorOpener(LookupEditorKind::ScreenOptions, [&](const LookupEditorRequest& e) {
        seen = e;
        return LookupEditorResult{true, 9, "Mine"};
    });
    EXPECT_TRUE(HasOpener(OpenerKind::ScreenOptions));
    OpenRequest q;
    q.kind = OpenerKind::ScreenOptions;
    q.isNew = true;
    q.presets = {{Preset::DocumentKind, "Invoice"}, {Preset::Top, 300}, {Preset::Left, 400}};
    const OpenResult got = OpenWindow(q);
    EXPECT_EQ(seen.kind, LookupEditorKind::ScreenOptions);
    EXPECT_EQ(seen.regim, "Invoice");
    EXPECT_EQ(seen.top, 300);
    EXPECT_EQ(seen.left, 400);
    EXPECT_TRUE(got.saved);
    EXPECT_EQ(got.key, 9);
    EXPECT_EQ(got.name, "Mine");

    OpenRequest asked;
    // Now the other way round: a request for the Product editor must reach the Item opener, with
    // itemType and text turned into the ItemType and Name presets and the window asked for a new
    // record.
    SetOpener(OpenerKind::Item, [&](const OpenRequest& o) {
        asked = o;
        return OpenResult{true, 0, "VAT"};
    });
    LookupEditorRequest e;
    e.kind = LookupEditorKind::Product;
    e.itemType = 10;
    e.text = "V";
    const LookupEditorResult back = OpenLookupEditor(e);
    EXPECT_EQ(asked.kind, OpenerKind::Item);
    EXPECT_TRUE(asked.isNew);
    EXPECT_EQ(asked.key, -1);
    EXPECT_EQ(asked.preset(Preset::ItemType).toInt(), 10);
    EXPECT_EQ(asked.preset(Preset::Name).toString(), "V");
    EXPECT_FALSE(asked.presets.contains(Preset::Top)) << "no position: the window opens where it opens";
    EXPECT_TRUE(back.saved);
    EXPECT_EQ(back.name, "VAT");

    // Removing through the editors' side also empties the registry's entry.
    SetLookupEditorOpener(LookupEditorKind::ScreenOptions, {});
    EXPECT_FALSE(HasOpener(OpenerKind::ScreenOptions));
}
