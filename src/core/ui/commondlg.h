#pragma once
// The common dialogs (open, save, font, colour, page setup, printer) behind one object: the
// caller sets the public properties, calls a Show operation and reads the results back.
// All dialogs are Qt's own (not the desktop's), so they run the same everywhere, offscreen too.
// The printer dialogs work on AppPrinter(). Not supported: the desktop's native dialogs and
// character sets in the font dialog (FontCharSet passes through). The font dialog has no colour
// of its own: FontColor passes through, unless FontColorButton adds a colour button to it.
#include <QObject>
#include <QPrinter>
#include <QSize>
#include <QStringList>
#include <QVariant>

class QWidget;

// Flag bits of the printer dialog (FLAGS), as the callers use them.
namespace PrintFlags {
constexpr long Selection = 1;      // print the selection (out) / start with it (in)
constexpr long PageNums = 2;       // a page range was chosen (out) / start with it (in)
constexpr long NoSelection = 4;    // in: no "selection" choice
constexpr long NoPageNums = 8;     // in: no page-range choice
constexpr long PrintToFile = 32;   // print to a file
constexpr long DisablePrintToFile = 0x80000;
constexpr long HidePrintToFile = 0x100000;
} // namespace PrintFlags

class CommonDlg : public QObject {
    Q_OBJECT
public:
    // holder: the window that holds the control, owner of the dialogs when hOwner is null.
    explicit CommonDlg(QWidget* holder = nullptr);

    QWidget* hOwner = nullptr;
    QString DefaultExt;
    long FLAGS = 0;
    int Copies = 0;
    int FromPage = 0;
    int ToPage = 0;
    int Min = 0;
    int Max = 0;
    bool CancelError = false;
    bool MultiSelect = false;
    QString FileName;
    QString& DefaultFilename = FileName; // the same stored value
    QString DialogTitle;
    QString InitialDir;
    QString Filter;
    int FilterIndex = 1;
    QString FontName = "Arial";
    int FontSize = 10;
    int FontCharSet = 0;
    long FontColor = 0;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;
    // The font dialog gets a button "Co&lor..." (objectName "cmdFontColor") that opens the colour
    // dialog on FontColor; the colour chosen there comes back in FontColor when the font dialog is
    // confirmed. Off: the font dialog as it always was.
    bool FontColorButton = false;
    // The save dialog asks before a chosen file that exists is replaced; off where the caller
    // asks its own question, so that the user is asked once.
    bool OverwritePrompt = true;

    // Each returns whether the user confirmed. A cancel with CancelError throws AppError 32755
    // "Cancel was selected." (open, save, colour, page setup) or sets FLAGS to 0 (font, printer).
    bool ShowOpen();
    bool ShowSave();
    bool ShowFont();
    // The chosen colour with red in the lowest byte; Empty (invalid) when cancelled. The dialog
    // is titled DialogTitle when one is set.
    QVariant ShowColor();
    bool ShowPageSetup();
    bool ShowPrinter();

    // Full paths and bare names of the files chosen last.
    QStringList fileNames() const { return fileNames_; }
    QStringList fileTitles() const { return fileTitles_; }

    // The properties a host keeps in its layout: CancelError, DefaultFilename, DialogTitle,
    // InitialDir, Filter, FilterIndex and MultiSelect. WriteProperties gives, by name, those that
    // differ from a new control's; ReadProperties sets all seven, a missing or unreadable value
    // giving the default. Both clear PropertiesChanged.
    QVariantMap WriteProperties();
    void ReadProperties(const QVariantMap& bag);
    // Whether a property other than the font ones was set since the layout was last read or
    // written (a value set again to what it was counts as unchanged).
    bool PropertiesChanged() const;

    // The control's size in twips, which stays 375 x 360 whatever a host sets.
    static constexpr int WidthTwips = 375;
    static constexpr int HeightTwips = 360;
    QSize Size() const { return {WidthTwips, HeightTwips}; }
    void Resize(const QSize&) {}

private:
    QVariantList layoutSnapshot() const;
    QWidget* owner() const;
    QWidget* holder() const;
    bool showFileDialog(bool save);
    [[noreturn]] void raiseCancel() const;
    QStringList fileNames_;
    QStringList fileTitles_;
    QVariantList savedLayout_ = layoutSnapshot();
};

// Plain rules of the dialogs, apart for testing.
// "Desc|*.a;*.b|Other|*.c" as Qt name filters "Desc (*.a *.b)", "Other (*.c)"; a missing last
// pattern is "*".
QStringList FilterToNameFilters(const QString& filter);
// name + "." + ext when its last path part has no "." and ext is not empty. An empty ext adds
// no bare ".": where the dialog came from, the file system dropped a name's last dot, so the
// file got the name as typed; here the dot would stay in the name.
QString ApplyDefaultExt(const QString& name, const QString& ext);
struct PrinterPageRange {
    int min, max, from, to;
};
// The substitutions of Min, Max, FromPage and ToPage for the printer dialog.
PrinterPageRange PrinterDialogRange(int min, int max, int from, int to);
// FLAGS after the printer dialog: flagsIn without its range and file bits, plus those chosen.
long PrinterDialogFlagsOut(long flagsIn, QPrinter::PrintRange range, bool toFile);
// The main window's shared dialog ("dlgCommonDialog"), whose properties stay from one use to the
// next; a program-wide one of its own while there is no main window.
CommonDlg& MainCommonDialog();

// A colour as a Long with red in the lowest byte, and back.
long ColorToLong(const QColor& c);
QColor LongToColor(long v);
