// Collada cameras into eye positions and lights into light figures, and the
// fit of the perspective eye positions to the scene.

#include "exchange/collada/QxColladaImportSteps.h"
#include "exchange/collada/QxColladaParsers.h"

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "document/QxViewpoint.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "geometry/QxCamera.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// Turns the cameras a node instances into eye positions and its lights into light figures, both
// placed by the node's world matrix and the import's axis mapping. Cameras take two passes:
// convertColladaCameras places and turns each eye and leaves a pointer to it on the camera record,
// and fitColladaCameras follows these pointers to fit the perspective views to the scene. The
// second pass measures the figures in the batch, so it has to run once they are there. A url that
// the file does not define is recorded as skipped and the remaining ones are still converted.
constexpr double colladaDegreesPerRadian = 57.29577951308232;

// Columns 0 to 2 hold the directions of the node's axes and column 3 its position. The axis
// mapping only swaps and negates components, so it serves directions as well as points: under axis
// code 1 the direction (0, 0, 1) becomes (0, -1, 0).
Qx3DPoint colladaMappedColumn(const QxColladaMatrix4& w, int column,
                              const QxColladaParseContext& context) {
    double x = w.at(0, column), y = w.at(1, column), z = w.at(2, column);
    colladaMapAxis(context, x, y, z);
    return {x, y, z};
}

// Names an instance whose url the file does not define, and passes it over.
void skipUndefinedColladaInstance(QxColladaParseContext& context, std::string_view element,
                                  std::string_view kind, std::u16string_view url) {
    std::string cause(kind);
    cause += " #";
    // At most 40 characters of the url are shown, and blanks, control characters and anything
    // beyond ASCII become question marks, so "cam 1" is reported as "camera #cam?1 not defined".
    for (const char16_t c : url.substr(0, 40))
        cause.push_back(c > 0x20 && c < 0x7f ? static_cast<char>(c) : '?');
    context.read->batch.skipped.add(element, 1, cause + " not defined");
}

} // namespace

void convertColladaCameras(const QxColladaMatrix4& world, QxColladaNode& node,
                           QxColladaParseContext& context) {
    for (const std::u16string& url : node.cameraUrls) {
        const std::int64_t at = colladaFindId(context.cameraMap, url);
        if (at < 0) {
            // A camera the file does not define is passed over by name.
            skipUndefinedColladaInstance(context, "instance_camera", "camera", url);
            continue;
        }
        QxColladaCamera& camera = *context.cameras[static_cast<std::size_t>(at)];
        // A tenth of the clip depth, but never below 1e-05: near 1 and far 101 give 10, while a
        // far plane at or before the near plane gives the minimum. A NaN passes through std::max
        // here and is caught by the isfinite test below.
        const double radius = std::max((camera.zfar - camera.znear) * 0.1, 1e-05);
        auto eye = std::make_unique<QxViewpoint>(camera.name);
        eye->perspective = camera.isPerspective;
        double ox = 0, oy = 0, oz = 0;
        world.transformPoint(ox, oy, oz);
        // Mapped like the position: a camera whose clip range gives the
        // smallest radius keeps this centre as its place when the eye cannot
        // be moved below.
        colladaMapAxis(context, ox, oy, oz);
        // The eye is changed by way of a working camera: its settings are applied to the camera,
        // changed there and read back.
        QxCamera working;
        eye->applyToCamera(working);
        working.setViewRangeBySphere(Qx3DPoint(ox, oy, oz), std::isfinite(radius) ? radius : 1e-05,
                                     false);
        eye->setFromCamera(working);
        if (camera.isPerspective) {
            // The eye keeps half an opening angle. An angle of 0 counts as not given and yields to
            // the other one; with both given the smaller counts, so 60 and 40 give 20. With
            // neither, the angle already in the eye stays.
            if (camera.xfov == 0.0 && camera.yfov != 0.0)
                eye->perspectiveAngle = camera.yfov / 2.0;
            else if (camera.yfov == 0.0 && camera.xfov != 0.0)
                eye->perspectiveAngle = camera.xfov / 2.0;
            else if (camera.xfov != 0.0 && camera.yfov != 0.0)
                eye->perspectiveAngle = std::min(camera.xfov, camera.yfov) / 2.0;
        }
        const Qx3DPoint position = colladaMappedColumn(world, 3, context);
        const Qx3DPoint up = colladaMappedColumn(world, 1, context);
        // A Collada camera looks along its negative z axis, so this column points backwards, away
        // from the scene.
        const Qx3DPoint axis = colladaMappedColumn(world, 2, context);
        const double h = std::sqrt(axis.x * axis.x + axis.y * axis.y);
        double azimuth = 0.0, elevation = 0.0;
        // For a nearly vertical axis x and y are too small to give a meaningful azimuth, so it
        // stays 0 and only the sign of z picks the elevation.
        if (h < 1e-6) {
            elevation = axis.z >= 0.0 ? -M_PI / 2.0 : M_PI / 2.0;
        } else {
            // The sign is turned because a positive setRotationY carries the x axis towards
            // negative z. For the axis (0, 1, 1), h is 1, the elevation -45 degrees and the
            // azimuth 90, and rz * ry then carries the x axis onto that direction.
            elevation = -std::atan2(axis.z, h);
            azimuth = std::atan2(axis.y, axis.x);
        }
        QxColladaMatrix4 rz, ry;
        rz.setRotationZ(azimuth);
        ry.setRotationY(elevation);
        const QxColladaMatrix4 r = rz * ry;
        // The turned z axis is the up direction these two angles alone would give; its angle to
        // the camera's real up becomes the first view angle.
        double tx = 0, ty = 0, tz = 1;
        r.transformPoint(tx, ty, tz);
        // Rounding can push the product of two unit vectors just past 1, where acos would return
        // NaN.
        const double dot = std::clamp(tx * up.x + ty * up.y + tz * up.z, -1.0, 1.0);
        eye->viewAngle1 = std::acos(dot) * colladaDegreesPerRadian;
        eye->viewAngle2 = elevation * colladaDegreesPerRadian;
        eye->viewAngle3 = azimuth * colladaDegreesPerRadian;
        eye->applyToCamera(working);
        Qx3DPoint oldEye, direction, oldUp;
        // Only the eye point is replaced; direction and up stay as the angles set them.
        if (working.getEyePointAndDirection(oldEye, direction, oldUp))
            working.setEyePointAndDirection(position, direction, oldUp);
        eye->setFromCamera(working);
        // The pointer is taken before the move and stays valid afterwards, since only ownership
        // passes to the batch. It must not outlive the batch's eye position.
        camera.eyePosition = eye.get();
        context.read->batch.eyePositions.push_back(std::move(eye));
    }
}

