// The pre-parse scan of an XML text, step for step with TinyXML's parser
// (UTF-8 mode, white space condensed).

#include "document/QxXmlParseScan.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

// Walks an XML text with one index and a stack of open names, to measure how deep the elements
// nest before a recursive parser sees them. The main loop looks at what each '<' begins and passes
// it to a helper, which returns the position after the construct, or npos where parsing would
// fail. An npos ends the walk with the depth reached so far. A multi-byte lead cut off by the end
// of the text also sets a flag that goes into the result.
constexpr std::size_t npos = std::string_view::npos;

class QxXmlParseScanner {
public:
    // The text is cut at its first NUL, so a zero from at() can only mean the end. Only a view is
    // kept: the caller's text must outlive the scanner.
    QxXmlParseScanner(std::string_view text, std::size_t limit)
        : s_(text.substr(0, text.find('\0'))), limit_(limit) {}

    QxXmlParseScan run();

private:
    // Gives 0 past the end, so that lookaheads such as at(i + 2) need no bounds check of their
    // own.
    unsigned char at(std::size_t i) const { return i < s_.size() ? static_cast<unsigned char>(s_[i]) : 0; }
    bool startsWith(std::size_t i, std::string_view tag) const {
        return i < s_.size() && s_.compare(i, tag.size(), tag) == 0 && i + tag.size() <= s_.size();
    }
    bool startsWithNoCase(std::size_t i, std::string_view tag) const {
        if (i >= s_.size() || i + tag.size() > s_.size())
            return false;
        for (std::size_t k = 0; k < tag.size(); ++k)
            if (lower(at(i + k)) != lower(static_cast<unsigned char>(tag[k])))
                return false;
        return true;
    }
    static int lower(unsigned char c) { return c < 128 ? std::tolower(c) : c; }
    static bool white(unsigned char c) { return std::isspace(c) != 0; }
    // Bytes from 127 up count as letters, so names in UTF-8 pass byte by byte without being
    // decoded.
    static bool alpha(unsigned char c) { return c >= 127 || std::isalpha(c) != 0; }
    static bool alnum(unsigned char c) { return c >= 127 || std::isalnum(c) != 0; }
    // Judges by the lead byte alone. Continuation bytes and values that cannot lead (0x80 to 0xC1,
    // 0xF5 and up) count as one byte.
    static std::size_t leadLength(unsigned char c) {
        if (c >= 0xC2 && c <= 0xDF)
            return 2;
        if (c >= 0xE0 && c <= 0xEF)
            return 3;
        if (c >= 0xF0 && c <= 0xF4)
            return 4;
        return 1;
    }

    std::size_t skipWhite(std::size_t i) const;
    std::size_t entity(std::size_t i) const;
    std::size_t nextChar(std::size_t i);
    std::size_t readText(std::size_t i, char end, bool trim);
    std::size_t readName(std::size_t i) const;
    std::size_t attribute(std::size_t i);
    std::size_t declaration(std::size_t i);
    std::size_t untilGreater(std::size_t i) const;
    std::size_t skipPast(std::size_t i, std::string_view end) const;

    std::string_view s_;
    std::size_t limit_;
    bool overrun_ = false;
};

std::size_t QxXmlParseScanner::skipWhite(std::size_t i) const {
    while (i < s_.size()) {
        // Byte-order marks count as white space.
        if (at(i) == 0xEF && ((at(i + 1) == 0xBB && at(i + 2) == 0xBF) ||
                              (at(i + 1) == 0xBF && (at(i + 2) == 0xBE || at(i + 2) == 0xBF)))) {
            i += 3;
            continue;
        }
        if (!white(at(i)))
            break;
        ++i;
    }
    return std::min(i, s_.size());
}

