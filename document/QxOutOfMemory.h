#pragma once
// What the program says when the heap refuses an allocation (std::bad_alloc):
// every command, operation and read catches it at its boundary, drops what it
// had built and leaves the document and its history as they were.

inline constexpr char16_t outOfMemoryMessage[] = u"メモリが不足しています。";
