// The Collada writer's node table (every group node's rest and posed frame)
// and its visual scene (the group/joint tree with its transform elements,
// the geometry instances and the collecting nodes).

#include "document/CMy3DViewDoc.h"
#include "document/QxViewpoint.h"
#include "exchange/collada/QxColladaWriteContext.h"
#include "figures/basic/QxLight.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "geometry/QxCamera.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <tinyxml.h>

namespace {

constexpr double kColladaDegrees = 180.0 / 3.141592653589793;

// Joints at their rest parameters (0, a scale joint 1) while the rest frames
// are read; their own parameters again on every path out.
class ColladaRestPostureScope {
public:
    // Records the values of each joint before changing them, then applies the rest pose. Null
    // nodes and plain groups, which have kind 0, are left alone.
    explicit ColladaRestPostureScope(const std::vector<QxGroupNode*>& nodes) {
        for (QxGroupNode* node : nodes) {
            if (node == nullptr || node->getKind() == 0)
                continue;
            saved_.emplace_back(node, node->values);
            // The rest list has as many entries as the joint has values. Kind 3 scales, so its
            // neutral value is 1; a 0 would collapse the geometry.
            std::vector<double> rest(node->values.size(), node->getKind() == 3 ? 1.0 : 0.0);
            node->applyPoseAndReframe(rest.data());
        }
    }
    // A copy would hold the same saved values and put them back a second time.
    ColladaRestPostureScope(const ColladaRestPostureScope&) = delete;
    ColladaRestPostureScope& operator=(const ColladaRestPostureScope&) = delete;
    ~ColladaRestPostureScope() { restore(); }
    // Clearing the list makes a further call do nothing, so an early restore and the destructor
    // can both run.
    void restore() {
        for (auto& [node, values] : saved_)
            node->applyPoseAndReframe(values.data());
        saved_.clear();
    }

private:
    std::vector<std::pair<QxGroupNode*, std::vector<double>>> saved_;
};

// Index 0 is also returned on failure, so callers have to test found before they rely on the
// result.
std::size_t colladaNodeIndex(const ColladaWriteContext& context, const QxGroupNode* node, bool& found) {
    for (std::size_t i = 0; i < context.nodeList.size(); ++i)
        if (context.nodeList[i] == node) {
            found = true;
            return i;
        }
    found = false;
    return 0;
}

// A parameter counts as animated only if the lookup succeeds and also delivers a curve.
bool colladaIsAnimated(const QxGroupNode& node, int parameter) {
    const QxBSplineCurve* curve = nullptr;
    float max = 0.0f, min = 0.0f;
    return node.getAnimationCurve(parameter, curve, max, min) && curve != nullptr;
}

// The axis text must end in a space, since the angle is appended directly: "0 0 1 " with pi / 2
// radians describes 90 degrees about Z.
std::string colladaAngleText(const char* axis, double radians) {
    return std::string(axis) + colladaDoubleText(radians * kColladaDegrees);
}

// The sid lets an animation channel address this transform within its node, so renaming one breaks
// such references.
void colladaAddTransform(TiXmlElement& node, const char* element, const char* sid, const std::string& text) {
    colladaAddTextElement(node, element, text)->SetAttribute("sid", sid);
}

std::string colladaVectorText(double x, double y, double z) {
    return colladaDoublesToText({x, y, z});
}

// Splits the rest matrix relative to the parent into a translation and turns about Z, Y and X,
// then adds the joint's current parameters. COLLADA multiplies transforms in the order written, so
// the last one acts on the geometry first.
void colladaWriteNodeTransforms(const ColladaNodeEntry& entry) {
    const Qx3DTMatrix& l = entry.local;
    const double t[3] = {l(0, 3), l(1, 3), l(2, 3)};
    double ax = 0.0, ay = 0.0, az = 0.0;
    // Columns 0 and 2 are the node's X and Z axes in its parent's frame, and they fix the rotation
    // completely.
    colladaFrameAngles(Qx3DPoint(l(0, 0), l(1, 0), l(2, 0)), Qx3DPoint(l(0, 2), l(1, 2), l(2, 2)), ax, ay, az);
    TiXmlElement& e = *entry.element;
    const QxGroupNode& node = *entry.node;
    const int kind = node.getKind();
    // A plain group has no parameters to animate, so parts that amount to nothing are left out.
    if (kind == 0) {
        if (std::fabs(t[0]) > 1e-6 || std::fabs(t[1]) > 1e-6 || std::fabs(t[2]) > 1e-6)
            colladaAddTransform(e, "translate", "translation", colladaVectorText(t[0], t[1], t[2]));
        if (std::fabs(az) > 1e-6)
            colladaAddTransform(e, "rotate", "rotateZ", colladaAngleText("0 0 1 ", az));
        if (std::fabs(ay) > 1e-6)
            colladaAddTransform(e, "rotate", "rotateY", colladaAngleText("0 1 0 ", ay));
        if (std::fabs(ax) > 1e-6)
            colladaAddTransform(e, "rotate", "rotateX", colladaAngleText("1 0 0 ", ax));
        return;
    }
    // Joints write their origin and orientation even when zero, which keeps the rest frame apart
    // from the parameter transforms below.
    colladaAddTransform(e, "translate", "jointOrigin", colladaVectorText(t[0], t[1], t[2]));
    colladaAddTransform(e, "rotate", "jointOrientZ", colladaAngleText("0 0 1 ", az));
    colladaAddTransform(e, "rotate", "jointOrientY", colladaAngleText("0 1 0 ", ay));
    colladaAddTransform(e, "rotate", "jointOrientX", colladaAngleText("1 0 0 ", ax));
    const std::vector<double>& p = node.values;
    // A parameter that the joint does not hold reads as 0.
    const auto value = [&](std::size_t i) { return i < p.size() ? p[i] : 0.0; };
    // An animated parameter needs its element even while it sits at rest, or the animation would
    // have no target.
    const auto moved = [&](std::size_t i, double rest) {
        return std::fabs(value(i) - rest) > 1e-6 || colladaIsAnimated(node, static_cast<int>(i));
    };
    switch (kind) {
    // Kind 1 slides along its own X axis.
    case 1:
        if (moved(0, 0.0))
            colladaAddTransform(e, "translate", "translate", colladaVectorText(value(0), 0.0, 0.0));
        break;
    // Kind 2 turns about its own Z axis.
    case 2:
        if (moved(0, 0.0))
            colladaAddTransform(e, "rotate", "rotateZ", colladaAngleText("0 0 1 ", value(0)));
        break;
    // Kind 3 stretches along X alone: a value of 2 is written as 2 1 1.
    case 3:
        if (moved(0, 1.0))
            colladaAddTransform(e, "scale", "scale", colladaVectorText(value(0), 1.0, 1.0));
        break;
    // Kind 4 has two angles. Both are written if either has moved, with the second value about Z
    // ahead of the first about Y.
    case 4:
        if (moved(0, 0.0) || moved(1, 0.0)) {
            colladaAddTransform(e, "rotate", "rotateZ", colladaAngleText("0 0 1 ", value(1)));
            colladaAddTransform(e, "rotate", "rotateY", colladaAngleText("0 1 0 ", value(0)));
        }
        break;
    // Kind 5 gets neutral placeholders for its animation to fill. The turns are added only if the
    // node also follows the direction of its path.
    case 5:
        if (colladaIsAnimated(node, 0)) {
            colladaAddTransform(e, "translate", "translate", "0 0 0");
            if (node.orientAlongPath) {
                colladaAddTransform(e, "rotate", "rotateZ", "0 0 1 0");
                colladaAddTransform(e, "rotate", "rotateY", "0 1 0 0");
            }
        }
        break;
    // Kind 6 holds three shifts followed by angles about X, Y and Z. The angles are written in
    // reverse, Z first, to match the order used for the rest orientation. One moved value brings
    // in all four transforms.
    case 6: {
        bool any = false;
        for (std::size_t i = 0; i < 6; ++i)
            any = any || moved(i, 0.0);
        if (any) {
            colladaAddTransform(e, "translate", "translate", colladaVectorText(value(0), value(1), value(2)));
            colladaAddTransform(e, "rotate", "rotateZ", colladaAngleText("0 0 1 ", value(5)));
            colladaAddTransform(e, "rotate", "rotateY", colladaAngleText("0 1 0 ", value(4)));
            colladaAddTransform(e, "rotate", "rotateX", colladaAngleText("1 0 0 ", value(3)));
        }
        break;
    }
    default: break;
    }
}

TiXmlElement* colladaNewGeometryInstance(const std::string& url) {
    return colladaNewElement("instance_geometry", {{"url", "#" + url}});
}

// Each name serves as the symbol used by the primitives and as the target material id, so the
// symbols have to match ids in library_materials.
void colladaAddBindMaterial(TiXmlElement& instance, const std::vector<std::string>& symbols) {
    TiXmlElement* bind = colladaLinkChild(instance, colladaNewElement("bind_material"));
    TiXmlElement* common = colladaLinkChild(*bind, colladaNewElement("technique_common"));
    for (const std::string& symbol : symbols)
        common->LinkEndChild(colladaNewElement("instance_material", {{"symbol", symbol}, {"target", "#" + symbol}}));
}

// The node is returned unattached, and the caller has to link it into the scene.
TiXmlElement* colladaCollectingNode(ColladaWriteContext& context, const char* name) {
    std::string id = name;
    colladaMakeUniqueId(context.issued, id);
    return colladaNewElement("node", {{"id", id}, {"name", id}, {"type", "NODE"}});
}

// The translation stands before the rotations, so the instance is turned about its own origin and
// then moved to its place. The node takes over ownership of the instance.
void colladaAddPlacedNode(TiXmlElement& parent, const std::string& id, const Qx3DPoint& at,
                          const std::vector<std::pair<const char*, std::string>>& rotations,
                          TiXmlElement* instance) {
    TiXmlElement* node = colladaLinkChild(parent, colladaNewElement("node", {{"id", id}, {"name", id}, {"type", "NODE"}}));
    colladaAddTransform(*node, "translate", "translate", colladaVectorText(at.x, at.y, at.z));
    for (const auto& [sid, text] : rotations)
        colladaAddTransform(*node, "rotate", sid, text);
    node->LinkEndChild(instance);
}

// Places one node per camera under a common parent. The viewpoint list and cameraIds are walked by
// the same index, which holds while the list is unchanged since the library was written.
void colladaWriteCameraNodes(ColladaWriteContext& context, TiXmlElement& scene) {
    if (context.cameraIds.empty())
        return;
    TiXmlElement* cameras = colladaLinkChild(scene, colladaCollectingNode(context, "cameras"));
    const auto& eyePositions = context.document.getEyePositions();
    for (std::size_t i = 0; i < eyePositions.size() && i < context.cameraIds.size(); ++i) {
        QxCamera camera;
        eyePositions[i]->applyToCamera(camera);
        Qx3DPoint eye, d, u;
        // Parallel views, and perspective ones whose eye cannot be determined, take their position
        // from the line of sight through the middle of the viewport.
        if (!eyePositions[i]->perspective || !camera.getEyePointAndDirection(eye, d, u)) {
            const double w = camera.viewportWidth, h = camera.viewportHeight;
            const Qx3DSegment line = camera.getScreenLine(w / 2, h / 2);
            const Qx3DPoint near = line.getStart();
            d = line.getEnd() - near;
            // The eye is set back from the near end by a tenth of the line's length. This must
            // happen before d is normalized, because the step depends on the full length.
            eye = near - d * 0.1;
            d = d.normalized();
            // Pixel rows grow downwards: the row above the centre gives up.
            u = (camera.screenToWorld(w / 2, h / 2 - 1) - near).normalized();
        }
        eye = context.toFile(eye);
        d = context.toFile(d);
        u = context.toFile(u);
        double ax = 0.0, ay = 0.0, az = 0.0;
        // A COLLADA camera looks along its negative Z with Y up, so Z is the reversed view
        // direction and X is direction cross up. Looking along (0, 0, -1) with up (0, 1, 0) gives
        // X (1, 0, 0) and Z (0, 0, 1), hence no rotation.
        colladaFrameAngles(Qx3DPoint::cross(d, u).normalized(), d * -1.0, ax, ay, az);
        colladaAddPlacedNode(*cameras, "camera" + std::to_string(i + 1), eye,
                             {{"rotateZ", colladaAngleText("0 0 1 ", az)},
                              {"rotateY", colladaAngleText("0 1 0 ", ay)},
                              {"rotateX", colladaAngleText("1 0 0 ", ax)}},
                             colladaNewElement("instance_camera", {{"url", "#" + context.cameraIds[i]}}));
    }
}

// COLLADA lights shine along their negative Z, so the node is turned until Z points against the
// light's direction. Two angles are enough, as a turn about the beam itself changes nothing.
void colladaWriteLightNodes(ColladaWriteContext& context, TiXmlElement& scene) {
    if (context.lightIds.empty())
        return;
    TiXmlElement* lights = colladaLinkChild(scene, colladaCollectingNode(context, "lights"));
    for (std::size_t i = 0; i < context.lights.size(); ++i) {
        const QxLight& light = *context.lights[i];
        const Qx3DPoint v = context.toFile(light.direction) * -1.0;
        const double h = std::sqrt(v.x * v.x + v.y * v.y);
        double phi = 0.0, theta = 0.0;
        // Close to the Z axis the angle around it is undefined, and dividing by h would be
        // unstable. The light then needs no turn or a half turn. A zero direction also ends here
        // and gets no rotation.
        if (h < 5e-05) {
            theta = v.z >= 0.0 ? 0.0 : 3.141592653589793;
        } else {
            // Rounding can push the quotient slightly past 1, where acos returns NaN; the clamp
            // prevents that.
            theta = std::acos(std::clamp(v.z / v.length(), -1.0, 1.0));
            // acos covers 0 to pi only, so the sign of y selects the side. For v = (0, 1, 0) both
            // angles are 90 degrees: the turn about Y takes Z to X, and the one about Z takes X to
            // Y.
            phi = std::acos(std::clamp(v.x / h, -1.0, 1.0));
            if (v.y < 0.0)
                phi = -phi;
        }
        colladaAddPlacedNode(*lights, "light" + std::to_string(i + 1), context.toFile(light.position),
                             {{"rotateZ", colladaAngleText("0 0 1 ", phi)},
                              {"rotateY", colladaAngleText("0 1 0 ", theta)}},
                             colladaNewElement("instance_light", {{"url", "#" + context.lightIds[i]}}));
    }
}

} // namespace

