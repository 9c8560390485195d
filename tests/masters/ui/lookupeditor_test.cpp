// The lookup list editors on both engines: the messages of empty and duplicate texts, saves
// under a parent and the parents offered, the row's own text passing, trimmed texts stored and
// found again, payment terms' options, a key without a row, and the registry's openers.
#include "masters/ui/lookupeditor.h"
#include "masters/ui/produdet.h"
#include "masterwindowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Drives one editor class through the lookup lists it serves and checks both what the user sees
// and what the table then holds. The usual path is open() for a new or stored row, setMain() and
// perhaps chooseParent() for the input, then ok(), which presses OK and folds the outcome into one
// string. The window stays in editor between these calls, so a test can correct a refused entry
// and press OK again. The last two tests open the editors modally through their opener instead,
// and a handler set beforehand answers each window.
class LookupEditorTest : public MasterWindowTest {
protected:
    void SetUp() override
    {
        MasterWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Store (1) <- Shelf A (2) <- Bin (4); Back (3).
        // Keys from the database: a fresh table numbers them 1 to 4 in this order.
        for (const char* row : {"'Store', 'Store', '0'", "'Shelf A', 'Store:Shelf A', '1'", "'Back', 'Back', '0'",
                                "'Bin', 'Store:Shelf A:Bin', '2'"})
            exec(QString("insert into Warehouse (WarehouseName, FullName, Parent, Inactive) values (%1, 0)").arg(row));
        // The Cash and Thank you! rows are what the duplicate cases collide with.
        exec("insert into PaymentMethod (PaymentMethod, PaymentType, Inactive) values ('Cash', 'Cash', 0)");
        exec("insert into Comments (Comments, Inactive) values ('Thank you!', 0)");
        exec("insert into JobType (JobType, FullName, Parent, Inactive) values ('Repairs', 'Repairs', '0', 0)");
    }
    void TearDown() override
    {
        // The window goes first, while what the base class set up is still there.
        editor.reset();
        MasterWindowTest::TearDown();
    }

    LookupEditor& open(LookupList list, long key)
    {
        // Replacing the pointer destroys the window of an earlier open(), so no reference to it
        // may be kept across calls.
        editor = std::make_unique<LookupEditor>(list);
        editor->pbKey = key;
        // Only a key of 0 or below starts as new. A key such as 999 starts as a stored row, and
        // Form_Load() itself turns pbNew on when it finds none.
        editor->pbNew = key <= 0;
        EXPECT_TRUE(editor->Form_Load());
        // Shown because ok() tells a refused save from a finished one partly by whether the window
        // is still visible.
        editor->show();
        return *editor;
    }
    void setMain(const QString& text)
    {
        // Comments are edited in a multi-line box, the other lists in a line edit. A line edit is
        // typed into through the binder, while the memo simply takes the text.
        if (auto* box = qobject_cast<QLineEdit*>(editor->MainBox()))
            typeInto(editor->Binder(), box, text);
        else
            static_cast<QPlainTextEdit*>(editor->MainBox())->setPlainText(text);
    }
    // Ticks the parent box and chooses the entry of key (0: "<Add new>").
    void chooseParent(long key)
    {
        editor->findChild<QCheckBox*>("chkParent")->setChecked(true);
        // setChecked() does not emit clicked(), so the click handler is called by hand.
        editor->chkParent_Click();
        QComboBox* c = editor->ParentCombo();
        // findData() gives -1 for a key that is not offered, which the check below turns into a
        // failure.
        c->setCurrentIndex(key == 0 ? 0 : c->findData(qlonglong(key)));
        // A failed ASSERT leaves only this helper; the calling test goes on with the failure
        // recorded.
        ASSERT_GE(c->currentIndex(), 0) << "no parent " << key;
    }
    QStringList parents() const
    {
        QStringList out;
        for (int i = 0; i < editor->ParentCombo()->count(); ++i)
            out << editor->ParentCombo()->itemText(i);
        return out;
    }
    // OK: "saved <pbKey>=<stored row>" or the prompt and title shown.
    QString ok(const QString& rowSql = QString())
    {
        // Drops the prompts of an earlier OK, so the result shows only what this one caused.
        TestPresenter().clear();
        editor->OKButton_Click();
        // A refused OK must leave the window open for the user to correct the entry.
        if (!editor->pbOk) {
            EXPECT_TRUE(editor->isVisible());
            return TestPresenter().shown.isEmpty() ? "nothing" : prompts().join(" / ") + " (" + TestPresenter().shown.last().title + ")";
        }
        EXPECT_FALSE(editor->isVisible());
        // Without a query of its own a test gets just the list's main column. Either query takes
        // pbKey as its one bind, so the save must have put a new row's key there.
        const QString sql = rowSql.isEmpty() ? "select " + editor->Definition().column + " from " +
                                                   editor->Definition().table + " where PKey = ?"
                                             : rowSql;
        // The text the editor reports stands left of the equals sign and the stored columns right
        // of it: " Visa " gives "saved Visa=Visa", which shows both were trimmed.
        return "saved " + editor->pbText + "=" + rows(sql, {qlonglong(editor->pbKey)}).join(';');
    }

