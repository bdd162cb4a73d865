// The joint family on group handles of joint nodes, the joint figure's way to
// its joint, the group kind and backup, and the model's new joints.

#include "api/exports/QxExportSupport.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxControlPoint.h"
#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/groups/QxAnimationCurve.h"
#include "figures/core/QxControlPointBone.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "figures/core/QxMemberEntry.h"
#include "figures/materials/QxMaterial.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxParameterRange.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

using namespace kmApiExport;

namespace {

// The group handle of a node that is a joint (kind 1..6); null otherwise.
QxGroupHandle* findApiJoint(QxApiContext& context, km_handle joint) {
    // Kind 0 is a plain group. The km_joint functions all find their joint through this test, so
    // once km_group_setType has turned a node into a plain group they refuse it, even through a
    // handle made while it was a joint.
    auto* handle = find<QxGroupHandle>(context, joint, KM_KIND_GROUP);
    return handle != nullptr && handle->node->getKind() != 0 ? handle : nullptr;
}

// The curve of a figure handle of a NURBS curve figure; null otherwise.
const QxNurbsCurve* findApiJointCurve(QxApiContext& context, km_handle figure) {
    auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
    if (handle == nullptr || handle->figure->getType() != kFigureNurbsCurve)
        return nullptr;
    // Borrowed from the figure, not copied: a caller that wants to keep the curve has to make its
    // own copy.
    return dynamic_cast<const QxNurbsCurve*>(handle->figure->getShape());
}

km_handle makeApiJointGroupHandle(QxApiContext& context, QxGroupNode* node) {
    // The true marks the node as registered. Each call makes a new handle, also for a node that
    // already has one.
    return node != nullptr ? make(context, std::make_unique<QxGroupHandle>(node, true)) : nullptr;
}

// A new unregistered curve figure holding a copy of the curve and the
// document's first material.
km_handle makeApiJointCurveFigure(QxApiContext& context, const QxNurbsCurve& curve) {
    const std::vector<QxMaterial*>& materials = context.document().getMaterialList();
    // The figure gets its own copy of the curve, so editing the figure leaves the joint's stored
    // curve as it was; a change has to be handed back through one of the setters.
    auto figure = std::make_unique<QxNurbsCurveFigure>(new QxNurbsCurve(curve),
                                                       materials.empty() ? nullptr : materials.front());
    context.watchMaterial(figure->getMaterial());
    // release() passes the figure to its handle, and the false marks it as not registered in the
    // document.
    return make(context, std::make_unique<QxFigureHandle>(figure.release(), false));
}

bool isApiJointParameterIndex(const QxGroupNode& node, int32_t index) {
    // Indexes count from 0, so a joint with 2 parameters takes 0 and 1. Callers rely on this test
    // before they cast the index to an unsigned type.
    return index >= 0 && index < node.getJointParameterCount();
}

// The owner figure's control points, deleted with the list.
struct QxJointControlPoints {
    std::vector<QxControlPoint*> points;
    // A point's place in this list is the index that the control point functions take.
    explicit QxJointControlPoints(QxModelFigure& figure) { figure.collectControlPoints(points, false); }
    // The list owns raw pointers; a copy would delete the same points a second time.
    QxJointControlPoints(const QxJointControlPoints&) = delete;
    QxJointControlPoints& operator=(const QxJointControlPoints&) = delete;
    ~QxJointControlPoints() {
        for (QxControlPoint* point : points)
            delete point;
    }
};

// Poses the joint from its animation at the document's time; the record of
// the change is dropped.
void reposeApiJointFromAnimation(QxApiContext& context, QxGroupNode& node) {
    // applyAnimationAt needs a record to write into, and this one dies with the call, so the new
    // pose adds no undo step. Callers run this after the new path or curve is in place, so that
    // the joint follows it at once.
    QxCompoundUndoRecord discarded;
    node.applyAnimationAt(discarded, context.document().getAnimationPosition(),
                          &context.document());
}

// The lowest and highest value (y / w) of the curve's control points.
void apiJointCurveValueRange(const QxBSplineCurve& curve, double& lowest, double& highest) {
    // The bounds start the wrong way round so that the first usable point sets both. With no
    // usable point they stay that way, and highest - lowest is minus infinity, which the caller's
    // test for a varying curve counts as not varying.
    lowest = std::numeric_limits<double>::infinity();
    highest = -std::numeric_limits<double>::infinity();
    for (const Qx3DVector& point : curve.getControlPoints()) {
        // A point of weight 0 has no finite value and is left out. Otherwise the weight is divided
        // away: y = 6 with w = 2 is the value 3.
        if (point.z == 0.0)
            continue;
        lowest = std::min(lowest, point.y / point.z);
        highest = std::max(highest, point.y / point.z);
    }
}

// A range bound as the node keeps it: within float's finite range.
float apiJointRangeBound(double value) {
    // The clamp comes before the cast because converting a double outside float's range is
    // undefined in C++. 1e300 becomes the largest float, and so does the infinity that
    // apiJointCurveValueRange leaves when it finds no usable point.
    const double limit = static_cast<double>(std::numeric_limits<float>::max());
    return static_cast<float>(std::clamp(value, -limit, limit));
}

// The extent of the control points' time (x / w); 0 without points.
double apiJointCurveTimeExtent(const std::vector<double>& times) {
    // minmax_element returns the end iterator for an empty list, which must not be dereferenced.
    // Times 1, 4 and 3 give an extent of 3.
    if (times.empty())
        return 0.0;
    const auto [low, high] = std::minmax_element(times.begin(), times.end());
    return *high - *low;
}

// Writes a new registered handle per bone joint and the weights, all or none.
bool writeApiBoneData(QxApiContext& context, const QxControlPointBone& bone, km_handle* joints,
                      double* weights) {
    // Handles and weights are collected here first, so that a failure halfway leaves the caller's
    // arrays untouched.
    std::vector<km_handle> made;
    std::vector<double> madeWeights;
    for (std::uint32_t i = 0; i < bone.getCount(); ++i) {
        QxGroupNode* node = nullptr;
        double weight = 0.0;
        bone.getBone(i, node, weight);
        // Stays null for a bone without a node. The null still takes its place in the list, so
        // that handle i and weight i belong to the same bone.
        km_handle value = nullptr;
        if (node != nullptr) {
            value = makeApiJointGroupHandle(context, node);
            if (value == nullptr) {
                // Handles made for the earlier bones are released again, as the caller never gets
                // to see them.
                for (km_handle done : made)
                    if (done != nullptr)
                        context.releaseHandle(tokenOf(done));
                return false;
            }
        }
        made.push_back(value);
        madeWeights.push_back(weight);
    }
    // Both arrays need room for bone.getCount() entries; checking that is up to the caller.
    std::copy(made.begin(), made.end(), joints);
    std::copy(madeWeights.begin(), madeWeights.end(), weights);
    return true;
}

// The bone-data place of control point `index` of a member figure: false
// when the handles, the membership or the index fail; `bone` is null when
// the place is empty.
bool findApiBoneData(QxApiContext& context, km_handle joint, km_handle figure, uint32_t index,
                     const QxControlPointBone*& bone) {
    QxGroupHandle* jointHandle = findApiJoint(context, joint);
    auto* figureHandle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
    if (jointHandle == nullptr || figureHandle == nullptr)
        return false;
    QxMemberEntry* entry = nullptr;
    // A figure that is not a member of the joint, a member without bone data and an index past the
    // end all fail alike.
    if (!jointHandle->node->findMemberEntry(entry, figureHandle->figure) || entry == nullptr ||
        !entry->boneData || index >= entry->boneData->size())
        return false;
    // Points into the member entry, so it has to be used before a setter replaces that entry.
    bone = (*entry->boneData)[index].get();
    return true;
}

// A joint figure taken out of the figure list when its node became a plain
// group inside an undo command: held (not deleted) while the change is in
// force, so that undoing the node's attributes finds it again; undo puts it
// back at its position.
class QxApiHeldJointFigureRecord final : public QxUndoRecord {
public:
    // The record is built in its done state: the figure has already left the list and this record
    // owns it from here on.
    QxApiHeldJointFigureRecord(CMy3DViewDoc& owner, QxModelFigure* taken, int index)
        : document(owner), figure(taken), position(index) {}

protected:
    bool doUndo() override {
        // Without a held figure the change is already undone, and a second undo is refused.
        if (!figure)
            return false;
        std::vector<QxModelFigure*>& figures = document.getFigureList();
        // If the list has become shorter than the old position, the figure goes to the end:
        // position 5 in a list of 3 inserts at 3.
        const auto at = std::min(static_cast<std::size_t>(position), figures.size());
        // release() gives the figure back to the list, so destroying the record no longer deletes
        // it.
        figures.insert(figures.begin() + static_cast<std::ptrdiff_t>(at), figure.release());
        document.setSelectionCountsDirty();
        document.setSceneChanged();
        return true;
    }
    bool doRedo() override {
        std::vector<QxModelFigure*>& figures = document.getFigureList();
        // Redo needs the opposite state: nothing held, and the position still inside the list.
        if (figure || position < 0 || static_cast<std::size_t>(position) >= figures.size())
            return false;
        // Takes whatever figure stands at the position. This is the right one as long as undo and
        // redo run in order, so that the list is as it was right after the undo.
        figure.reset(figures[static_cast<std::size_t>(position)]);
        figures.erase(figures.begin() + position);
        document.setSelectionCountsDirty();
        document.setSceneChanged();
        return true;
    }

private:
    CMy3DViewDoc& document;
    // Set while the change is in force and null while the figure is back in the list. A record
    // destroyed while holding the figure deletes it.
    std::unique_ptr<QxModelFigure> figure;
    int position;
};

} // namespace

