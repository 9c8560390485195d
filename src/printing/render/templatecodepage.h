#pragma once
// The code page print template files are written in: the page of a font charset when it is one
// of 1250 to 1257, else 1252. Code 128's control bytes and the JPEG comment use the same page.

// For a charset; without an argument, for the user-interface charset.
int TemplateFileCodePage(long charset);
int TemplateFileCodePage();
