// Colour materials, shared by the document and the exchange readers.

#include "document/QxColourMaterial.h"

#include "figures/materials/QxMaterial.h"

namespace {

// Appends a decimal number; built by appending, since GCC 12 reports a false
// overlap (-Wrestrict) for chains of u16string concatenations.
void appendColourNumber(std::u16string& out, unsigned value) {
    const std::string digits = std::to_string(value);
    out.append(digits.begin(), digits.end());
}

} // namespace

std::u16string colourMaterialName(std::uint32_t colour) {
    std::u16string name = u"赤";
    appendColourNumber(name, colour & 0xffu);
    name += u"緑";
    appendColourNumber(name, (colour >> 8) & 0xffu);
    name += u"青";
    appendColourNumber(name, (colour >> 16) & 0xffu);
    return name;
}

std::unique_ptr<QxMaterial> makeColourMaterial(std::uint32_t colour) {
    return makeColourMaterial(colourMaterialName(colour), colour);
}

std::unique_ptr<QxMaterial> makeColourMaterial(std::u16string name, std::uint32_t colour) {
    colour &= 0xFFFFFFu;
    auto material = std::make_unique<QxMaterial>(std::move(name));
    material->setAmbient(colour);
    material->setDiffuse(colour);
    material->setSpecular(0xFFFFFFu);
    material->setShininess(40.0f);
    return material;
}
