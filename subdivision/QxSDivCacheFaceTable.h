#pragma once
// The partial material and texture-coordinate array of every face of a
// refined surface kept without its records (QxSDivSurfaceCache). A value
// that every face shares is held once: an imported mesh usually has one
// material and no coordinates, and millions of faces would otherwise repeat
// the same 24 bytes.

#include "figures/sdiv/QxSDivMesh.h"
#include "subdivision/QxSDivCacheTexCoords.h"

#include <cstddef>
#include <memory>
#include <vector>

class QxSDivCacheFaceTable {
public:
    // `count` faces, each with `material` and `texCoords` until set one by
    // one (after makeOwnMaterials / makeOwnTexCoords).
    void reset(std::size_t count, QxSDivFaceMaterial material, QxSDivCacheTexCoords texCoords) {
        clear();
        count_ = count;
        commonMaterial_ = material;
        commonTexCoords_ = std::move(texCoords);
    }
    void clear() {
        count_ = 0;
        materials_ = std::vector<QxSDivFaceMaterial>();
        texCoords_ = std::vector<QxSDivCacheTexCoords>();
        commonMaterial_ = {};
        commonTexCoords_.reset();
    }
    // Room for a value per face, every face starting with the common one
    // (texture coordinates start null).
    void makeOwnMaterials() { materials_.assign(count_, commonMaterial_); }
    void makeOwnTexCoords() { texCoords_.resize(count_); }
    bool ownMaterials() const { return !materials_.empty(); }
    bool ownTexCoords() const { return !texCoords_.empty(); }

    std::size_t size() const { return count_; }
    QxSDivFaceMaterial material(std::size_t face) const {
        return materials_.empty() ? commonMaterial_ : materials_[face];
    }
    const std::unique_ptr<QxTexCoords>* texCoords(std::size_t face) const {
        return texCoords_.empty() ? commonTexCoords_.get() : texCoords_[face].get();
    }
    // Per-face slots; only after makeOwnMaterials / makeOwnTexCoords.
    QxSDivFaceMaterial& materialSlot(std::size_t face) { return materials_[face]; }
    QxSDivCacheTexCoords& texCoordsSlot(std::size_t face) { return texCoords_[face]; }

    // Bytes of the per-face lists (not of the coordinates they own).
    std::size_t bytes() const {
        return materials_.capacity() * sizeof(QxSDivFaceMaterial) +
               texCoords_.capacity() * sizeof(QxSDivCacheTexCoords);
    }

private:
    std::size_t count_ = 0;
    std::vector<QxSDivFaceMaterial> materials_; // empty: every face has the common one
    std::vector<QxSDivCacheTexCoords> texCoords_;
    QxSDivFaceMaterial commonMaterial_;
    QxSDivCacheTexCoords commonTexCoords_; // null or the shared empty array
};