void convertColladaLights(const QxColladaMatrix4& world, QxColladaNode& node,
                          QxColladaParseContext& context) {
    for (const std::u16string& url : node.lightUrls) {
        const std::int64_t at = colladaFindId(context.lightMap, url);
        if (at < 0) {
            // As an undefined camera: the rest of the scene is read.
            skipUndefinedColladaInstance(context, "instance_light", "light", url);
            continue;
        }
        const QxColladaLight& record = *context.lights[static_cast<std::size_t>(at)];
        if (record.kind == 2)
            continue; // ambient lights are not kept
        auto light = std::make_unique<QxLight>();
        // Kind 0 becomes a point light and any other kind that gets this far a parallel one.
        light->kind = record.kind == 0 ? kLightPoint : kLightParallel;
        light->colour = colladaPackColor(colladaLightByte(record.r), colladaLightByte(record.g),
                                         colladaLightByte(record.b));
        // The direction comes from two transformed points, the light's origin and a point one unit
        // along its negative z axis, so the translation cancels out. A node moved by (5, 0, 0)
        // gives (5, 0, 0) and (5, 0, -1), hence (0, 0, -1) when the axes are unchanged. Scaling in
        // the world matrix shows in the length, which is not normalised.
        double px = 0, py = 0, pz = 0, tx = 0, ty = 0, tz = -1;
        world.transformPoint(px, py, pz);
        world.transformPoint(tx, ty, tz);
        colladaMapAxis(context, px, py, pz);
        colladaMapAxis(context, tx, ty, tz);
        light->position = Qx3DPoint(px, py, pz);
        light->direction = Qx3DPoint(tx - px, ty - py, tz - pz);
        light->attenuation[0] = record.constantAttenuation;
        light->attenuation[1] = record.linearAttenuation;
        light->attenuation[2] = record.quadraticAttenuation;
        light->power = record.intensity;
        auto figure = std::make_unique<QxLightFigure>();
        figure->setShape(light.release());
        figure->setMaterial(context.read->firstMaterial);
        // The group gets a plain pointer, while the batch takes ownership of the figure just
        // below.
        if (node.groupNode != nullptr)
            node.groupNode->addMember(figure.get(), true);
        context.read->batch.figures.push_back(std::move(figure));
    }
}

void fitColladaCameras(QxColladaParseContext& context) {
    const QxNativeReadBatch& batch = context.read->batch;
    bool any = batch.hasDocumentBox;
    // Elements 0 to 2 are the maxima and 3 to 5 the minima, as the merging below shows. Without a
    // document box the copied values do not count, because the first figure overwrites them.
    double box[6];
    std::copy(std::begin(batch.documentBox), std::end(batch.documentBox), box);
    for (const auto& figure : batch.figures) {
        double b[6];
        figure->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        for (int k = 0; k < 3; ++k) {
            box[k] = any ? std::max(box[k], b[k]) : b[k];
            box[k + 3] = any ? std::min(box[k + 3], b[k + 3]) : b[k + 3];
        }
        any = true;
    }
    if (!any)
        return; // no figure: the eye positions stay as converted
    // Half the diagonal of the box: sides of 6, 8 and 0 give 5.
    const double sceneRadius =
        std::sqrt(std::pow((box[0] - box[3]) / 2, 2) + std::pow((box[1] - box[4]) / 2, 2) +
                  std::pow((box[2] - box[5]) / 2, 2));
    // A scene shrunk to one point, or a box with infinite or NaN limits, gives no usable size, so
    // the eyes stay as converted.
    if (!std::isfinite(sceneRadius) || sceneRadius <= 0.0)
        return;
    for (const auto& camera : context.cameras) {
        QxViewpoint* eye = camera->eyePosition;
        // The near distance is a divisor below, and this form of the test also refuses NaN.
        if (eye == nullptr || !eye->perspective || !(camera->znear > 0.0))
            continue;
        QxCamera working;
        eye->applyToCamera(working);
        Qx3DPoint eyePoint, direction, up;
        // The eye point is kept from before the view range changes and put back afterwards, so the
        // fit does not move the camera.
        if (!working.getEyePointAndDirection(eyePoint, direction, up))
            continue;
        Qx3DPoint centre;
        double radius = 0.0;
        working.getViewRangeBySphere(centre, radius, true);
        // The centre of the view sphere stays and only its radius becomes that of the scene.
        working.setViewRangeBySphere(centre, sceneRadius, true);
        working.setZoomAndPan(working.perspectiveNear / camera->znear, 0.0, 0.0);
        Qx3DPoint ignored;
        if (working.getEyePointAndDirection(ignored, direction, up))
            working.setEyePointAndDirection(eyePoint, direction, up);
        eye->setFromCamera(working);
    }
}