// ---- model ----

KM_API km_handle km_model_makeJoint(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        // A new joint starts as kind 1; km_group_setType can change the kind while the node is
        // still empty.
        auto node = std::make_unique<QxGroupNode>(std::u16string(), 1);
        // The handle takes the node over and is marked as not registered. While that holds,
        // km_group_backupForCommand refuses it, and so does km_joint_setControlPointBoneData when
        // it is given as a bone.
        return make(context, std::make_unique<QxGroupHandle>(node.release(), false));
    });
}

// ---- group ----

KM_API km_bool km_group_setType(km_handle group, int32_t type) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* handle = find<QxGroupHandle>(context, group, KM_KIND_GROUP);
        if (handle == nullptr || type < 0 || type > 6)
            return 0;
        QxGroupNode* node = handle->node;
        const std::vector<QxGroupNode*>* children = node->getChildren();
        // Only an empty node may change its kind. This test comes before the one for an unchanged
        // kind, so a group with members or children gets 0 even when asked for the kind it already
        // has.
        if (node->getMemberCount() > 0 || (children != nullptr && !children->empty()))
            return 0;
        if (type == node->getKind())
            return 1;
        CMy3DViewDoc& document = context.document();
        const QxDrawingLock drawing(context.viewManager());
        // Only the change to a plain group takes the figure away. Between two joint kinds it stays
        // listed, and updateJointFigure at the end adapts it.
        if (type == 0 && node->jointFigure != nullptr) {
            // The joint figure leaves the figure list before it goes.
            std::vector<QxModelFigure*>& figures = document.getFigureList();
            const auto listed = std::find(figures.begin(), figures.end(), node->jointFigure);
            if (listed != figures.end()) {
                // The position is worked out before the erase, which makes the iterator invalid;
                // the undo record needs it to put the figure back.
                const int position = static_cast<int>(listed - figures.begin());
                figures.erase(listed);
                document.setSelectionCountsDirty();
                document.setSceneChanged();
                if (context.hasOpenUndoCommand()) {
                    // A backup of the node made in this command would bring
                    // the figure back on undo: it must still exist then. The
                    // node's attributes and the figure go into the command.
                    auto attributes = std::make_unique<QxGroupAttributesUndoRecord>(&document, false);
                    // Recorded while the node still has its old kind and its joint figure; both
                    // are changed below.
                    attributes->addGroup(node);
                    context.addToUndoCommand(attributes.release(), node);
                    // Clearing the node's pointer leaves the record as the figure's only holder,
                    // so setKind and updateJointFigure below cannot reach it.
                    QxModelFigure* figure = std::exchange(node->jointFigure, nullptr);
                    context.addToUndoCommand(
                        new QxApiHeldJointFigureRecord(document, figure, position), node);
                }
            }
        }
        // The kind is set first, so that updateJointFigure works for the new one.
        node->setKind(type);
        node->updateJointFigure();
        return 1;
    });
}

