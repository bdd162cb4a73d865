// TinyXML behind the element handles of the program's XML files.

#include "document/QxXmlDocument.h"

#include "document/QxTemporaryFiles.h"
#include "document/QxXmlParseScan.h"

#include <tinyxml.h>

#include <fstream>
#include <iterator>

// Keeps a TinyXML tree behind a document object and hands out element handles that point into it
// without owning anything. load() evens out the line ends and passes the text to parse(), which
// scans it for depth before TinyXML builds a new tree. A successful parse() or a createRoot()
// replaces the old tree, so handles taken earlier must not be used afterwards. save() prints the
// tree and writes it through a file writer that has to be committed.
std::string QxXmlElement::name() const {
    return element ? std::string(element->Value()) : std::string();
}

QxXmlElement QxXmlElement::child(const char* childName) const {
    // A missing child gives a null handle, so lookups can be chained and tested once at the end.
    return QxXmlElement(element ? element->FirstChildElement(childName) : nullptr);
}

QxXmlElement QxXmlElement::firstChildElement() const {
    return QxXmlElement(element ? element->FirstChildElement() : nullptr);
}

QxXmlElement QxXmlElement::nextSiblingElement(const char* siblingName) const {
    if (!element)
        return QxXmlElement();
    return QxXmlElement(siblingName ? element->NextSiblingElement(siblingName)
                                    : element->NextSiblingElement());
}

std::string QxXmlElement::text() const {
    if (!element)
        return std::string();
    // GetText() looks only at the first child node: "<a><b/>x</a>" gives null here and reads as
    // empty.
    const char* value = element->GetText();
    return value ? std::string(value) : std::string();
}

bool QxXmlElement::hasAttribute(const char* attributeName) const {
    // Tells a missing attribute from an empty one; attribute() returns an empty string for both.
    return element && element->Attribute(attributeName) != nullptr;
}

std::string QxXmlElement::attribute(const char* attributeName) const {
    if (!element)
        return std::string();
    const char* value = element->Attribute(attributeName);
    return value ? std::string(value) : std::string();
}

QxXmlElement QxXmlElement::addChild(const char* childName) {
    if (!element)
        return QxXmlElement();
    // InsertEndChild() stores a copy of the temporary, so the handle must come from the returned
    // node.
    TiXmlNode* added = element->InsertEndChild(TiXmlElement(childName));
    return QxXmlElement(added ? added->ToElement() : nullptr);
}

void QxXmlElement::setText(std::string_view value) {
    if (!element)
        return;
    // Deletes all children, nested elements included, so handles to them become invalid;
    // attributes stay.
    element->Clear();
    element->InsertEndChild(TiXmlText(std::string(value)));
}

void QxXmlElement::setAttribute(const char* attributeName, std::string_view value) {
    if (element)
        element->SetAttribute(attributeName, std::string(value).c_str());
}

QxXmlDocument::QxXmlDocument() : document(std::make_unique<TiXmlDocument>()) {}

// Defined here because the header only declares TiXmlDocument, and unique_ptr needs the full type
// to delete it.
QxXmlDocument::~QxXmlDocument() = default;

bool QxXmlDocument::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    // Line ends as TinyXML's own file loading makes them: CR LF and a lone
    // CR become LF.
    std::string normalised;
    normalised.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "a\r\n\rb" becomes "a\n\nb": the pair gives one LF and the lone CR another.
        if (text[i] != '\r') {
            normalised += text[i];
            continue;
        }
        normalised += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return parse(normalised);
}

bool QxXmlDocument::parse(const std::string& text) {
    // TinyXML parses nested elements by recursion: a file nested deeper than
    // any of the program's XML files is refused before it can exhaust the
    // stack.
    const QxXmlParseScan scan = scanXmlForParser(text, maxXmlElementDepth);
    if (scan.depth > maxXmlElementDepth || scan.overrun)
        return false;
    auto parsed = std::make_unique<TiXmlDocument>();
    parsed->SetTabSize(0);
    parsed->Parse(text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    if (parsed->Error())
        return false;
    // Replaced only after success, so a failed load or parse keeps the previous tree and its
    // handles.
    document = std::move(parsed);
    return true;
}

QxXmlElement QxXmlDocument::root() const {
    return QxXmlElement(document->RootElement());
}

QxXmlElement QxXmlDocument::createRoot(const char* name, const char* encoding) {
    document = std::make_unique<TiXmlDocument>();
    document->InsertEndChild(TiXmlDeclaration("1.0", encoding, ""));
    TiXmlNode* added = document->InsertEndChild(TiXmlElement(name));
    return QxXmlElement(added ? added->ToElement() : nullptr);
}

std::string QxXmlDocument::toString() const {
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    document->Accept(&printer);
    return printer.Str();
}

bool QxXmlDocument::save(const std::string& path) const {
    const std::string text = toString();
    QxAtomicFileWriter writer;
    if (!writer.open(path))
        return false;
    if (!writeAll(writer.fd(), text.data(), text.size())) {
        writer.discard();
        return false;
    }
    return writer.commit();
}
