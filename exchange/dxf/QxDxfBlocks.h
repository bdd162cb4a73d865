#pragma once
// Block references and dimensions of a DXF file, which become part figures,
// and the resolution of references between blocks at the end of the BLOCKS
// section (self references and cycles cut).

#include "exchange/dxf/QxDxfReadState.h"

#include <string>

// INSERT: a part figure placed at the insertion point (not converted by the
// object coordinates), turned by M · Rz(rotation) and scaled by 41/42/43.
// In the ENTITIES section an unknown block makes nothing; inside a block
// (`inBlock`) the figure is made with an empty reference that the nesting
// resolution sets. The block name read is given in `blockName`. When 66 is
// 1 the ATTRIB entities up to SEQEND are read into the figure's extra data
// (tag → value). True at the end of the file.
bool readDxfInsert(QxDxfReadState& state, QxDxfFigureList& out, std::u16string& blockName,
                   bool inBlock);
// DIMENSION: a part figure of an earlier block at the default placement,
// made only when the flags hold 32.
bool readDxfDimension(QxDxfReadState& state, QxDxfFigureList& out);

// What one block's INSERTs referred to: block names and the positions of
// their part figures in the block's figure list.
struct QxDxfBlockNesting {
    std::vector<std::u16string> names;
    std::vector<std::size_t> positions;
};

// The deepest nesting of block references kept.
inline constexpr int maxDxfBlockNesting = 64;

// Resolves the nested references of the blocks read so far (one
// depth-first walk, cutting a reference that would close a cycle), counts
// the figures each block expands to (refusing the read, QxDxfReadRefused,
// when one passes the budget's figure limit), removes the part figures
// left without a part from their blocks and clears the nesting lists.
void resolveDxfBlockNesting(QxDxfReadState& state, std::vector<QxDxfBlockNesting>& nesting);
