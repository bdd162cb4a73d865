#pragma once
// The state of one VRML 1.0 export: the output, the document, the names of
// the files beside the .wrl, the point figures gathered by material, the
// axis option and the export's table of texture tags (each texture's number
// in the document's list and whether its PNG file is written yet).
//
// Lines are given with "\n" ends and written with "\r\n". Numbers are
// written without the process's locale.

#include "geometry/Qx3DPoint.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class CMy3DViewDoc;
class QxExportOutput;
class QxMaterial;
class QxTexture;

struct QxVrmlTextureTag {
    int number = 0;       // position in the document's texture list, from 0
    bool written = false; // its PNG file is written
};

using QxVrmlTextureTags = std::unordered_map<const QxTexture*, QxVrmlTextureTag>;

// One tag per texture of the document's list, not yet written.
QxVrmlTextureTags makeVrmlTextureTags(const CMy3DViewDoc& document);

class QxVrmlWriteContext {
public:
    // `path` is the .wrl file's final name: the texture files go beside it.
    QxVrmlWriteContext(CMy3DViewDoc& document, QxExportOutput& file, const std::string& path,
                       bool topZtoY, bool sdivByLattice);
    QxVrmlWriteContext(const QxVrmlWriteContext&) = delete;
    QxVrmlWriteContext& operator=(const QxVrmlWriteContext&) = delete;

    // Writes the text, each "\n" as "\r\n".
    void write(std::string_view text);
    // "%.9g" of each value, separated by blanks, then `end`.
    void numbers(std::initializer_list<double> values, std::string_view end);
    // A point turned to Y-up when the option is on, as "x y z" + end.
    void point(const Qx3DPoint& p, std::string_view end = ",\n");
    // A packed colour (red in the low byte) as "r g b" over 255.
    void colour(unsigned packed, std::string_view end);
    // The point as it is written: (y, z, x) with the option, else as stored.
    Qx3DPoint toFile(const Qx3DPoint& p) const;

    CMy3DViewDoc& document;
    QxExportOutput& file;
    std::string folder;   // without a trailing "/"
    std::string baseName; // the file name without folder and extension
    // Point figures (indices into the figure list) under their material, in
    // the order the materials were first met.
    std::vector<std::pair<const QxMaterial*, std::vector<int>>> pointsByMaterial;
    bool topZtoY = true;
    bool sdivByLattice = false;
    QxVrmlTextureTags textureTags;

private:
    std::string scratch_;
};
