/*
 * Supplies the naming, number formatting and element building that the Collada writer shares.
 * Names are made unique against sets owned by the caller, which the functions both read and
 * extend. Numbers pass through one formatter into blank-separated texts, and the element helpers
 * put such texts into TinyXML nodes owned by their parent once linked.
 */
#include "exchange/collada/QxColladaWriteText.h"

#include "exchange/common/QxExchangeNumbers.h"
#include "geometry/QxTextConversion.h"

#include <tinyxml.h>

// Changes the id in place, so references must be built from the id after this call. With "a" and
// "a_" taken, a further "a" becomes "a__".
void colladaMakeUniqueId(ColladaIdSet& issued, std::string& id) {
    if (id.empty())
        id = "_";
    while (issued.count(id) != 0)
        id += '_';
    issued.insert(id);
}

void colladaMakeUniqueNodeName(ColladaNodeNameSet& issued, std::u16string& name) {
    // The untouched base is kept so that a second clash gives "Joint_2" and not "Joint_1_2".
    const std::u16string base = name;
    for (int n = 1; issued.count(name) != 0; ++n) {
        const std::string suffix = "_" + std::to_string(n);
        name = base + std::u16string(suffix.begin(), suffix.end());
    }
    issued.insert(name);
}

std::u16string colladaWriteReplaceAll(std::u16string_view text, std::u16string_view from,
                                 std::u16string_view to) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t at = 0;
    // An empty search text matches everywhere without advancing, so it skips the loop and the text
    // comes back unchanged.
    while (!from.empty()) {
        const std::size_t found = text.find(from, at);
        if (found == std::u16string_view::npos)
            break;
        out.append(text.substr(at, found - at));
        out.append(to);
        // The search resumes behind the match in the source text, so replacements are never
        // searched again.
        at = found + from.size();
    }
    out.append(text.substr(at));
    return out;
}

void colladaTranslateMaterialName(std::u16string& name) {
    if (name == u"デフォルト") {
        name = u"Default";
        return;
    }
    // These replace parts of a name, one after the other: "赤材質" becomes "RMaterial".
    name = colladaWriteReplaceAll(name, u"赤", u"R");
    name = colladaWriteReplaceAll(name, u"緑", u"G");
    name = colladaWriteReplaceAll(name, u"青", u"B");
    name = colladaWriteReplaceAll(name, u"材質", u"Material");
}

// Different names can come out equal, as "a b" and "a/b" both give "a_b"; uniqueness has to come
// from colladaMakeUniqueId. 0x3000 is the full-width blank.
std::u16string colladaIdSafeName(std::u16string_view name) {
    std::u16string out(name);
    for (char16_t& c : out)
        if (c <= 0x20 || c == 0x7F || c == u'/' || c == u'\\' || c == 0x3000)
            c = u'_';
    return out;
}

std::string colladaWriteUtf8(std::u16string_view text) {
    // The copy and the repair below are needed only when the direct conversion fails.
    if (std::optional<std::string> utf8 = convertToUtf8(text))
        return *utf8;
    std::u16string cleaned(text);
    for (std::size_t i = 0; i < cleaned.size(); ++i) {
        const char16_t c = cleaned[i];
        const bool high = c >= 0xD800 && c < 0xDC00;
        // A high surrogate followed by a low one is a valid pair; the extra step passes over both
        // halves. Otherwise the low half would be taken for a stray and replaced.
        if (high && i + 1 < cleaned.size() && cleaned[i + 1] >= 0xDC00 && cleaned[i + 1] < 0xE000) {
            ++i;
            continue;
        }
        if (c >= 0xD800 && c < 0xE000)
            cleaned[i] = u'?';
    }
    return convertToUtf8(cleaned).value_or(std::string());
}

void colladaAppendDouble(std::string& out, double value) {
    // Nine significant digits bring back any single-precision value exactly, but not every double.
    appendExchangeNumberG(out, value, 9);
}

std::string colladaDoubleText(double value) {
    std::string out;
    colladaAppendDouble(out, value);
    return out;
}

std::string colladaDoublesToText(const std::vector<double>& values) {
    std::string out;
    out.reserve(values.size() * 12);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0)
            out += ' ';
        colladaAppendDouble(out, values[i]);
    }
    return out;
}

std::string colladaIndicesToText(const std::vector<std::uint32_t>& values) {
    std::string out;
    out.reserve(values.size() * 6);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0)
            out += ' ';
        out += std::to_string(values[i]);
    }
    return out;
}

// The lowest byte is written first and the top byte is ignored; the fourth component is a fixed 1.
// 0x0080FF gives "1 0.502 0 1".
std::string colladaColorText(std::uint32_t packed) {
    std::string out;
    for (int shift = 0; shift < 24; shift += 8) {
        appendExchangeNumberG(out, static_cast<double>((packed >> shift) & 0xFFu) / 255.0, 3);
        out += ' ';
    }
    out += '1';
    return out;
}

void colladaSetAttributes(TiXmlElement& element, const ColladaAttributeList& attributes) {
    // Setting a name twice overwrites the earlier value, as TinyXML keeps one attribute per name.
    for (const auto& [name, value] : attributes)
        element.SetAttribute(name, value);
}

TiXmlElement* colladaNewElement(const char* name, const ColladaAttributeList& attributes) {
    auto* element = new TiXmlElement(name);
    colladaSetAttributes(*element, attributes);
    return element;
}

// Returning the child lets callers create, link and go on filling an element in one expression.
TiXmlElement* colladaLinkChild(TiXmlElement& parent, TiXmlElement* child) {
    parent.LinkEndChild(child);
    return child;
}

TiXmlElement* colladaAddTextElement(TiXmlElement& parent, const char* name, const std::string& text) {
    TiXmlElement* element = colladaLinkChild(parent, new TiXmlElement(name));
    element->LinkEndChild(new TiXmlText(text));
    return element;
}

TiXmlElement* colladaAddFloatElement(TiXmlElement& parent, const char* name, double value) {
    return colladaAddTextElement(parent, name, colladaDoubleText(value));
}

TiXmlElement* colladaAddColorElement(std::uint32_t packed, TiXmlElement& parent) {
    return colladaAddTextElement(parent, "color", colladaColorText(packed));
}