// Adds the node's attributes to the open undo command. Call it before changing the node, so that
// undo has the old state to return to. Without an open command, or for an unregistered group, it
// returns 0 and records nothing.
KM_API km_bool km_group_backupForCommand(km_handle group) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* handle = find<QxGroupHandle>(context, group, KM_KIND_GROUP);
        if (handle == nullptr || !handle->registeredInDB || !context.hasOpenUndoCommand())
            return 0;
        auto record = std::make_unique<QxGroupAttributesUndoRecord>(&context.document(), false);
        record->addGroup(handle->node);
        context.addToUndoCommand(record.release(), handle->node);
        return 1;
    });
}

// ---- controlPoint ----

KM_API km_bool km_controlPoint_isSelected(km_handle point) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* handle = find<QxControlPointHandle>(context, point, KM_KIND_CONTROL_POINT);
        // A bad handle and a handle without a point both read as not selected.
        return handle != nullptr && handle->point && handle->point->isSelected() ? 1 : 0;
    });
}

// ---- jointFigure ----

KM_API km_handle km_jointFigure_getJoint(km_handle figure) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        if (handle == nullptr || handle->figure->getType() != kFigureJoint)
            return nullptr;
        // A joint figure without a group gives null here, not a handle to nothing.
        return makeApiJointGroupHandle(context, handle->figure->getGroup());
    });
}

// ---- joint ----

KM_API km_handle km_joint_getJointFigure(km_handle joint) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        QxGroupHandle* handle = findApiJoint(context, joint);
        if (handle == nullptr || handle->node->jointFigure == nullptr)
            return nullptr;
        // Refers to the node's own figure, marked as registered, unlike the curve getters below,
        // which hand out copies.
        return make(context, std::make_unique<QxFigureHandle>(handle->node->jointFigure, true));
    });
}

