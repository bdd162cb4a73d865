// The 3DS writer's materials: the document's materials, one textured
// material per (material, standard texture) pair the meshes use, and the
// JPEG files of their maps beside the 3DS file.

#include "exchange/threeds/Qx3dsWriter.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxMeshConversion.h"
#include "document/QxSDivConversion.h"
#include "exchange/threeds/Qx3dsChunkIds.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxImageBuffer.h"
#include "materials/textures/QxImageFile.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <sys/stat.h>

#include <algorithm>

namespace {

// Writes the material entries of a 3DS file and saves the pictures of textured ones as JPEG files
// in the same folder. write3dsMaterials first writes the document's own materials, then walks the
// figures and adds an entry for each new pair of material and standard texture. The pairs are kept
// in texturedMaterials_, where write3dsTriangleMesh later finds the name for a part, so this step
// must run before the meshes are written. Picture names are tested with lstat, which does not
// follow links, so a link whose target is gone still counts as an existing file.
bool fileExists3ds(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The mesh figure the materials step looks at for a figure: the figure
// itself, or its conversion (null for other kinds and failed conversions).
const QxTriangleMeshFigure* materialsMeshOf3ds(QxModelFigure& figure,
                                               std::unique_ptr<QxTriangleMeshFigure>& converted) {
    // The type decides the cast, so each case must match its class. A converted mesh is owned by
    // the caller's pointer, which has to outlive the returned one; a triangle mesh is returned
    // directly and leaves that pointer null.
    switch (figure.getType()) {
    case kFigureTriangleMesh:
        return static_cast<const QxTriangleMeshFigure*>(&figure);
    case kFigureNurbsSurface:
        converted = makeMeshFigureFromSurface(static_cast<QxNurbsSurfaceFigure&>(figure), 1, 1);
        break;
    case kFigureSDivSurface:
        converted = makeMeshFigureFromFigure(static_cast<QxSDivSurfaceFigure&>(figure), true);
        break;
    case kFigureHeightField:
        converted = makeMeshFigureFromHeightField(static_cast<const QxHeightFieldFigure&>(figure));
        break;
    default:
        break;
    }
    return converted.get();
}

} // namespace

void Qx3dsWriter::write3dsMaterials() {
    for (const QxMaterial* material : document_.getMaterialList()) {
        // begin3dsChunk returns a handle that the matching end3dsChunk needs; nested chunks are
        // closed before the one around them.
        const std::size_t entry = out_.begin3dsChunk(Qx3dsChunk::material);
        write3dsMaterialEntry(material->name, *material);
        out_.end3dsChunk(entry);
    }
    // Forgets the pairs of an earlier run, which would otherwise count as already written and get
    // no entry in this file.
    texturedMaterials_.clear();
    // Every figure, visible or not, that is or converts into a mesh.
    for (QxModelFigure* figure : document_.getFigureList()) {
        // Declared inside the loop so that each temporary mesh is freed before the next figure is
        // converted.
        std::unique_ptr<QxTriangleMeshFigure> converted;
        if (const QxTriangleMeshFigure* mesh = materialsMeshOf3ds(*figure, converted))
            write3dsTexturedMaterials(*mesh);
    }
}

// The name is passed apart from the material because a textured entry has the values of its
// material under a name of its own.
void Qx3dsWriter::write3dsMaterialEntry(const std::u16string& name, const QxMaterial& material) {
    const std::size_t nameChunk = out_.begin3dsChunk(Qx3dsChunk::materialName);
    out_.write3dsString(name);
    out_.end3dsChunk(nameChunk);
    const std::pair<std::uint16_t, std::uint32_t> colours[] = {
        {Qx3dsChunk::materialAmbient, material.getAmbient()},
        {Qx3dsChunk::materialDiffuse, material.getDiffuse()},
        {Qx3dsChunk::materialSpecular, material.getSpecular()},
    };
    for (const auto& [id, colour] : colours) {
        const std::size_t chunk = out_.begin3dsChunk(id);
        out_.write3dsColorChunk(colour);
        out_.end3dsChunk(chunk);
    }
    // The reverse of what the reader does: shininess 32 is written as 0.25 and opacity 0.7 as
    // transparency 0.3.
    const std::pair<std::uint16_t, float> percentages[] = {
        {Qx3dsChunk::materialShininess, material.getShininess() / 128.0f},
        {Qx3dsChunk::materialTransparency, 1.0f - material.getOpacity()},
        {Qx3dsChunk::materialReflection, static_cast<float>(material.getReflection())},
    };
    for (const auto& [id, value] : percentages) {
        const std::size_t chunk = out_.begin3dsChunk(id);
        out_.write3dsPercentageChunk(value);
        out_.end3dsChunk(chunk);
    }
}

void Qx3dsWriter::write3dsTexturedMaterials(const QxTriangleMeshFigure& figure) {
    const QxTriangleTexCoordsList* coords = figure.getTextureCoordsOfKind(kTextureStandard);
    if (coords == nullptr)
        return;
    // Every (material, texture) pair the triangles use, so that a part with
    // a material of its own finds its entry too.
    for (std::size_t t = 0; t < coords->size(); ++t) {
        // The list is indexed by triangle, and a triangle without coordinates has a null entry.
        const QxTriangleTexCoords* entry = (*coords)[t].get();
        if (entry == nullptr || entry->texture == nullptr)
            continue;
        // A triangle's own material goes before the figure's. The mesh writer chooses in the same
        // way, and must, or its lookup would miss the pair stored here.
        const QxMaterial* own = figure.getTrianglePartialMaterial(static_cast<int>(t));
        const QxMaterial* material = own != nullptr ? own : figure.getMaterial();
        if (material == nullptr || !texturedMaterialName(material, entry->texture).empty())
            continue;

        const auto& textures = document_.getTextureList();
        const auto at = std::find(textures.begin(), textures.end(), entry->texture);
        // The number is the texture's place in the document, counted from 1; a texture outside the
        // list starts at 0.
        int number = at == textures.end() ? 0 : static_cast<int>(at - textures.begin()) + 1;
        // A name must differ from the document's materials as well as from the names given out so
        // far, because meshes refer to materials by name alone.
        const auto taken = [&](const std::u16string& name) {
            return document_.findMaterialByName(name) != nullptr ||
                   std::any_of(texturedMaterials_.begin(), texturedMaterials_.end(),
                               [&](const TexturedMaterial& m) { return m.name == name; });
        };
        // Two materials with the third texture both start at number 3; the second finds it taken
        // and moves on to 4.
        std::u16string name = numbered3dsName(u"TEX", number);
        while (taken(name))
            name = numbered3dsName(u"TEX", ++number);
        // Stored before the map is written, because the size of the list numbers the picture: the
        // first pair gives TEX1, whatever number its material name has. One texture under two
        // materials is therefore saved twice.
        texturedMaterials_.push_back({name, material, entry->texture});

        const std::size_t chunk = out_.begin3dsChunk(Qx3dsChunk::material);
        write3dsMaterialEntry(name, *material);
        write3dsTextureMap("TEX" + std::to_string(texturedMaterials_.size()), *entry->texture);
        out_.end3dsChunk(chunk);
    }
}

// Compares by pointer, not by content. The empty result means that the pair has no entry, which
// one caller uses to detect new pairs and the other to fall back to the plain material name.
std::u16string Qx3dsWriter::texturedMaterialName(const QxMaterial* material,
                                                 const QxTexture* texture) const {
    for (const TexturedMaterial& m : texturedMaterials_)
        if (m.material == material && m.texture == texture)
            return m.name;
    return {};
}

void Qx3dsWriter::write3dsTextureMap(std::string baseName, const QxTexture& texture) {
    // Names are held to eight characters before the extension.
    if (baseName.size() > 8)
        baseName.resize(8);
    if (baseName.empty())
        baseName = "tex";
    // An existing file is never replaced: "TEX1" becomes "TEX11", "TEX12" …
    std::string fileName = baseName + ".jpg";
    // The folder and the name are joined as they are, so folder_ has to end with its separator.
    if (fileExists3ds(folder_ + fileName)) {
        bool found = false;
        for (int i = 1; i <= 999 && !found; ++i) {
            // Room for the digits is cut from the base to stay within eight characters: TEX12345
            // with 1 becomes TEX12341, and with 10 it becomes TEX12310.
            const std::size_t keep = i < 10 ? 7 : i < 100 ? 6 : 5;
            const std::string candidate = baseName.substr(0, keep) + std::to_string(i) + ".jpg";
            if (!fileExists3ds(folder_ + candidate)) {
                fileName = candidate;
                found = true;
            }
        }
    }
    writeImageFile(folder_ + fileName, texture.getImage(), QxGrayImage(), false);

    // Just the colour map is written, since the pairs are collected from standard texture
    // coordinates.
    const std::size_t map = out_.begin3dsChunk(Qx3dsChunk::colourMap);
    out_.write3dsWordChunk(Qx3dsChunk::percentInteger, 100);
    const std::size_t file = out_.begin3dsChunk(Qx3dsChunk::mapFileName);
    // Widening each char to a UTF-16 unit is right for these names because they consist of ASCII
    // letters, digits and a dot.
    out_.write3dsString(std::u16string(fileName.begin(), fileName.end()));
    out_.end3dsChunk(file);
    out_.end3dsChunk(map);
}
