// Lifting the list bodies of a Collada text out before the XML parse.

#include "exchange/collada/QxColladaBulkText.h"
#include "geometry/QxParallelFor.h"

#include <tinyxml.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace {

thread_local const QxColladaBulkText* colladaBulkOnThisThread = nullptr;

// TinyXML's white space (isspace in the "C" locale).
bool isColladaBulkBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The first position from `at` on that is not a blank; indentation (runs of
// spaces) eight at a time.
std::size_t skipColladaBulkBlanks(std::string_view xml, std::size_t at) {
    constexpr std::uint64_t spaces = 0x2020202020202020u;
    while (at < xml.size()) {
        if (xml.size() - at >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, xml.data() + at, 8);
            if (word == spaces) {
                at += 8;
                continue;
            }
        }
        if (!isColladaBulkBlank(xml[at]))
            break;
        ++at;
    }
    return at;
}

// Bodies this long are checked and copied in parallel blocks (below a few
// megabytes starting a team costs more than it saves).
constexpr std::size_t colladaBulkParallelBytes = std::size_t{1} << 22;
constexpr std::size_t colladaBulkBlockBytes = std::size_t{1} << 18;

// Copies `size` bytes, blanks of every kind becoming spaces; false when they
// are not plain ASCII without entities. The loop runs to the end without
// branching on the data and keeps its flags in bytes, so that it vectorises.
bool copyColladaBulkBlock(char* __restrict out, const char* __restrict data, std::size_t size) {
    unsigned char high = 0;
    unsigned char entity = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        high |= c;
        entity |= static_cast<unsigned char>(c == '&');
        // '\t', '\n', '\v', '\f' and '\r' are 9 to 13.
        const bool blank = static_cast<unsigned char>(c - 9) < 5 || c == ' ';
        out[i] = static_cast<char>(blank ? ' ' : c);
    }
    return high < 0x80 && entity == 0;
}

// Appends `body` to `bodies`, blanks as spaces, when it is plain text;
// otherwise leaves `bodies` as it was and answers false.
bool appendColladaBulkBody(std::string& bodies, std::string_view body) {
    const std::size_t at = bodies.size();
    bodies.resize(at + body.size());
    char* out = bodies.data() + at;
    bool plain = true;
    if (body.size() < colladaBulkParallelBytes) {
        plain = copyColladaBulkBlock(out, body.data(), body.size());
    } else {
        const auto blocks = static_cast<std::ptrdiff_t>((body.size() + colladaBulkBlockBytes - 1) /
                                                        colladaBulkBlockBytes);
        std::atomic<bool> allPlain = true;
        QxParallelFor::each(blocks, true, [&](std::ptrdiff_t b) {
            const std::size_t first = static_cast<std::size_t>(b) * colladaBulkBlockBytes;
            if (!copyColladaBulkBlock(out + first, body.data() + first,
                                      std::min(colladaBulkBlockBytes, body.size() - first)))
                allPlain.store(false, std::memory_order_relaxed);
        });
        plain = allPlain.load(std::memory_order_relaxed);
    }
    if (!plain)
        bodies.resize(at);
    return plain;
}

bool isColladaBulkElementName(std::string_view name) {
    static constexpr std::string_view names[] = {"float_array", "int_array", "bool_array", "Name_array",
                                                 "IDREF_array", "p",         "vcount",     "v"};
    for (const std::string_view n : names)
        if (name == n)
            return true;
    return false;
}

// Whether `xml` holds the end tag of `name` at `at` ("</name", blanks, ">").
bool isColladaBulkEndTag(std::string_view xml, std::size_t at, std::string_view name) {
    if (xml.compare(at, 2, "</") != 0 || xml.compare(at + 2, name.size(), name) != 0)
        return false;
    std::size_t i = at + 2 + name.size();
    while (i < xml.size() && isColladaBulkBlank(xml[i]))
        ++i;
    return i < xml.size() && xml[i] == '>';
}

} // namespace