// Turns an X and a Z axis into the angles used throughout the scene. If no angles can be found for
// the axes, the result is no rotation.
void colladaFrameAngles(const Qx3DPoint& xAxis, const Qx3DPoint& zAxis, double& ax, double& ay, double& az) {
    ax = ay = az = 0.0;
    if (!getFrameRotationAngles(xAxis, zAxis, ax, ay, az))
        ax = ay = az = 0.0;
    const auto nearPi = [](double a) { return std::fabs(std::fabs(a) - 3.141592653589793) < 1e-9; };
    // Half turns about all three axes cancel out to no rotation, so the plain zeros are used
    // instead.
    if (nearPi(ax) && nearPi(ay) && nearPi(az))
        ax = ay = az = 0.0;
    // A zero angle of the decomposition has no meaningful sign.
    ax += 0.0;
    // Adding 0.0 turns a negative zero into a positive one and leaves other values unchanged.
    ay += 0.0;
    az += 0.0;
}

// Builds the node's world frame as a rotation followed by a shift to its origin, together with its
// inverse. Directions and origin are swapped in the same way as in colladaTransformPoints; if the
// two differed, figures would no longer fit their nodes.
void colladaNodeFrameMatrix(const QxGroupNode& node, bool topZtoY, Qx3DTMatrix& frame, Qx3DTMatrix& inverse) {
    const auto swap = [topZtoY](const Qx3DPoint& p) { return topZtoY ? Qx3DPoint(p.x, p.z, -p.y) : p; };
    const Qx3DPoint origin = swap(node.position);
    double ax = 0.0, ay = 0.0, az = 0.0;
    colladaFrameAngles(swap(node.axis), swap(node.referenceDirection), ax, ay, az);
    makeRotationMatrix(frame, ax, ay, az);
    // Setting the last column after the rotation is made adds the origin without turning it.
    frame(0, 3) = origin.x;
    frame(1, 3) = origin.y;
    frame(2, 3) = origin.z;
    Qx3DTMatrix rotationInverse, translation;
    makeInverseRotationMatrix(rotationInverse, ax, ay, az);
    makeTranslationMatrix(translation, -origin.x, -origin.y, -origin.z);
    // The inverse undoes the shift first and the rotation second, so no general matrix inversion
    // is needed.
    inverse = rotationInverse * translation;
}

