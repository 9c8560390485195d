#pragma once
// The vendors from whom an item is still in stock (core/doclines.h), as a list of a window.
#include "core/shareddb.h"

class QListWidget;

// Fills the list: an empty entry, then "qty    vendor name" for each vendor whose remaining
// stock is not 0, with the vendor key as data.
void FillVendorsWithStock(QListWidget* list, long productKey, Connection& db = SharedDb());
