#pragma once
// Mails the page of documents, payments or statements: renders the records as one HTML page,
// writes it to a private mail file, looks up the recipient and the number of the first record
// and opens the mail window with them (OpenMailWindow). The file goes when the window closes, or
// at once when the window does not open.
// A kind no renderer takes says "<kind> cannot be sent by e-mail." and writes nothing; a page
// with no content ends silently; a rendering or look-up error is shown in the error box.
// Windows of lower libraries reach it through the openers registry (OpenerKind::EmailDocument).
#include "core/ui/openers.h"

#include <QDate>
#include <QString>
#include <QVector>

// keys: the records of the page; key: the record whose party gets the mail; from, to: the
// period of a statement ("Customer", "Vendor"), null for other kinds.
void EmailDocument(const QString& kind, long key, const QVector<long>& keys, const QDate& from, const QDate& to);
// The registry's opener: Preset::DocumentKind, Preset::Keys (PrintKeys when absent), key, and
// Preset::DateFrom, Preset::DateTo. Nothing saved.
OpenResult EmailDocumentFor(const OpenRequest& request);