// Fills the node table that the scene and the point transforms work from. Rest frames describe the
// tree that is written, while posed frames carry the figures from world coordinates into their
// nodes. Both are read from the same nodes, at different joint settings.
void colladaPrepareNodeTable(ColladaWriteContext& context) {
    context.nodeList = context.document.getGroupList();
    const std::size_t count = context.nodeList.size();
    // The table gets its final size here. nodeMatrices later points into the entries, so resizing
    // it afterwards would leave those pointers dangling.
    context.nodes.resize(count);
    std::vector<Qx3DTMatrix> restInverse(count);
    {
        // The joints stay at rest until this block ends, so both loops inside must finish before
        // the posed frames are read.
        ColladaRestPostureScope rest(context.nodeList);
        for (std::size_t i = 0; i < count; ++i) {
            ColladaNodeEntry& entry = context.nodes[i];
            entry.node = context.nodeList[i];
            std::u16string name = colladaIdSafeName(colladaWriteReplaceAll(entry.node->name, u"グループ", u"Group"));
            colladaMakeUniqueNodeName(context.nodeNames, name);
            entry.id = colladaWriteUtf8(name);
            // The elements are created unattached; colladaWriteVisualScene links them into the
            // tree.
            entry.element = colladaNewElement(
                "node", {{"id", entry.id}, {"name", entry.id}, {"type", entry.node->getKind() != 0 ? "JOINT" : "NODE"}});
            colladaNodeFrameMatrix(*entry.node, context.options.topZtoY, entry.restWorld, restInverse[i]);
        }
        // A second pass is needed because a parent may come after its child in the list, and its
        // inverse has to exist first.
        for (std::size_t i = 0; i < count; ++i) {
            ColladaNodeEntry& entry = context.nodes[i];
            bool found = false;
            const std::size_t parent = colladaNodeIndex(context, entry.node->getParent(), found);
            // The parent's inverse makes the frame relative. With an unturned parent at (1, 0, 0)
            // and a child at (3, 0, 0), the local shift is (2, 0, 0). A node whose parent is
            // absent from the list keeps its world frame.
            entry.local = found && entry.node->getParent() != nullptr ? restInverse[parent] * entry.restWorld
                                                                      : entry.restWorld;
        }
    }
    // The joints have their own parameters again here, so these frames show the document's current
    // pose.
    for (ColladaNodeEntry& entry : context.nodes) {
        Qx3DTMatrix frame, frameInverse, motion;
        colladaNodeFrameMatrix(*entry.node, context.options.topZtoY, frame, frameInverse);
        setIdentityMatrix(motion);
        if (entry.node->getKind() != 0 && !entry.node->values.empty())
            entry.node->getPoseMatrix(motion, entry.node->values.data());
        // The motion stands on the right because it acts in the joint's own frame.
        entry.posed = frame * motion;
        // A pose that cannot be inverted falls back to identity, which leaves the figure's points
        // untouched by the node matrix.
        if (!invertMatrix(entry.posed, entry.posedInverse))
            setIdentityMatrix(entry.posedInverse);
    }
    // The pointers follow the order of nodeList, as the lookup by position in colladaFrameMatrix
    // requires.
    context.nodeMatrices.clear();
    for (const ColladaNodeEntry& entry : context.nodes)
        context.nodeMatrices.push_back(entry.posedInverse.data());
}

