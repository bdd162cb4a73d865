// Words, field values and skipped values of the VRML reader.

#include "exchange/vrml/QxVrmlTokenizer.h"

#include "document/QxFileProgressSink.h"
#include "document/QxFileReaderTable.h"
#include "exchange/common/QxExchangeNumbers.h"
#include "exchange/common/QxReadProgress.h"
#include "geometry/QxException.h"

#include <cstring>

namespace {

// Cuts the character source into words and turns them into field values, counting consumed
// characters in context.bytesRead. Numbers and booleans go through scanVrmlToken, which stops in
// front of a bracket or brace; a list reader therefore loops until a read returns false and then
// checks with acceptVrmlBracket that a bracket was the cause. Quoted strings and skipped values
// take characters directly, since blanks and commas mean something else there. One pushed-back
// character hands the position from routine to routine.
constexpr int vrmlEof = QxVrmlCharSource::endOfFile;

int vrmlGet(QxVrmlParseContext& context) {
    const int c = context.file.get();
    if (c != vrmlEof)
        ++context.bytesRead;
    return c;
}

// Takes back what vrmlGet counted, so bytesRead keeps matching the position. The end mark was
// never counted and is ignored.
void vrmlUnget(QxVrmlParseContext& context, int c) {
    if (c == vrmlEof)
        return;
    context.file.unget(c);
    --context.bytesRead;
}

bool isVrmlDelimiter(int c) { return c == '{' || c == '}' || c == '[' || c == ']'; }
bool isVrmlBracket(int c) { return c == '[' || c == ']'; }
bool isVrmlBrace(int c) { return c == '{' || c == '}'; }

// Drops blanks (space, tab, newline) and comments; the first other
// character, or vrmlEof (also for a comment that ends the file).
int vrmlNextNonBlank(QxVrmlParseContext& context) {
    for (;;) {
        int c = vrmlGet(context);
        if (c == ' ' || c == '\t' || c == '\n')
            continue;
        if (c != '#')
            return c;
        do {
            c = vrmlGet(context);
            if (c == vrmlEof)
                return vrmlEof;
        } while (c != '\n');
    }
}

} // namespace

void throwVrmlSyntaxError() { throw QxException<int>(u"", vrmlSyntaxErrorCode); }

QxVrmlNestingGuard::QxVrmlNestingGuard(QxVrmlParseContext& context) : context_(context) {
    if (++context_.nesting > vrmlMaxNesting) {
        // No destructor runs after a throwing constructor, so the level has to be given back here
        // by hand.
        --context_.nesting;
        // The refusal names the limit, as the Collada reader's does.
        const std::string limit = std::to_string(vrmlMaxNesting);
        throw QxException<int>(u"ノードの入れ子が深すぎます (" +
                                   std::u16string(limit.begin(), limit.end()) + u" 段まで)",
                               vrmlSyntaxErrorCode);
    }
}

void checkVrmlStop(QxVrmlParseContext& context) {
    if (context.read != nullptr && context.read->stopped())
        throw QxException<int>(u"", vrmlCancelCode);
}

// Runs for each scanned word, so a stop request is noticed even when no report is due. With
// progressSteps at 2, the next report comes once bytesRead passes 2000000.
void reportVrmlProgress(QxVrmlParseContext& context) {
    if (context.bytesRead > context.progressSteps * 1000000) {
        ++context.progressSteps;
        QxFileProgressSink* sink = context.read != nullptr ? context.read->progress : nullptr;
        if (sink != nullptr) {
            sink->setText(readProgressText(context.bytesRead, context.fileSize));
            if (context.fileSize > 0) {
                const double share = static_cast<double>(context.bytesRead) /
                                     static_cast<double>(context.fileSize) * 100.0;
                if (share <= 100.0)
                    sink->setProgress(static_cast<int>(share));
            }
        }
    }
    checkVrmlStop(context);
}

