// The VRML reader's driver: parsing, folding, the conversion walk, lights,
// viewpoints, the axis conversion and the failure path.

#include "exchange/vrml/QxVrmlReader.h"

#include "document/QxFileReaderTable.h"
#include "document/QxMeshConversion.h"
#include "document/QxNativeFileContext.h"
#include "document/QxViewpoint.h"
#include "exchange/common/QxCodePageText.h"
#include "exchange/common/QxReadTextureFile.h"
#include "exchange/common/QxReferencedFile.h"
#include "exchange/options/QxReadErrorImageNames.h"
#include "exchange/vrml/QxVrmlExpansion.h"
#include "exchange/vrml/QxVrmlNodeParser.h"
#include "exchange/vrml/QxVrmlSceneConversion.h"
#include "exchange/vrml/QxVrmlTokenizer.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "geometry/QxCamera.h"
#include "geometry/QxException.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Counts one record visited by a walk against the bound, and polls the
// stop request now and then.
void visitVrmlRecord(QxVrmlParseContext& context) {
    // The counter lives in the context, so both walks draw on the same allowance. Counting visits
    // rather than records matters because nested USE can multiply a small file into a huge walk.
    if (++context.visits > vrmlMaxVisits)
        throwVrmlSyntaxError();
    // The mask lets one visit in 4096 through, which keeps the poll cheap.
    if ((context.visits & 0xfff) == 0)
        checkVrmlStop(context);
}

// Translation, Scale, Rotation and MatrixTransform multiply their parent's
// matrix, once per visit (a subtree reached through USE again).
void foldVrmlTransforms(QxVrmlParseContext& context) {
    // An explicit stack in place of recursion, so that deep nesting costs heap and not thread
    // stack.
    std::vector<QxVrmlNode*> stack;
    for (const auto& node : context.topLevelNodes)
        stack.push_back(node.get());
    while (!stack.empty()) {
        QxVrmlNode* record = resolveVrmlNode(stack.back());
        stack.pop_back();
        if (record == nullptr)
            continue;
        visitVrmlRecord(context);
        // A matrix record at file level has no parent to fold into and is passed over.
        if (record->type == vrmlMatrixRecord && record->parent != nullptr)
            record->parent->matrix = record->parent->matrix * record->matrix;
        // Pushed in reverse, so that the first child is popped first. Matrix products depend on
        // order: a Translation followed by a Rotation must give the parent T * R and not R * T.
        for (auto child = record->children.rbegin(); child != record->children.rend(); ++child)
            stack.push_back(child->get());
    }
}

// Packs the colour with red in the lowest byte: (1, 0.5, 0) gives 255 and 127, that is 0x007FFF.
// The factor 255.9 with truncation lets 1.0 reach 255.
std::uint32_t vrmlLightColour(const std::array<float, 3>& rgb) {
    std::uint32_t packed = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        const double product = static_cast<double>(rgb[k]) * 255.9;
        // The range test comes before the cast, since converting NaN or a value too large for the
        // integer type is undefined; such a channel becomes 0. Moderate values above 1 wrap: 1.2
        // gives 307, and the mask leaves 51.
        const std::uint32_t byte =
            std::isfinite(product) && std::fabs(product) < 9.0e18
                ? static_cast<std::uint32_t>(static_cast<std::int64_t>(product) & 0xff)
                : 0;
        packed |= byte << (8 * k);
    }
    return packed;
}

// Transforms a point, so the translation is included. Callers that need a direction transform two
// points and subtract.
Qx3DPoint vrmlApply(const Qx3DTMatrix& m, double x, double y, double z) {
    const double p[4] = {x, y, z, 1.0};
    const std::array<double, 4> r = transformHomogeneousPoint(m, p);
    return {r[0], r[1], r[2]};
}

