// The 3DS reader's material entries: colours, percentages and texture maps.

#include "exchange/threeds/Qx3dsReader.h"

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "exchange/common/QxReadTextureFile.h"
#include "exchange/common/QxReferencedFile.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxException.h"
#include "geometry/QxTextConversion.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Turns the material entries of a 3DS file into document materials and keeps their texture maps
// for the mesh step. read3dsMaterial gathers plain values and decoded textures from the sub-chunks
// and builds the material after the last one, so their order does not matter. The material goes to
// the batch and its maps to textureMaps_ under the same name, where read3dsTriangleMesh looks both
// up, so materials must be read before the meshes that use them. reserve3dsPictures walks the same
// chunks ahead of decoding to reserve the pixels. Colours are packed with red lowest: 0x10, 0x20,
// 0x30 give 0x302010.
std::uint32_t packMaterialColour3ds(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b) << 16;
}

// The values of one material entry as read.
struct Qx3dsMaterialValues {
    std::u16string name;
    // Colours and numbers start at zero, so an entry that lacks a sub-chunk yields black, no shine
    // and full opacity.
    std::uint32_t ambient = 0;
    std::uint32_t diffuse = 0;
    std::uint32_t specular = 0;
    float shininess = 0.0f;
    float transparency = 0.0f;
    float reflection = 0.0f;
    float selfIllumination = 0.0f;
};

std::unique_ptr<QxMaterial> makeMaterial3ds(const Qx3dsMaterialValues& v) {
    auto material = std::make_unique<QxMaterial>(v.name);
    // Ambient and diffuse are set independently; no animation keys while
    // the values are filled in.
    material->setSeparateAmbient(true);
    material->recordKeys = false;
    material->setAmbient(v.ambient);
    material->setDiffuse(v.diffuse);
    material->setSpecular(v.specular);
    // The file holds shininess as a fraction and the material on a scale up to 128: 0.25 becomes
    // 32. The material writer divides by 128 again.
    material->setShininess(v.shininess * 128.0f);
    material->setReflection(v.reflection);
    // The file stores transparency, the material opacity: 0.3 becomes 0.7.
    material->setOpacity(1.0f - v.transparency);
    // The tolerance treats a value that is zero but for rounding as no glow. The file gives a
    // strength without a colour, so the diffuse colour is used.
    if (std::fabs(v.selfIllumination) > 5e-05f) {
        material->setEmission(v.diffuse);
        material->setEmissionPower(v.selfIllumination);
    }
    // Must follow both colour setters, which need the ambient colour separate. It ends up separate
    // just where the two colours differ.
    material->setSeparateAmbient(v.ambient != v.diffuse);
    material->recordKeys = true;
    return material;
}

} // namespace

void Qx3dsReader::read3dsMaterial(const Qx3dsChunkSpan& chunk) {
    Qx3dsMaterialValues values;
    // The braces set every slot to null, which the test after the loop relies on to see whether
    // the entry has a map at all.
    TextureSlots maps{};
    Qx3dsChunkSpan sub;
    while (input_.nextSubChunk(chunk, sub)) {
        switch (sub.id) {
        case Qx3dsChunk::materialName:
            values.name = input_.readString(sub);
            break;
        case Qx3dsChunk::materialAmbient:
            read3dsMaterialColor(sub, values.ambient);
            break;
        case Qx3dsChunk::materialDiffuse:
            read3dsMaterialColor(sub, values.diffuse);
            break;
        case Qx3dsChunk::materialSpecular:
            read3dsMaterialColor(sub, values.specular);
            break;
        case Qx3dsChunk::materialShininess:
            values.shininess = read3dsPercentage(sub);
            break;
        case Qx3dsChunk::materialTransparency:
            values.transparency = read3dsPercentage(sub);
            break;
        case Qx3dsChunk::materialReflection:
            values.reflection = read3dsPercentage(sub);
            break;
        case Qx3dsChunk::materialSelfIllumination:
            values.selfIllumination = read3dsPercentage(sub);
            break;
        default:
            // A map sub-chunk is recognised by its place in k3dsMapSlotIds, and that place is also
            // its slot number. A second map for the same slot replaces the first.
            for (int slot = 0; slot < k3dsMapSlotCount; ++slot)
                if (sub.id == k3dsMapSlotIds[slot])
                    maps[static_cast<std::size_t>(slot)] = read3dsTextureMap(sub);
            break;
        }
        // The next header is read from the current position, so the seek is needed after
        // sub-chunks that were read partly or not at all.
        input_.seek(sub.end);
    }
    // Done before the early return below, so a discarded entry also leaves the input at its end.
    input_.seek(chunk.end);

    // The first material of a name wins, the document's too; the textures
    // of a discarded entry stay in the batch.
    if (context_.batch.findMaterialByName(values.name) != nullptr)
        return;
    context_.batch.materials.push_back(makeMaterial3ds(values));
    if (std::any_of(maps.begin(), maps.end(), [](const QxTexture* t) { return t != nullptr; }))
        textureMaps_[values.name] = maps;
}

