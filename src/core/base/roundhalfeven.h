#pragma once
// Rounding of amounts and prices to a number of decimals, a half going to the even neighbour.
#include <QtGlobal>

// x rounded to n decimals (0 to 15; outside that range n is taken as 0 or 15). x is first
// taken to 15 significant digits, so a value rounds as it was written rather than as its binary
// double lies: 10.125 -> 10.12, 2.675 -> 2.68, 3 x 0.335 -> 1.00, 2.5 -> 2 and 3.5 -> 4 at 0
// places. Infinities and NaN come back unchanged; a result of zero is never -0.
double RoundHalfEven(double x, int n);