// The type tag selects the class for the static_cast, and the last branch takes everything else as
// a spot light. Callers must therefore pass one of the three light types, as the case labels in
// convertVrmlTree ensure.
void appendVrmlLight(QxVrmlNode& record, const Qx3DTMatrix& m, QxVrmlParseContext& context) {
    auto light = std::make_unique<QxLight>();
    bool on = true;
    if (record.type == vrmlPointLight) {
        const auto& r = static_cast<const QxVrmlPointLight&>(record);
        light->kind = kLightPoint;
        light->colour = vrmlLightColour(r.color);
        light->power = r.intensity;
        for (std::size_t i = 0; i < 3; ++i)
            light->attenuation[i] = r.attenuation[i];
        light->position = vrmlApply(m, r.location[0], r.location[1], r.location[2]);
        on = r.on;
    } else if (record.type == vrmlDirectionalLight) {
        const auto& r = static_cast<const QxVrmlDirectionalLight&>(record);
        light->kind = kLightParallel;
        light->colour = vrmlLightColour(r.color);
        light->power = r.intensity;
        light->position = vrmlApply(m, -r.direction[0], -r.direction[1], -r.direction[2]);
        light->direction = Qx3DPoint(r.direction[0], r.direction[1], r.direction[2]);
        on = r.on;
    } else {
        const auto& r = static_cast<const QxVrmlSpotLight&>(record);
        light->kind = kLightSpot;
        light->colour = vrmlLightColour(r.color);
        light->power = r.intensity;
        for (std::size_t i = 0; i < 3; ++i)
            light->attenuation[i] = r.attenuation[i];
        const Qx3DPoint at = vrmlApply(m, r.location[0], r.location[1], r.location[2]);
        light->position = at;
        // The difference of two transformed points cancels the translation and leaves the
        // direction turned and scaled by the matrix.
        light->direction = vrmlApply(m, r.location[0] + r.direction[0],
                                     r.location[1] + r.direction[1],
                                     r.location[2] + r.direction[2]) -
                           at;
        light->squareLight = false;
        // A negative angle leaves the extent the light was created with; 0 is still passed on.
        if (r.cutOffAngle >= 0.0f)
            light->setSpotExtent(r.cutOffAngle);
        // A cut-off angle of 0 would divide by zero: the default ratio stays.
        if (r.cutOffAngle > 0.0f)
            light->spotAttenuationStartRatio = r.beamWidth / r.cutOffAngle;
        on = r.on;
    }
    auto figure = std::make_unique<QxLightFigure>();
    // The release hands the light over to the figure.
    figure->setShape(light.release());
    figure->setMaterial(context.read->firstMaterial);
    if (!on)
        figure->setVisible(false); // a new figure is not selected

    appendVrmlFigure(context, std::move(figure));
}

// A viewpoint put aside during the walk. The matrix is kept as a copy because the stack entry it
// came from is gone by the time the viewpoint is used.
struct QxVrmlViewpointEntry {
    QxVrmlViewpoint* record;
    Qx3DTMatrix m;
};

// A cyclic exchange, (1, 2, 3) to (3, 1, 2): the file's y becomes z. It is a pure rotation, so
// nothing is mirrored, and it has no translation, so it serves points and directions alike.
Qx3DPoint vrmlPermuteYUpToZUp(const Qx3DPoint& p) { return {p.z, p.x, p.y}; }

