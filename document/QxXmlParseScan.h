#pragma once
// A look at an XML text before TinyXML parses it: TinyXML reads nested
// elements by recursion, one stack frame set per level, so a file nested
// deeper than the reader's limit must be refused before the parse. The scan
// steps through the text exactly as TinyXML's parser does (declarations with
// their quoted values, comments, CDATA sections, unknown "<!" and "<?"
// constructs, character references and multi-byte UTF-8 leads that carry
// the next bytes with them), without recursion and without building
// anything, and stops where TinyXML would stop with an error.

#include <cstddef>
#include <string_view>

struct QxXmlParseScan {
    // The deepest element nesting TinyXML reaches (limit + 1 once past it).
    std::size_t depth = 0;
    // True when TinyXML would step past the end of the text (a multi-byte
    // lead among the last bytes of an unfinished value).
    bool overrun = false;
};

// Scans `text` (up to its first NUL, as TinyXML reads it); stops counting
// once `limit` is passed.
QxXmlParseScan scanXmlForParser(std::string_view text, std::size_t limit);

// The deepest element nesting alone; an overrun reads as limit + 1.
std::size_t scanXmlElementDepth(std::string_view text, std::size_t limit);
