#pragma once
// The lists of a Collada file (the *_array elements, p, vcount and v) are
// most of its bytes, and TinyXML copies text a character at a time while
// tracking each character's row and column. Their bodies are therefore lifted
// out of the text before the parse and read where they lie.
//
// Every start tag of those names gets the attribute `colladaBulkAttribute`:
// the number of its lifted body, or "-" when the body stays (not plain ASCII
// text up to the element's end tag, an entity, a self-closing tag). A file
// carrying that attribute itself then has it twice, which TinyXML refuses, so
// a file cannot point an element at another element's body.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TiXmlNode;

inline constexpr char colladaBulkAttribute[] = "km-bulk-text";

class QxColladaBulkText {
public:
    // Reads `xml` up to its first NUL, as TinyXML does.
    explicit QxColladaBulkText(std::string_view xml);

    // The text for TinyXML: `xml` without the lifted bodies.
    const std::string& parseText() const noexcept { return parseText_; }
    // Releases the parse text once TinyXML has read it.
    void releaseParseText() { std::string().swap(parseText_); }
    // The lifted body of `element`, its blanks of every kind turned into
    // spaces (the pieces between spaces are those of TinyXML's condensed
    // text), or null when the element has none.
    const char* bodyOf(const TiXmlNode* element) const;
    std::size_t liftedCount() const noexcept { return starts_.size(); }

private:
    std::string parseText_;
    std::string bodies_; // each body ends with a NUL
    std::vector<std::size_t> starts_;
};

// While alive, colladaElementTextUtf8 on this thread answers lifted elements
// from `bulk`.
class QxColladaBulkTextScope {
public:
    explicit QxColladaBulkTextScope(const QxColladaBulkText& bulk);
    ~QxColladaBulkTextScope();
    QxColladaBulkTextScope(const QxColladaBulkTextScope&) = delete;
    QxColladaBulkTextScope& operator=(const QxColladaBulkTextScope&) = delete;

    // The scope's bulk text on this thread, or null.
    static const QxColladaBulkText* current() noexcept;

private:
    const QxColladaBulkText* previous_;
};