// Makes one eye position per viewpoint. VRML gives a position and an orientation but no target, so
// the target is derived from the box around the figures of this read; that is why it runs after
// the walk.
void appendVrmlEyePositions(const std::vector<QxVrmlViewpointEntry>& entries,
                            std::size_t firstFigure, QxVrmlParseContext& context) {
    QxNativeReadBatch& batch = context.read->batch;
    double maxX = -1e300, maxY = -1e300, maxZ = -1e300, minX = 1e300, minY = 1e300, minZ = 1e300;
    bool any = false;
    // The batch may already hold figures from before; those below firstFigure must not move the
    // centre.
    for (std::size_t i = firstFigure; i < batch.figures.size(); ++i) {
        double bx[6];
        // The call delivers the three maxima first, then the three minima.
        batch.figures[i]->getBoundingBox(bx[0], bx[1], bx[2], bx[3], bx[4], bx[5]);
        maxX = std::max(maxX, bx[0]);
        maxY = std::max(maxY, bx[1]);
        maxZ = std::max(maxZ, bx[2]);
        minX = std::min(minX, bx[3]);
        minY = std::min(minY, bx[4]);
        minZ = std::min(minZ, bx[5]);
        any = true;
    }
    // A file with viewpoints but no figures gets a cube from -10 to 10, centred on the origin.
    if (!any) {
        maxX = maxY = maxZ = 10.0;
        minX = minY = minZ = -10.0;
    }
    const Qx3DPoint centre((maxX + minX) / 2.0, (maxY + minY) / 2.0, (maxZ + minZ) / 2.0);
    for (const QxVrmlViewpointEntry& entry : entries) {
        const QxVrmlViewpoint& r = *entry.record;
        auto eye = std::make_unique<QxViewpoint>(multiByteToWide(r.description));
        eye->perspective = true;
        eye->perspectiveAngle = 20.0;
        const Qx3DPoint p(r.position[0], r.position[1], r.position[2]);
        const Qx3DPoint e = vrmlApply(entry.m, p.x, p.y, p.z);
        // The view VRML defines for an unrotated viewpoint: looking along -z with +y up.
        Qx3DPoint d(0.0, 0.0, -1.0), u(0.0, 1.0, 0.0);
        const Qx3DPoint axis(r.orientation[0], r.orientation[1], r.orientation[2]);
        // An axis of almost no length has no direction, and a tiny angle turns nothing; in both
        // cases the default view stays.
        if (axis.length() > 1e-6 && std::fabs(r.orientation[3]) > 1e-6) {
            double ax = 0.0, ay = 0.0, az = 0.0;
            if (axisAngleToRotationAngles(axis, r.orientation[3], ax, ay, az)) {
                Qx3DTMatrix rotation;
                makeRotationMatrix(rotation, ax, ay, az);
                d = vrmlApply(rotation, d.x, d.y, d.z);
                u = vrmlApply(rotation, u.x, u.y, u.z);
            }
        }
        // Both vectors are differences of transformed points, so that the translation in the
        // matrix drops out. p - d lies behind the eye, which makes the second one point backwards.
        Qx3DPoint up = vrmlApply(entry.m, p.x + u.x, p.y + u.y, p.z + u.z) - e;
        Qx3DPoint back = vrmlApply(entry.m, p.x - d.x, p.y - d.y, p.z - d.z) - e;
        const Qx3DPoint forward = back * -1.0;
        // Projects the centre onto the line of sight. With e = (0, 0, 10), forward = (0, 0, -1)
        // and centre = (1, 2, 0), t is 10 and the target g is the origin: it keeps the viewing
        // direction instead of turning towards the centre.
        const double t = Qx3DPoint::dot(centre - e, forward);
        Qx3DPoint g = e + forward * t;
        Qx3DPoint eyePoint = e;
        // The final axis conversion in readVrmlFileWithWalkHook turns figures only, so eye
        // positions are turned here. It has to come after the target is computed, because the box
        // is still in the file's axes.
        if (context.read->options.wrl.inputTopYtoZ) {
            eyePoint = vrmlPermuteYUpToZUp(eyePoint);
            g = vrmlPermuteYUpToZUp(g);
            up = vrmlPermuteYUpToZUp(up);
            back = vrmlPermuteYUpToZUp(back);
        }
        QxCamera camera;
        eye->applyToCamera(camera);
        Qx3DPoint oldEye, oldDirection, oldUp;
        if (camera.getEyePointAndDirection(oldEye, oldDirection, oldUp))
            camera.setEyePointAndDirection(eyePoint, oldDirection, oldUp);
        eye->applyToCamera(camera);
        camera.setEyePointAndObservationPoint(g - eyePoint, eyePoint);
        eye->setFromCamera(camera);
        // The camera's frame carries +X onto the back vector and +Z onto up.
        double a1 = 0.0, a2 = 0.0, a3 = 0.0;
        if (getFrameRotationAngles(back, up, a1, a2, a3)) {
            // Radians to degrees (180 / pi). Stored after setFromCamera, so that call cannot
            // overwrite them; if no angles can be found, what it set remains.
            eye->viewAngle1 = a1 * 57.29577951308232;
            eye->viewAngle2 = a2 * 57.29577951308232;
            eye->viewAngle3 = a3 * 57.29577951308232;
        }
        batch.eyePositions.push_back(std::move(eye));
    }
}

