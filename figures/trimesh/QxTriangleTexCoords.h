#pragma once
// Per-triangle texture coordinates of a mesh figure: the seven texture kinds,
// their labels in the information texts, and the owned per-triangle lists.

#include "geometry/QxTriangleTextureCoords.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

// u and v of corners 0, 1, 2 and the texture (not owned).
using QxTriangleTexCoords = QxTriangleTextureCoords;

// One optional entry per triangle, in the shape's triangle order.
using QxTriangleTexCoordsList = std::vector<std::unique_ptr<QxTriangleTexCoords>>;

// Texture kinds in index order.
enum QxTextureKind : int {
    kTextureStandard = 0,
    kTextureBump = 1,
    kTextureTransparency = 2,
    kTextureGloss = 3,
    kTextureReflectance = 4,
    kTextureClipping = 5,
    kTextureEmission = 6,
};
inline constexpr int kTextureKindCount = 7;

// The seven optional lists of a figure, indexed by kind.
using QxTriangleTexCoordsKinds = std::array<std::unique_ptr<QxTriangleTexCoordsList>, 7>;

// The kind's label in information texts ("標準テクスチャ：" ...); empty outside 0..6.
inline std::u16string_view getTextureKindLabel(int kind) {
    static constexpr std::u16string_view labels[kTextureKindCount] = {
        u"標準テクスチャ：", u"凹凸テクスチャ：",   u"透明度テクスチャ：",
        u"光沢テクスチャ：", u"反射率テクスチャ：", u"クリッピングテクスチャ：",
        u"発光テクスチャ：",
    };
    if (kind < 0 || kind >= kTextureKindCount)
        return {};
    return labels[kind];
}

// A deep copy: a new entry for each present entry, empty slots kept; null for null.
inline std::unique_ptr<QxTriangleTexCoordsList>
copyTexCoordsList(const QxTriangleTexCoordsList* list) {
    if (list == nullptr)
        return nullptr;
    auto out = std::make_unique<QxTriangleTexCoordsList>();
    out->reserve(list->size());
    for (const auto& entry : *list)
        out->push_back(entry ? std::make_unique<QxTriangleTexCoords>(*entry) : nullptr);
    return out;
}
