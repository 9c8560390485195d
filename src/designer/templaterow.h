#pragma once
// The one Template row the designer edits: its name and print text are read when the designer
// opens, and its print text is written back only while the row still holds the text that was
// read or last saved, so that a save never overwrites what another user saved meanwhile.
// Does not: keep the row open between calls, or read or write the screen template.
#include <QString>

class Connection;

struct TemplateRowText {
    bool found = false; // false for no row with the key, or a failure (errors on the connection)
    QString name;       // TemplateName, empty for a null
    QString text;       // TemplatePrint, empty for a null
};

// Reads row key of Template.
TemplateRowText ReadTemplateRow(Connection& db, long key);

enum class TemplateSaveStatus {
    Saved,
    NoRow,            // no row with the key (never there, or deleted meanwhile)
    ChangedMeanwhile, // the row no longer holds the expected text: another user saved it
    Failed,           // the database refused; the message lists its errors
};

struct TemplateSaveResult {
    TemplateSaveStatus status = TemplateSaveStatus::Failed;
    QString message; // for the user when not saved
    long key = 0;    // the row written
};

// Writes text into TemplatePrint of row key when the row still holds expected (a null counts
// as empty), in one transaction that holds the table meanwhile. Nothing is written otherwise.
TemplateSaveResult SaveTemplateRow(Connection& db, long key, const QString& expected, const QString& text);
// Adds a row of FormName formName holding text; the result carries the new key.
TemplateSaveResult AddTemplateRow(Connection& db, const QString& formName, const QString& text);