    std::unique_ptr<LookupEditor> editor;
};

} // namespace

TEST_P(LookupEditorTest, EmptyAndDuplicateTextsAreRefusedOthersSavedTrimmed)
{
    // "CASH " meets the stored Cash only once trimmed and with case ignored. Ö'Fast_% holds a
    // quote and two LIKE wildcards, which must be stored as plain characters.
    const struct {
        LookupList list;
        const char* text;
        const char* result;
    } cases[] = {
        {LookupList::PaymentMethod, "  ", "Please enter text (Payment Method)"},
        {LookupList::PaymentMethod, "CASH ", "This  Payment Method is already in use.\n Please use another text. (Payment Method)"},
        {LookupList::PaymentMethod, " Visa ", "saved Visa=Visa"},
        {LookupList::Comments, "thank you!", "This  text is already in use.\n Please use another text. (Comments)"},
        {LookupList::Comments, "  See you\nsoon ", "saved See you\nsoon=See you\nsoon"},
        {LookupList::SalesTaxCode, "", "Please enter Tax Code (Tax Code)"},
        {LookupList::SalesTaxCode, "NT", "saved NT=NT"},
        {LookupList::ShipMethod, "", "Please enter text (Ship Via)"},
        {LookupList::ShipMethod, "Ö'Fast_%", "saved Ö'Fast_%=Ö'Fast_%"},
        {LookupList::Location, "", "Please enter name (Warehouse)"},
    };
    for (const auto& c : cases) {
        open(c.list, 0);
        setMain(QString::fromUtf8(c.text));
        EXPECT_EQ(ok(), QString::fromUtf8(c.result)) << c.text;
        if (editor->pbOk)
            EXPECT_GT(editor->pbKey, 0);
    }
    // A stored row saved unchanged passes its own text; a key without a row opens a new row.
    const long cash = conn->scalar("select PKey from PaymentMethod where PaymentMethod = 'Cash'").toLongLong();
    // The duplicate check has to leave out the row being edited, or Cash would collide with
    // itself.
    open(LookupList::PaymentMethod, cash);
    EXPECT_EQ(ok(), "saved Cash=Cash");
    EXPECT_EQ(editor->pbKey, cash);
    open(LookupList::CustomerType, 999);
    EXPECT_TRUE(editor->pbNew);
    setMain("Walk-in");
    EXPECT_EQ(ok(), "saved Walk-in=Walk-in");
    // The new row takes its key from the database, not the 999 that was asked for.
    EXPECT_NE(editor->pbKey, 999);
}