QxColladaBulkText::QxColladaBulkText(std::string_view xml) {
    xml = xml.substr(0, xml.find('\0'));
    bodies_.reserve(xml.size());
    // Mostly no larger than the file (the blanks it drops outweigh the
    // attributes it adds), so it seldom grows by copying.
    parseText_.reserve(xml.size());
    constexpr std::size_t npos = std::string_view::npos;
    std::size_t copied = 0; // xml before this is in parseText_
    std::size_t i = 0;
    const auto skipPast = [&](std::string_view end) {
        const std::size_t at = xml.find(end, i);
        i = at == npos ? xml.size() : at + end.size();
    };
    // With TinyXML's white space condensing (the default), a blank run
    // between markup and the next tag makes no text node: it is left out of
    // the parse text, which spares TinyXML skipping it a character at a time
    // (an indented file is mostly such runs).
    const bool dropBlankRuns = TiXmlBase::IsWhiteSpaceCondensed();
    while (i < xml.size()) {
        if (dropBlankRuns && i > 0 && xml[i - 1] == '>') {
            std::size_t next = skipColladaBulkBlanks(xml, i);
            if (next > i && next < xml.size() && xml[next] == '<') {
                parseText_.append(xml.data() + copied, i - copied);
                copied = next;
            }
            i = next;
        }
        const std::size_t open = xml.find('<', i);
        if (open == npos)
            break;
        i = open;
        const bool declaration = i + 1 < xml.size() && xml[i + 1] == '!';
        if (declaration && xml.compare(i, 4, "<!--") == 0) {
            i += 4;
            skipPast("-->");
            continue;
        }
        if (declaration && xml.compare(i, 9, "<![CDATA[") == 0) {
            i += 9;
            skipPast("]]>");
            continue;
        }
        if (i + 1 < xml.size() && (xml[i + 1] == '?' || xml[i + 1] == '!' || xml[i + 1] == '/')) {
            i += 2;
            skipPast(">");
            continue;
        }
        // A start tag: its name, then its ">" outside quoted values.
        std::size_t nameEnd = i + 1;
        while (nameEnd < xml.size() && !isColladaBulkBlank(xml[nameEnd]) && xml[nameEnd] != '/' &&
               xml[nameEnd] != '>')
            ++nameEnd;
        std::size_t tagEnd = nameEnd;
        char quote = 0;
        while (tagEnd < xml.size()) {
            const char c = xml[tagEnd];
            if (quote != 0) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
            ++tagEnd;
        }
        if (tagEnd >= xml.size())
            break; // an unfinished tag: TinyXML reports it
        const std::string_view name = xml.substr(i + 1, nameEnd - i - 1);
        i = tagEnd + 1;
        if (!isColladaBulkElementName(name))
            continue;
        parseText_.append(xml.data() + copied, nameEnd - copied);
        copied = nameEnd;
        parseText_ += ' ';
        parseText_ += colladaBulkAttribute;
        parseText_ += "=\"";
        // A body that is plain text up to the end tag is copied into bodies_
        // (blanks as spaces); any other stays in the text.
        const std::size_t at = bodies_.size();
        const std::size_t bodyEnd = xml[tagEnd - 1] == '/' ? npos : xml.find('<', tagEnd + 1);
        bool plain = bodyEnd != npos && isColladaBulkEndTag(xml, bodyEnd, name);
        if (plain)
            plain = appendColladaBulkBody(bodies_, xml.substr(tagEnd + 1, bodyEnd - tagEnd - 1));
        if (!plain) {
            parseText_ += "-\"";
            continue;
        }
        bodies_ += '\0';
        starts_.push_back(at);
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, starts_.size() - 1);
        parseText_.append(digits, written.ptr);
        parseText_ += '"';
        parseText_.append(xml.data() + nameEnd, tagEnd + 1 - nameEnd);
        copied = bodyEnd;
        i = bodyEnd;
    }
    parseText_.append(xml.data() + copied, xml.size() - copied);
}

const char* QxColladaBulkText::bodyOf(const TiXmlNode* element) const {
    const TiXmlElement* e = element == nullptr ? nullptr : element->ToElement();
    const char* value = e == nullptr ? nullptr : e->Attribute(colladaBulkAttribute);
    if (value == nullptr)
        return nullptr;
    std::size_t index = 0;
    const char* end = value + std::strlen(value);
    const auto read = std::from_chars(value, end, index);
    if (read.ec != std::errc() || read.ptr != end || index >= starts_.size())
        return nullptr;
    return bodies_.data() + starts_[index];
}

QxColladaBulkTextScope::QxColladaBulkTextScope(const QxColladaBulkText& bulk)
    : previous_(colladaBulkOnThisThread) {
    colladaBulkOnThisThread = &bulk;
}

QxColladaBulkTextScope::~QxColladaBulkTextScope() { colladaBulkOnThisThread = previous_; }

const QxColladaBulkText* QxColladaBulkTextScope::current() noexcept { return colladaBulkOnThisThread; }
