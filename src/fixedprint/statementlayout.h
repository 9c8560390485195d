#pragma once
// The printed statement of a customer or vendor: balances, own company, logo, title, period and
// party on the first page with its column headings; the period's documents with paid amounts and
// balances, a totals row, continuation pages with their own heading band; a comment box at the
// foot. Items are added to a page model whose Section is "Customer" or "Vendor"; captions,
// switches and fonts come from that section with the statement layout's defaults.
// The template preview lays out the same statement with its own style (the party's number on the
// party line, its number caption) and adds the payments of the period under the documents.
// Does not: handle errors (a refused query throws AppError out of the loading).
#include "pagemodel.h"
#include "statementquery.h"

class Recordset;

// Where the two previews' statements differ.
struct StatementStyle {
    bool partyNumber = false; // party line "caption :  number   name" instead of "caption :  name"
    // The vendor's Label31 default on every page; empty: "Receipt #" first, "Invoice #" after.
    QString vendorNumberCaption;
};
// The template preview's statement: the party's number, "Receive #".
StatementStyle TemplatePreviewStatementStyle();

// Balances, own company, logo, title, period, the party of partyRow (its CustomerBalance or
// VendorBalance row) and the first page's heading band; RunningY becomes 3800.
void AddStatementHeader(FixedPageModel& page, const StatementQuery& query, long printKey, Recordset& partyRow,
                        const StatementStyle& style = {});
// The rows of the party from offset start (3800 below the first page's band) and the totals row,
// opening continuation pages as needed; RunningY ends 400 below the totals row.
void AddStatementLines(FixedPageModel& page, const StatementQuery& query, long partyKey, double start,
                       const StatementStyle& style = {});
// The head of a continuation page just opened: DocPage + 1, headings, "      Page  n", rules;
// RunningY becomes 650.
void AddStatementHeadings(FixedPageModel& page, const StatementStyle& style = {});
// The payment headings at offset top (moved to 350 when above 300; then DocPage + 1 and the page
// text): Label20 to Label25 in the document headings' places and dividers, a box from top - 50
// to top + 350; RunningY becomes top + 350.
void AddStatementPaymentHeadings(FixedPageModel& page, double top);
// The headings at top, then the period's payments of the party and their totals row (payments,
// applied, difference), continuation pages under fresh payment headings; RunningY ends 400
// below the totals row.
void AddStatementPayments(FixedPageModel& page, const StatementQuery& query, long partyKey, double top);
// The comment box from offset p, on a new page when 1940 twips do not fit; p moves with it.
void AddStatementFooter(FixedPageModel& page, double& p);

// Where a row's comment wider than 2700 twips is cut: the last ";", or blank not followed by
// "#", at or before the estimated fit k = length x 2700 / width (1-based positions); 0 when
// there is none (the whole comment goes to the second row).
int StatementCommentCut(const QString& comment, double width);
// The pieces of the comment box text cut for a width of 3300 twips at the last blank, "," or ";"
// at or before the estimated fit (the character kept); every piece takes at least one character
// and the rest after the last cut is the last piece.
QStringList StatementFootPieces(const QString& text, double width);
