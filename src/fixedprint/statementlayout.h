#pragma once
// The printed statement of a customer or vendor: balances, own company, logo, title, period and
// party on the first page with its column headings; the period's documents with paid amounts and
// balances, a totals row, continuation pages with their own heading band; a comment box at the
// foot. Items are added to a page model whose Section is "Customer" or "Vendor"; captions,
// switches and fonts come from that section with the statement layout's defaults.
// Does not: handle errors (a refused query throws AppError out of the loading), or lay out the
// payments of the period (only the HTML statement lists them).
#include "pagemodel.h"
#include "statementquery.h"

class Recordset;

// Balances, own company, logo, title, period, the party of partyRow (its CustomerBalance or
// VendorBalance row) and the first page's heading band; RunningY becomes 3800.
void AddStatementHeader(FixedPageModel& page, const StatementQuery& query, long printKey, Recordset& partyRow);
// The rows of the party from offset start (3800 below the first page's band) and the totals row,
// opening continuation pages as needed; RunningY ends 400 below the totals row.
void AddStatementLines(FixedPageModel& page, const StatementQuery& query, long partyKey, double start);
// The head of a continuation page just opened: DocPage + 1, headings, "      Page  n", rules;
// RunningY becomes 650.
void AddStatementHeadings(FixedPageModel& page);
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
