#pragma once
// "各種情報表示(&I)..." (32799): figure counts by kind, totals of vertices,
// segments and faces, the coordinate range and the sizes of the document's
// other lists, as the text of the information window (dialog 143). Hidden
// figures are counted like visible ones. Qt-free.

#include <cstdint>
#include <string>

class CMy3DViewDoc;

struct QxDocumentInformation {
    std::int32_t figures = 0;
    std::int32_t selected = 0;
    std::int32_t points = 0;
    std::int32_t lineSegments = 0;
    std::int32_t triangles = 0;
    std::int32_t polylines = 0;
    std::int32_t triangleMeshes = 0;
    std::int32_t metaballs = 0;
    std::int32_t curves = 0;
    std::int32_t surfaces = 0;
    std::int32_t subdivisionSurfaces = 0;
    std::int32_t heightMaps = 0;
    std::int32_t arcs = 0;
    std::int32_t texts = 0;
    std::int32_t partFigures = 0;
    std::int32_t lights = 0;
    std::int32_t cameraPaths = 0;
    std::int32_t joints = 0;
    std::int32_t vertexTotal = 0;
    std::int32_t segmentTotal = 0;
    std::int32_t faceTotal = 0;
    // Minimum x, y, z and maximum x, y, z of every figure's box.
    double minimum[3] = {9999999999.0, 9999999999.0, 9999999999.0};
    double maximum[3] = {-9999999999.0, -9999999999.0, -9999999999.0};
    std::int32_t materials = 0;
    std::int32_t textures = 0;
    std::int32_t groupsAndJoints = 0;
    std::int32_t partDefinitions = 0;
    std::int32_t eyePositions = 0;
    // The world system included.
    std::int32_t coordinateSystems = 0;
};

QxDocumentInformation gatherDocumentInformation(CMy3DViewDoc& document);

// Lines end in CR LF, the last one without; the range and totals only when
// the document holds figures; coordinates as printf's "%g" writes them.
std::u16string composeDocumentInformation(const QxDocumentInformation& info);

// The information window's form: the text shown read-only.
struct QxInformationForm {
    std::u16string text;
};

// 32799: composes the text and runs the installed dialog of the form (nothing
// without one).
void showDocumentInformation(CMy3DViewDoc& document);