// A record still to be visited, with the accumulated matrix of its ancestors. Each entry has its
// own matrix, since one record can be reached by several paths with different ones.
struct QxVrmlWalkEntry {
    QxVrmlNode* record;
    Qx3DTMatrix m;
};

// Walks the tree depth first and makes the figures. foldVrmlTransforms must have run before,
// because the group cases take the finished r->matrix and matrix records are not looked at again
// here.
void convertVrmlTree(QxVrmlParseContext& context) {
    std::vector<QxVrmlWalkEntry> stack;
    Qx3DTMatrix identity;
    setIdentityMatrix(identity);
    // Reversed like the children below, so that figures are appended in file order.
    for (auto node = context.topLevelNodes.rbegin(); node != context.topLevelNodes.rend(); ++node)
        stack.push_back({node->get(), identity});
    std::vector<QxVrmlViewpointEntry> viewpoints;
    const std::size_t firstFigure = context.read->batch.figures.size();
    while (!stack.empty()) {
        // Moved out of the stack before the pop, because the pushes below may reallocate the
        // storage it came from.
        QxVrmlWalkEntry entry = std::move(stack.back());
        stack.pop_back();
        QxVrmlNode* r = resolveVrmlNode(entry.record);
        if (r == nullptr)
            continue;
        visitVrmlRecord(context);
        const Qx3DTMatrix& m = entry.m;
        switch (r->type) {
        case vrmlChildren:
        case vrmlSeparator:
        case vrmlTransformSeparator:
        case vrmlGroup:
        case vrmlBillboard:
        case vrmlSwitch:
        case vrmlCollision:
        case vrmlTransform: {
            // The ancestors' matrix stands on the left, as in the fold, and one product serves all
            // children of the group.
            const Qx3DTMatrix inner = m * r->matrix;
            for (auto child = r->children.rbegin(); child != r->children.rend(); ++child)
                stack.push_back({child->get(), inner});
            break;
        }
        case vrmlViewpoint:
            // Only collected here, as eye positions need the box of all figures, including those
            // that come later in the file.
            viewpoints.push_back({static_cast<QxVrmlViewpoint*>(r), m});
            break;
        case vrmlPointLight:
        case vrmlDirectionalLight:
        case vrmlSpotLight:
            appendVrmlLight(*r, m, context);
            break;
        case vrmlShape:
            convertVrmlShape(static_cast<QxVrmlShape&>(*r), m, context);
            break;
        case vrmlPointSet:
        case vrmlIndexedLineSet: {
            // This kind of set finds its coordinates among the records around it. The result is
            // written into the record before the conversion, and replaced on each visit. Without
            // coordinates no figure is made.
            QxVrmlNode* coord = findVrmlProperty(context, r, vrmlCoordinate);
            if (r->type == vrmlPointSet)
                static_cast<QxVrmlPointSet&>(*r).coord = coord;
            else
                static_cast<QxVrmlIndexedLineSet&>(*r).coord = coord;
            if (coord != nullptr)
                convertVrmlScene(r, findVrmlProperty(context, r, vrmlMaterial), nullptr, nullptr, m,
                                 context);
            break;
        }
        case vrmlIndexedFaceSet: {
            auto& set = static_cast<QxVrmlIndexedFaceSet&>(*r);
            QxVrmlNode* material = findVrmlProperty(context, r, vrmlMaterial);
            QxVrmlNode* texture = findVrmlProperty(context, r, vrmlTexture);
            set.coord = findVrmlProperty(context, r, vrmlCoordinate);
            // Texture coordinates are looked up only when there is a texture to use them.
            if (texture != nullptr)
                set.texCoord = findVrmlProperty(context, r, vrmlTextureCoordinate);
            if (set.coord != nullptr)
                convertVrmlScene(r, material, texture, nullptr, m, context);
            break;
        }
        case vrmlBox:
        case vrmlCone:
        case vrmlCylinder:
        case vrmlSphere:
            convertVrmlScene(r, findVrmlProperty(context, r, vrmlMaterial),
                             findVrmlProperty(context, r, vrmlTexture), nullptr, m, context);
            break;
        case vrmlText:
            static_cast<QxVrmlText&>(*r).fontStyle = findVrmlProperty(context, r, vrmlFontStyle);
            convertVrmlScene(r, findVrmlProperty(context, r, vrmlMaterial), nullptr, nullptr, m,
                             context);
            break;
        // Any other type, such as a material, coordinates or a matrix record, makes no figure by
        // itself, and its children are not walked. Shapes find the properties they need through
        // findVrmlProperty.
        default:
            break;
        }
    }
    if (!viewpoints.empty())
        appendVrmlEyePositions(viewpoints, firstFigure, context);
}

} // namespace

