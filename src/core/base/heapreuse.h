#pragma once
// The C library's heap, set once when the program starts, for its large passing texts and
// results (the HTML page of an invoice of 50,000 lines is a text of 46 MB, a result of a million
// rows holds some 170 MB): blocks up to HeapBlockBytes come from the heap rather than from a
// mapping of their own, and up to KeptHeapBytes of freed heap stay for the next. By default the
// library maps every block above 32 MB anew and gives it back when it is freed, so each large
// page or result pays for the first touch of all its memory again: a page fault every 4 KB,
// which on a virtual machine costs more than writing the page's text.
// Does nothing where the C library is not glibc.
#include <cstddef>

constexpr std::size_t HeapBlockBytes = std::size_t(128) << 20;
constexpr std::size_t KeptHeapBytes = std::size_t(256) << 20;

void KeepFreedHeapForReuse();