// Fills up to nine outputs: position, axis and reference direction. Null outputs are skipped, so a
// caller can ask for the position alone. A bad handle leaves them all as they were.
KM_API void km_joint_getPosition(km_handle joint, double* px, double* py, double* pz, double* ax,
                                 double* ay, double* az, double* rx, double* ry,
                                 double* rz) noexcept {
    runVoid([&](QxApiContext& context) {
        QxGroupHandle* handle = findApiJoint(context, joint);
        if (handle == nullptr)
            return;
        const QxGroupNode& node = *handle->node;
        const Qx3DPoint* sources[3] = {&node.position, &node.axis, &node.referenceDirection};
        double* outs[9] = {px, py, pz, ax, ay, az, rx, ry, rz};
        for (int v = 0; v < 3; ++v) {
            const double values[3] = {sources[v]->x, sources[v]->y, sources[v]->z};
            // Vector v and coordinate k map to output v * 3 + k: ay is v = 1, k = 1, which is
            // outs[4].
            for (int k = 0; k < 3; ++k)
                if (outs[v * 3 + k] != nullptr)
                    *outs[v * 3 + k] = values[k];
        }
    });
}

KM_API km_bool km_joint_setPosition(km_handle joint, double px, double py, double pz, double ax,
                                    double ay, double az, double rx, double ry,
                                    double rz) noexcept {
    if (!allFinite(px, py, pz, ax, ay, az, rx, ry, rz))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const Qx3DPoint axis(ax, ay, az);
        Qx3DPoint reference(rx, ry, rz);
        // Taken now, because reference is overwritten below and has to get this length back.
        const double referenceLength = reference.length();
        // Vectors this short give no dependable direction. Written as a negated >=, the test also
        // turns away NaN.
        if (!(axis.length() >= 1e-6) || !(referenceLength >= 1e-6))
            return 0;
        const Qx3DPoint normal = Qx3DPoint::cross(axis, reference);
        // Parallel vectors have a zero cross product and so define no perpendicular part: axis (0,
        // 0, 1) with reference (0, 0, 2) is refused.
        if (!(normal.length() >= 1e-12))
            return 0;
        // The part of the reference direction perpendicular to the axis, at
        // the length it was given.
        reference = Qx3DPoint::cross(normal.normalized(), axis);
        // Axis (0, 0, 1) with reference (1, 0, 1) gives the normal (0, 1, 0), then the direction
        // (1, 0, 0), which is stretched here to the given length of about 1.414.
        if (!reference.setLength(referenceLength))
            return 0;
        QxGroupHandle* handle = findApiJoint(context, joint);
        if (handle == nullptr)
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        QxGroupNode& node = *handle->node;
        node.position = Qx3DPoint(px, py, pz);
        node.updateJointFigure();
        node.setJointAxis(axis);
        node.setJointReferenceDirection(reference);
        return 1;
    });
}

KM_API km_bool km_joint_isBone(km_handle joint) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxGroupHandle* handle = findApiJoint(context, joint);
        return handle != nullptr && handle->node->isBoneJoint() ? 1 : 0;
    });
}

KM_API km_bool km_joint_setBone(km_handle joint, km_bool bone) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxGroupHandle* handle = findApiJoint(context, joint);
        // The bone flag can only change while the joint has no members.
        if (handle == nullptr || handle->node->getMemberCount() > 0)
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        handle->node->isBone = bone != 0;
        // The flag is set first, so that the figure is updated with the new setting.
        handle->node->updateJointFigure();
        return 1;
    });
}

KM_API int32_t km_joint_getParameterCount(km_handle joint) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        QxGroupHandle* handle = findApiJoint(context, joint);
        return handle != nullptr ? handle->node->getJointParameterCount() : 0;
    });
}

namespace {

// Serves both getters. With checked set, a buffer too small for all values is refused before
// anything is written: 2 values with a capacity of 1 give 0. Without it, capacity is ignored and
// the caller must provide room for every value.
km_bool readApiJointParameters(QxApiContext& context, km_handle joint, double* values,
                               std::uint64_t capacity, bool checked) {
    QxGroupHandle* handle = findApiJoint(context, joint);
    if (handle == nullptr || values == nullptr)
        return 0;
    const std::vector<double>& current = handle->node->values;
    if (checked && current.size() > capacity)
        return 0;
    std::copy(current.begin(), current.end(), values);
    return 1;
}

// Serves both setters; count matters only when checked is set. It goes into an open undo command
// and marks the scene as changed.
km_bool poseApiJoint(QxApiContext& context, km_handle joint, const double* values,
                     std::uint64_t count, bool checked) {
    QxGroupHandle* handle = findApiJoint(context, joint);
    if (handle == nullptr)
        return 0;
    QxGroupNode& node = *handle->node;
    const std::size_t needed = static_cast<std::size_t>(node.getJointParameterCount());
    // A larger count than needed is accepted. Null values pass only for a joint that takes no
    // parameters.
    if ((checked && count < needed) || (values == nullptr && needed > 0))
        return 0;
    CMy3DViewDoc& document = context.document();
    auto record = std::make_unique<QxCompoundUndoRecord>();
    {
        // The inner block ends the drawing lock before the record is handed on and the scene is
        // marked as changed.
        const QxDrawingLock drawing(context.viewManager());
        node.poseJoint(*record, values, false, document.getAnimationPosition(), &document);
    }
    // With no open command the record is destroyed on return, and the pose cannot be undone
    // through it.
    if (context.hasOpenUndoCommand())
        context.addToUndoCommand(record.release(), &node);
    document.setSceneChanged();
    return 1;
}

} // namespace

