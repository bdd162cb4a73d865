// The Collada parse context and the readers every element parser shares.

#include "exchange/collada/QxColladaParseContext.h"

#include "document/QxFileProgressSink.h"
#include "exchange/collada/QxColladaBulkText.h"
#include "document/QxFileReaderTable.h"
#include "exchange/common/QxExchangeNumbers.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxUtf8Text.h"
#include "nurbs/QxBSplineCurve.h"

#include <tinyxml.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

// Supplies what the Collada element parsers share: cancel and progress checks, the log of
// unhandled elements, text and attribute access, number parsing, and the readers for "source"
// elements. A source reader walks the children of the element, takes the number text and the
// accessor, checks the declared counts against the pieces found, and then works out how the flat
// list splits into tuples. Long number lists are counted first and parsed second, in parallel
// blocks when large enough. Malformed counts leave by throwColladaError, while an empty or
// unusable source returns false.
QxColladaAnimation::QxColladaAnimation() = default;
QxColladaAnimation::~QxColladaAnimation() = default;

QxColladaParseContext::QxColladaParseContext(QxFileReadContext* readContext)
    : read(readContext) {}

QxColladaParseContext::~QxColladaParseContext() = default;

// Without a read context there is nothing to ask, so the call does nothing. An empty text leaves
// the progress text untouched, which lets loops poll for a stop cheaply. A stop is thrown as the
// plain int 1 after errorCode is set, so a handler for std::exception does not catch it.
void QxColladaParseContext::checkCancel(const std::u16string& text) {
    if (read == nullptr)
        return;
    if (!text.empty() && read->progress != nullptr)
        read->progress->setText(text);
    if (read->stopped()) {
        errorCode = 1;
        throw 1;
    }
}

// Percentages outside 0 to 100 are ignored rather than clamped, so the last value shown stays in
// place.
void QxColladaParseContext::setProgress(int percent) {
    if (read != nullptr && read->progress != nullptr && percent >= 0 && percent <= 100)
        read->progress->setProgress(percent);
}

// Comments and "extra" elements are dropped, but a text node that reaches here is recorded with
// its text as the last step of the path.
void QxColladaParseContext::recordUnhandledElement(const TiXmlNode* node) {
    if (node == nullptr || node->Type() == TiXmlNode::TINYXML_COMMENT)
        return;
    if (node->Type() == TiXmlNode::TINYXML_ELEMENT && std::string_view(node->Value()) == "extra")
        return;
    // Parents are reachable only upwards, so the chain is gathered from the node to the root and
    // later walked in reverse. A node "b" inside "a" inside "COLLADA" gives "COLLADA -> a -> b".
    std::vector<const TiXmlNode*> chain;
    for (const TiXmlNode* n = node; n != nullptr; n = n->Parent())
        chain.push_back(n);
    chain.pop_back(); // the document node
    std::u16string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty())
            path += u" -> ";
        path += toWideText((*it)->Value());
    }
    unhandledElements.insert(path);
}

// A missing key gives -1. The result is signed for that reason and must be tested before it is
// used as an index.
std::int64_t colladaFindId(const QxColladaIdMap& map, const std::u16string& key) {
    const auto it = map.find(key);
    return it == map.end() ? -1 : static_cast<std::int64_t>(it->second);
}

std::u16string toWideText(const char* text) {
    return text == nullptr ? std::u16string() : decodeUtf8(text);
}

// A missing attribute, a null node and a node that is not an element all read as an empty string,
// the same as an attribute written empty. Callers that treat empty as missing therefore reject
// count="" too.
std::u16string colladaAttribute(const TiXmlNode* element, const char* name) {
    const TiXmlElement* e = element == nullptr ? nullptr : element->ToElement();
    return e == nullptr ? std::u16string() : toWideText(e->Attribute(name));
}

