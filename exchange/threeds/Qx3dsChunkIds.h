#pragma once
// The chunk ids of the 3DS files the program reads and writes. Every chunk
// starts with a 6-byte header: the id (unsigned 16-bit) and the length
// (unsigned 32-bit, header, own data and sub-chunks counted), little-endian.

#include <cstdint>

namespace Qx3dsChunk {
inline constexpr std::uint16_t main = 0x4D4D;
inline constexpr std::uint16_t version = 0x0002;
inline constexpr std::uint16_t editor = 0x3D3D;
inline constexpr std::uint16_t masterScale = 0x0100;
inline constexpr std::uint16_t backgroundColour = 0x1200;
inline constexpr std::uint16_t ambientLight = 0x2100;

inline constexpr std::uint16_t material = 0xAFFF;
inline constexpr std::uint16_t materialName = 0xA000;
inline constexpr std::uint16_t materialAmbient = 0xA010;
inline constexpr std::uint16_t materialDiffuse = 0xA020;
inline constexpr std::uint16_t materialSpecular = 0xA030;
inline constexpr std::uint16_t materialShininess = 0xA040;
inline constexpr std::uint16_t materialTransparency = 0xA050;
inline constexpr std::uint16_t materialReflection = 0xA053;
inline constexpr std::uint16_t materialSelfIllumination = 0xA084;
// The five texture map slots in slot order.
inline constexpr std::uint16_t colourMap = 0xA200;
inline constexpr std::uint16_t specularMap = 0xA204;
inline constexpr std::uint16_t opacityMap = 0xA210;
inline constexpr std::uint16_t reflectionMap = 0xA220;
inline constexpr std::uint16_t bumpMap = 0xA230;
inline constexpr std::uint16_t mapFileName = 0xA300;

inline constexpr std::uint16_t colourFloat = 0x0010;
inline constexpr std::uint16_t colourBytes = 0x0011;
inline constexpr std::uint16_t gammaColourBytes = 0x0012;
inline constexpr std::uint16_t gammaColourFloat = 0x0013;
inline constexpr std::uint16_t percentInteger = 0x0030;
inline constexpr std::uint16_t percentFloat = 0x0031;

inline constexpr std::uint16_t namedObject = 0x4000;
inline constexpr std::uint16_t triangleMesh = 0x4100;
inline constexpr std::uint16_t vertices = 0x4110;
inline constexpr std::uint16_t faces = 0x4120;
inline constexpr std::uint16_t faceMaterial = 0x4130;
inline constexpr std::uint16_t textureVertices = 0x4140;
inline constexpr std::uint16_t meshMatrix = 0x4160;
inline constexpr std::uint16_t meshColour = 0x4165;
inline constexpr std::uint16_t light = 0x4600;
inline constexpr std::uint16_t spotlight = 0x4610;
inline constexpr std::uint16_t camera = 0x4700;
} // namespace Qx3dsChunk

// The five map slots of a material entry: colour, specular, opacity,
// reflection and bump map.
inline constexpr int k3dsMapSlotCount = 5;
inline constexpr std::uint16_t k3dsMapSlotIds[k3dsMapSlotCount] = {
    Qx3dsChunk::colourMap, Qx3dsChunk::specularMap, Qx3dsChunk::opacityMap,
    Qx3dsChunk::reflectionMap, Qx3dsChunk::bumpMap};