// Consumes the separator behind a word but leaves a bracket or brace for the caller. False means
// that a delimiter came first or that the file ended, even directly behind the characters of a
// word. Separators in front are dropped, so repeated commas count as one.
bool scanVrmlToken(QxVrmlParseContext& context, std::string& token) {
    reportVrmlProgress(context);
    token.clear();
    for (;;) {
        int c = vrmlGet(context);
        if (c == vrmlEof)
            return false;
        if (c == '#') {
            // A comment continues the word it interrupts.
            do {
                c = vrmlGet(context);
                if (c == vrmlEof)
                    return false;
            } while (c != '\n');
            // The comment takes its newline along: "ab#x", a newline and "cd" give the word
            // "abcd".
            continue;
        }
        if (isVrmlDelimiter(c)) {
            vrmlUnget(context, c);
            return !token.empty();
        }
        if (c == '\t' || c == '\n' || c == ',') {
            if (!token.empty())
                return true;
            continue;
        }
        if (c == ' ') {
            if (token.empty())
                continue;
            // Blanks behind a word, and one comma after them, are consumed with it: "1 , 2" gives
            // "1" and leaves " 2". Other characters go back, so a "#" here stands between two
            // words, not inside one.
            for (;;) {
                c = vrmlGet(context);
                if (c == vrmlEof)
                    return true;
                if (c != ' ')
                    break;
            }
            if (c != ',')
                vrmlUnget(context, c);
            return true;
        }
        token.push_back(static_cast<char>(c));
    }
}

bool readVrmlFloat(QxVrmlParseContext& context, float& value) {
    std::string word;
    if (!scanVrmlToken(context, word))
        return false;
    value = parseExchangeFloat(std::string_view(word));
    return true;
}

bool readVrmlInt(QxVrmlParseContext& context, std::int32_t& value) {
    std::string word;
    if (!scanVrmlToken(context, word))
        return false;
    value = parseExchangeInt(std::string_view(word));
    return true;
}

bool readVrmlBool(QxVrmlParseContext& context, bool& value) {
    std::string word;
    if (!scanVrmlToken(context, word))
        return false;
    // The length check refuses longer words such as "trueX". A refused word is consumed all the
    // same.
    if (word.size() == 4 && strncasecmp(word.c_str(), "true", 4) == 0) {
        value = true;
        return true;
    }
    if (word.size() == 5 && strncasecmp(word.c_str(), "false", 5) == 0) {
        value = false;
        return true;
    }
    return false;
}

// A missing component gives false, not the syntax error, and the components before it are already
// stored in `rgb`.
bool readVrmlColor(QxVrmlParseContext& context, std::array<float, 3>& rgb) {
    return readVrmlFloat(context, rgb[0]) && readVrmlFloat(context, rgb[1]) &&
           readVrmlFloat(context, rgb[2]);
}

namespace {
template <std::size_t N>
bool readVrmlFloatsStrict(QxVrmlParseContext& context, std::array<float, N>& v) {
    // A missing first number is the regular end of a list; a missing later one is a broken group.
    // In "[1 2 3 4]" read by threes, the second group finds 4, then the bracket, and raises the
    // syntax error.
    if (!readVrmlFloat(context, v[0]))
        return false;
    for (std::size_t i = 1; i < N; ++i)
        if (!readVrmlFloat(context, v[i]))
            throwVrmlSyntaxError();
    return true;
}
} // namespace

bool readVrmlFloat2(QxVrmlParseContext& context, std::array<float, 2>& v) {
    return readVrmlFloatsStrict(context, v);
}
bool readVrmlFloat3(QxVrmlParseContext& context, std::array<float, 3>& v) {
    return readVrmlFloatsStrict(context, v);
}
bool readVrmlFloat4(QxVrmlParseContext& context, std::array<float, 4>& v) {
    return readVrmlFloatsStrict(context, v);
}

bool readVrmlQuotedString(QxVrmlParseContext& context, std::string& out) {
    // Drops whatever precedes the opening quote, commas included; a bracket or brace is pushed
    // back and ends a string list.
    for (;;) {
        const int c = vrmlGet(context);
        if (c == vrmlEof)
            return false;
        if (isVrmlDelimiter(c)) {
            vrmlUnget(context, c);
            return false;
        }
        if (c == '"')
            break;
    }
    out.clear();
    for (;;) {
        int c = vrmlGet(context);
        if (c == vrmlEof)
            return false;
        if (c == '"')
            return true;
        if (c == '\\') {
            // Only \" and \\ are pairs; any other backslash is itself.
            const int next = vrmlGet(context);
            if (next == '"' || next == '\\') {
                c = next;
            } else {
                // The next pass judges this character itself, so a backslash before "n" yields
                // both characters.
                vrmlUnget(context, next);
            }
        }
        out.push_back(static_cast<char>(c));
    }
}

// Only the bracket is put back; blanks and comments before it are gone. A closing bracket also
// answers true.
bool peekVrmlBracket(QxVrmlParseContext& context) {
    const int c = vrmlNextNonBlank(context);
    vrmlUnget(context, c);
    return isVrmlBracket(c);
}