// Bulk text held for the element takes precedence over the tree. Otherwise the first child alone
// is looked at, so an element that starts with a comment or a nested element reads as "". The
// pointer is borrowed from the bulk text or the tree and must not be used after its owner is gone
// or changed.
const char* colladaElementTextUtf8(const TiXmlNode* element) {
    if (const QxColladaBulkText* bulk = QxColladaBulkTextScope::current(); bulk != nullptr)
        if (const char* body = bulk->bodyOf(element))
            return body;
    const TiXmlNode* child = element == nullptr ? nullptr : element->FirstChild();
    if (child == nullptr || child->Type() != TiXmlNode::TINYXML_TEXT)
        return "";
    return child->Value();
}

std::u16string colladaElementText(const TiXmlNode* element) {
    return toWideText(colladaElementTextUtf8(element));
}

// Drops the first character whatever it is, without checking for '#': "#mesh1" becomes "mesh1",
// and so would "xmesh1". Empty input stays empty.
std::u16string colladaStripFirst(const std::u16string& url) {
    return url.empty() ? url : url.substr(1);
}

// Runs of blanks yield no empty pieces. For "a  b" the first piece ends at 1, the search from 2
// finds a blank at once and adds nothing, and the search from 3 takes "b". Tabs and line breaks do
// not separate.
std::vector<std::u16string> splitAtBlanks(const std::u16string& text) {
    std::vector<std::u16string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find(u' ', at);
        const std::size_t stop = end == std::u16string::npos ? text.size() : end;
        if (stop > at)
            out.emplace_back(text.substr(at, stop - at));
        at = stop + 1;
    }
    return out;
}

// Splits by the same rule as splitAtBlanks but copies nothing: the views point into `text`, which
// has to outlive `out`. Earlier contents of `out` are discarded, and null text gives an empty
// list.
void splitAtBlanksUtf8(const char* text, std::vector<std::string_view>& out) {
    out.clear();
    const std::string_view all(text == nullptr ? "" : text);
    std::size_t at = 0;
    while (at < all.size()) {
        const std::size_t end = all.find(' ', at);
        const std::size_t stop = end == std::string_view::npos ? all.size() : end;
        if (stop > at)
            out.push_back(all.substr(at, stop - at));
        at = stop + 1;
    }
}

// Fewer than three pieces give black rather than a partly filled colour. Pieces after the third,
// such as an alpha value, are ignored.
void parseColorTriple(const std::u16string& text, float& r, float& g, float& b) {
    const std::vector<std::u16string> pieces = splitAtBlanks(text);
    if (pieces.size() < 3) {
        r = g = b = 0.0f;
        return;
    }
    r = static_cast<float>(parseExchangeDouble(pieces[0]));
    g = static_cast<float>(parseExchangeDouble(pieces[1]));
    b = static_cast<float>(parseExchangeDouble(pieces[2]));
}

namespace {

// An integer of up to 63 bits with an optional sign; `ok` false when the
// text holds none or it does not fit.
std::int64_t parseColladaInt64(std::string_view text, bool& ok) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' ||
                                text[at] == '\r'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // `ok` turns true with the first digit, so an empty text or a lone sign reports false. Reading
    // stops at the first character that is not a digit and ignores the rest: "12abc" reads 12.
    ok = false;
    std::int64_t value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        const int digit = text[at] - '0';
        // The limit is tested before multiplying, since signed overflow is undefined. After
        // 922337203685477580 a digit 7 still fits and gives INT64_MAX, while 8 lowers the limit to
        // 922337203685477579 and is refused. With the magnitude capped at INT64_MAX, the negation
        // at the end cannot overflow.
        if (value > (INT64_MAX - digit) / 10) {
            ok = false;
            return 0;
        }
        value = value * 10 + digit;
        ok = true;
        ++at;
    }
    return negative ? -value : value;
}

} // namespace

// Separates two kinds of failure: text without digits counts as 0, while text that has digits but
// no readable number, including one too large, gives -1. A readable negative such as "-5" is
// returned as it stands, so callers test for below zero and not for -1.
std::int64_t colladaParseCount(const std::u16string& text) {
    std::string narrow(text.begin(), text.end());
    bool ok = false;
    const std::int64_t value = parseColladaInt64(narrow, ok);
    if (!ok)
        return value == 0 && !narrow.empty() && narrow.find_first_of("0123456789") != std::string::npos
                   ? -1
                   : 0;
    return value;
}

