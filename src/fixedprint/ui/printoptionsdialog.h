#pragma once
// What the three print-options dialogs share (frmProperties for the document kinds,
// frmPropStatement for statements, frmPropPay for payments): one caption field per Label<n> of
// the section's family (txtFields_<n>), one check box per Check<n> (chkFields_<n>), six font
// groups each shown by a sample field and its members, the logo picture, OK and Cancel.
//
// Opening: set pbRegim, then Show(owner): every opening loads the section afresh
// (fixedprint/printoptionsform.h) and runs the dialog modally, centred on its owner. OK writes
// every key at once or none (a first tax rate that is no number, or a file that cannot be
// written, leaves the file as it was and the dialog open); Cancel, Esc and the close box write
// nothing. The Logo key of "InventoryMain" is written as soon as a picture is chosen.
//
// The font dialogs come with a colour button; sizes pass them as whole points.
// Does not: read or write a document, or show the section's keys of the document windows.
#include "fixedprint/printoptionsform.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>
#include <array>

class CommonDlg;
class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class StatusLine;

class PrintOptionsDialog : public QDialog {
    Q_OBJECT
public:
    QString pbRegim; // the section edited

    // Loads the section of pbRegim and runs the dialog modally, centred on owner (none: as
    // placed). QDialog::Accepted after OK.
    int Show(QWidget* owner = nullptr);
    // Loads every control from the section; a value that does not convert shows its default.
    virtual void Form_Load();

    // The font button of that number (1 to 6) and the other buttons.
    void cmdFont_Click(int button);
    void cmdLogo_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    // Controls by index; null for an index the dialog does not have.
    QWidget* txtFields(int index) const { return fields_.value(index); }
    QCheckBox* chkFields(int index) const { return checks_.value(index); }
    QPushButton* cmdFont(int button) const { return fontButtons_.value(button); }
    QLabel* Picture1() const { return picture_; }
    // A caption field's text, and the font group k as its sample holds it.
    QString fieldText(int index) const;
    void setFieldText(int index, const QString& text);
    const PrintOptionFont& groupFont(int k) const { return fonts_[size_t(k)]; }
    // The form as the controls hold it.
    virtual PrintOptionsForm form() const;

protected:
    explicit PrintOptionsDialog(PrintOptionFamily family, QWidget* parent = nullptr);

    // --- built by each dialog
    struct FontGroup {
        int sample = -1;     // the caption field that shows the group's font
        QList<int> members;  // caption fields that show the same font
    };
    void setFontGroup(int k, int sample, const QList<int>& members);
    // The group a font button edits (the statement dialog swaps 4 and 5).
    virtual int groupOfButton(int button) const { return button; }
    // Whether that button offers and takes the character set.
    virtual bool offersCharset(int button) const { Q_UNUSED(button); return false; }
    // The dialog that shows the fonts (the main window's unless a dialog has its own).
    virtual CommonDlg& fontDialog();
    // Controls the dialog shows or hides by section, after loading.
    virtual void applySectionRules() {}
    // Controls of the group k besides caption fields (the document dialog's tax rates).
    virtual QList<QWidget*> extraMembers(int k) const { Q_UNUSED(k); return {}; }
    // Takes the loaded form into controls of its own (tax boxes), and back.
    virtual void loadExtra(const PrintOptionsForm& form) { Q_UNUSED(form); }
    virtual void storeExtra(PrintOptionsForm& form) const { Q_UNUSED(form); }
    // After OK has written the section.
    virtual void saved(const PrintOptionsSaveResult& result) { Q_UNUSED(result); }
    StatusLine* statusLine() const { return status_; }
    // What a refused tax rate (0 the first, 1 the second) focuses.
    virtual QWidget* rateBox(int i) const
    {
        Q_UNUSED(i);
        return nullptr;
    }

    // Builders, in twips; parent a frame or the dialog.
    QGroupBox* addFrame(const QString& name, int left, int top, int width, int height);
    QWidget* addField(int index, QWidget* parent, int left, int top, int width, int height, bool multiLine = false);
    QCheckBox* addCheck(int index, QWidget* parent, int left, int top, int width, int height,
                        const QString& caption = QStringLiteral("Don't print"));
    QCheckBox* addSwitch(const QString& name, QWidget* parent, const QString& caption, int left, int top, int width,
                         int height);
    QLineEdit* addBox(const QString& name, QWidget* parent, int left, int top, int width, int height);
    QPushButton* addFontButton(int button, QWidget* parent, const QString& caption, int left, int top, int width,
                               int height);
    void addLogo(QWidget* pictureParent, int pl, int pt, int pw, int ph, QWidget* buttonParent, int bl, int bt);
    void addOkCancel(int okLeft, int okTop, int cancelLeft, int cancelTop, int height);
    void addStatusBar(int left, int top, int width, int height);
    // Background (&H00BBGGRR) and check-box text colour; the fonts of buttons and check boxes;
    // the fixed size, down to the status bar's bottom right corner.
    void setLook(long background, long checkText);

    PrintOptionFamily family() const { return family_; }

private:
    void applyGroup(int k);
    void showLogo(const QString& path, bool quiet);
    void errorMessage(const QString& description);

    PrintOptionFamily family_;
    QMap<int, QWidget*> fields_;
    QMap<int, QCheckBox*> checks_;
    QMap<int, QPushButton*> fontButtons_;
    std::array<FontGroup, 7> groups_;
    std::array<PrintOptionFont, 7> fonts_;
    QList<QAbstractButton*> styledButtons_; // buttons and check boxes: Arial 7.8 bold
    QLabel* picture_ = nullptr;
    QPushButton* cmdLogo_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    StatusLine* status_ = nullptr;
};

// The opener of the registry kinds PrintOptions (frmProperties), StatementPrintOptions
// (frmPropStatement) and PaymentPrintOptions (frmPropPay): the section is Preset::DocumentKind;
// saved after OK.
struct OpenRequest;
struct OpenResult;
OpenResult OpenPrintOptions(const OpenRequest& request);
