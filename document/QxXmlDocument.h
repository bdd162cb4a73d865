#pragma once
// A thin wrapper over TinyXML for the program's XML files (the settings file,
// the control-point animation file): documents that load from and save to a
// path, and element handles that find children by name and read and write
// texts and attributes. Texts are UTF-8 as stored; paths are UTF-8 as the
// file system takes them.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class TiXmlDocument;
class TiXmlElement;

// A non-owning element handle; a null handle answers every query as missing
// and ignores writes.
class QxXmlElement {
public:
    QxXmlElement() = default;
    explicit QxXmlElement(TiXmlElement* element) : element(element) {}

    explicit operator bool() const { return element != nullptr; }
    std::string name() const;
    // The first child element with this name (case-sensitive); null when none.
    QxXmlElement child(const char* name) const;
    // The first child element of any name; the next sibling element (any
    // name, or this name when given).
    QxXmlElement firstChildElement() const;
    QxXmlElement nextSiblingElement(const char* name = nullptr) const;
    // The element's text; empty when it has none.
    std::string text() const;
    bool hasAttribute(const char* name) const;
    // Empty when missing.
    std::string attribute(const char* name) const;

    // Writing: appends a child element and returns it.
    QxXmlElement addChild(const char* name);
    // Replaces the element's text.
    void setText(std::string_view text);
    // Attributes keep the order in which they are first set.
    void setAttribute(const char* name, std::string_view value);

    TiXmlElement* raw() const { return element; }

private:
    TiXmlElement* element = nullptr;
};

// The deepest element nesting the program's XML files (settings,
// control-point animations) may have.
inline constexpr std::size_t maxXmlElementDepth = 1000;

class QxXmlDocument {
public:
    QxXmlDocument();
    ~QxXmlDocument();
    QxXmlDocument(const QxXmlDocument&) = delete;
    QxXmlDocument& operator=(const QxXmlDocument&) = delete;

    // False when the file is missing, unreadable, not well-formed XML or
    // nested deeper than maxXmlElementDepth.
    bool load(const std::string& path);
    // The same on the text of a document.
    bool parse(const std::string& text);
    // The first child element of the document (null when none).
    QxXmlElement root() const;
    // A new document: the declaration (version "1.0" only, or with the
    // encoding when one is given) and the root.
    QxXmlElement createRoot(const char* name, const char* encoding = "");
    // The text of the whole document.
    std::string toString() const;
    // Writes through a temporary file in the same folder, renamed over the
    // target; false (the old file left whole) on any failure.
    bool save(const std::string& path) const;

private:
    std::unique_ptr<TiXmlDocument> document;
};