// Gives -1 for a negative factor or a product above 2^62. Dividing the limit by `a` tests this
// before the multiplication could overflow, and the check for zero keeps that division valid. 3
// and 4 give 12; 2^40 and 2^40 give -1.
std::int64_t colladaCheckedProduct(std::int64_t a, std::int64_t b) {
    if (a < 0 || b < 0)
        return -1;
    if (a != 0 && b > (std::int64_t{1} << 62) / a)
        return -1;
    return a * b;
}

// An index as stored in the records: outside the 32-bit range reads -1,
// which lies outside every list.
std::int32_t colladaParseIndex(std::string_view text) {
    bool ok = false;
    const std::int64_t value = parseColladaInt64(text, ok);
    if (!ok || value < INT32_MIN || value > INT32_MAX)
        return ok ? -1 : 0;
    return static_cast<std::int32_t>(value);
}

namespace {

// Calls `each` with every piece between blanks (code 32 only) of `text`,
// empty pieces dropped; the pieces view `text`.
template <typename Each> void forEachColladaPiece(std::string_view text, Each&& each) {
    // This must split exactly as countColladaPiecesIn counts, because readColladaList sizes its
    // output from that count and then writes one entry per piece without a bounds check.
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end) {
        while (p != end && *p == ' ')
            ++p;
        const char* start = p;
        while (p != end && *p != ' ')
            ++p;
        if (p != start)
            each(std::string_view(start, static_cast<std::size_t>(p - start)));
    }
}

// A piece starts at every non-blank after a blank (or at the start); the
// pairs are compared by index, without a carried character, so that the
// loop vectorises.
std::size_t countColladaPiecesIn(std::string_view text) {
    if (text.empty())
        return 0;
    const char* p = text.data();
    // The first character has no predecessor, so it is counted apart. In "10  20" the 1 counts
    // here, the loop finds one change from blank to non-blank at the 2, and the total is 2.
    std::size_t n = p[0] != ' ' ? 1 : 0;
    for (std::size_t i = 1; i < text.size(); ++i)
        n += static_cast<unsigned char>(p[i - 1] == ' ') & static_cast<unsigned char>(p[i] != ' ');
    return n;
}

// Lists this long are counted and read in parallel blocks. A block starts
// at a multiple of the block size moved on past the piece running across
// it, so blocks hold whole pieces and depend on the text alone.
// Below a few megabytes starting a team costs more than it saves, the more
// so on a busy machine.
constexpr std::size_t colladaListParallelBytes = std::size_t{1} << 22;
constexpr std::size_t colladaListBlockBytes = std::size_t{1} << 17;

std::vector<std::string_view> colladaListBlocks(std::string_view text) {
    std::vector<std::string_view> blocks;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.size(), start + colladaListBlockBytes);
        // Moves the cut on until the character before it is a blank, so no number is split between
        // two blocks. The next block starts at this moved end, and a single piece longer than the
        // block size stays whole in one block.
        while (end < text.size() && text[end - 1] != ' ')
            ++end;
        blocks.push_back(text.substr(start, end - start));
        start = end;
    }
    return blocks;
}

// The pieces of each block.
std::vector<std::size_t> countColladaBlockPieces(const std::vector<std::string_view>& blocks) {
    std::vector<std::size_t> counts(blocks.size());
    const auto n = static_cast<std::ptrdiff_t>(blocks.size());
    // Each pass writes its own entry of `counts`, which was sized beforehand, so the workers need
    // no lock.
    QxParallelFor::each(n, true, [&](std::ptrdiff_t b) {
        counts[static_cast<std::size_t>(b)] = countColladaPiecesIn(blocks[static_cast<std::size_t>(b)]);
    });
    return counts;
}

