/*
 * Shows Qt's dialogs from public fields that the caller fills beforehand and writes confirmed
 * choices back into those fields, so a result is also the starting value of the next showing. Free
 * functions translate between the stored form (filter text, page limits, flag bits, packed
 * colours) and what Qt takes. The file, font and printer dialogs share FLAGS and overwrite it, so
 * printer flags have to be set just before the printer dialog. Reading or writing the layout
 * stores a snapshot of fields, against which later changes are detected.
 */
#include "commondlg.h"

#include "appprinter.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/bgrcolor.h"
#include "mainwindowinterface.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMainWindow>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QWidget>
#include <cmath>
#include <optional>

QStringList FilterToNameFilters(const QString& filter)
{
    QStringList out;
    if (filter.isEmpty())
        return out;
    // Descriptions sit at even positions and their patterns at odd ones: "Text|*.txt;*.log|All"
    // gives "Text (*.txt *.log)" and "All (*)".
    const QStringList parts = filter.split('|');
    for (int i = 0; i < parts.size(); i += 2) {
        const QString desc = parts[i];
        QString pattern = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
        if (pattern.isEmpty())
            pattern = "*";
        pattern.replace(';', ' ');
        // Collapses the double space that "*.a; *.b" leaves, so the comparison below sees the
        // patterns separated by single spaces.
        pattern = pattern.simplified();
        // "Text (*.txt)" already names its patterns; adding them again would show them twice.
        if (desc.trimmed().endsWith("(" + pattern + ")"))
            out << desc.trimmed();
        else
            out << QString("%1 (%2)").arg(desc.trimmed(), pattern);
    }
    return out;
}

QString ApplyDefaultExt(const QString& name, const QString& ext)
{
    // Only a dot after the last separator counts as an extension: "/v1.2/report" with "txt"
    // becomes "/v1.2/report.txt". A name without any separator is returned unchanged.
    const int sep = std::max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
    if (sep < 0 || ext.isEmpty())
        return name;
    if (name.indexOf('.', sep + 1) >= 0)
        return name;
    return name + "." + ext;
}

PrinterPageRange PrinterDialogRange(int min, int max, int from, int to)
{
    PrinterPageRange r{};
    r.min = min <= 0 ? 1 : min;
    // Compares with the raw min, not the corrected one: min 0 and max 0 give pages 1 to 1000.
    r.max = max <= min ? min + 1000 : max;
    if (r.max < r.min) // a negative Min would leave no page at all
        r.max = r.min + 1000;
    r.from = from <= 0 ? 1 : from;
    r.to = to < r.from ? r.from : to;
    return r;
}

long PrinterDialogFlagsOut(long flagsIn, QPrinter::PrintRange range, bool toFile)
{
    // Clears the three result bits first, so a choice passed in does not survive when the user
    // picks another; the remaining bits stay. For example 6 (PageNums and NoSelection) with all
    // pages to a file gives 4 + 32 = 36.
    long f = flagsIn & ~(PrintFlags::Selection | PrintFlags::PageNums | PrintFlags::PrintToFile);
    if (range == QPrinter::PageRange)
        f |= PrintFlags::PageNums;
    else if (range == QPrinter::Selection)
        f |= PrintFlags::Selection;
    if (toFile)
        f |= PrintFlags::PrintToFile;
    return f;
}

// Red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023. Alpha is dropped.
long ColorToLong(const QColor& c) { return long(c.red()) | long(c.green()) << 8 | long(c.blue()) << 16; }

QColor LongToColor(long v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }

CommonDlg& MainCommonDialog()
{
    if (MainForm)
        if (auto* d = MainForm->findChild<CommonDlg*>(QStringLiteral("dlgCommonDialog")))
            return *d;
    // Created on first need and kept for the rest of the run. Properties set on it do not carry
    // over to the main window's dialog once that one is found.
    static CommonDlg* own = new CommonDlg(nullptr);
    return *own;
}

// The holder becomes the QObject parent, so it deletes this object, and holder() reads it back
// from there.
CommonDlg::CommonDlg(QWidget* holder) : QObject(holder) {}

QVariantList CommonDlg::layoutSnapshot() const
{
    // Compared by position as a whole. savedLayout_ is initialised from this list, so it must stay
    // declared after the fields read here. FileName, Copies and the page fields are included, so a
    // confirmed dialog can count as a change too. The owner is held as a plain address and is not
    // dereferenced.
    return {QVariant::fromValue(quintptr(hOwner)), DefaultExt, qlonglong(FLAGS), Copies, FromPage, ToPage, Min, Max,
            CancelError, MultiSelect, FileName, DialogTitle, InitialDir, Filter, FilterIndex, FontColorButton};
}

