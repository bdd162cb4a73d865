#pragma once
// The Collada 1.4.1 writer: the whole scene of a document as one `.dae`
// file (cameras, lights, images beside the file as PNG, materials and
// effects, geometries, skins, the group/joint tree as the visual scene and
// the joint animations), written at animation position 0. The document is
// left as it was, also when the write fails.

#include <string>

class CMy3DViewDoc;

struct QxColladaWriteOptions {
    // "Y_UP" with every position and direction (x, y, z) written as (x, z, −y).
    bool topZtoY = false;
    // Subdivision surfaces as their control lattice rather than refined.
    bool sdivByLattice = false;
    int versionMajor = 0;
    int versionMinor = 0;
    // Degrees per arc step (1 … 180).
    int divAngle = 10;
};

// The file's text; the document's textures are written as PNG files into
// the folder of `path`. Throws QxException<int> when an image cannot be
// written (the document is restored first).
std::string colladaBuildDocumentText(CMy3DViewDoc& document, const std::string& path,
                                     const QxColladaWriteOptions& options);
// Builds the text and replaces the file only once it is completely written;
// false (an existing file kept) when it cannot be written.
bool colladaWriteDocument(CMy3DViewDoc& document, const std::string& path,
                          const QxColladaWriteOptions& options);
