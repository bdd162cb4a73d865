// The 3DS write: the file, cameras, figures and lights.

#include "exchange/threeds/Qx3dsFileWriter.h"
#include "exchange/threeds/Qx3dsWriter.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxMeshConversion.h"
#include "document/QxSDivConversion.h"
#include "document/QxViewManagerServices.h"
#include "document/QxViewpoint.h"
#include "exchange/common/QxExportFrame.h"
#include "exchange/threeds/Qx3dsChunkIds.h"
#include "exchange/threeds/Qx3dsMainView.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxCamera.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <cmath>

namespace {

// Turns radians into the degrees in which spot angles are written.
inline constexpr double k3dsWriterRadiansToDegrees = 57.2957795130823;

// A light channel times the power: truncated, within 0 … 255.
std::uint8_t scaledChannel3ds(std::uint32_t colour, int shift, double power) {
    // Channel 200 at power 1.5 gives 300 and is held to 255; at power 0.5 it gives 100. The
    // negated comparison below also sends NaN to 0 before the cast.
    const double value = std::trunc(static_cast<double>((colour >> shift) & 0xFF) * power);
    if (!(value > 0.0))
        return 0;
    return value > 255.0 ? 255 : static_cast<std::uint8_t>(value);
}

// The folder part of a path with its trailing "/" ("" for a bare name).
std::string folderOf3dsPath(const std::string& path) {
    // "/a/b.3ds" gives "/a/"; the slash is kept so that a file name can be appended directly.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

// The two export options are copied here, so one write keeps the same axes and subdivision choice
// throughout.
Qx3dsWriter::Qx3dsWriter(CMy3DViewDoc& document, const std::string& path)
    : document_(document), folder_(folderOf3dsPath(path)),
      topZtoY_(document.exchangeOptions.threeDs.outputTopZtoY),
      sdivByLattice_(document.exchangeOptions.threeDs.outputSDivSurfaceByLattice) {}

// Call it once per writer: the buffer is not emptied, so a second call would append a second main
// chunk. The returned reference points into the writer and lasts only as long as it does.
const std::vector<std::uint8_t>& Qx3dsWriter::write() {
    const std::size_t mainChunk = out_.begin3dsChunk(Qx3dsChunk::main);
    const std::size_t version = out_.begin3dsChunk(Qx3dsChunk::version);
    out_.write3dsDword(3);
    out_.end3dsChunk(version);
    const std::size_t editor = out_.begin3dsChunk(Qx3dsChunk::editor);
    // Materials go first because a reader that walks the editor chunk in file order, as
    // Qx3dsReader does, then has them before the objects.
    write3dsMaterials();
    write3dsCameras();
    write3dsFigures();
    // Ended from the inside out: each length runs to the current end of the buffer, so the main
    // chunk must be closed last.
    out_.end3dsChunk(editor);
    out_.end3dsChunk(mainChunk);
    return out_.bytes();
}

// With the option set, (1, 2, 3) becomes (2, 3, 1). Qx3dsReader::turnYUpToZUp maps (x, y, z) to
// (z, x, y), which gives (1, 2, 3) back.
Qx3DPoint Qx3dsWriter::turned(const Qx3DPoint& p) const {
    // Z-up to Y-up: x' = y, y' = z, z' = x.
    return topZtoY_ ? Qx3DPoint(p.y, p.z, p.x) : p;
}

void Qx3dsWriter::write3dsPoint(const Qx3DPoint& p) {
    // Turned in double precision first, then narrowed to the 32-bit floats of the file.
    const Qx3DPoint q = turned(p);
    out_.write3dsFloat(static_cast<float>(q.x));
    out_.write3dsFloat(static_cast<float>(q.y));
    out_.write3dsFloat(static_cast<float>(q.z));
}

void Qx3dsWriter::write3dsCameras() {
    // Each eye position is applied to a copy of the main view's camera (its
    // viewport and orientation), so the main view never changes.
    QxCamera base;
    // Without a view manager or a main view, the default-constructed camera serves as the base.
    if (QxViewManagerServices* views = document_.viewManager())
        if (const QxCamera* main = mainViewCamera3ds(*views))
            base = *main;
    for (const auto& eye : document_.getEyePositions()) {
        const std::size_t object = out_.begin3dsChunk(Qx3dsChunk::namedObject);
        out_.write3dsString(eye->name);
        const std::size_t cameraChunk = out_.begin3dsChunk(Qx3dsChunk::camera);
        // A parallel eye position is written as seen in perspective.
        QxViewpoint view(*eye);
        if (!view.perspective) {
            view.perspective = true;
            // An eye position with no usable angle borrows the base camera's, converted from
            // radians to degrees.
            if (view.perspectiveAngle <= 0.0)
                view.perspectiveAngle = base.perspectiveAngle * k3dsWriterRadiansToDegrees;
        }
        QxCamera camera = base;
        view.applyToCamera(camera);
        Qx3DPoint position(0.0, 0.0, 0.0);
        Qx3DPoint direction(0.0, 0.0, 0.0);
        Qx3DPoint up(0.0, 0.0, 0.0);
        if (camera.getEyePointAndDirection(position, direction, up))
            direction = direction.normalized();
        write3dsPoint(position);
        // The target lies one unit along the view direction, so it tells where the camera looks
        // but not how far away.
        write3dsPoint(position + direction);
        // The bank is the eye position's own first view angle (degrees).
        out_.write3dsFloat(static_cast<float>(eye->viewAngle1));
        // Asks the eye position itself, not the adjusted copy, so a parallel one still gives 1. A
        // perspective one gives twice its angle: 22.5 is written as 45.
        out_.write3dsFloat(eye->perspective ? static_cast<float>(2.0 * eye->perspectiveAngle) : 1.0f);
        out_.end3dsChunk(cameraChunk);
        out_.end3dsChunk(object);
    }
}

// Meshes and lights are written directly. Surfaces and height fields are first turned into a
// temporary mesh, which is written after the switch under the original figure's group and freed at
// the end of the round. Hidden figures and other types write nothing.
void Qx3dsWriter::write3dsFigures() {
    for (QxModelFigure* figure : document_.getFigureList()) {
        if (!figure->isVisible())
            continue;
        // Stays null for figures written directly or not at all, which keeps the call after the
        // switch from writing a mesh twice.
        std::unique_ptr<QxTriangleMeshFigure> converted;
        switch (figure->getType()) {
        case kFigureTriangleMesh:
            write3dsTriangleMesh(static_cast<const QxTriangleMeshFigure&>(*figure), figure->getGroup());
            break;
        case kFigureNurbsSurface: {
            auto& surface = static_cast<QxNurbsSurfaceFigure&>(*figure);
            converted = makeMeshFigureFromSurface(surface, surface.drawPrecision, surface.drawPrecision);
            break;
        }
        case kFigureSDivSurface:
            converted = makeMeshFigureFromFigure(static_cast<QxSDivSurfaceFigure&>(*figure), sdivByLattice_);
            break;
        case kFigureHeightField:
            converted = makeMeshFigureFromHeightField(static_cast<const QxHeightFieldFigure&>(*figure));
            break;
        case kFigureLight:
            write3dsLight(static_cast<const QxLightFigure&>(*figure));
            break;
        default:
            break;
        }
        if (converted != nullptr)
            write3dsTriangleMesh(*converted, figure->getGroup());
    }
    // The metaballs together give one mesh, which belongs to no figure and so has no group.
    if (std::unique_ptr<QxTriangleMeshFigure> field = document_.metaballs().makeTriangleMeshFromMetaSurface())
        write3dsTriangleMesh(*field, nullptr);
}

void Qx3dsWriter::write3dsLight(const QxLightFigure& figure) {
    const QxLight& light = figure.getLight();
    // Counted up before use, so the first light is "LIGHT1"; hidden lights take no number.
    ++lightCounter_;
    const std::size_t object = out_.begin3dsChunk(Qx3dsChunk::namedObject);
    out_.write3dsString(numbered3dsName(u"LIGHT", lightCounter_));
    const std::size_t lightChunk = out_.begin3dsChunk(Qx3dsChunk::light);
    write3dsPoint(light.position);
    out_.write3dsColorChunk(static_cast<std::uint32_t>(scaledChannel3ds(light.colour, 0, light.power)) |
                            static_cast<std::uint32_t>(scaledChannel3ds(light.colour, 8, light.power)) << 8 |
                            static_cast<std::uint32_t>(scaledChannel3ds(light.colour, 16, light.power)) << 16);
    // Only a spotlight is written as one; every other kind as a point light.
    if (light.kind == kLightSpot) {
        const std::size_t spot = out_.begin3dsChunk(Qx3dsChunk::spotlight);
        // The file wants a target point, so the direction is added to the position; the reader
        // subtracts it again.
        write3dsPoint(light.position + light.direction);
        const double extent = light.spotExtent * k3dsWriterRadiansToDegrees;
        // An extent of 45 degrees with a start ratio of 2/3 gives hotspot 30 and falloff 15, whose
        // sum is the extent again.
        const double hotspot = extent * light.spotAttenuationStartRatio;
        out_.write3dsFloat(static_cast<float>(hotspot));
        out_.write3dsFloat(static_cast<float>(extent - hotspot));
        out_.end3dsChunk(spot);
    }
    out_.end3dsChunk(lightChunk);
    out_.end3dsChunk(object);
}

void write3dsFile(CMy3DViewDoc& document, QxExportOutput& out, const std::string& path) {
    Qx3dsWriter writer(document, path);
    // The bytes belong to the writer, which therefore has to live until they are written out.
    const std::vector<std::uint8_t>& bytes = writer.write();
    out.write(bytes.data(), bytes.size());
}
