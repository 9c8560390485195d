#pragma once
// The foot of a printed document: the comment and the totals block (discounts, subtotal,
// shipping, two taxes with their rates, total, paid amount, balance due) under the last line. A
// receipt ("Receiver") gets the comment and the total alone. The block starts on a new page when
// 1940 twips do not fit; a comment longer than the page goes on over further pages.
//
// The balance due is the total less the paid amount when the kind's paid view has a row for the
// document (a payment applied after the document was saved counts); without one (a sales
// receipt, a cancelled invoice) the stored BalanceDue.
// Does not: catch errors (a missing field throws AppError out of the loading).
#include "pagemodel.h"

#include <QStringList>

class Recordset;

// Where the template preview's totals differ from the fixed preview's: the second rule runs from
// x 0; the comment is cut into lines below the block's top (no flow onto further pages) and the
// one closing rule stays at top + 1940; a receipt's total value shows even with Check9.
struct TotalsStyle {
    bool templatePreview = false;
};

// The block break, the captions and the block's two rules from offset y (300 on a new page).
void AddTotalsCaptions(FixedPageModel& page, Recordset& header, double& y, const TotalsStyle& style = {});
// The values, the comment and the closing rule, from the block's top y; paid: the document's row
// of its paid view, nullptr or at its end when there is none. A comment that goes on to further
// pages ends with the closing rule below its last line.
void AddTotalsValues(FixedPageModel& page, Recordset& header, Recordset* paid, double y, const TotalsStyle& style = {});

// The lines of a document comment wrapped at n characters (n from the width of "Al": 8800 / it):
// every "||" pair within the first n characters ends a line (both as blanks), else the last
// blank, "," or ";" at or before n does (kept), else n - 1 characters (at least one); a rest of
// at most n characters without "|" is the last line.
QStringList TotalsCommentLines(const QString& text, int n);
// A percent as plain decimal text with a point and no zero before it: 0.5 gives ".5", 12 "12".
QString PlainDecimalText(double value);