// Finds the property record that applies to a shape, or null. The nearest level wins: a material
// beside the shape hides one in an enclosing group. The record returned still belongs to its tree.
QxVrmlNode* findVrmlProperty(QxVrmlParseContext& context, QxVrmlNode* shape, std::int32_t type) {
    QxVrmlNode* s = shape;
    // A file-level shape has no parent to climb from, so the file-level list is searched instead,
    // and only up to the shape itself: a record after it does not count.
    if (s->parent == nullptr) {
        for (const auto& node : context.topLevelNodes) {
            if (node.get() == s)
                break;
            if (node->type == type)
                return node.get();
        }
        return nullptr;
    }
    while (s->parent != nullptr) {
        QxVrmlNode* p = s->parent;
        // Within a level the first child of the type is taken, whether it stands before or after
        // s. The climb ends at the file-level ancestor, whose own neighbours are not searched.
        for (const auto& child : p->children)
            if (child.get() != s && child->type == type)
                return child.get();
        s = p;
    }
    return nullptr;
}

// Converts a Shape record, which names its geometry and appearance itself, so nothing is looked up
// in the surrounding groups. Without a geometry it makes nothing.
void convertVrmlShape(QxVrmlShape& shape, const Qx3DTMatrix& m, QxVrmlParseContext& context) {
    QxVrmlNode* geometry = resolveVrmlNode(shape.geometry);
    if (geometry == nullptr)
        return;
    QxVrmlNode* material = nullptr;
    QxVrmlNode* texture = nullptr;
    QxVrmlNode* textureTransform = nullptr;
    // The dynamic_cast gives null both for a missing appearance and for a record of another kind.
    // The shape is then still converted, with no material or texture.
    if (auto* appearance = dynamic_cast<QxVrmlAppearance*>(resolveVrmlNode(shape.appearance))) {
        material = resolveVrmlNode(appearance->material);
        texture = resolveVrmlNode(appearance->texture);
        textureTransform = resolveVrmlNode(appearance->textureTransform);
    }
    convertVrmlScene(geometry, material, texture, textureTransform, m, context);
}