// Gives no sign of failure and has no capacity argument; km_joint_getParameters_n has both.
KM_API void km_joint_getParameters(km_handle joint, double* values) noexcept {
    runVoid([&](QxApiContext& context) { readApiJointParameters(context, joint, values, 0, false); });
}

KM_API km_bool km_joint_getParameters_n(km_handle joint, double* values, uint32_t capacity) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) {
        return readApiJointParameters(context, joint, values, capacity, true);
    });
}

KM_API km_bool km_joint_setParameters(km_handle joint, const double* values) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) {
        return poseApiJoint(context, joint, values, 0, false);
    });
}

KM_API km_bool km_joint_setParameters_n(km_handle joint, const double* values,
                                        uint32_t count) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) {
        return poseApiJoint(context, joint, values, count, true);
    });
}

KM_API km_bool km_joint_isParameterRangeEnabled(km_handle joint) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxGroupHandle* handle = findApiJoint(context, joint);
        return handle != nullptr && handle->node->limitsEnabled ? 1 : 0;
    });
}

KM_API void km_joint_enableParameterRange(km_handle joint, km_bool enable) noexcept {
    runVoid([&](QxApiContext& context) {
        QxGroupHandle* handle = findApiJoint(context, joint);
        if (handle == nullptr)
            return;
        const QxDrawingLock drawing(context.viewManager());
        handle->node->limitsEnabled = enable != 0;
        handle->node->updateJointFigure();
    });
}

KM_API km_bool km_joint_getParameterRange(km_handle joint, double* lower, double* upper,
                                          int32_t index) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxGroupHandle* handle = findApiJoint(context, joint);
        // Limits that are switched off count as no range: the result is 0 and the outputs keep
        // their values.
        if (handle == nullptr || !handle->node->limitsEnabled ||
            !isApiJointParameterIndex(*handle->node, index))
            return 0;
        double low = 0.0;
        double high = 0.0;
        if (!handle->node->getJointParameterLimits(index, low, high))
            return 0;
        // Either output may be null when only one bound is wanted.
        if (lower != nullptr)
            *lower = low;
        if (upper != nullptr)
            *upper = high;
        return 1;
    });
}

KM_API km_bool km_joint_setParameterRange(km_handle joint, double lower, double upper,
                                          int32_t index) noexcept {
    if (!allFinite(lower, upper))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxGroupHandle* handle = findApiJoint(context, joint);
        // Equal bounds are allowed. The range may be set while limits are switched off;
        // km_joint_getParameterRange then returns 0 until km_joint_enableParameterRange turns them
        // on.
        if (handle == nullptr || !(lower <= upper) || !isApiJointParameterIndex(*handle->node, index))
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        return handle->node->setJointParameterLimits(lower, upper, index) ? 1 : 0;
    });
}

KM_API km_handle km_joint_getPath(km_handle joint) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        QxGroupHandle* handle = findApiJoint(context, joint);
        // Only kind 5 moves along a path; other kinds give null, as does a kind 5 joint that has
        // no path yet.
        if (handle == nullptr || handle->node->getKind() != 5 || !handle->node->movePath)
            return nullptr;
        return makeApiJointCurveFigure(context, *handle->node->movePath);
    });
}

KM_API km_bool km_joint_setPath(km_handle joint, km_handle curve) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxGroupHandle* handle = findApiJoint(context, joint);
        const QxNurbsCurve* path = findApiJointCurve(context, curve);
        if (handle == nullptr || handle->node->getKind() != 5 || path == nullptr)
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        handle->node->setMovePath(*path);
        // Must follow setMovePath, so that the joint is posed on the new path and not the old one.
        reposeApiJointFromAnimation(context, *handle->node);
        return 1;
    });
}

