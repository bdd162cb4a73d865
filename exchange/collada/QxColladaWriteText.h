#pragma once
// The small services every builder of the Collada writer rests on: unique
// ids and node names, material names, attribute lists, the texts of number
// arrays and the one-value elements (a float, a colour, a text). The tree is
// built with TinyXML; every text put into it is UTF-8.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TiXmlElement;

// (name, value) pairs of the element being built, in attribute order.
using ColladaAttributeList = std::vector<std::pair<std::string, std::string>>;
// Every id handed out so far in one export.
using ColladaIdSet = std::set<std::string>;
// The names of group and joint nodes handed out so far in one export.
using ColladaNodeNameSet = std::set<std::u16string>;

// An empty id becomes "_"; "_" is appended while the id is taken; the result
// is entered in the set.
void colladaMakeUniqueId(ColladaIdSet& issued, std::string& id);
// "Joint", "Joint_1", "Joint_2", …: the suffix replaces the previous one.
void colladaMakeUniqueNodeName(ColladaNodeNameSet& issued, std::u16string& name);
// "デフォルト" becomes "Default"; otherwise "赤", "緑", "青" and "材質" become
// "R", "G", "B" and "Material".
void colladaTranslateMaterialName(std::u16string& name);
// A name made fit to be an id: blanks, "/", "\" and control characters
// become "_" (a blank would split a Name array, a "/" a channel target and a
// path separator an image file name).
std::u16string colladaIdSafeName(std::u16string_view name);
// Every occurrence of `from` replaced by `to`.
std::u16string colladaWriteReplaceAll(std::u16string_view text, std::u16string_view from,
                                 std::u16string_view to);
// UTF-8 of a document name; unpaired surrogates become "?".
std::string colladaWriteUtf8(std::u16string_view text);

// "%.9g" without the locale; -0 keeps its sign.
void colladaAppendDouble(std::string& out, double value);
std::string colladaDoubleText(double value);
// Values separated by one blank; empty for an empty list.
std::string colladaDoublesToText(const std::vector<double>& values);
std::string colladaIndicesToText(const std::vector<std::uint32_t>& values);
// "%.3g %.3g %.3g 1" of the packed colour's bytes (red low) divided by 255.
std::string colladaColorText(std::uint32_t packed);

void colladaSetAttributes(TiXmlElement& element, const ColladaAttributeList& attributes);
// A new element with the given attributes, owned by the caller until linked.
TiXmlElement* colladaNewElement(const char* name, const ColladaAttributeList& attributes = {});
// Appends `child` (taking ownership) and returns it.
TiXmlElement* colladaLinkChild(TiXmlElement& parent, TiXmlElement* child);
TiXmlElement* colladaAddTextElement(TiXmlElement& parent, const char* name, const std::string& text);
TiXmlElement* colladaAddFloatElement(TiXmlElement& parent, const char* name, double value);
TiXmlElement* colladaAddColorElement(std::uint32_t packed, TiXmlElement& parent);