// Typed as a person types, a character at the box's limit is kept whole or left out whole:
// what is shown and stored is never half an emoji.
TEST_P(LookupEditorTest, ATaxCodeTypedPastItsLimitKeepsWholeCharacters)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The limit of 3 counts whole characters, though an emoji takes two QChars: a, emoji, b is 3
    // characters in 4 QChars and is kept, and the c is dropped. After abc the box is full, so the
    // emoji is left out entirely.
    const struct {
        QString typed;
        QString kept;
    } cases[] = {{"a" + emoji + "bc", "a" + emoji + "b"}, {"abc" + emoji, "abc"}, {"x" + emoji + emoji, "x" + emoji + emoji}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        open(LookupList::SalesTaxCode, 0);
        auto* box = qobject_cast<QLineEdit*>(editor->MainBox());
        ASSERT_TRUE(box);
        box->setFocus();
        // One key press a character, as a keyboard or input method gives an emoji: whole.
        for (const char32_t ch : c.typed.toUcs4())
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString::fromUcs4(&ch, 1), Qt::NoModifier);
        EXPECT_EQ(box->text(), c.kept);
        EXPECT_EQ(ok(), "saved " + c.kept + "=" + c.kept);
    }
}

TEST_P(LookupEditorTest, LocationsAndTypesSaveUnderTheirParent)
{
    const QString fullRow = "select WarehouseName, FullName, Parent from Warehouse where PKey = ?";
    open(LookupList::Location, 0);
    // A new location may go under any of the four rows, listed by full name after the two fixed
    // entries.
    EXPECT_EQ(parents(), QStringList({"<Add new>", QString(22, '_'), "Back", "Store", "Store:Shelf A", "Store:Shelf A:Bin"}));
    setMain("Shelf A");
    chooseParent(1);
    // Store already has a Shelf A. Under Back the full name becomes Back:Shelf A, which is free,
    // so the same name passes in the same window.
    EXPECT_EQ(ok(fullRow), "This name is already in use.\n Please use another name. (Warehouse)");
    chooseParent(3);
    EXPECT_EQ(ok(fullRow), "saved Shelf A=Shelf A|Back:Shelf A|3");

    // "<Add new>" as the parent is no parent.
    open(LookupList::Location, 0);
    setMain("Yard");
    chooseParent(0);
    EXPECT_EQ(ok(fullRow), "saved Yard=Yard|Yard|0");

    // A stored location: neither itself nor a location under it is offered.
    open(LookupList::Location, 1);
    // Store, its Shelf A and the Bin below that are gone, since choosing one would put Store under
    // itself. Back:Shelf A and Yard are the rows saved above.
    EXPECT_EQ(parents(), QStringList({"<Add new>", QString(22, '_'), "Back", "Back:Shelf A", "Yard"}));
    EXPECT_FALSE(editor->findChild<QCheckBox*>("chkParent")->isChecked());
    open(LookupList::Location, 2);
    EXPECT_TRUE(editor->findChild<QCheckBox*>("chkParent")->isChecked());
    EXPECT_EQ(editor->ParentCombo()->currentText(), "Store");
    // Saving without a change keeps parent 1, and the row's own full name does not count as a
    // duplicate.
    EXPECT_EQ(ok(fullRow), "saved Shelf A=Shelf A|Store:Shelf A|1");

    // Types: the plain list of the active types, the row itself left out.
    open(LookupList::JobType, 0);
    setMain("Plumbing");
    const long repairs = conn->scalar("select PKey from JobType where JobType = 'Repairs'").toLongLong();
    chooseParent(repairs);
    EXPECT_EQ(ok("select JobType, FullName, Parent from JobType where PKey = ?"),
              QString("saved Plumbing=Plumbing|Repairs:Plumbing|%1").arg(repairs));
    const long plumbing = editor->pbKey;
    open(LookupList::JobType, repairs);
    // Neither Repairs itself nor Plumbing, just saved under it, is offered, which leaves the two
    // fixed entries.
    EXPECT_EQ(parents(), QStringList({"<Add new>", QString(22, '_')}));
    open(LookupList::JobType, plumbing);
    EXPECT_EQ(parents(), QStringList({"<Add new>", QString(22, '_'), "Repairs"}));
}

