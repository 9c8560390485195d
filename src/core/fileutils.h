#pragma once
// File, path, wait, grid-scroll and length-unit routines shared by many windows.
// Routines that "raise" throw AppError; their callers report it with their error box.
#include <QList>
#include <QString>

class QTableView;
class QWidget;
class Recordset;

// True when a file (hidden and read-only ones included) exists at path; False for an empty
// path and on any error.
bool FileExists(const QString& path);
// Deletes the file when it exists, read-only or not. Throws AppError when it cannot.
void DeleteFileIfExists(const QString& path);
// Creates or replaces the file with text (UTF-8). The new content replaces the old only once
// fully written: a failed write throws AppError and keeps the old file.
void WriteTextFile(const QString& path, const QString& text);
// The part after / before the last "/" or "\". A path with neither throws AppError 5.
QString FileNameOfPath(const QString& path);
QString FolderOfPath(const QString& path);
// The system's folder for temporary files, ending in "/"; empty when there is none.
QString TempFolder();

// Returns once seconds have passed on a monotonic clock; the user interface does not respond
// meanwhile. Sleeps in short steps rather than spinning.
void Pause(long seconds);

// The top of the grid's current row in viewport pixels (-1 without a current row), to save
// before the grid's model is rebuilt.
int GridRowTop(const QTableView* grid);
// Scrolls the grid one row at a time towards its start until its current row stands no higher
// than savedTop (pixels, from GridRowTop), at most the current visible row index + 2 steps.
void RestoreGridScroll(QTableView* grid, int savedTop);

// A length in twips in the named unit ("TWIP", "INCH", "CM", "MM", any case); 0 for others.
float FromTwips(const QString& unit, double twips);
// A length in the named unit in twips; 0 for other unit names.
float ToTwips(const QString& unit, double length);

// The whole file, each line followed by CR LF; empty on any error.
QString ReadTextFileLines(const QString& path);
// Opens a file or address with the desktop's handler; False when it could not.
bool ShellOpen(const QString& fileOrUrl, QWidget* owner = nullptr);
// True when a top-level window with that object name exists.
bool IsFormLoaded(const QString& name);
// Sets a text field to text cut to the field's defined size (no cut when the size is unknown).
void SetFieldText(Recordset& rs, const QString& field, const QString& text);
// Shrinks a window's height by 200 twips a step down to 500 twips, then its width down to
// 2000 twips, keeping its centre; a closing effect.
void ShrinkWindow(QWidget* w);

// The 1-based index of the first record whose ListID equals text, or whose FullName or Name,
// trimmed, equals text in capitals; 0 when none has it.
template <class Record>
int RecordIndexInList(const QList<Record>& records, const QString& text)
{
    const QString upper = text.trimmed().toUpper();
    for (int i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        if (r.ListID == text || r.FullName.trimmed().toUpper() == upper ||
            r.Name.trimmed().toUpper() == upper)
            return i + 1;
    }
    return 0;
}