// Returns the animation of one parameter as an editable curve figure with time in x and value in
// y. Time is scaled to run from 0 to 1 when it has any real extent. Null means a bad handle or
// index, or a parameter without a curve.
KM_API km_handle km_joint_getParameterAnimationCurve(km_handle joint, int32_t index) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        QxGroupHandle* handle = findApiJoint(context, joint);
        if (handle == nullptr || !isApiJointParameterIndex(*handle->node, index))
            return nullptr;
        const QxBSplineCurve* animation = nullptr;
        float highest = 0.0f;
        float lowest = 0.0f;
        if (!handle->node->getAnimationCurve(index, animation, highest, lowest) || animation == nullptr)
            return nullptr;
        // (time, value, weight) in homogeneous form becomes (time, value, 0, weight).
        std::vector<Qx4DPoint> points;
        std::vector<double> times;
        for (const Qx3DVector& point : animation->getControlPoints()) {
            // Coordinates stay multiplied by the weight: time 3, value 5 and weight 2 are stored
            // as (6, 10, 2) and become (6, 10, 0, 2).
            points.emplace_back(point.x, point.y, 0.0, point.z);
            times.push_back(point.z != 0.0 ? point.x / point.z : 0.0);
        }
        const double extent = apiJointCurveTimeExtent(times);
        // With all points at practically the same time there is nothing to scale, and the division
        // would blow up, so the times stay as they are.
        if (extent > 1e-6) {
            const double start = *std::min_element(times.begin(), times.end());
            // x holds time * w, so the start is multiplied by w before it is subtracted. For times
            // from 2 to 6, a point at time 4 with weight 2 has x = 8 and becomes (8 - 2 * 2) / 4 =
            // 1, which is time 0.5.
            for (Qx4DPoint& point : points)
                point.x = (point.x - start * point.w) / extent;
        }
        const QxNurbsCurve curve(animation->getKnotVector(), animation->getDegree(), std::move(points),
                                 animation->isClosed());
        // A curve that ends up without control points is no use as a figure, so the caller gets
        // null.
        if (curve.getControlPointCount() == 0)
            return nullptr;
        return makeApiJointCurveFigure(context, curve);
    });
}

// Replaces the animation of one parameter, or resets it when curve is null. The node takes the
// curves of all its parameters together, so the function copies the present set, changes one
// place, fills the gaps and hands the whole set back. Until then it works on copies, and a refused
// curve leaves the node unchanged.
KM_API km_bool km_joint_setParameterAnimationCurve(km_handle joint, km_handle curve,
                                                   int32_t index) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxGroupHandle* handle = findApiJoint(context, joint);
        if (handle == nullptr || !isApiJointParameterIndex(*handle->node, index))
            return 0;
        QxGroupNode& node = *handle->node;
        const std::size_t count = static_cast<std::size_t>(node.getJointParameterCount());
        // Copies of the current curves and their ranges.
        std::vector<std::unique_ptr<QxBSplineCurve>> curves(count);
        std::vector<float> maxima(count, 0.0f);
        std::vector<float> minima(count, 0.0f);
        for (std::size_t i = 0; i < count; ++i) {
            const QxBSplineCurve* current = nullptr;
            // A parameter without a curve keeps a null place here and is given a constant curve
            // further down.
            if (node.getAnimationCurve(static_cast<int>(i), current, maxima[i], minima[i]) &&
                current != nullptr)
                curves[i] = std::make_unique<QxBSplineCurve>(*current);
        }
        const auto at = static_cast<std::size_t>(index);
        if (curve != nullptr) {
            const QxNurbsCurve* source = findApiJointCurve(context, curve);
            if (source == nullptr || source->isClosed())
                return 0;
            std::vector<Qx3DVector> points;
            std::vector<double> times;
            for (const Qx4DPoint& point : source->getControlPoints()) {
                // z is dropped and the weight moves to third place, the reverse of
                // km_joint_getParameterAnimationCurve: (6, 10, 0, 2) becomes (6, 10, 2).
                points.emplace_back(point.x, point.y, point.w);
                times.push_back(point.w != 0.0 ? point.x / point.w : 0.0);
            }
            auto animation = std::make_unique<QxBSplineCurve>();
            if (!animation->init(source->getDegree(), points, source->getKnotVector(), false))
                return 0;
            const double extent = apiJointCurveTimeExtent(times);
            // A curve whose points all share one time describes no course over time, and dividing
            // by its extent would fail. The negated form also refuses NaN.
            if (!(extent >= 1e-9))
                return 0;
            for (unsigned i = 0; i < points.size(); ++i) {
                Qx3DVector point = points[i];
                // Dividing x while keeping the weight divides the time itself: a curve with times
                // from 0 to 4 ends at 1.
                point.x /= extent;
                animation->setControlPoint(i, point);
            }
            double lowest = 0.0;
            double highest = 0.0;
            apiJointCurveValueRange(*animation, lowest, highest);
            curves[at] = std::move(animation);
            minima[at] = apiJointRangeBound(lowest);
            // The upper bound stays at least 0.001 above the lower one, so that a flat curve still
            // has a range with some height: constant 2 gets 2 to 2.001.
            maxima[at] = apiJointRangeBound(std::max(highest, lowest + 0.001));
        } else {
            // Nothing to reset on a joint without animation.
            if (!node.isAnimated())
                return 1;
            // The reset parameter is held at its present value, so the joint does not jump. Its
            // stored range stays as it was.
            curves[at] = std::make_unique<QxBSplineCurve>();
            makeConstantAnimationCurve(*curves[at], node.values[at]);
        }
        // There is no early return past this point; the node is changed only from here on.
        const QxDrawingLock drawing(context.viewManager());
        bool varies = false;
        for (std::size_t i = 0; i < count; ++i) {
            // Parameters that had no curve get a constant one at their present value, as the set
            // must have a curve in every place.
            if (!curves[i]) {
                curves[i] = std::make_unique<QxBSplineCurve>();
                makeConstantAnimationCurve(*curves[i], node.values[i]);
                node.getDefaultDisplayRange(maxima[i], static_cast<int>(i), minima[i]);
            }
            double lowest = 0.0;
            double highest = 0.0;
            apiJointCurveValueRange(*curves[i], lowest, highest);
            // One curve whose values differ by 1e-6 or more is enough to keep the joint animated.
            varies = varies || highest - lowest >= 1e-6;
        }
        // If a reset leaves only flat curves, the animation is removed with empty lists. A flat
        // curve passed in by the caller is kept, since curve is then not null.
        if (curve == nullptr && !varies)
            node.setAnimationCurves({}, {}, {});
        else
            node.setAnimationCurves(std::move(curves), std::move(maxima), std::move(minima));
        reposeApiJointFromAnimation(context, node);
        return 1;
    });
}