namespace {

// The pixels of every picture the texture records name, from the headers,
// before the first is decoded.
void reserveVrmlPictures(QxVrmlParseContext& context) {
    // The context's read pointer may be null in syntax tests, so this must run only within a full
    // read.
    QxFileReadContext& read = *context.read;
    std::vector<std::string> pictures;
    pictures.reserve(context.textureFileNames.size());
    for (const std::string& name : context.textureFileNames)
        pictures.push_back(resolveReferencedFile(read.folder, name));
    // Asked for as one list, so that a scene too large for the budget is refused before time goes
    // into decoding. Statuses other than the two below let the read go on.
    const QxReadTextureStatus ahead = reserveTexturePixelsAhead(read, pictures);
    if (ahead == QxReadTextureStatus::stopped)
        checkVrmlStop(context);
    if (ahead == QxReadTextureStatus::overBudget)
        throw QxVrmlBudgetRefusal{};
}

} // namespace

// Passes an empty function as the hook, which the tests before each walk then skip.
bool readVrmlFile(QxFileReadContext& read) { return readVrmlFileWithWalkHook(read, {}); }

bool readVrmlFileWithWalkHook(QxFileReadContext& read,
                              const std::function<void(QxVrmlWalk)>& beforeWalk) {
    QxVrmlParseContext context;
    context.read = &read;
    context.fileSize = read.byteSize;
    // Marks where this read's figures begin, as the batch may already hold others that the axis
    // conversion must leave alone.
    const std::size_t firstFigure = read.batch.figures.size();
    try {
        // The empty message means that the user sees the general text alone, without a cause in
        // brackets.
        if (!context.file.open(read.path))
            throw QxException<int>(u"", 0);
        std::string word;
        // Each token read here opens a file-level node. The parser may return null, and nothing is
        // stored then.
        while (scanVrmlToken(context, word))
            if (auto node = parseVrmlNode(nullptr, word, context))
                context.topLevelNodes.push_back(std::move(node));
        // Every use of a DEF converts its records again: what the uses
        // expand to must fit the read's budget before anything is walked.
        if (!reserveVrmlExpansion(context))
            return false;
        // Has to follow the parsing, which collects the texture names, and precede the conversion,
        // which uses the textures.
        reserveVrmlPictures(context);
        // Tested first, since calling an empty std::function throws.
        if (beforeWalk)
            beforeWalk(QxVrmlWalk::fold);
        // The fold changes the matrices of the groups in place and the conversion reads them, so
        // it must run to its end, and exactly once, before convertVrmlTree.
        foldVrmlTransforms(context);
        if (beforeWalk)
            beforeWalk(QxVrmlWalk::conversion);
        convertVrmlTree(context);
    } catch (const QxException<int>& e) {
        // A refusal that names its cause says it after the general text.
        std::u16string text = vrmlReadErrorMessage;
        if (!e.message().empty())
            text += u"(" + e.message() + u")";
        read.messages.push_back({text, false});
        return false;
    } catch (const QxVrmlBudgetRefusal&) {
        read.messages.push_back({readBudgetMessage(read.batch.budget), true});
        return false;
    } catch (const std::exception&) {
        // Memory and the other errors of the conversion end the same way.
        read.messages.push_back({vrmlReadErrorMessage, false});
        return false;
    }
    // Reached only after a successful walk. Eye positions were already turned in
    // appendVrmlEyePositions; turning them here as well would do it twice.
    if (read.options.wrl.inputTopYtoZ) {
        Qx3DTMatrix m;
        makeYUpToZUpMatrix(m);
        for (std::size_t i = firstFigure; i < read.batch.figures.size(); ++i)
            read.batch.figures[i]->transform(m);
    }
    // The names come from a set, so each picture is reported once, however many shapes use it, and
    // in sorted order. A missing picture does not fail the read.
    if (!context.failedImageNames.empty() && read.reportErrors)
        read.readerData = QxReadImageErrors{std::vector<std::u16string>(
            context.failedImageNames.begin(), context.failedImageNames.end())};
    return true;
}