TEST_P(LookupEditorTest, PaymentTermsKeepTheirOptionAndRefuseBadNumbers)
{
    open(LookupList::PaymentTerms, 0);
    EXPECT_TRUE(editor->findChild<QRadioButton*>("optStandart")->isChecked());
    setMain("10th");
    // Choosing the date-driven option disables the standard option's box and enables its own.
    editor->optDateDriven_Click(true);
    EXPECT_FALSE(editor->findChild<QLineEdit*>("Text1_1")->isEnabled());
    EXPECT_TRUE(editor->findChild<QLineEdit*>("Text1_4")->isEnabled());
    // The second character is the letter O, not a zero. The refusal names the field and moves the
    // cursor to it.
    editor->findChild<QLineEdit*>("Text1_4")->setText("1O");
    EXPECT_EQ(ok(), "Net due before the: \"1O\" cannot be read as a number. (Payment Terms)");
    EXPECT_EQ(editor->focusWidget()->objectName(), "Text1_4");
    typeInto(editor->Binder(), editor->findChild<QLineEdit*>("Text1_4"), "10");
    // The option not chosen is stored as 0 days, next to DateDriven 1 and day 10.
    EXPECT_EQ(ok("select PaymentTerm, DateDriven, DayOfMonthDue, StdDueDays from PaymentTerms where PKey = ?"),
              "saved 10th=10th|1|10|0");
    EXPECT_EQ(editor->pbTerm, "10th");

    // The key is passed by value, so it is read before open() destroys the window it comes from.
    open(LookupList::PaymentTerms, editor->pbKey);
    EXPECT_TRUE(editor->findChild<QRadioButton*>("optDateDriven")->isChecked());
    EXPECT_TRUE(editor->findChild<QLineEdit*>("Text1_4")->isEnabled());
    EXPECT_FALSE(editor->findChild<QLineEdit*>("Text1_1")->isEnabled());
    EXPECT_EQ(editor->findChild<QLineEdit*>("Text1_4")->text(), "10");

    // Cancel after a refused OK: nothing saved, no term.
    setMain("");
    EXPECT_EQ(ok(), "Please enter name (Payment Terms)");
    editor->CancelButton_Click();
    EXPECT_FALSE(editor->pbOk);
    // The term 10th is still in the table, but a cancelled window reports none to its caller.
    EXPECT_EQ(editor->pbTerm, "");
}

