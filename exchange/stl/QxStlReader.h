#pragma once
// The STL reader of the loader's ".stl" row: one file, binary or ASCII,
// becomes one triangle-mesh figure in the read batch. Files are read on the
// loader thread. From 2^17 triangles on, the triangles are gathered and
// welded at once; below, binary records are added as they are read, and
// ASCII files too small for 2^17 facets are parsed while a one-worker pool
// adds the triangles in batches of 1000, in file order.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "geometry/Qx3DTriangle.h"

class QxStlReadBuffer;
struct QxFileReadContext;

inline constexpr std::size_t kStlAsciiBatchTriangles = 1000;

// True when a file of `fileSize` bytes whose count field holds `count` is
// binary: 84 + 50 * count equals the size, computed without wrapping.
bool isBinaryStlSize(std::uint32_t count, std::uint64_t fileSize);

// Appends one triangle-mesh figure (the document's first material, smooth
// shading off) to the batch; every solid of an ASCII file goes into it. False
// without message when the file cannot be opened or the read was stopped;
// false with the damaged-file message for text that holds no facet or ends
// inside a facet; false with "Unexpected error." when reading or building
// the mesh failed (nothing is appended then). A file whose facets all
// collapsed, or a binary file of none, appends nothing and returns true.
bool readStlFile(QxFileReadContext& context);

// The facets of an ASCII file after its first line: each complete triangle
// goes into the current batch, handed over at every 1000 triangles and once
// more (of any size) at the end. `step` gets the bytes consumed after every
// facet and returns true to stop: then the pending batch is dropped and the
// result is false. A line that cannot be read as expected ends the facets;
// lines holding only blanks and tabs are passed over, and so are the
// "solid" and "endsolid" lines, so that every solid of a file is read.
// `brokenFacet` (when given) tells whether the facets ended inside a facet
// whose corners could not all be read (a cut or damaged file).
bool readStlAsciiFacets(QxStlReadBuffer& buffer,
                        const std::function<void(std::vector<Qx3DTriangle>&&)>& handOver,
                        const std::function<bool(std::uint64_t consumed)>& step,
                        bool* brokenFacet = nullptr);
