#pragma once
// The HTML page of documents of one kind: sales orders ("Order"), invoices ("Invoice"),
// purchase orders ("POrder") and receipts of goods ("Receiver"). Per document one table: the
// company block with the title, number and dates, the customer or vendor with the ship-to
// address, the terms rows, the column headings, one row per line and the totals, with the
// captions, fonts and switches of the kind's print-option section.
//
// Keys, document numbers and product codes are bound. Throws AppError "<kind> <key> was not
// found." when a key has no document (nothing of the page is returned), or the database's error.
// Does not: render other kinds (an empty text), or write the page (see htmlpagewriter.h).
#include <QString>
#include <QVector>

class Connection;

enum class DocumentsHtmlForm {
    Full,        // the page as the export and mail commands send it
    NoComments,  // lines always show their description ("Use comment" is not read)
    FixedFooter, // NoComments, and every total and both discount figures printed whatever the switches
};

// The page of the documents of keys, in their order: the frame alone for no keys; an empty text
// for a kind other than the four.
QString DocumentsHtml(Connection& db, const QString& kind, const QVector<long>& keys,
                      DocumentsHtmlForm form = DocumentsHtmlForm::Full);

// True for the four kinds DocumentsHtml renders.
bool DocumentsHtmlRenders(const QString& kind);

// The query of a document's lines by kind, for one bound document number: ProductCode,
// Description, DescriptionS (the description with its serial; empty for purchase orders),
// Taxable, Quantity, UnitPrice and Extention, in line order (receipts by RecDetKey). Empty for
// another kind.
QString DocumentLinesSql(const QString& kind);
// The query of a document's party (CustomNomer, CompanyName, BillingAddress1 to 4, Phone1) for
// one bound key: the customer of "Order" and "Invoice", the vendor of "POrder" and "Receiver";
// empty for another kind.
QString DocumentPartySql(const QString& kind);
