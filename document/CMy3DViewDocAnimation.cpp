// Moving the whole scene to an animation position.

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigureHook.h"
#include "figures/groups/QxJointUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "figures/core/QxModelFigure.h"
#include "interfaces/QxInteractionHandler.h"

#include <algorithm>
#include <vector>

namespace {

// Sets the application's animation-evaluation flag for a scope and restores
// its former value.
class EvaluationFlag {
public:
    // The former value is read before the flag is raised, so a scope opened while the flag is
    // already true ends by leaving it true.
    EvaluationFlag() : saved_(getApplicationOptions().evaluatingAnimation) {
        getApplicationOptions().evaluatingAnimation = true;
    }
    ~EvaluationFlag() { getApplicationOptions().evaluatingAnimation = saved_; }
    EvaluationFlag(const EvaluationFlag&) = delete;
    EvaluationFlag& operator=(const EvaluationFlag&) = delete;

private:
    bool saved_;
};

} // namespace

// Moves the scene to t and returns the record that takes it back, or null when t is refused. The
// record is handed to the caller and not added to the history here: the clipboard copy uses it to
// pose at time 0 and then swap back.
std::unique_ptr<QxAnimationPositionUndoRecord>
CMy3DViewDoc::setAnimationPosition(float t, bool refreshWindows) {
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused along with values such as -0.1 or 1.5.
    if (!(t >= 0.0f && t <= 1.0f))
        return nullptr;

    if (QxInteractionHandler* handler = currentInteractionHandler())
        handler->onAnimationFrameChanging();
    QxDrawingLock lock(viewManager_);
    metaballs_->setFieldCurrent(false);
    // Held by pointer so that evaluation can end before the metaball surface is rebuilt, while a
    // throw in between still restores the flag.
    auto evaluating = std::make_unique<EvaluationFlag>();

    // Takes the old position, so it has to be made before animationPosition_ is overwritten.
    auto record = std::make_unique<QxAnimationPositionUndoRecord>(this, animationPosition_);
    animationPosition_ = t;

    // A separate pass before the posing loop: the snapshots of all nodes are taken before the
    // first node is posed. Within the pass, the snapshot also comes before updateTransforms.
    for (QxGroupNode* node : groups_) {
        if (!node)
            continue;
        auto snapshot = new QxJointUndoRecord;
        snapshot->addNode(node);
        record->addRecord(snapshot);
        node->updateTransforms();
    }
    // Each node evaluates its parameter curves at t and poses itself and its
    // member figures, recording every joint and figure change.
    QxJointFigureHook* hook = getJointFigureHook();
    for (QxGroupNode* node : groups_) {
        if (!node)
            continue;
        node->applyAnimationAt(*record, t, this);
        node->poseTime = t;
        if (node->jointFigure && hook)
            hook->setPoseTime(*node->jointFigure, t);
    }
    record->name = u"アニメーション位置の変更";

    animateMaterials(t, refreshWindows);
    evaluating.reset();

    // The mark was cleared at the start; if it is set again by now, the surface is not built a
    // second time.
    if (!metaballs_->isFieldCurrent()) {
        metaballs_->setFieldCurrent(true);
        if (metaballs_->getMetaSurface()) {
            metaballs_->polygonizeMetaSurface();
            sceneChanged_ = true;
        }
    }
    return record;
}

// Animated materials take their values first, then the metaballs using them are registered again.
// With no animated material nothing is refreshed, whatever refreshWindows says.
void CMy3DViewDoc::animateMaterials(float t, bool refreshWindows) {
    std::vector<QxMaterial*> animated;
    for (QxMaterial* m : materials_)
        if (m && m->hasAnimation()) {
            m->setAnimationPosition(t);
            animated.push_back(m);
        }
    if (animated.empty())
        return;
    // Metaball elements copy their material's values: re-register the
    // metaballs that use an animated material so the field picks them up.
    for (QxModelFigure* f : figures_) {
        if (!f || !f->isMetaball())
            continue;
        const bool uses = std::any_of(animated.begin(), animated.end(),
                                      [f](const QxMaterial* m) { return f->usesMaterial(m); });
        if (uses) {
            f->removeFromMetaSurface(this);
            f->addToMetaSurface(this);
        }
    }
    if (refreshWindows && viewManager_) {
        QxMaterial* shown = viewManager_->materialInEditor();
        if (shown && std::find(animated.begin(), animated.end(), shown) != animated.end())
            viewManager_->refreshMaterialEditor();
        viewManager_->refreshMaterialPreviews();
    }
}
