#pragma once
// The name of a print job of documents, statements or labels: what a print queue entry and a
// PDF's title say the pages are.
#include <QString>
#include <QStringList>

// The kind's name ("Invoice", "Sales Receipt", "Customer Statement", "Item Labels"; a kind in
// manufacture mode, "Invoicem", as its kind) followed by the number or name of the one
// document, or by the first and how many more: "Invoice 0000012", "Invoice 0000012 and 3 more".
// A kind the program does not name stands as it is; no names give the kind's name alone.
QString PrintJobName(const QString& kind, const QStringList& names);