// Assembles the scene from what the earlier steps left in the context: the node table, geometries,
// controllers, camera and light ids and material names. It therefore runs after all of them.
void colladaWriteVisualScene(ColladaWriteContext& context) {
    // Transforms go in before any children are linked, since COLLADA wants them at the start of a
    // node.
    for (ColladaNodeEntry& entry : context.nodes)
        colladaWriteNodeTransforms(entry);

    // The tree: roots in list order, then breadth first.
    std::vector<TiXmlElement*> roots;
    std::deque<std::size_t> pending;
    for (std::size_t i = 0; i < context.nodes.size(); ++i) {
        context.nodes[i].node->fileIndex = static_cast<std::int32_t>(i);
        bool found = false;
        colladaNodeIndex(context, context.nodes[i].node->getParent(), found);
        // A node whose parent is not in the list also becomes a root, otherwise it would be lost
        // from the file.
        if (context.nodes[i].node->getParent() == nullptr || !found) {
            roots.push_back(context.nodes[i].element);
            pending.push_back(i);
        }
    }
    // Marks processed nodes, so none has its children visited twice.
    std::vector<bool> linked(context.nodes.size(), false);
    while (!pending.empty()) {
        const std::size_t i = pending.front();
        pending.pop_front();
        if (linked[i])
            continue;
        linked[i] = true;
        if (const std::vector<QxGroupNode*>* children = context.nodes[i].node->getChildren())
            for (QxGroupNode* child : *children) {
                bool found = false;
                const std::size_t c = colladaNodeIndex(context, child, found);
                // An element can have one parent only. Skipping those already attached keeps a
                // child listed by two groups from being linked and owned twice.
                if (!found || linked[c] || context.nodes[c].element->Parent() != nullptr)
                    continue;
                context.nodes[i].element->LinkEndChild(context.nodes[c].element);
                pending.push_back(c);
            }
    }

    // Geometry instances in the nodes of their groups; the rest set aside.
    std::vector<std::size_t> aside;
    for (std::size_t g = 0; g < context.geometries.size(); ++g) {
        QxModelFigure* figure = context.geometries[g].figure;
        const QxGroupNode* group = figure->getGroup();
        bool found = false;
        const std::size_t n = colladaNodeIndex(context, group, found);
        // A skinned figure on a bone appears through its controller, so a plain instance would
        // show it twice.
        if (group != nullptr && group->isBoneJoint() && context.isSkinned(*figure))
            continue;
        // Figures without a listed group, and unskinned ones on bones, go into the collecting node
        // instead. Past this test n is a valid index.
        if (group == nullptr || !found || group->isBoneJoint()) {
            aside.push_back(g);
            continue;
        }
        TiXmlElement* instance = colladaLinkChild(
            *context.nodes[n].element, colladaNewGeometryInstance(context.geometries[g].id));
        colladaAddBindMaterial(*instance, context.geometries[g].symbols);
    }

    TiXmlElement* library = colladaLinkChild(*context.root, colladaNewElement("library_visual_scenes"));
    TiXmlElement* scene = colladaNewElement("visual_scene");
    colladaLinkChild(*library, scene);
    // The roots bring their finished subtrees along, and the scene takes ownership of them.
    for (TiXmlElement* root : roots)
        scene->LinkEndChild(root);

    // The collecting node is made only if it will have content.
    if (!aside.empty() || !context.metaGeometryId.empty()) {
        TiXmlElement* geometries = colladaLinkChild(*scene, colladaCollectingNode(context, "geometries"));
        for (const std::size_t g : aside) {
            TiXmlElement* instance = colladaLinkChild(
                *geometries, colladaNewGeometryInstance(context.geometries[g].id));
            colladaAddBindMaterial(*instance, context.geometries[g].symbols);
        }
        if (!context.metaGeometryId.empty()) {
            TiXmlElement* instance = colladaLinkChild(*geometries, colladaNewGeometryInstance(context.metaGeometryId));
            // The meta geometry uses the first registered material, or the name "Default" when the
            // registry is empty.
            colladaAddBindMaterial(*instance, {context.materials.names.empty() ? std::string("Default")
                                                                                : context.materials.names.front()});
        }
    }
    colladaWriteCameraNodes(context, *scene);
    colladaWriteLightNodes(context, *scene);
    // Each controller instance binds the materials of the geometry it deforms, found by index in
    // the geometry list.
    if (!context.controllers.empty()) {
        TiXmlElement* controllers = colladaLinkChild(*scene, colladaCollectingNode(context, "controllers"));
        for (const ColladaControllerEntry& controller : context.controllers) {
            TiXmlElement* instance = colladaLinkChild(
                *controllers, colladaNewElement("instance_controller", {{"url", "#" + controller.id}}));
            colladaAddTextElement(*instance, "skeleton", context.nodes[controller.rootNode].id);
            colladaAddBindMaterial(*instance, context.geometries[controller.geometry].symbols);
        }
    }
    std::string id = "scene";
    // The id may change here, so the context keeps the final form for references to this scene.
    colladaMakeUniqueId(context.issued, id);
    context.visualSceneId = id;
    scene->SetAttribute("id", id);
    scene->SetAttribute("name", id);
}
