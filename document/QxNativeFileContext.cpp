/*
 * Translates between object pointers and the numbers that stand for them in a file. The write
 * context looks numbers up in maps that must be filled before records are written; the read batch
 * turns numbers back into pointers into its own lists, so a referenced object has to be in its
 * list first. Numbers outside a list end the read with the damaged-file error.
 */
#include "document/QxNativeFileContext.h"

#include "document/QxColourMaterial.h"
#include "document/QxWqzFileIO.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxTexture.h"

namespace {

// An object that was never numbered gives 0, just like null.
template <class Map, class Key> std::int32_t numberOf(const Map& map, Key key) {
    if (key == nullptr)
        return 0;
    const auto it = map.find(key);
    return it == map.end() ? 0 : it->second;
}

// The entry of a 1-based file reference, or the damaged-file error when the
// file refers past what it holds (negative references included).
template <class T>
T* entryFor(const std::vector<std::unique_ptr<T>>& list, std::int32_t reference) {
    // Testing for less than 1 first keeps negative numbers away from the unsigned cast. With three
    // entries, 3 gives list[2] and 4 is damage.
    if (reference < 1 || static_cast<std::size_t>(reference) > list.size())
        QxWqzFileIO::throwDamaged();
    return list[static_cast<std::size_t>(reference) - 1].get();
}

} // namespace

std::int32_t QxNativeWriteContext::materialNumber(const QxMaterial* m) const {
    return numberOf(materialNumbers, m);
}

std::int32_t QxNativeWriteContext::textureNumber(const QxTexture* t) const {
    return numberOf(textureNumbers, t);
}

std::int32_t QxNativeWriteContext::partNumber(const QxPart* p) const {
    return numberOf(partNumbers, p);
}

std::int32_t QxNativeWriteContext::groupNumber(const QxGroupNode* g) const {
    return numberOf(groupNumbers, g);
}

std::int32_t QxNativeWriteContext::figurePosition(const QxModelFigure* f) const {
    if (f == nullptr)
        return -1;
    // Places start at 0, so absence has to be -1 here.
    const auto it = figurePositions.find(f);
    return it == figurePositions.end() ? -1 : it->second;
}

QxMaterial* QxNativeReadBatch::materialForReference(std::int32_t m) const {
    if (m == 0)
        return defaultMaterial;
    return entryFor(materials, m);
}

QxMaterial* QxNativeReadBatch::findMaterialByName(const std::u16string& name) const {
    for (const auto& material : materials)
        if (material != nullptr && material->name == name)
            return material.get();
    for (const auto& [materialName, material] : documentMaterials)
        if (materialName == name)
            return material;
    return nullptr;
}

// Asking twice for a colour gives the same material, since the first call's new one is found by
// name.
QxMaterial* QxNativeReadBatch::getMaterialByColor(std::uint32_t colour) {
    if (QxMaterial* existing = findMaterialByName(colourMaterialName(colour)))
        return existing;
    materials.push_back(makeColourMaterial(colour));
    // The pointer outlives later growth of the vector, which moves only the unique_ptrs.
    return materials.back().get();
}

QxTexture* QxNativeReadBatch::textureForReference(std::int32_t t) const {
    if (t == 0)
        return nullptr;
    if (t < 0 || static_cast<std::size_t>(t) > textureByNumber.size())
        QxWqzFileIO::throwDamaged();
    return textureByNumber[static_cast<std::size_t>(t) - 1];
}

QxGroupNode* QxNativeReadBatch::groupForReference(std::int32_t g) const {
    if (g == 0)
        return nullptr;
    return entryFor(groups, g);
}

QxPart* QxNativeReadBatch::partForReference(std::int32_t p) const {
    // There is no null case: a reference of 0 is damage.
    return entryFor(parts, p);
}
