#pragma once
// The single-byte code pages the code-page converter (codepage.h) reads from tables of its own
// rather than through glibc's iconv: the Macintosh pages Arabic (10004), Hebrew (10005), Greek
// (10006), Romanian (10010), Thai (10021), Icelandic (10079), Turkish (10081) and Croatian
// (10082), and DOS Arabic (720). Their lower halves are ASCII. Generated (codepagetables.cpp)
// by scripts/make-code-page-tables from the vendors' published mapping tables.

struct CodePageTable {
    int codePage;
    // The text of each byte 0x80 + i (i from 0 to 127) as UTF-16 ending in a zero: mostly one
    // character, a few a letter and its mark; empty for a byte the page leaves undefined.
    const char16_t* const* upperHalf;
    // The bytes (zero-ended) whose text is another byte's, Apple's hint of a mark's position or a
    // glyph's form left out: they are read as that text, and the other byte writes it.
    const char* variants;
};

// The table of a page; nullptr for a page without one here.
const CodePageTable* CodePageTableOf(int codePage);
