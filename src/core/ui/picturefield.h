#pragma once
// Pictures kept as raw bytes in a field of a recordset, shown in a window.
#include <QString>

class QLabel;
class Recordset;

// Shows the picture kept in the field of the current row. A value of 2 bytes or less clears
// the picture and gives False; bytes that are no image give False and change nothing.
bool LoadPictureFromField(QLabel* picture, Recordset* rs, const QString& field);
// Stores the picture the control shows in the field of the current row, as PNG bytes (the
// caller saves the row). False, changing nothing, when the control shows no picture, the
// recordset stands at either end, or the field refuses the bytes.
bool SavePictureToField(QLabel* picture, Recordset* rs, const QString& field);
