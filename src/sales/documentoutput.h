#pragma once
// What the output commands of a sales document take from the stored document, and what its
// E-mail sends.
//
// The E-mail command of a sales document sends: the recipient (the customer's Email), the
// subject "<kind> # <number>" and the message "<kind> # <number> from <company>". A customer
// row that is missing leaves the recipient and the number empty.
//
// Does not: render or write the page, or open the mail window (the window asks the registry).
#include "core/shareddb.h"

#include <QString>

struct SalesDocumentKind;

// The stored header of a document (not the window's edits): nothing stored under the key gives
// exists false and zeros.
struct StoredSalesHeader {
    bool exists = false;
    long customer = 0;
    long templateKey = 0;
    QString number;
};
StoredSalesHeader ReadStoredSalesHeader(const SalesDocumentKind& kind, long key, Connection& db = SharedDb());

struct DocumentMail {
    QString to;
    QString subject;
    QString message;
};
// Database errors raise AppError; the customer key is bound.
DocumentMail SalesDocumentMail(const QString& kind, long customerKey, const QString& number, const QString& companyName,
                               Connection& db = SharedDb());
// The kinds whose documents the HTML page is made for ("Invoice", "Order", "Estimate").
bool RendersSalesHtml(const QString& kind);