bool CommonDlg::PropertiesChanged() const { return layoutSnapshot() != savedLayout_; }

QVariantMap CommonDlg::WriteProperties()
{
    QVariantMap bag;
    auto put = [&](const char* name, const QVariant& value, const QVariant& byDefault) {
        if (value != byDefault)
            bag.insert(QString::fromLatin1(name), value);
    };
    put("CancelError", CancelError, false);
    put("DefaultFilename", FileName, QString());
    put("DialogTitle", DialogTitle, QString());
    put("InitialDir", InitialDir, QString());
    put("Filter", Filter, QString());
    put("FilterIndex", FilterIndex, 1);
    put("MultiSelect", MultiSelect, false);
    savedLayout_ = layoutSnapshot();
    return bag;
}

void CommonDlg::ReadProperties(const QVariantMap& bag)
{
    // A value of another type (a layout written by hand) gives the default rather than garbage.
    auto text = [&](const char* name) {
        const QVariant v = bag.value(QString::fromLatin1(name));
        return v.canConvert<QString>() ? v.toString() : QString();
    };
    auto flag = [&](const char* name) {
        const QVariant v = bag.value(QString::fromLatin1(name));
        // Only a real Bool is accepted; the text "true" gives false.
        return v.typeId() == QMetaType::Bool ? v.toBool() : false;
    };
    CancelError = flag("CancelError");
    FileName = text("DefaultFilename");
    DialogTitle = text("DialogTitle");
    InitialDir = text("InitialDir");
    Filter = text("Filter");
    bool ok = false;
    // A missing entry fails the conversion and gives 1. A stored 0 is kept here and clamped when a
    // file dialog opens.
    const int index = bag.value(QStringLiteral("FilterIndex")).toInt(&ok);
    FilterIndex = ok ? index : 1;
    MultiSelect = flag("MultiSelect");
    savedLayout_ = layoutSnapshot();
}

QWidget* CommonDlg::holder() const { return qobject_cast<QWidget*>(parent()); }

QWidget* CommonDlg::owner() const { return hOwner ? hOwner : holder(); }

void CommonDlg::raiseCancel() const { throw AppError(32755, "Cancel was selected."); }

bool CommonDlg::showFileDialog(bool save)
{
    QFileDialog dlg(owner(), DialogTitle, InitialDir);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setOption(QFileDialog::ReadOnly, false);
    const QStringList filters = FilterToNameFilters(Filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // FilterIndex counts from 1, the list from 0; the clamp makes 0 select the first filter
        // and a too large index the last.
        dlg.selectNameFilter(filters.value(std::clamp(FilterIndex, 1, int(filters.size())) - 1));
    }
    if (save) {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setDefaultSuffix(DefaultExt); // so the overwrite question sees the final name
        dlg.setOption(QFileDialog::DontConfirmOverwrite, !OverwritePrompt);
    } else {
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    const QString initial = FileName;
    // Emptied before the dialog runs, so FileName is empty after a cancel, while fileNames_ and
    // fileTitles_ keep the previous choice.
    FileName.clear();
    if (!initial.isEmpty())
        dlg.selectFile(initial);

    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
        if (CancelError)
            raiseCancel();
        return false;
    }
    fileNames_.clear();
    fileTitles_.clear();
    for (const QString& f : dlg.selectedFiles()) {
        const QString name = ApplyDefaultExt(f, DefaultExt);
        fileNames_ << name;
        fileTitles_ << QFileInfo(name).fileName();
    }
    FileName = fileNames_.first();
    FLAGS = 512;
    return true;
}

bool CommonDlg::ShowOpen() { return showFileDialog(false); }

bool CommonDlg::ShowSave() { return showFileDialog(true); }

