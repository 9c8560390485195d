#pragma once
// What the master editors put into a row they have just added: 0 in every number and No in
// every Yes/No field after the key, so that no such field is stored as Null.
class Recordset;

// Fills the row being added (the current row); the key (field 0) is left to the database.
void ZeroNumbersAfterKey(Recordset& rs);
