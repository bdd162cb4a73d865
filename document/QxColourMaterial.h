#pragma once
// The materials that stand for a plain colour: named "赤r緑g青b" after the
// colour's bytes, ambient and diffuse the colour, white specular,
// shininess 40.

#include <cstdint>
#include <memory>
#include <string>

class QxMaterial;

// `colour` packed as red + 256 × green + 65536 × blue.
std::u16string colourMaterialName(std::uint32_t colour);
std::unique_ptr<QxMaterial> makeColourMaterial(std::uint32_t colour);
// The same look under another name (the default material).
std::unique_ptr<QxMaterial> makeColourMaterial(std::u16string name, std::uint32_t colour);
