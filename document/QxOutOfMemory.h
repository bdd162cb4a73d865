#pragma once
// What the program says when the heap refuses an allocation (std::bad_alloc):
// every command, operation and read catches it at its boundary, drops what it
// had built and leaves the document and its history as they were.

inline constexpr char16_t outOfMemoryMessage[] = u"メモリが不足しています。";

// What it says when a thread the work needs cannot start (the process has no
// room for another thread): the work is taken back the same way.
inline constexpr char16_t threadShortageMessage[] = u"スレッドが不足しています。";
