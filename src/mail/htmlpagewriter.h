#pragma once
// Writes an HTML page as the program's pages are written: the page and one CR LF, in the code
// page AnsiCodePage() gives (the one HtmlPageStart names in the META line), every character
// that page lacks as a numeric character reference ("&#12354;").
//
// Two places: a path the user chose (export, Save As), replaced atomically; or, for a mail, a
// new private file per message in folder "mail" of the data folder, so a link planted under a
// fixed name cannot redirect it and no customer data stays behind under a known name (the mail
// window deletes the file when it closes).
// Does not: decide whether a page is worth writing (callers skip a page of fewer than two
// characters other than blanks), or delete mail files.
#include <QByteArray>
#include <QString>

// The bytes of the page and CR LF in the code page, with references for what it lacks.
// Throws AppError for a code page the converter does not know.
QByteArray HtmlPageBytes(const QString& page, int codePage);
// The same in AnsiCodePage().
QByteArray HtmlPageBytes(const QString& page);

// Writes the page to path, replacing the file only once all of it is written. Throws AppError
// with the system's reason when it cannot.
void WriteHtmlPage(const QString& page, const QString& path);

// The folder of the mail files: "mail" in the data folder.
QString MailFolder();
// Writes the page to a new file "<kind>-XXXXXX.htm" of MailFolder() (made 0700 when missing),
// created exclusively and readable by its owner only, and returns its path. Throws AppError,
// writing nothing, when the folder cannot be made or written, or is a link.
QString WriteMailHtmlPage(const QString& page, const QString& kind);
