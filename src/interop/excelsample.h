#pragma once
// A small tab-separated sample table for trying the spreadsheet exchange.

// Appends to "TestExcel.xls" in the program folder (made when absent) a line "Field1" to
// "Field10" and ten lines of cells "Value<row>:<column>", tabs between cells, every line ended
// by CR LF, so each call adds eleven lines. 0 on success, else the file error's number.
// Nothing in the program calls it yet.
long WriteExcelSample();