// `out` resized to the pieces of `text`, piece i read into out[i] by `read`.
template <typename T, typename Read>
void readColladaList(std::string_view text, std::vector<T>& out, Read read) {
    if (text.size() < colladaListParallelBytes) {
        out.resize(countColladaPiecesIn(text));
        std::size_t i = 0;
        forEachColladaPiece(text, [&](std::string_view piece) { out[i++] = read(piece); });
        return;
    }
    const std::vector<std::string_view> blocks = colladaListBlocks(text);
    const std::vector<std::size_t> counts = countColladaBlockPieces(blocks);
    // Running totals give each block its place in the output: counts 3, 2, 4 make `first` 0, 3, 5,
    // 9. Block 1 then writes entries 3 and 4, and the last total, 9, is the size of `out`.
    std::vector<std::size_t> first(blocks.size() + 1, 0);
    for (std::size_t b = 0; b < blocks.size(); ++b)
        first[b + 1] = first[b] + counts[b];
    out.resize(first.back());
    const auto n = static_cast<std::ptrdiff_t>(blocks.size());
    // The resize has to come before this loop, as the workers write through raw pointers into
    // `out`. Their ranges do not overlap, so the order of the values matches the text however the
    // blocks are scheduled. `read` runs on several threads at once and must not change shared
    // state.
    QxParallelFor::each(n, true, [&](std::ptrdiff_t b) {
        T* at = out.data() + first[static_cast<std::size_t>(b)];
        forEachColladaPiece(blocks[static_cast<std::size_t>(b)],
                            [&](std::string_view piece) { *at++ = read(piece); });
    });
}

std::size_t countColladaPieces(std::string_view text) {
    if (text.size() < colladaListParallelBytes)
        return countColladaPiecesIn(text);
    const std::vector<std::size_t> counts = countColladaBlockPieces(colladaListBlocks(text));
    std::size_t n = 0;
    for (const std::size_t c : counts)
        n += c;
    return n;
}

} // namespace

void parseColladaIndexList(const char* text, std::vector<std::int32_t>& out) {
    readColladaList(std::string_view(text == nullptr ? "" : text), out, colladaParseIndex);
}

void parseColladaFloatList(const char* text, std::vector<double>& out) {
    readColladaList(std::string_view(text == nullptr ? "" : text), out,
                    [](std::string_view piece) { return parseExchangeDouble(piece); });
}

namespace {

// The "count" attribute of an array: absent throws, 0 gives false, a
// count differing from the pieces throws.
bool colladaArrayCount(const TiXmlNode* array, std::size_t pieces) {
    // An empty source is accepted as having no data, so a count of 0 returns before the comparison
    // with the pieces. Text without digits also parses as 0 and takes that path; a negative or
    // oversized count throws.
    const std::u16string count = colladaAttribute(array, "count");
    if (count.empty())
        throwColladaError("source: 配列に count がありません");
    const std::int64_t n = colladaParseCount(count);
    if (n == 0)
        return false;
    if (n < 0 || static_cast<std::uint64_t>(n) != pieces)
        throwColladaError("source: 配列の count と値の数が異なります");
    return true;
}

struct QxColladaAccessor {
    std::int64_t count = 0;
    std::int64_t stride = 1;
    std::vector<std::u16string> params;
};

// Reads one "technique_common" of a source; `textParams` lets an unnamed
// param contribute its type.
void readColladaAccessor(const TiXmlNode* technique, QxColladaParseContext& context,
                         QxColladaAccessor& accessor, bool textParams) {
    for (const TiXmlNode* a = technique->FirstChild(); a != nullptr; a = a->NextSibling()) {
        if (a->Type() != TiXmlNode::TINYXML_ELEMENT || std::string_view(a->Value()) != "accessor") {
            context.recordUnhandledElement(a);
            continue;
        }
        // Unlike the array count, an accessor count of 0 is an error here. If several accessors
        // occur, the last one sets the count and the params, while the stride carries over when
        // the later one names none.
        const std::u16string count = colladaAttribute(a, "count");
        if (count.empty())
            throwColladaError("accessor: count がありません");
        accessor.count = colladaParseCount(count);
        if (accessor.count == 0)
            throwColladaError("accessor: count が 0 です");
        if (accessor.count < 0)
            throwColladaError("accessor: count が負の値です");
        const std::u16string stride = colladaAttribute(a, "stride");
        if (!stride.empty())
            accessor.stride = colladaParseCount(stride);
        accessor.params.clear();
        for (const TiXmlNode* p = a->FirstChild(); p != nullptr; p = p->NextSibling()) {
            context.checkCancel();
            if (p->Type() != TiXmlNode::TINYXML_ELEMENT || std::string_view(p->Value()) != "param")
                continue;
            std::u16string name = colladaAttribute(p, "name");
            // With `textParams` set, every param adds an entry, even an empty one, so the number
            // of params is kept. Without it, a param that has no name adds nothing.
            if (name.empty() && textParams)
                name = colladaAttribute(p, "type");
            if (textParams || !name.empty())
                accessor.params.push_back(name);
        }
    }
}

// Whether count × stride values are there and the accessor is usable.
bool colladaAccessorUsable(const QxColladaAccessor& accessor, std::size_t values) {
    // The stride has to cover all params, or neighbouring tuples would overlap. A count of 4 with
    // stride 3 needs 12 values; more may be present, fewer make the accessor unusable.
    if (accessor.params.empty() || accessor.count <= 0 || accessor.stride < 1 ||
        static_cast<std::size_t>(accessor.stride) < accessor.params.size())
        return false;
    const std::int64_t needed = colladaCheckedProduct(accessor.count, accessor.stride);
    return needed >= 0 && static_cast<std::uint64_t>(needed) <= values;
}

} // namespace

