#pragma once
// The work of the screen options window (frmScreenOptions) without a screen: the Template row it
// edits, its 44 boxes with their captions, the box rule, what each kind shows, the checks and
// text of a save, and the two files: ".dts" screen templates the user exchanges and "templ.txt"
// in the program folder. Both files hold 8-bit text in AnsiCodePage(), the page of ".dtm" print
// template files, so they travel between installations.
//
// Does not: show or ask anything (the window does), or hold the row open between load and save:
// the save updates the row by its key, or inserts it when it is new.
#include "screentemplate.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

class Connection;

// The Template row the window edits.
struct ScreenOptionsRow {
    bool isNew = true; // not stored yet: a save inserts it
    long key = -1;     // PKey of a stored row
    QString formName;
    QString name;   // TemplateName
    QString screen; // TemplateScreen (an import puts the file's text here until a save)
    QString print;  // TemplatePrint, kept; a new row takes the kind's first row's
};

// What a load gives: the row and the boxes it starts with.
struct ScreenOptionsLoad {
    ScreenOptionsRow row;
    ScreenTemplateItems boxes;
};

// Loads the row of key, or a new row of the kind (isNew): a copy of the screen and print texts of
// the kind's first row (lowest PKey, active or not) with an empty name; when the kind has none,
// boxes 0 to 31 ticked but 23 ("Order" also without 8, "Estimate" without 8, 19 and 25). The
// row's text is then read into the boxes (ApplyScreenTextToBoxes). A stored row that is not
// there raises AppError with MissingTemplateMessage; a failing query raises AppError.
ScreenOptionsLoad LoadScreenOptions(Connection& db, const QString& kind, long key, bool isNew);
inline const char* const MissingTemplateMessage =
    "This template does not exist any more. It may have been deleted meanwhile.";

// The box rule: the box that excludes an item's box in a kind (17 and 33, a location for the
// whole document or one per line, in every kind but "Estimate", the payment and label kinds);
// -1 for none.
int ExclusiveScreenBox(const QString& kind, int item);
// Ticks or clears a box; ticking a box that was clear clears the box that excludes it.
void SetScreenBox(ScreenTemplateItems& boxes, const QString& kind, int item, bool checked);
// Reads a screen template text into boxes over their present state, line by line in text order:
// field 4 "1" ticks the box (with the box rule), anything else clears it; a fifth field sets the
// caption. Items the text does not name keep their boxes and captions.
void ApplyScreenTextToBoxes(ScreenTemplateItems& boxes, const QString& kind, const QString& text);

// How the window shows a kind.
struct ScreenOptionsView {
    QString title;         // of the kind title (lblRegim)
    bool labelKind = false; // "Product", "Customer", "Vendor": the name only
    std::array<bool, ScreenTemplateItemCount> boxShown{};
    std::array<bool, ScreenTemplateItemCount> captionShown{};
    std::array<QString, ScreenTemplateItemCount> boxCaption; // a caption box left empty takes it
};
// None for a kind the window does not know.
std::optional<ScreenOptionsView> ScreenOptionsViewOf(const QString& kind);
// The caption a box carries as laid out: the fixed captions of the switches 36 to 40, else
// "Check1".
QString DesignBoxCaption(int item);

// The boxes as they are stored: a hidden box cleared.
ScreenTemplateItems StoredBoxes(const ScreenTemplateItems& boxes, const ScreenOptionsView& view);
// The 44 lines of the boxes as stored, each ended by CR LF.
QString ScreenOptionsText(const ScreenTemplateItems& boxes, const ScreenOptionsView& view);
// Why the captions cannot be written: a caption holding a "," (it would be cut when read) or a
// character the code page lacks, naming the item; empty when all can.
QString CaptionRefusal(const ScreenTemplateItems& boxes, const ScreenOptionsView& view, int codePage);
// The item the refusal names; -1 when there is none.
int RefusedCaptionItem(const ScreenTemplateItems& boxes, int codePage);

// The two messages of the name check.
inline const char* const EmptyTemplateNameMessage = "You should enter a  Template name";
inline const char* const TemplateNameInUseMessage = "This  Name is already in use.\n Please use another Name.";

enum class ScreenOptionsRefusal { None, EmptyName, NameInUse, Caption };
struct ScreenOptionsSaveResult {
    ScreenOptionsRefusal refusal = ScreenOptionsRefusal::None;
    QString message;
    int item = -1; // the refused caption's item
};
// The save: the typed name (trimmed) must not be empty nor the name of any other template of any
// kind (letter case as the database compares); the captions must be writable; then "templ.txt" is
// written at templPath and the row is stored with the trimmed name, the kind and the text, a new
// row inserted (active) and taking its key. Nothing is written when refused. Database and file
// failures raise AppError; the row keeps its state then.
ScreenOptionsSaveResult SaveScreenOptions(Connection& db, ScreenOptionsRow& row, const QString& typedName,
                                          const QString& kind, const ScreenTemplateItems& boxes,
                                          const ScreenOptionsView& view, const QString& templPath);

// "templ.txt": each template line as a quoted text followed by " & vbCrLf & _", ended by CR LF.
QByteArray TemplTextFileBytes(const QString& screenText);
// A ".dts" file: each template line quoted, ended by CR LF.
QByteArray ScreenTemplateFileBytes(const QString& screenText);
// Replaces a file with bytes (whole or not at all); false with *error naming the file.
bool WriteScreenFile(const QString& path, const QByteArray& bytes, QString* error);
// The text of a ".dts" file as an import takes it: lines of 3 characters or fewer skipped, a line
// beginning with a double quote without its first and last character, each kept line preceded by
// CR LF. None with *error when the file cannot be opened or read.
std::optional<QString> ReadScreenTemplateFile(const QString& path, QString* error);
