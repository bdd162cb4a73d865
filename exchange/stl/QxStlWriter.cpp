// The binary and ASCII STL writers.

#include "exchange/stl/QxStlWriter.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxMeshConversion.h"
#include "document/QxSDivConversion.h"
#include "exchange/common/QxExchangeNumbers.h"
#include "exchange/common/QxExportFrame.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxTriangleFigure.h"
#include "metaball/QxMetaballDocument.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "geometry/QxTextConversion.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <memory>
#include <vector>

namespace {

// Compared with the length of the vector getNormal() returns, so a triangle collapsed to a line or
// a point is written with the normal 0 0 0 and not with the result of dividing by a length near
// zero.
constexpr double kStlNormalFloor = 1e-12;

// x' = y, y' = z, z' = x: exact, so the written numbers are those a turned
// figure would give.
Qx3DPoint stlTurned(const Qx3DPoint& p, bool turnToYUp) {
    // The point (1, 2, 3) becomes (2, 3, 1), and the up direction (0, 0, 1) becomes (0, 1, 0). The
    // axes are only cycled, not mirrored, so a triangle keeps its winding.
    return turnToYUp ? Qx3DPoint(p.y, p.z, p.x) : p;
}

// Turns the corners only. The facet writers take the normal from the turned corners, so a triangle
// must pass through here before it reaches them and the normal must not be turned a second time.
Qx3DTriangle stlTurned(const Qx3DTriangle& t, bool turnToYUp) {
    return {stlTurned(t.getVertex0(), turnToYUp), stlTurned(t.getVertex1(), turnToYUp),
            stlTurned(t.getVertex2(), turnToYUp)};
}

// Unit normal of the corner order; zero when shorter than 1e-12.
Qx3DPoint stlNormal(const Qx3DTriangle& t) {
    const Qx3DPoint n = t.getNormal();
    return n.length() < kStlNormalFloor ? Qx3DPoint() : n.normalized();
}

// Narrows to a 32-bit float and stores it low byte first by shifting, so the file is the same on
// any host byte order. The value 1.0 has the bits 0x3F800000 and is stored as 00 00 80 3F.
void stlPutFloat(unsigned char* out, double value) {
    const auto f = static_cast<float>(value);
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

void stlPutPoint(unsigned char* out, const Qx3DPoint& p) {
    stlPutFloat(out, p.x);
    stlPutFloat(out + 4, p.y);
    stlPutFloat(out + 8, p.z);
}

// Lays out one record: normal at byte 0, corners at 12, 24 and 36, the two attribute bytes at 48
// and 49. It is filled as raw bytes because a struct of twelve floats and a 16-bit field would
// usually be padded to 52 bytes, which would shift every later record. `turned` must already have
// its final axes.
void writeStlRecord(const Qx3DTriangle& turned, QxExportOutput& out, unsigned char attribute) {
    unsigned char record[50];
    stlPutPoint(record, stlNormal(turned));
    stlPutPoint(record + 12, turned.getVertex0());
    stlPutPoint(record + 24, turned.getVertex1());
    stlPutPoint(record + 36, turned.getVertex2());
    record[48] = attribute;
    record[49] = attribute;
    out.write(record, sizeof record);
}

// Puts a blank before each number, which is why the callers append "facet normal" and "vertex"
// without one at the end. The values are passed on as doubles, not narrowed to float first as in
// the binary form.
void stlAppendNumbers(std::string& line, const Qx3DPoint& p) {
    for (const double v : {p.x, p.y, p.z}) {
        line += ' ';
        appendExchangeNumberG(line, v, 10);
    }
}

// `text` is scratch space kept between facets (no allocation per facet).
void writeStlAsciiFacet(const Qx3DTriangle& turned, QxExportOutput& out, std::string& text) {
    text = "facet normal";
    stlAppendNumbers(text, stlNormal(turned));
    text += "\r\nouter loop\r\n";
    for (const Qx3DPoint* p : {&turned.getVertex0(), &turned.getVertex1(), &turned.getVertex2()}) {
        text += "vertex";
        stlAppendNumbers(text, *p);
        text += "\r\n";
    }
    text += "endloop\r\nendfacet\r\n";
    out.write(text);
}

// The temporary mesh of a surface-like figure; null for the other kinds and
// when the converter gives none.
std::unique_ptr<QxTriangleMeshFigure> makeStlTemporaryMesh(QxModelFigure& figure, bool lattice) {
    // The type value decides the static_cast, so a new case must name the class that really
    // carries that type. Triangles and triangle meshes fall to the default because
    // collectStlPieces takes them directly. `lattice` matters for subdivision surfaces only.
    switch (figure.getType()) {
    case kFigureNurbsSurface: {
        auto& surface = static_cast<QxNurbsSurfaceFigure&>(figure);
        return makeMeshFigureFromSurface(surface, surface.drawPrecision, surface.drawPrecision);
    }
    case kFigureSDivSurface:
        return makeMeshFigureFromFigure(static_cast<QxSDivSurfaceFigure&>(figure), lattice);
    case kFigureHeightField:
        return makeMeshFigureFromHeightField(static_cast<const QxHeightFieldFigure&>(figure));
    default:
        return nullptr;
    }
}

// One written item: a document figure or a temporary mesh.
struct StlPiece {
    // Either `triangle` or `mesh` is set in a collected piece, never both. `mesh` points at a
    // document figure or at the object `temporary` owns; that object stays where it is when the
    // piece is moved, so the pointer survives growth of the vector.
    const QxTriangleFigure* triangle = nullptr;
    const QxTriangleMeshFigure* mesh = nullptr;
    std::unique_ptr<QxTriangleMeshFigure> temporary;
};

// Keeps the order of the figure list and puts the metaball mesh last. The pieces borrow the
// document's figures, so those must stay alive and unchanged until the last facet is written.
std::vector<StlPiece> collectStlPieces(CMy3DViewDoc& document, bool lattice) {
    std::vector<StlPiece> pieces;
    for (QxModelFigure* figure : document.getFigureList()) {
        if (!figure->isVisible())
            continue;
        StlPiece piece;
        if (figure->getType() == kFigureTriangle)
            piece.triangle = static_cast<const QxTriangleFigure*>(figure);
        else if (figure->getType() == kFigureTriangleMesh)
            piece.mesh = static_cast<const QxTriangleMeshFigure*>(figure);
        else if ((piece.temporary = makeStlTemporaryMesh(*figure, lattice)))
            piece.mesh = piece.temporary.get();
        // Kinds without a triangle form and converters that gave null leave both pointers empty.
        // Dropping them here is what lets writeStlFile dereference `mesh` whenever `triangle` is
        // null.
        if (piece.triangle != nullptr || piece.mesh != nullptr)
            pieces.push_back(std::move(piece));
    }
    if (auto metaball = document.metaballs().makeTriangleMeshFromMetaSurface()) {
        StlPiece piece;
        piece.temporary = std::move(metaball);
        piece.mesh = piece.temporary.get();
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// A figure without a mesh counts as 0, just as writeStlBinaryFacets writes no record for it. The
// two must agree, or the count field would not match the records that follow.
std::uint32_t stlFaceCount(const QxTriangleMeshFigure& figure) {
    const QxTriangleMesh* mesh = figure.getMesh();
    return mesh == nullptr ? 0 : static_cast<std::uint32_t>(mesh->getFaceCount());
}

} // namespace

std::string makeStlHeader(const std::string& fileName) {
    std::string header(80, ' ');
    // A name that is not UTF-8 keeps its bytes.
    if (const std::optional<std::u16string> name = convertToWide(fileName)) {
        // Only the low byte of each code unit is kept: U+0041 gives 0x41, and U+3042 gives 0x42.
        // The loop stops at the shorter of name and header, so the blanks after a short name
        // remain.
        for (std::size_t i = 0; i < name->size() && i < header.size(); ++i)
            header[i] = static_cast<char>((*name)[i] & 0xff);
    } else {
        fileName.copy(header.data(), std::min<std::size_t>(fileName.size(), header.size()));
    }
    return header;
}

void writeStlBinaryFacets(const QxTriangleMeshFigure& figure, QxExportOutput& out, bool turnToYUp) {
    const QxTriangleMesh* mesh = figure.getMesh();
    if (mesh == nullptr)
        return;
    Qx3DTriangle t;
    for (int face = 0; face < mesh->getFaceCount(); ++face) {
        // The face is copied into `t` and turned from there, so the figure's own mesh keeps its
        // coordinates.
        mesh->getTriangle(face, t);
        writeStlRecord(stlTurned(t, turnToYUp), out, 0);
    }
}

void writeStlFacets(const QxTriangleMeshFigure& figure, QxExportOutput& out, bool turnToYUp) {
    const QxTriangleMesh* mesh = figure.getMesh();
    if (mesh == nullptr)
        return;
    Qx3DTriangle t;
    std::string text;
    for (int face = 0; face < mesh->getFaceCount(); ++face) {
        mesh->getTriangle(face, t);
        writeStlAsciiFacet(stlTurned(t, turnToYUp), out, text);
    }
}

bool hasStlExportFigures(const CMy3DViewDoc& document) {
    const auto& counts = document.figureStatistics();
    // Reads the statistics and converts nothing, so it is cheap, but true does not promise a
    // facet: a converter may still give no mesh. The list has to match the kinds collectStlPieces
    // accepts.
    for (const int type : {kFigureTriangle, kFigureTriangleMesh, kFigureNurbsSurface,
                           kFigureSDivSurface, kFigureHeightField})
        if (counts[static_cast<std::size_t>(CMy3DViewDoc::statVisible + type)] != 0)
            return true;
    return document.hasMetaElements();
}

void writeStlFile(CMy3DViewDoc& document, const QxExchangeOptions::Stl& options,
                  const std::string& fileName, QxExportOutput& out) {
    const bool turn = options.outputTopZtoY;
    // Collected once, before any output, because the binary count stands ahead of the records.
    // Counting and writing then use the same temporary meshes, so no surface is converted twice.
    const std::vector<StlPiece> pieces = collectStlPieces(document, options.outputSDivSurfaceByLattice);
    if (options.outputBinary) {
        std::uint32_t count = 0;
        // Two single triangles and a mesh of 12 faces give 14, and so a file of 84 + 50 * 14 = 784
        // bytes. That is the size isBinaryStlSize tests for when a file is read.
        for (const StlPiece& piece : pieces)
            count += piece.triangle != nullptr ? 1 : stlFaceCount(*piece.mesh);
        const std::string header = makeStlHeader(fileName);
        out.write(header);
        unsigned char countBytes[4];
        for (int i = 0; i < 4; ++i)
            countBytes[i] = static_cast<unsigned char>(count >> (8 * i));
        out.write(countBytes, 4);
        for (const StlPiece& piece : pieces) {
            // A single triangle is marked with 0x20 in both attribute bytes, while mesh faces get
            // 0.
            if (piece.triangle != nullptr)
                writeStlRecord(stlTurned(piece.triangle->getTriangle(), turn), out, 0x20);
            else
                writeStlBinaryFacets(*piece.mesh, out, turn);
        }
    } else {
        // One solid encloses the facets of all pieces; they are not split into a solid per figure.
        out.write("solid KalvenModeller_solid\r\n");
        std::string text;
        for (const StlPiece& piece : pieces) {
            if (piece.triangle != nullptr)
                writeStlAsciiFacet(stlTurned(piece.triangle->getTriangle(), turn), out, text);
            else
                writeStlFacets(*piece.mesh, out, turn);
        }
        out.write("endsolid\r\n");
    }
}
