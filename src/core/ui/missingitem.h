#pragma once
// The question window for an item missing from the item list, which the save of a document
// asks (SetMissingItemQuestion of core/lookups.h; installed by src/app/main.cpp).
#include "core/lookups.h"

// Shows dlgYesNo modally with the question: Yes and the "Add records without question" box.
MissingItemAnswer AskMissingItem(const QString& question);