// Finds where the numbers lie without parsing them, so a caller can read `layout.text` later. That
// text is borrowed from the element. On false the layout may be partly filled and should not be
// used.
bool readColladaMeshSourceLayout(const TiXmlNode* source, QxColladaParseContext& context,
                                 std::u16string& id, std::vector<std::u16string>& params,
                                 QxColladaSourceLayout& layout) {
    id = colladaAttribute(source, "id");
    params.clear();
    layout = QxColladaSourceLayout{};
    QxColladaAccessor accessor;
    for (const TiXmlNode* child = source->FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        context.checkCancel();
        const std::string_view name =
            child->Type() == TiXmlNode::TINYXML_ELEMENT ? child->Value() : "";
        if (name == "float_array") {
            layout.text = colladaElementTextUtf8(child);
            layout.valueCount = countColladaPieces(layout.text);
            if (!colladaArrayCount(child, layout.valueCount))
                return false;
        } else if (name == "technique_common") {
            readColladaAccessor(child, context, accessor, false);
        } else {
            context.recordUnhandledElement(child);
        }
    }
    params = accessor.params;
    if (!colladaAccessorUsable(accessor, layout.valueCount))
        return false;
    layout.stride = static_cast<std::size_t>(accessor.stride);
    layout.width = params.size();
    // Tuples are counted from the values present, not from the accessor's count, and the last one
    // needs its width but not a full stride. With 11 values, width 3 and stride 4 this gives (11 -
    // 3) / 4 + 1 = 3 tuples, starting at 0, 4 and 8.
    layout.tupleCount =
        layout.valueCount < layout.width ? 0 : (layout.valueCount - layout.width) / layout.stride + 1;
    return true;
}

bool parseColladaMeshSource(const TiXmlNode* source, QxColladaParseContext& context,
                            std::u16string& id, std::vector<std::u16string>& params,
                            std::vector<std::vector<double>>& tuples) {
    tuples.clear();
    QxColladaSourceLayout layout;
    if (!readColladaMeshSourceLayout(source, context, id, params, layout))
        return false;
    std::vector<double> values;
    parseColladaFloatList(layout.text, values);
    // The tuple count keeps t * stride + width within the values, so the copied ranges need no
    // check of their own. Values between width and stride are skipped.
    for (std::size_t t = 0; t < layout.tupleCount; ++t) {
        const auto at = static_cast<std::ptrdiff_t>(t * layout.stride);
        tuples.emplace_back(values.begin() + at,
                            values.begin() + at + static_cast<std::ptrdiff_t>(layout.width));
    }
    return true;
}