// Returns 1 with *path set to null when the control point exists but has no path. On 0, *path is
// left untouched, so the result has to be checked first.
KM_API km_bool km_joint_getControlPointAnimationPath(km_handle joint, km_handle figure,
                                                     uint32_t index, km_handle* path) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxGroupHandle* jointHandle = findApiJoint(context, joint);
        auto* figureHandle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        if (jointHandle == nullptr || figureHandle == nullptr || path == nullptr)
            return 0;
        QxMemberEntry* entry = nullptr;
        if (!jointHandle->node->findMemberEntry(entry, figureHandle->figure) || entry == nullptr ||
            !entry->controlPointPaths || index >= entry->controlPointPaths->size())
            return 0;
        const QxNurbsCurve* stored = (*entry->controlPointPaths)[index].get();
        km_handle made = nullptr;
        if (stored != nullptr) {
            // The caller gets a copy in a new unregistered figure; to change the stored path, pass
            // it to km_joint_setControlPointAnimationPath.
            made = makeApiJointCurveFigure(context, *stored);
            if (made == nullptr)
                return 0;
        }
        *path = made;
        return 1;
    });
}

KM_API km_bool km_joint_setControlPointAnimationPath(km_handle joint, km_handle figure,
                                                     uint32_t index, km_handle path) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxGroupHandle* jointHandle = findApiJoint(context, joint);
        auto* figureHandle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        if (jointHandle == nullptr || figureHandle == nullptr)
            return 0;
        QxGroupNode& node = *jointHandle->node;
        std::unique_ptr<QxMemberEntry> entry;
        // All changes go into a clone of the member entry, which replaces the original in the last
        // step. The returns of 0 before that leave the joint as it was.
        if (!node.cloneMemberEntry(entry, figureHandle->figure) || !entry)
            return 0;
        if (path != nullptr) {
            const QxNurbsCurve* curve = findApiJointCurve(context, path);
            if (curve == nullptr || curve->getControlPointCount() == 0)
                return 0;
            if (!entry->controlPointPaths) {
                // The first path for this figure creates a list with one empty place per control
                // point, so the points are collected just to count them. A figure with 8 points
                // gets 8 places, of which one is filled.
                const QxJointControlPoints points(*figureHandle->figure);
                entry->controlPointPaths = std::make_unique<QxControlPointPaths>(points.points.size());
            }
            // Checked after the list exists, so the limit is the figure's number of points. On
            // failure the new list goes away with the clone.
            if (index >= entry->controlPointPaths->size())
                return 0;
            std::unique_ptr<QxNurbsCurve>& place = (*entry->controlPointPaths)[index];
            if (place) {
                *place = *curve;
            } else {
                auto copy = std::make_unique<QxNurbsCurve>(*curve);
                normalizeCurveParameterRange(*copy, 0.0, 1.0);
                place = std::move(copy);
            }
        } else if (entry->controlPointPaths) {
            // A null path empties this one place; the paths of the other points stay.
            if (index >= entry->controlPointPaths->size())
                return 0;
            (*entry->controlPointPaths)[index].reset();
        } else {
            // The figure has no paths at all, so there is nothing to remove. This counts as
            // success, whatever the index.
            return 1;
        }
        const QxDrawingLock drawing(context.viewManager());
        return node.replaceMemberEntry(std::move(entry), figureHandle->figure) ? 1 : 0;
    });
}