TEST_P(LookupEditorTest, TheRegistryOpensEveryKindWithItsPresetName)
{
    const struct {
        OpenerKind kind;
        const char* window;
        const char* mainBox;
    } kinds[] = {
        {OpenerKind::Location, "frmWarehouse", "Text1_0"},   {OpenerKind::PaymentTerms, "frmPaymentTerms", "Text1_0"},
        {OpenerKind::Comments, "frmComments", "Text1"},      {OpenerKind::TaxCode, "frmSalesTaxCode", "Text1"},
        {OpenerKind::JobType, "frmJobType", "Text1"},        {OpenerKind::PaymentMethod, "frmPaymentMethod", "Text1"},
        {OpenerKind::VendorType, "frmVendorType", "Text1"},  {OpenerKind::ShipMethod, "frmShipVia", "Text1"},
        {OpenerKind::CustomerType, "frmCustomerType", "Text1"},
    };
    for (const auto& k : kinds) {
        OpenRequest r;
        r.kind = k.kind;
        r.isNew = true;
        r.presets.insert(Preset::Name, "N1"); // a tax code takes 3 characters
        QString seen;
        // The handler must be set before the opener runs, since that call returns only after the
        // window closes. Its OK click is what closes it.
        WhenModalIs<LookupEditor>([&seen, &k](LookupEditor* e) {
            seen = e->objectName() + " " + e->MainBox()->objectName();
            // The name selected where the cursor is: what is typed replaces it.
            EXPECT_EQ(e->focusWidget(), e->MainBox()) << k.window;
            auto* line = qobject_cast<QLineEdit*>(e->MainBox());
            auto* memo = qobject_cast<QPlainTextEdit*>(e->MainBox());
            // Just one of the two casts succeeds; a memo has no selectedText() of its own, so its
            // cursor is asked.
            EXPECT_EQ(line ? line->selectedText() : memo->textCursor().selectedText(), "N1") << k.window;
            e->OKButton_Click();
        });
        const OpenResult result = OpenLookupListEditor(r);
        EXPECT_EQ(seen, QString(k.window) + " " + k.mainBox);
        EXPECT_TRUE(result.saved) << k.window;
        EXPECT_GT(result.key, 0) << k.window;
        EXPECT_EQ(result.name, "N1") << k.window;
    }
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << prompts().join(" / ").toStdString();

    // Locations need the Company right; the other lists none.
    LogInWith({"CustomerList"});
    OpenRequest location;
    location.kind = OpenerKind::Location;
    location.isNew = true;
    // No handler is set here because no window should appear: the missing right ends the call with
    // a prompt.
    EXPECT_FALSE(OpenLookupListEditor(location).saved);
    EXPECT_EQ(prompts(), QStringList{RightsRefusedText});
    OpenRequest term;
    term.kind = OpenerKind::PaymentTerms;
    term.isNew = true;
    // The user cancels, so the false below comes from that and not from a refused right.
    WhenModalIs<LookupEditor>([](LookupEditor* e) { e->CancelButton_Click(); });
    EXPECT_FALSE(OpenLookupListEditor(term).saved);
    // The prompts are not cleared in between, so still having one proves that payment terms added
    // none.
    EXPECT_EQ(prompts(), QStringList{RightsRefusedText});
}

// The item editor's tax code and payment method combos reach these editors through the registry.
TEST_P(LookupEditorTest, TheItemEditorsAddNewOpensTheTaxCodeAndPaymentMethodEditors)
{
    // The item editor finds these two editors only through the registry, so both openers must be
    // in place before an entry is chosen.
    for (OpenerKind k : {OpenerKind::TaxCode, OpenerKind::PaymentMethod})
        SetOpener(k, &OpenLookupListEditor);
    ProduDet item;
    item.pbRegim = "Product";
    item.pbNew = true;
    ASSERT_TRUE(item.Form_Load());
    const struct {
        const char* combo;
        const char* window;
        const char* text;
    } cases[] = {{"cmbTaxCode", "frmSalesTaxCode", "EX"}, {"cmbPaymentMethod", "frmPaymentMethod", "Voucher"}};
    for (const auto& c : cases) {
        QString opened;
        WhenModalIs<LookupEditor>([&opened, &c](LookupEditor* e) {
            opened = e->objectName();
            static_cast<QLineEdit*>(e->MainBox())->setText(c.text);
            e->OKButton_Click();
        });
        auto* combo = item.findChild<QComboBox*>(c.combo);
        ASSERT_NE(combo, nullptr) << c.combo;
        combo->setCurrentIndex(0);
        // Setting the index in code does not emit activated(), which Qt keeps for a user's choice,
        // so it is emitted by hand. Entry 0 is the one that adds a new row.
        emit combo->activated(0);
        EXPECT_EQ(opened, c.window);
        // Once the editor has saved, the combo must hold the new row and have it selected.
        EXPECT_EQ(combo->currentText(), c.text) << c.combo;
    }
    // Emptied again so that later tests do not find these openers.
    for (OpenerKind k : {OpenerKind::TaxCode, OpenerKind::PaymentMethod})
        SetOpener(k, {});
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << prompts().join(" / ").toStdString();
}

STOCKLANE_BOTH_ENGINES(LookupEditorTest);
