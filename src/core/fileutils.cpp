/*
 * Gathers independent helpers for files and paths, waiting, grid scrolling, twip conversion and
 * windows; they share no state. Failed writes, deletions and path splits raise AppError, whereas
 * failed reads and shell calls answer with empty text or false. The two grid functions belong
 * together: GridRowTop is called before the grid changes, and its result goes to RestoreGridScroll
 * afterwards.
 */
#include "fileutils.h"

#include "apperror.h"
#include "twips.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTextStream>
#include <QThread>
#include <QUrl>
#include <QWidget>
#include <algorithm>

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo fi(path);
    return fi.exists() && !fi.isDir();
}

void DeleteFileIfExists(const QString& path)
{
    // A missing file is no error, and a folder is left alone because FileExists refuses it.
    if (!FileExists(path))
        return;
    QFile f(path);
    // Windows does not delete a read-only file, so the write permission is added first.
    f.setPermissions(f.permissions() | QFile::WriteOwner | QFile::ReadOwner);
    if (!f.remove())
        throw AppError(75, QString("Path/File access error: %1").arg(f.errorString()));
}

void WriteTextFile(const QString& path, const QString& text)
{
    // QSaveFile writes beside the target and replaces it only in commit(), so a failed write
    // leaves the old file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw AppError(75, QString("Path/File access error: %1").arg(f.errorString()));
    const QByteArray bytes = text.toUtf8();
    if (f.write(bytes) != bytes.size() || !f.commit())
        throw AppError(75, QString("Path/File access error: %1").arg(f.errorString()));
}

namespace {
int lastSeparator(const QString& path)
{
    // Either kind of slash may come last: "a/b\c.txt" splits into "a/b" and "c.txt", without the
    // separator. A path with no separator at all is an error.
    const int n = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    if (n < 0)
        throw AppError(5, "Invalid procedure call or argument");
    return n;
}
} // namespace

QString FileNameOfPath(const QString& path) { return path.mid(lastSeparator(path) + 1); }

QString FolderOfPath(const QString& path) { return path.left(lastSeparator(path)); }

QString TempFolder()
{
    const QString t = QDir::tempPath();
    if (t.isEmpty())
        return QString();
    return t.endsWith('/') ? t : t + "/";
}

void Pause(long seconds)
{
    if (seconds <= 0)
        return;
    QElapsedTimer clock; // monotonic: a change of the time of day does not matter
    clock.start();
    // Widened before multiplying, since long has 32 bits on Windows.
    const qint64 total = qint64(seconds) * 1000;
    // The time left is read from the clock again after each sleep of at most 50 ms, so late
    // wake-ups do not add up. The calling thread is blocked throughout and handles no events.
    for (qint64 left = total; left > 0; left = total - clock.elapsed())
        QThread::msleep(std::clamp<qint64>(left, 1, 50));
}

int GridRowTop(const QTableView* grid)
{
    const QModelIndex cur = grid ? grid->currentIndex() : QModelIndex();
    if (!cur.isValid())
        return -1;
    return grid->rowViewportPosition(cur.row());
}

void RestoreGridScroll(QTableView* grid, int savedTop)
{
    if (!grid)
        return;
    // How many rows the current one lies below the first visible row; negative when it is above
    // the view or there is none, and then nothing is scrolled.
    auto visibleRow = [grid] {
        const QModelIndex cur = grid->currentIndex();
        if (!cur.isValid())
            return -1;
        const int first = grid->rowAt(0);
        return first < 0 ? -1 : cur.row() - first;
    };
    if (visibleRow() < 0)
        return;
    QScrollBar* bar = grid->verticalScrollBar();
    for (int steps = 0;;) {
        // Scrolling back moves the rows down the view; the work is done once the current row is at
        // or below its saved place.
        if (savedTop <= grid->rowViewportPosition(grid->currentIndex().row()))
            break;
        const int first = grid->rowAt(0);
        // The bar counts rows in per-item mode and pixels otherwise, where one step is the height
        // of the row just above the view.
        const int step = grid->verticalScrollMode() == QAbstractItemView::ScrollPerItem
                             ? 1
                             : (first > 0 ? grid->rowHeight(first - 1) : 1);
        bar->setValue(bar->value() - step);
        ++steps;
        // While the view still moves, visibleRow() grows along with steps. Once the bar is at its
        // minimum only steps grows, and this limit ends a loop that would otherwise run for ever.
        if (steps > visibleRow() + 2)
            break;
    }
}

float FromTwips(const QString& unit, double twips)
{
    // The unit is matched in any case, and an unknown one gives 0. 720 twips are 0.5 inch; 1134
    // twips are 2 cm.
    const QString u = unit.toUpper();
    if (u == "TWIP")
        return float(twips);
    if (u == "INCH")
        return float(twips / 1440.0);
    if (u == "CM")
        return float(twips / 567.0);
    if (u == "MM")
        return float(twips / 56.7);
    return 0;
}

float ToTwips(const QString& unit, double length)
{
    // The factors must stay the same as in FromTwips, or a length converted there and back would
    // change.
    const QString u = unit.toUpper();
    if (u == "TWIP")
        return float(length);
    if (u == "INCH")
        return float(length * 1440.0);
    if (u == "CM")
        return float(length * 567.0);
    if (u == "MM")
        return float(length * 56.7);
    return 0;
}

QString ReadTextFileLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&f);
    QString all;
    // Every line ends in CR LF, the last one too, whatever the file used. A read error gives empty
    // text rather than the part read so far.
    while (!in.atEnd())
        all += in.readLine() + "\r\n";
    return in.status() == QTextStream::Ok ? all : QString();
}

bool ShellOpen(const QString& fileOrUrl, QWidget* owner)
{
    Q_UNUSED(owner);
    // The existing path is tested first; only other text is left to fromUserInput to interpret as
    // an address.
    const QUrl url = QFileInfo::exists(fileOrUrl) ? QUrl::fromLocalFile(fileOrUrl)
                                                  : QUrl::fromUserInput(fileOrUrl);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool IsFormLoaded(const QString& name)
{
    const auto windows = QApplication::topLevelWidgets();
    // Hidden top-level windows count as loaded too.
    return std::any_of(windows.begin(), windows.end(),
                       [&](const QWidget* w) { return w->objectName() == name; });
}

void ShrinkWindow(QWidget* w)
{
    if (!w)
        return;
    // Taken once, so that rounding in the halved sizes does not make the window drift while it
    // shrinks.
    const QPoint centre = w->geometry().center();
    // At least 1, because a step of 0 would keep the loops below from ending.
    const int step = std::max(1, TwipsToPixels(200));
    auto place = [&](int width, int height) {
        w->setGeometry(centre.x() - width / 2, centre.y() - height / 2, width, height);
        // Paints at once, since the loops do not return to the event loop between steps.
        w->repaint();
    };
    const int minH = TwipsToPixels(500), minW = TwipsToPixels(2000);
    // A minimum size would otherwise stop the window from getting smaller; it stays cleared
    // afterwards.
    w->setMinimumSize(0, 0);
    for (int h = w->height() - step; h >= minH; h -= step)
        place(w->width(), h);
    for (int wd = w->width() - step; wd >= minW; wd -= step)
        place(wd, w->height());
}