// 0 means either an empty place or a failed lookup. km_joint_getControlPointBoneData_n tells them
// apart: it returns 1 for the first and 0 for the second.
KM_API int32_t km_joint_getControlPointBoneDataNum(km_handle joint, km_handle figure,
                                                   uint32_t index) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const QxControlPointBone* bone = nullptr;
        if (!findApiBoneData(context, joint, figure, index, bone) || bone == nullptr)
            return 0;
        return static_cast<int32_t>(bone->getCount());
    });
}

// Both arrays need room for as many entries as km_joint_getControlPointBoneDataNum reports.
// Nothing is written on failure, and the caller is not told.
KM_API void km_joint_getControlPointBoneData(km_handle joint, km_handle figure, uint32_t index,
                                             km_handle* joints, double* weights) noexcept {
    runVoid([&](QxApiContext& context) {
        const QxControlPointBone* bone = nullptr;
        if (findApiBoneData(context, joint, figure, index, bone) && bone != nullptr &&
            bone->getCount() > 0 && joints != nullptr && weights != nullptr)
            writeApiBoneData(context, *bone, joints, weights);
    });
}

KM_API km_bool km_joint_getControlPointBoneData_n(km_handle joint, km_handle figure,
                                                  uint32_t index, km_handle* joints,
                                                  double* weights, uint32_t capacity) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxControlPointBone* bone = nullptr;
        if (!findApiBoneData(context, joint, figure, index, bone))
            return 0;
        // No bone data: nothing to write.
        if (bone == nullptr || bone->getCount() == 0)
            return 1;
        // Comes after the test for an empty place, so a point without bones succeeds even with a
        // capacity of 0 and null arrays.
        if (bone->getCount() > capacity)
            return 0;
        if (joints == nullptr || weights == nullptr)
            return 0;
        return writeApiBoneData(context, *bone, joints, weights) ? 1 : 0;
    });
}

// Replaces the bones and weights of one control point, or clears them when count is 0. As with the
// animation paths, the work is done on a clone of the member entry. The entry must already have
// bone data with a place for the index; none is created here.
KM_API km_bool km_joint_setControlPointBoneData(km_handle joint, km_handle figure, uint32_t index,
                                                const km_handle* joints, const double* weights,
                                                uint32_t count) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxGroupHandle* jointHandle = findApiJoint(context, joint);
        auto* figureHandle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        if (jointHandle == nullptr || figureHandle == nullptr)
            return 0;
        QxGroupNode& node = *jointHandle->node;
        std::unique_ptr<QxMemberEntry> entry;
        if (!node.cloneMemberEntry(entry, figureHandle->figure) || !entry || !entry->boneData ||
            index >= entry->boneData->size())
            return 0;
        std::unique_ptr<QxControlPointBone>& place = (*entry->boneData)[index];
        if (count == 0) {
            place.reset();
        } else {
            if (joints == nullptr || weights == nullptr)
                return 0;
            std::vector<QxGroupNode*> nodes;
            nodes.reserve(count);
            // Every handle is resolved before the place is touched; one that is bad or not
            // registered refuses the whole call.
            for (uint32_t i = 0; i < count; ++i) {
                auto* boneHandle = find<QxGroupHandle>(context, joints[i], KM_KIND_GROUP);
                if (boneHandle == nullptr || !boneHandle->registeredInDB)
                    return 0;
                nodes.push_back(boneHandle->node);
            }
            const QxJointControlPoints points(*figureHandle->figure);
            if (index >= points.points.size())
                return 0;
            Qx3DPoint rest;
            // The control point's position at the time of this call becomes the rest position
            // stored with the bones. It is read from a temporary list of points that is deleted at
            // the end of this block.
            points.points[index]->getPosition(rest);
            if (!place)
                place = std::make_unique<QxControlPointBone>();
            // Sized for all bones before setBone fills the places by index. Bones from an earlier
            // call do not add to the new ones.
            place->resize(count);
            for (uint32_t i = 0; i < count; ++i) {
                place->setBone(i, nodes[i], weights[i]);
                // try_emplace adds the identity matrix only for a joint the entry does not know
                // yet. A joint that already has a matrix, perhaps because other control points use
                // it, keeps it.
                entry->jointMatrices.try_emplace(nodes[i], identityJointMatrix);
            }
            place->setRestPosition(rest);
        }
        const QxDrawingLock drawing(context.viewManager());
        // The node takes the finished clone over in one step; if it refuses, the result is 0.
        return node.replaceMemberEntry(std::move(entry), figureHandle->figure) ? 1 : 0;
    });
}
