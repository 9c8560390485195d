#pragma once
// The message that carries a document's page by e-mail: the recipient's address and the
// document's number looked up by the first record's key, and the subject and text built from
// them ("Invoice # 0000123", "Invoice # 0000123 from <company>"; statements "Statement ").
// Does not: render or write the page (htmlexport.h), or open the mail window.
#include <QString>

class Connection;

struct DocumentMail {
    QString address; // the customer's or vendor's Email; "" when unknown
    QString number;  // the document's number; "" for statements and unknown keys
    QString subject;
    QString text;
};

// The address and number of the document of kind with key, from one bound query of the document
// joined with its party ("Invoice", "Order", "POrder", "Receiver", "Payment", "PaymentVen").
// Other kinds, a key of 0 or less or no such document give both empty. Throws AppError with the
// database's error when the query fails.
DocumentMail LookUpDocumentMail(Connection& db, const QString& kind, long key);

// The looked-up address and number with the subject and text of the message.
DocumentMail DocumentMailFor(Connection& db, const QString& kind, long key, const QString& companyName);
