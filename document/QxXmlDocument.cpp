// TinyXML behind the element handles of the program's XML files.

#include "document/QxXmlDocument.h"

#include "document/QxTemporaryFiles.h"

#include <tinyxml.h>

std::string QxXmlElement::name() const {
    return element ? std::string(element->Value()) : std::string();
}

QxXmlElement QxXmlElement::child(const char* childName) const {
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
    const char* value = element->GetText();
    return value ? std::string(value) : std::string();
}

bool QxXmlElement::hasAttribute(const char* attributeName) const {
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
    TiXmlNode* added = element->InsertEndChild(TiXmlElement(childName));
    return QxXmlElement(added ? added->ToElement() : nullptr);
}

void QxXmlElement::setText(std::string_view value) {
    if (!element)
        return;
    element->Clear();
    element->InsertEndChild(TiXmlText(std::string(value)));
}

void QxXmlElement::setAttribute(const char* attributeName, std::string_view value) {
    if (element)
        element->SetAttribute(attributeName, std::string(value).c_str());
}

QxXmlDocument::QxXmlDocument() : document(std::make_unique<TiXmlDocument>()) {}

QxXmlDocument::~QxXmlDocument() = default;

bool QxXmlDocument::load(const std::string& path) {
    auto loaded = std::make_unique<TiXmlDocument>();
    // No row and column tracking: nothing reads them, and it costs a sixth
    // of the parse of a large file.
    loaded->SetTabSize(0);
    // The bytes are taken as they are (no encoding conversion).
    if (!loaded->LoadFile(path.c_str(), TIXML_ENCODING_UNKNOWN))
        return false;
    document = std::move(loaded);
    return true;
}

bool QxXmlDocument::parse(const std::string& text) {
    auto parsed = std::make_unique<TiXmlDocument>();
    parsed->SetTabSize(0);
    parsed->Parse(text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    if (parsed->Error())
        return false;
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
