#pragma once
// The file name proposed when a document or page is exported.
#include <QString>

// kind followed by number, every character that cannot stand in a file name ("/", "\", ":",
// "*", "?", '"', "<", ">", "|" and control characters) made "_": "Invoice" with "12/34" gives
// "Invoice12_34". No extension is added.
QString ExportFileName(const QString& kind, const QString& number);