// After a '&': a character reference runs to the next ';' when the digits
// just before it are all of its base, whatever lies between; npos where
// TinyXML gives up.
std::size_t QxXmlParseScanner::entity(std::size_t i) const {
    if (at(i + 1) == '#' && at(i + 2) != 0) {
        const bool hex = at(i + 2) == 'x';
        if (hex && at(i + 3) == 0)
            return npos;
        const std::size_t q = s_.find(';', i + (hex ? 3 : 2));
        if (q == npos)
            return npos;
        // Runs backwards from the ';' and stops at the '#' or 'x' after the '&' at the latest. For
        // "&#65;" at 0, q is 4, k passes 3 and 2 and stops at 1, and the result is 5.
        for (std::size_t k = q - 1; at(k) != (hex ? 'x' : '#'); --k)
            if (!(hex ? std::isxdigit(at(k)) : std::isdigit(at(k))))
                return npos;
        return q + 1;
    }
    for (const std::string_view named : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"})
        if (startsWith(i, named))
            return i + named.size();
    // A '&' that begins no known entity is an ordinary character of one byte.
    return i + 1;
}

std::size_t QxXmlParseScanner::nextChar(std::size_t i) {
    const std::size_t length = leadLength(at(i));
    if (length == 1)
        return at(i) == '&' ? entity(i) : i + 1;
    // The following bytes are taken whatever they are: a 0xC3 right before a '<' swallows it, and
    // readText() does not see the text end there.
    if (i + length > s_.size()) {
        overrun_ = true;
        return npos;
    }
    return i + length;
}

// Text up to `end`, past it; npos where TinyXML fails (nothing after `end`
// fails too).
std::size_t QxXmlParseScanner::readText(std::size_t i, char end, bool trim) {
    if (trim)
        i = skipWhite(i);
    while (i < s_.size() && s_[i] != end) {
        if (trim && white(at(i)))
            ++i;
        else if ((i = nextChar(i)) == npos)
            return npos;
    }
    if (i >= s_.size() || i + 1 >= s_.size())
        return npos;
    return i + 1;
}

std::size_t QxXmlParseScanner::readName(std::size_t i) const {
    if (!(alpha(at(i)) || at(i) == '_'))
        return npos;
    while (i < s_.size() && (alnum(at(i)) || at(i) == '_' || at(i) == '-' || at(i) == '.' || at(i) == ':'))
        ++i;
    return i;
}

std::size_t QxXmlParseScanner::attribute(std::size_t i) {
    i = skipWhite(i);
    if (i >= s_.size() || (i = readName(i)) == npos || i >= s_.size())
        return npos;
    i = skipWhite(i);
    if (at(i) != '=')
        return npos;
    i = skipWhite(i + 1);
    if (i >= s_.size())
        return npos;
    // The opening quote is also the end mark, so the other quote and '>' may stand inside the
    // value.
    if (at(i) == '"' || at(i) == '\'')
        return readText(i + 1, s_[i], false);
    // An unquoted value: to white space, '/' or '>'; a quote inside fails.
    while (i < s_.size() && !white(at(i)) && at(i) != '/' && at(i) != '>') {
        if (at(i) == '"' || at(i) == '\'')
            return npos;
        ++i;
    }
    return i;
}

// "<?xml": its version, encoding and standalone values are read as
// attributes (a quoted value may hold '>'); anything else is passed over to
// white space or '>'.
std::size_t QxXmlParseScanner::declaration(std::size_t i) {
    i += 5;
    while (i < s_.size()) {
        if (at(i) == '>')
            return i + 1;
        i = skipWhite(i);
        if (startsWithNoCase(i, "version") || startsWithNoCase(i, "encoding") ||
            startsWithNoCase(i, "standalone")) {
            i = attribute(i);
            if (i == npos)
                return npos;
        } else {
            // On a '>' this loop takes nothing, and the next round returns the position after it.
            while (i < s_.size() && at(i) != '>' && !white(at(i)))
                ++i;
        }
    }
    return npos;
}

std::size_t QxXmlParseScanner::untilGreater(std::size_t i) const {
    // The first '>' ends the construct, even inside brackets: after "<!DOCTYPE a [<!ELEMENT a
    // ANY>" the walk goes on at "]>", which ends it when no element is open.
    const std::size_t at = s_.find('>', i + 1);
    return at == npos ? s_.size() : at + 1;
}

std::size_t QxXmlParseScanner::skipPast(std::size_t i, std::string_view end) const {
    const std::size_t at = s_.find(end, i);
    return at == npos ? s_.size() : at + end.size();
}

// The depth is the largest size of the stack. "<a><b/><c></c></a>" gives 2: a makes it 1, b closes
// itself and is not pushed, c makes it 2.
QxXmlParseScan QxXmlParseScanner::run() {
    QxXmlParseScan scan;
    // The open elements: where each name starts and its length.
    std::vector<std::pair<std::size_t, std::size_t>> open;
    std::size_t i = skipWhite(0);
    while (i != npos && i < s_.size()) {
        if (at(i) != '<') {
            if (open.empty())
                break; // text outside the root ends the parse
            i = readText(i, '<', true);
            if (i == npos)
                break;
            // readText() returns the place after the '<'; one step back lets the next round see
            // the tag from its start.
            i = skipWhite(i - 1);
            continue;
        }
        // With no element open, a "</" falls through to untilGreater() instead.
        if (!open.empty() && startsWith(i, "</")) {
            const auto [start, length] = open.back();
            // Compares only as many bytes as the open name has. For an open "a", "</ab>" passes
            // here and stops at the '>' test below, which finds 'b'.
            if (s_.compare(i + 2, length, s_.substr(start, length)) != 0 || i + 2 + length > s_.size())
                break;
            i = skipWhite(i + 2 + length);
            if (at(i) != '>')
                break;
            open.pop_back();
            i = skipWhite(i + 1);
            continue;
        }
        // Comments and CDATA must be tested before the plain "<!", or a '>' inside them would end
        // them early.
        if (startsWithNoCase(i, "<?xml")) {
            i = declaration(i);
        } else if (startsWith(i, "<!--")) {
            i = skipPast(i + 4, "-->");
        } else if (startsWith(i, "<![CDATA[")) {
            i = skipPast(i + 9, "]]>");
        } else if (startsWith(i, "<!") || !(alpha(at(i + 1)) || at(i + 1) == '_')) {
            i = untilGreater(i);
        } else {
            // A start tag: its name, then attributes up to "/>" or '>'.
            // Byte-order marks after the '<' are passed over like white space.
            const std::size_t name = skipWhite(i + 1);
            i = readName(name);
            if (i == npos || i >= s_.size())
                break;
            const std::size_t nameLength = i - name;
            bool opened = false;
            while (i != npos) {
                i = skipWhite(i);
                if (i >= s_.size()) {
                    i = npos;
                } else if (at(i) == '/') {
                    i = at(i + 1) == '>' ? i + 2 : npos;
                    break;
                } else if (at(i) == '>') {
                    ++i;
                    opened = true;
                    break;
                } else if ((i = attribute(i)) != npos && i >= s_.size()) {
                    // A value that reaches the end of the text leaves its tag unclosed, so the
                    // element is not counted.
                    i = npos;
                }
            }
            if (opened) {
                open.emplace_back(name, nameLength);
                scan.depth = std::max(scan.depth, open.size());
                // With a limit of 1000, the 1001st open element ends the scan at once with depth
                // 1001; the rest of the text is not looked at.
                if (scan.depth > limit_) {
                    scan.depth = limit_ + 1;
                    return scan;
                }
            }
        }
        if (i != npos)
            i = skipWhite(i);
    }
    scan.overrun = overrun_;
    return scan;
}

} // namespace

QxXmlParseScan scanXmlForParser(std::string_view text, std::size_t limit) {
    return QxXmlParseScanner(text, limit).run();
}

std::size_t scanXmlElementDepth(std::string_view text, std::size_t limit) {
    const QxXmlParseScan scan = scanXmlForParser(text, limit);
    // Lets a caller refuse both cases with one test against the limit.
    return scan.overrun ? limit + 1 : scan.depth;
}
