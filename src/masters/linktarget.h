#pragma once
// What a double-click on a text box of a master editor may open. The text comes from stored or
// imported data, so only three kinds of text open anything, and each opens as a web page or a
// new mail message, never as a file or a program:
// - a valid http or https address with a host;
// - "www." followed by the rest, opened as "https://www." followed by the rest;
// - one e-mail address, opened as "mailto:" followed by it (a "?" part, which mail programs
//   read as files to attach, is never passed: an address with "?" is no address here).
// Any other text, "file:" and "mailto:" texts and paths included, opens nothing.
#include <QString>
#include <QUrl>

// The address to open for a box's text (trimmed); an invalid QUrl for a text that opens nothing.
QUrl LinkTargetOf(const QString& text);
