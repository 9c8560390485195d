/*
 * Brings the program up to a visible main window and, separately, puts the configured font on a
 * window handed to it. Main runs PrepareWindows first, because the default window takes its title
 * from there, then creates the window through the installed factory or the default one, records it
 * in MainForm and shows it. ApplyMainFont reads the font globals, gathers the window's controls
 * recursively and restyles them one by one.
 */
#include "startup.h"

#include "commondlg.h"
#include "mainwindowinterface.h"
#include "mnemonics.h"
#include "wholetexts.h"
#include "core/appstate.h"
#include "core/base/programfolder.h"
#include "core/localeids.h"
#include "core/mainfont.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

const char* const BuildProductName = "Wrenfold Inventory System";

namespace {

std::function<QMainWindow*()> g_factory;

QMainWindow* defaultMainWindow()
{
    auto* w = new QMainWindow;
    w->setObjectName(QStringLiteral("frmMain"));
    w->setWindowTitle(AppTitle);
    // Closing the window deletes it, which fires the destroyed signal that Main uses to clear
    // MainForm.
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}

QString fontOr(const QString& family)
{
    return family.isEmpty() ? QApplication::font().family() : family;
}

// Both ends are excluded: 7.5 applies, 7 and 30 do not, and the control then keeps its own size.
bool sizeApplies(float size) { return size > 7 && size < 30; }

// Parts of composite widgets (the line edit of a combo, the headers of a grid) are not
// controls of their own: they follow their owner.
bool isComposite(const QWidget* w)
{
    return qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w)
           || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QMenuBar*>(w)
           || qobject_cast<const QMenu*>(w);
}

// Parents come before their children. A composite is listed but not entered, and a child that is a
// window of its own is skipped with everything in it.
void collectControls(QWidget* parent, QList<QWidget*>& out)
{
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        out.append(w);
        if (!isComposite(w))
            collectControls(w, out);
    }
}

void setTextColor(QWidget* w, const QColor& c)
{
    if (!c.isValid())
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

} // namespace

void SetMainWindowFactory(std::function<QMainWindow*()> factory) { g_factory = std::move(factory); }

bool NoAccountingLinkFor(const QString& productName)
{
    return productName == QLatin1String("Quillon Inventory System Zud");
}

void PrepareWindows()
{
    ProgramFolder(); // creates the data folder on first start
    // The one window font, and every window's texts kept whole with it.
    InstallTextFitting();
    InstallKeyboardMnemonics();
    ReadMainFontSettings();
    if (MainCharset == 1)
        MainCharset = DetectCharset();
    AppTitle = QString::fromLatin1(DefaultAppTitle);
    // Only the application name: a display name would be appended to every window caption.
    QApplication::setApplicationName(AppTitle);
}

void Main()
{
    PrepareWindows();
    QMainWindow* w = g_factory ? g_factory() : defaultMainWindow();
    MainForm = w;
    // By now only the address of w may be used. The comparison keeps a newer main window in
    // MainForm from being cleared when an older one dies.
    QObject::connect(w, &QObject::destroyed, [w] {
        if (MainForm == w)
            MainForm = nullptr;
    });
    // Both flags are set before show, so a window that defers its load until it is shown finds
    // them ready.
    AdminMode = true;
    NoAccountingLink = NoAccountingLinkFor(QString::fromLatin1(BuildProductName));
    w->show();
}

void ApplyMainFont(QWidget* window)
{
    if (!window)
        return;
    // The window itself takes the application's face and keeps its size; MainFontName goes to the
    // controls only.
    QFont own = window->font();
    own.setFamily(fontOr(QString()));
    window->setFont(own);
    // This changes the global itself, so later windows get 8 too. Exactly 30 is left as it is, but
    // sizeApplies then rejects it.
    if (MainFontSize > 30)
        MainFontSize = 8;

    // A negative colour names a system colour: the control keeps its own.
    const QColor textColor = MainForeColor < 0 ? QColor() : LongToColor(MainForeColor);
    QList<QWidget*> controls;
    collectControls(window, controls);
    for (QWidget* c : controls) {
        if (qobject_cast<QMenuBar*>(c) || qobject_cast<QMenu*>(c))
            continue;
        // Remembered because a new font can make a control move or resize; the end of the loop
        // puts both back and leaves the new height.
        const int left = c->x();
        const int width = c->width();

        QFont f = c->font();
        f.setFamily(fontOr(MainFontName));
        if (sizeApplies(MainFontSize))
            f.setPointSizeF(MainFontSize);
        const bool textBox = qobject_cast<QLineEdit*>(c) || qobject_cast<QTextEdit*>(c) || qobject_cast<QPlainTextEdit*>(c);
        if (textBox) {
            f.setBold(MainFontBold);
            f.setItalic(MainFontItalic);
        }
        c->setFont(f);
        if (textBox)
            setTextColor(c, textColor);

        // The heading is part of a composite, so collectControls never lists it and its font has
        // to be set here.
        if (auto* grid = qobject_cast<QTableView*>(c)) {
            setTextColor(grid, textColor);
            QHeaderView* h = grid->horizontalHeader();
            QFont hf = h->font();
            hf.setFamily(fontOr(MainFontName));
            hf.setBold(true);
            if (sizeApplies(MainFontSize))
                hf.setPointSizeF(MainFontSize);
            h->setFont(hf);
        }
        if (c->x() != left || c->width() != width)
            c->setGeometry(left, c->y(), width, c->height());
    }
}