bool acceptVrmlBracket(QxVrmlParseContext& context) {
    const int c = vrmlNextNonBlank(context);
    if (isVrmlBracket(c))
        return true;
    vrmlUnget(context, c);
    return false;
}

bool acceptVrmlBrace(QxVrmlParseContext& context) {
    const int c = vrmlNextNonBlank(context);
    if (isVrmlBrace(c))
        return true;
    vrmlUnget(context, c);
    return false;
}

// Appends without clearing `list`. The loop also ends at a brace or the end of file, which the
// closing check turns into the syntax error.
void readVrmlFloatList(QxVrmlParseContext& context, std::vector<float>& list) {
    if (!acceptVrmlBracket(context))
        throwVrmlSyntaxError();
    float value = 0.0f;
    while (readVrmlFloat(context, value))
        list.push_back(value);
    if (!acceptVrmlBracket(context))
        throwVrmlSyntaxError();
}

void readVrmlStringList(QxVrmlParseContext& context, std::vector<std::string>& list) {
    std::string text;
    if (acceptVrmlBracket(context)) {
        while (readVrmlQuotedString(context, text))
            list.push_back(text);
        if (!acceptVrmlBracket(context))
            throwVrmlSyntaxError();
        return;
    }
    if (!readVrmlQuotedString(context, text))
        throwVrmlSyntaxError();
    list.push_back(text);
}

// The columns keep equal lengths, because readVrmlFloat3 delivers a whole triple or nothing is
// appended.
void readVrmlVec3List(QxVrmlParseContext& context, std::vector<float>& x, std::vector<float>& y,
                      std::vector<float>& z) {
    std::array<float, 3> v{};
    if (acceptVrmlBracket(context)) {
        while (readVrmlFloat3(context, v)) {
            x.push_back(v[0]);
            y.push_back(v[1]);
            z.push_back(v[2]);
        }
        if (!acceptVrmlBracket(context))
            throwVrmlSyntaxError();
        return;
    }
    if (!readVrmlFloat3(context, v))
        throwVrmlSyntaxError();
    x.push_back(v[0]);
    y.push_back(v[1]);
    z.push_back(v[2]);
}

void readVrmlVec2List(QxVrmlParseContext& context, std::vector<float>& x, std::vector<float>& y) {
    std::array<float, 2> v{};
    if (acceptVrmlBracket(context)) {
        while (readVrmlFloat2(context, v)) {
            x.push_back(v[0]);
            y.push_back(v[1]);
        }
        if (!acceptVrmlBracket(context))
            throwVrmlSyntaxError();
        return;
    }
    if (!readVrmlFloat2(context, v))
        throwVrmlSyntaxError();
    x.push_back(v[0]);
    y.push_back(v[1]);
}

// Splits the list at each -1: "[0 1 2 -1 2 1 3 0 -1]" gives the counts 3 and 4. `counts` and
// `polygons` grow together, entry for entry.
void readVrmlIndexList(QxVrmlParseContext& context, QxVrmlIndexList& record) {
    if (!acceptVrmlBracket(context))
        throwVrmlSyntaxError();
    std::vector<std::int32_t> polygon;
    std::int32_t index = 0;
    while (readVrmlInt(context, index)) {
        if (index != -1) {
            polygon.push_back(index);
            continue;
        }
        // A leading or doubled -1 makes no polygon, so no count is 0.
        if (polygon.empty())
            continue;
        // The size must be read before the move; the vector is reset because a moved-from one has
        // no promised content.
        record.counts.push_back(static_cast<std::int32_t>(polygon.size()));
        record.polygons.push_back(std::move(polygon));
        polygon = {};
    }
    if (!polygon.empty())
        throwVrmlSyntaxError();
    if (!acceptVrmlBracket(context))
        throwVrmlSyntaxError();
}

// Finds the value's end by brackets alone: with none open a line end finishes it, otherwise the
// closing of the outermost one. `open` is the stack of open brackets, so "[ { ] }" raises the
// syntax error. False means the file ended first.
bool skipVrmlValue(QxVrmlParseContext& context) {
    // Raw characters, not counted.
    std::string open;
    for (;;) {
        const int c = context.file.get();
        if (c == vrmlEof)
            return false;
        if (open.empty() && (c == '\n' || c == '\r'))
            return true;
        if (c == '[' || c == '{') {
            open.push_back(static_cast<char>(c));
            continue;
        }
        if ((c == ']' || c == '}') && !open.empty()) {
            const char expected = c == ']' ? '[' : '{';
            if (open.back() != expected)
                throwVrmlSyntaxError();
            open.pop_back();
            if (open.empty())
                return true;
        }
    }
}
