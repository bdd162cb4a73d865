#pragma once
// The state of one 3DS write and its chunk writers (Qx3dsWriter.cpp: the
// file, cameras, figures and lights; Qx3dsMaterialWriter.cpp: materials,
// the textured-material table and the JPEG maps; Qx3dsMeshWriter.cpp: mesh
// objects).

#include "exchange/threeds/Qx3dsOutputBuffer.h"

#include <string>
#include <vector>

class CMy3DViewDoc;
class Qx3DPoint;
class QxGroupNode;
class QxLightFigure;
class QxMaterial;
class QxTexture;
class QxTriangleMeshFigure;

class Qx3dsWriter {
public:
    Qx3dsWriter(CMy3DViewDoc& document, const std::string& path);
    // The whole file.
    const std::vector<std::uint8_t>& write();

private:
    // One textured material written.
    struct TexturedMaterial {
        std::u16string name;
        const QxMaterial* material;
        const QxTexture* texture;
    };

    void write3dsMaterials();
    void write3dsMaterialEntry(const std::u16string& name, const QxMaterial& material);
    void write3dsTexturedMaterials(const QxTriangleMeshFigure& figure);
    void write3dsTextureMap(std::string baseName, const QxTexture& texture);
    // The name of the table's entry for the pair; empty when none.
    std::u16string texturedMaterialName(const QxMaterial* material, const QxTexture* texture) const;

    void write3dsCameras();
    void write3dsFigures();
    void write3dsTriangleMesh(const QxTriangleMeshFigure& figure, const QxGroupNode* group);
    void write3dsLight(const QxLightFigure& figure);
    // A point as written: turned to Y-up with the axis option.
    void write3dsPoint(const Qx3DPoint& p);
    Qx3DPoint turned(const Qx3DPoint& p) const;

    CMy3DViewDoc& document_;
    Qx3dsOutputBuffer out_;
    // The folder of the 3DS file, with its trailing "/".
    std::string folder_;
    bool topZtoY_;
    bool sdivByLattice_;
    std::vector<TexturedMaterial> texturedMaterials_;
    int objectCounter_ = 0;
    int lightCounter_ = 0;
};