bool parseColladaTextSourceView(const TiXmlNode* source, QxColladaParseContext& context,
                                std::u16string& id, std::vector<std::u16string>& params,
                                QxColladaTextSourceView& view) {
    id = colladaAttribute(source, "id");
    params.clear();
    view.pieces.clear();
    QxColladaAccessor accessor;
    for (const TiXmlNode* child = source->FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        context.checkCancel();
        const std::string_view name =
            child->Type() == TiXmlNode::TINYXML_ELEMENT ? child->Value() : "";
        // Matches any element name that ends in "array" with at least one character before it, so
        // name and number arrays are both read as text pieces. The pieces view the element's text,
        // which must stay alive as long as the view.
        if (name.size() >= 6 && name.substr(name.size() - 5) == "array") {
            splitAtBlanksUtf8(colladaElementTextUtf8(child), view.pieces);
            if (!colladaArrayCount(child, view.pieces.size())) {
                view.pieces.clear();
                return false;
            }
        } else if (name == "technique_common") {
            readColladaAccessor(child, context, accessor, true);
        } else {
            context.recordUnhandledElement(child);
        }
    }
    params = accessor.params;
    if (!colladaAccessorUsable(accessor, view.pieces.size())) {
        view.pieces.clear();
        return false;
    }
    view.stride = static_cast<std::size_t>(accessor.stride);
    // A single param can stand for a whole group of values, so the tuple then spans the full
    // stride: one param with stride 16 gives 16 pieces per tuple. With several params each stands
    // for one piece.
    view.width = params.size() == 1 ? view.stride : params.size();
    return true;
}

bool parseColladaTextSource(const TiXmlNode* source, QxColladaParseContext& context,
                            std::u16string& id, std::vector<std::u16string>& params,
                            std::vector<std::vector<std::u16string>>& tuples) {
    tuples.clear();
    QxColladaTextSourceView view;
    if (!parseColladaTextSourceView(source, context, id, params, view))
        return false;
    tuples.resize(view.tupleCount());
    for (std::size_t t = 0; t < tuples.size(); ++t) {
        tuples[t].reserve(view.width);
        // The pieces are decoded into strings of their own, so the result does not depend on the
        // element's text as the view does.
        for (std::size_t k = 0; k < view.width; ++k)
            tuples[t].push_back(decodeUtf8(view.at(t, k)));
    }
    return true;
}

namespace {

int colladaHexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string decodePercentEscapes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // An escape needs two characters after the '%' and a hex digit first; otherwise the '%' is
        // copied as it is. "%20" gives 2 * 16 + 0 = 32, a blank. Output is not scanned again, so
        // "%2541" becomes "%41".
        if (c == '%' && i + 2 < text.size() && colladaHexDigit(text[i + 1]) >= 0) {
            const int high = colladaHexDigit(text[i + 1]);
            const int low = colladaHexDigit(text[i + 2]);
            if (low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
            } else {
                // Only the first character is a digit: it alone gives the
                // code, and both characters are taken.
                out.push_back(static_cast<char>(high));
                i += 2;
            }
            continue;
        }
        out.push_back(c);
    }
    return out;
}

void throwColladaError(const std::string& what) { throw QxColladaReadError(what); }

// `kind` selects how `values` is read, and the number of values must match that kind exactly. An
// unknown kind or a wrong number leaves `m` untouched, so the caller has to set it up beforehand.
// The 16 matrix values are copied in their stored order.
void QxColladaTransform::toMatrix(QxColladaMatrix4& m) const {
    switch (kind) {
    case 0:
        if (values.size() == 16)
            for (std::size_t i = 0; i < 16; ++i)
                m.m[i] = values[i];
        break;
    case 1:
        if (values.size() == 3)
            m.setTranslation(values[0], values[1], values[2]);
        break;
    case 2:
        if (values.size() == 4)
            m.setAxisRotation(values[0], values[1], values[2], values[3]);
        break;
    case 3:
        if (values.size() == 3)
            m.setScale(values[0], values[1], values[2]);
        break;
    default:
        break;
    }
}