bool CommonDlg::ShowFont()
{
    FLAGS = 74051;
    QFont start(FontName);
    // Qt needs a point size above zero, so a size of 0 starts at 1.
    start.setPointSize(std::clamp(FontSize, 1, 72));
    if (FontBold)
        start.setWeight(QFont::Bold);
    start.setItalic(FontItalic);
    start.setUnderline(FontUnderline);
    start.setStrikeOut(FontStrikethru);

    QFontDialog dlg(start, owner());
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    // Stays empty until the colour dialog is accepted, which tells "no colour picked" apart from
    // black. The button's handler refers to this local, which works because clicks arrive only
    // while exec runs below.
    std::optional<QColor> colour; // chosen with the colour button
    if (FontColorButton) {
        if (auto* box = dlg.findChild<QDialogButtonBox*>()) {
            // ActionRole lets the button be clicked without accepting or rejecting the font
            // dialog.
            QPushButton* button = box->addButton(QStringLiteral("Co&lor..."), QDialogButtonBox::ActionRole);
            button->setObjectName(QStringLiteral("cmdFontColor"));
            const long startColour = FontColor;
            connect(button, &QPushButton::clicked, &dlg, [&dlg, &colour, startColour] {
                // A second click starts from the colour picked before, the first one from
                // FontColor.
                QColorDialog cd(colour.value_or(BgrToColor(startColour)), &dlg);
                cd.setOption(QColorDialog::DontUseNativeDialog);
                if (cd.exec() == QDialog::Accepted)
                    colour = cd.selectedColor();
            });
        }
    }
    if (dlg.exec() != QDialog::Accepted) {
        if (CancelError)
            FLAGS = 0;
        return false;
    }
    const QFont f = dlg.selectedFont();
    FontName = f.family();
    // Rounds to whole points, halves upward: 10.5 becomes 11.
    FontSize = std::clamp(int(std::lround(f.pointSizeF())), 1, 72);
    // A weight other than Normal or Bold, such as DemiBold, leaves FontBold as it was.
    if (f.weight() == QFont::Normal)
        FontBold = false;
    else if (f.weight() == QFont::Bold)
        FontBold = true;
    FontItalic = f.italic();
    FontUnderline = f.underline();
    FontStrikethru = f.strikeOut();
    // Stored only after the font dialog is confirmed, so cancelling it discards a picked colour as
    // well.
    if (colour)
        FontColor = ColorToLong(*colour);
    return true;
}

QVariant CommonDlg::ShowColor()
{
    // Qt shares the custom colours among all colour dialogs of the program, so they are set back
    // to white before each showing here.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, Qt::white);
    QColorDialog dlg(holder());
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    if (!DialogTitle.isEmpty())
        dlg.setWindowTitle(DialogTitle);
    if (dlg.exec() != QDialog::Accepted) {
        if (CancelError)
            raiseCancel();
        // Black is 0 as a number, so a cancel returns an invalid value instead; callers check
        // isValid before converting.
        return QVariant();
    }
    return QVariant::fromValue<long>(ColorToLong(dlg.selectedColor()));
}

bool CommonDlg::ShowPageSetup()
{
    // The dialog changes the shared printer directly, so no property is read back here.
    QPageSetupDialog dlg(&AppPrinter(), owner());
    if (dlg.exec() != QDialog::Accepted) {
        if (CancelError)
            raiseCancel();
        return false;
    }
    return true;
}

bool CommonDlg::ShowPrinter()
{
    QPrinter& printer = AppPrinter();
    // Qt expects min not above max and from not above to, which the substitutions guarantee.
    const PrinterPageRange r = PrinterDialogRange(Min, Max, FromPage, ToPage);
    QPrintDialog dlg(&printer, owner());
    dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
    dlg.setOption(QAbstractPrintDialog::PrintSelection, !(FLAGS & PrintFlags::NoSelection));
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, !(FLAGS & PrintFlags::NoPageNums));
    if (FLAGS & (PrintFlags::DisablePrintToFile | PrintFlags::HidePrintToFile))
        dlg.setOption(QAbstractPrintDialog::PrintToFile, false);
    dlg.setMinMax(r.min, r.max);
    dlg.setFromTo(r.from, r.to);
    // PageNums wins when both start bits are set.
    if (FLAGS & PrintFlags::PageNums)
        dlg.setPrintRange(QAbstractPrintDialog::PageRange);
    else if ((FLAGS & PrintFlags::Selection) && !(FLAGS & PrintFlags::NoSelection))
        dlg.setPrintRange(QAbstractPrintDialog::Selection);
    else
        dlg.setPrintRange(QAbstractPrintDialog::AllPages);
    // Copies 0 means not set and keeps the count the printer already has.
    if (Copies > 0)
        printer.setCopyCount(Copies);

    if (dlg.exec() != QDialog::Accepted) {
        // A confirmed dialog can also end with FLAGS 0 (all pages, no file, no bits passed in), so
        // the return value is what tells the two apart.
        if (CancelError)
            FLAGS = 0;
        return false;
    }
    Copies = printer.copyCount();
    const QPrinter::PrintRange range = printer.printRange();
    // Any other choice leaves FromPage and ToPage as the caller set them.
    if (range == QPrinter::PageRange) {
        FromPage = printer.fromPage();
        ToPage = printer.toPage();
    }
    // An output file name on the printer is what marks printing to a file.
    const bool toFile = !printer.outputFileName().isEmpty();
    FLAGS = PrinterDialogFlagsOut(FLAGS, range, toFile);
    return true;
}
