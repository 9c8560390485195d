#pragma once
// A printed payment from a customer ("Payment") or to a vendor ("PaymentVen"): the header (own
// company, logo, title and number, dates, the party with its bill-to address, the kind of
// payment, the paid amount, the reference), the payment's applications to documents under a
// heading band with continuation pages, and the footer (comment, total, deposit), which moves
// whole to a new page when 1940 twips do not fit; a comment longer than the page goes on over
// further pages.
//
// Items go to a page model whose Section is the kind. The comment keeps its control characters.
// Does not: catch errors (a refused query or a missing field throws AppError out of the loading).
#include "documentquery.h"
#include "pagemodel.h"

class Recordset;

// The header and the first heading band (RunningY 4090, DocNumber the payment's number), then
// the applications when the number is not empty.
void AddPaymentHeader(FixedPageModel& page, const DocumentQuery& query, Recordset& header);
// The applications of the payment numbered so from offset y, which ends below the last row.
void AddPaymentLines(FixedPageModel& page, const DocumentQuery& query, const QString& number, double& y);
// The heading band and page caption of a continuation page (BuildPage already raised):
// DocPage + 1, RunningY becomes 650.
void AddPaymentHeadings(FixedPageModel& page);
// The footer from offset y (300 on a new page).
void AddPaymentFooter(FixedPageModel& page, Recordset& header, double& y);
