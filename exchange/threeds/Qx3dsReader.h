#pragma once
// The state of one 3DS read and its chunk readers (Qx3dsReader.cpp: the file,
// the editor chunk, named objects, lights and cameras; Qx3dsMaterialReader.cpp:
// material entries and their maps; Qx3dsMeshReader.cpp: mesh objects). Each
// chunk reader is called with the chunk's header read and leaves the file at
// the chunk's end.

#include "exchange/threeds/Qx3dsChunkIds.h"
#include "exchange/threeds/Qx3dsFileReader.h"
#include "exchange/threeds/Qx3dsInputFile.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

class QxGroupNode;
class QxMaterial;
class QxTexture;

class Qx3dsReader {
public:
    Qx3dsReader(QxFileReadContext& context, Qx3dsReadResult& result);

    // The whole read; throws QxException<int> (see Qx3dsInputFile.h).
    void parse3dsFile();

private:
    // The texture of each map slot of a material (null where it has none).
    using TextureSlots = std::array<QxTexture*, k3dsMapSlotCount>;

    void read3dsMainChunk(const Qx3dsChunkSpan& chunk);
    void read3dsEditorChunk(const Qx3dsChunkSpan& chunk);
    void read3dsNamedObject(const Qx3dsChunkSpan& chunk);
    void read3dsLight(const Qx3dsChunkSpan& chunk);
    void read3dsCamera(const Qx3dsChunkSpan& chunk, std::u16string name);

    void read3dsMaterial(const Qx3dsChunkSpan& chunk);
    // Packed colour (red in the low byte); `colour` is kept when the chunk
    // holds no colour sub-chunk.
    void read3dsMaterialColor(const Qx3dsChunkSpan& chunk, std::uint32_t& colour);
    float read3dsPercentage(const Qx3dsChunkSpan& chunk);
    // The map's texture, appended to the batch; null when the map names no
    // file or its image cannot be read.
    QxTexture* read3dsTextureMap(const Qx3dsChunkSpan& chunk);
    // The resolved file of a map's file name ("" when it names none).
    std::string texture3dsFile(const std::u16string& fileName) const;
    // Asks the read's budget for the pixels of every picture the editor
    // chunk's materials name, from their headers, before the first is
    // decoded; throws the budget's refusal. The input is left where it was.
    void reserve3dsPictures(const Qx3dsChunkSpan& editor);

    void read3dsTriangleMesh(const Qx3dsChunkSpan& chunk);
    // Pays for one more figure of `triangles` triangles before it is built;
    // throws the budget's refusal when the read's budget is spent.
    void reserve3dsFigure(std::uint64_t triangles);

    // Applies the read's axis option to what it appended.
    void turnYUpToZUp();

    QxFileReadContext& context_;
    Qx3dsReadResult& result_;
    Qx3dsInputFile input_;
    // The batch's figure count before the read.
    std::size_t firstFigure_;
    // The group node of the object being read.
    QxGroupNode* currentGroup_ = nullptr;
    // The maps of the materials this read created, by material name.
    std::map<std::u16string, TextureSlots> textureMaps_;
};

// A float colour component as a byte: trunc(f × 256), at most 255, and 0
// for negative values.
std::uint8_t floatColourByte(float f);