void Qx3dsReader::read3dsMaterialColor(const Qx3dsChunkSpan& chunk, std::uint32_t& colour) {
    // The last colour sub-chunk wins.
    Qx3dsChunkSpan sub;
    while (input_.nextSubChunk(chunk, sub)) {
        if (sub.id == Qx3dsChunk::colourFloat || sub.id == Qx3dsChunk::gammaColourFloat) {
            // Three floats of 4 bytes each. The size is checked first so that a short chunk cannot
            // make the reads run into the data after it.
            input_.requireBytes(sub, 12);
            const std::uint8_t r = floatColourByte(input_.readFloat());
            const std::uint8_t g = floatColourByte(input_.readFloat());
            const std::uint8_t b = floatColourByte(input_.readFloat());
            colour = packMaterialColour3ds(r, g, b);
        } else if (sub.id == Qx3dsChunk::colourBytes || sub.id == Qx3dsChunk::gammaColourBytes) {
            input_.requireBytes(sub, 3);
            const std::uint8_t r = input_.readByte();
            const std::uint8_t g = input_.readByte();
            const std::uint8_t b = input_.readByte();
            colour = packMaterialColour3ds(r, g, b);
        }
        input_.seek(sub.end);
    }
    input_.seek(chunk.end);
}

// Gives a fraction, not a number of percent. An empty chunk or an unknown sub-chunk gives 0.
float Qx3dsReader::read3dsPercentage(const Qx3dsChunkSpan& chunk) {
    // Only the first sub-chunk is read.
    float value = 0.0f;
    Qx3dsChunkSpan sub;
    if (input_.nextSubChunk(chunk, sub)) {
        if (sub.id == Qx3dsChunk::percentInteger) {
            input_.requireBytes(sub, 2);
            // The integer form counts in hundredths: 40 gives 0.4, and 150 is capped at 1.
            value = std::min(static_cast<float>(input_.readWord()) / 100.0f, 1.0f);
        } else if (sub.id == Qx3dsChunk::percentFloat) {
            input_.requireBytes(sub, 4);
            value = input_.readFloat();
        }
    }
    input_.seek(chunk.end);
    return value;
}

std::string Qx3dsReader::texture3dsFile(const std::u16string& fileName) const {
    // The name is resolved against the 3DS file's folder.
    const std::optional<std::string> reference = convertToUtf8(fileName);
    // A name that does not convert to UTF-8 gives an empty path.
    return reference ? resolveReferencedFile(context_.folder, *reference) : std::string();
}

// Collects the paths of the map files in the whole editor chunk and hands them over in one call,
// before any of them is decoded here. A file named by several materials appears several times in
// the list.
void Qx3dsReader::reserve3dsPictures(const Qx3dsChunkSpan& editor) {
    const std::uint64_t start = input_.position();
    std::vector<std::string> pictures;
    Qx3dsChunkSpan material;
    while (input_.nextSubChunk(editor, material)) {
        Qx3dsChunkSpan map;
        // The id is tested first, so the chunks of other kinds are stepped over without looking
        // for headers inside them.
        while (material.id == Qx3dsChunk::material && input_.nextSubChunk(material, map)) {
            if (std::find(std::begin(k3dsMapSlotIds), std::end(k3dsMapSlotIds), map.id) != std::end(k3dsMapSlotIds)) {
                Qx3dsChunkSpan sub;
                while (input_.nextSubChunk(map, sub)) {
                    if (sub.id == Qx3dsChunk::mapFileName)
                        if (const std::u16string fileName = input_.readString(sub); !fileName.empty())
                            pictures.push_back(texture3dsFile(fileName));
                    input_.seek(sub.end);
                }
            }
            input_.seek(map.end);
        }
        input_.seek(material.end);
    }
    // Goes back to where the walk began so that the real reading pass sees the same chunks. It
    // comes before the switch, so the position is restored also when that throws.
    input_.seek(start);
    switch (reserveTexturePixelsAhead(context_, pictures)) {
    case QxReadTextureStatus::stopped:
        throw QxException<int>(u"", k3dsCancelCode);
    case QxReadTextureStatus::overBudget:
        throw QxException<int>(readBudgetMessage(context_.batch.budget), 0);
    // Other results do not stop the read here; a picture that cannot be read is recorded when
    // read3dsTextureMap reaches it.
    default:
        break;
    }
}

// Null means an empty slot, for a map without a file name as well as for an unreadable picture. A
// stopped read or a spent budget throws instead and so leaves the whole material entry unfinished.
QxTexture* Qx3dsReader::read3dsTextureMap(const Qx3dsChunkSpan& chunk) {
    std::u16string fileName;
    Qx3dsChunkSpan sub;
    while (input_.nextSubChunk(chunk, sub)) {
        if (sub.id == Qx3dsChunk::mapFileName)
            fileName = input_.readString(sub);
        input_.seek(sub.end);
    }
    input_.seek(chunk.end);
    if (fileName.empty())
        return nullptr;

    // A file the read decoded before (for another material, through any
    // spelling) gives its texture again.
    const std::string path = texture3dsFile(fileName);
    const QxReadTextureResult result = readTextureOnce(context_, path, fileName);
    switch (result.status) {
    case QxReadTextureStatus::read:
        return result.texture;
    case QxReadTextureStatus::stopped:
        throw QxException<int>(u"", k3dsCancelCode);
    case QxReadTextureStatus::overBudget:
        throw QxException<int>(readBudgetMessage(context_.batch.budget), 0);
    case QxReadTextureStatus::unreadable:
        break;
    }
    // The material is still made, just without this map; the name is kept as the 3DS file spells
    // it.
    result_.unreadableImages.insert(fileName);
    return nullptr;
}
