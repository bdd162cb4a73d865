// The animation editor's commands: add and delete animation data, apply
// edited values and display ranges, the tree's context menu.

#include "animation/QxAnimationEditor.h"

#include "animation/QxAnimationCurveShapeForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "figures/groups/QxJointStateUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "nurbs/QxBSplineCurve.h"

#include <algorithm>
#include <cmath>

namespace {

// Joint angles are stored in radians and edited in degrees; these convert between them, as in 180
// degrees to about 3.14159.
constexpr double animationCommandToDegrees = 57.2957795130823;
constexpr double animationCommandToRadians = 0.0174532925199433;

constexpr char16_t animationNothingAdded[] = u"追加されたアニメーション曲線はありません。";
constexpr char16_t animationGroupsOnly[] = u"グループにはアニメーションの設定ができません。";
constexpr char16_t animationNothingDeleted[] = u"削除されたアニメーション曲線はありません。";

} // namespace

// Gives curves to the selected joints and material parameters that have none, all in one history
// entry. Each item's undo record joins the entry before its curves are set. The early returns all
// come before the document is changed, so the dropped entry leaves no trace.
void QxAnimationEditor::addAnimationData() {
    if (document == nullptr) {
        return;
    }
    std::vector<const QxAnimationTreeItem*> groupItems;
    std::vector<const QxAnimationTreeItem*> materialItems;
    for (int index : selectedItems) {
        const QxAnimationTreeItem* r = record(index);
        if (r == nullptr) {
            continue;
        }
        // A record with a group counts as a group item whatever its kind; the rest must be a
        // material or effect parameter, so other records are passed over.
        if (r->group != nullptr) {
            groupItems.push_back(r);
        } else if (r->kind == QxAnimationTreeItem::kindParameter ||
                   r->kind == QxAnimationTreeItem::kindEffectParameter) {
            materialItems.push_back(r);
        }
    }
    if (groupItems.empty() && materialItems.empty()) {
        showMessage(animationNothingAdded);
        return;
    }
    auto entry = std::make_unique<QxCompoundUndoRecord>();
    entry->name = u"アニメーションデータの追加";
    // Stays or returns to true when no joint will receive curves; it then decides below whether
    // there is anything to add.
    bool plainOnly = true;
    bool posed = false;

    const bool anyJoint =
        std::any_of(groupItems.begin(), groupItems.end(),
                    [](const QxAnimationTreeItem* r) { return r->group->getKind() != 0; });
    if (anyJoint) {
        plainOnly = false;
        std::vector<QxGroupNode*> joints;
        for (const QxAnimationTreeItem* r : groupItems) {
            // Joints that already have curves are left out, so those curves are not overwritten.
            if (r->group->getKind() != 0 && !r->group->isAnimated()) {
                joints.push_back(r->group);
            }
        }
        if (joints.empty()) {
            plainOnly = true;
            if (materialItems.empty()) {
                showMessage(animationNothingAdded);
                return;
            }
        }
        bool dialogUsed = false;
        double startValue = 0.0;
        double endValue = 0.0;
        int shape = QxAddAnimationCurveForm::lastCurveShape();
        // The dialog asks for one start and one end value, so it is used for a single joint with
        // one curve to shape. Kinds 4 and 6 have several components; they, and selections with two
        // or more joints to fill, go on without it.
        if (joints.size() == 1 && joints[0]->getKind() != 4 && joints[0]->getKind() != 6) {
            QxGroupNode* joint = joints[0];
            const int kind = joint->getKind();
            startValue = joint->values.empty() ? 0.0 : joint->values[0];
            // Offered in degrees: a stored 1.5708 shows as about 90.
            if (kind == 2) {
                startValue *= animationCommandToDegrees;
            }
            // Proposed end values: 180 degrees for kind 2, 2 for kind 3, 1 for kinds 1 and 5.
            endValue = kind == 2 ? 180.0 : (kind == 3 ? 2.0 : 1.0);
            // Cancelling ends the whole command, also for material parameters in the same
            // selection.
            if (!host.runAddCurveDialog(startValue, endValue, shape)) {
                return;
            }
            QxAddAnimationCurveForm::lastCurveShape() = shape;
            dialogUsed = true;
        }
        for (QxGroupNode* joint : joints) {
            // Has to be made before setAnimationCurves() below, while the joint is still in the
            // state to return to.
            entry->addRecord(new QxJointAnimationUndoRecord(viewManager, joint));
            const int n = joint->getJointParameterCount();
            std::vector<std::unique_ptr<QxBSplineCurve>> curves;
            std::vector<float> maxima(static_cast<std::size_t>(n), 1.0f);
            std::vector<float> minima(static_cast<std::size_t>(n), 0.0f);
            for (int i = 0; i < n; ++i) {
                const QxBSplineCurve* current = nullptr;
                joint->getAnimationCurve(i, current, maxima[static_cast<std::size_t>(i)],
                                         minima[static_cast<std::size_t>(i)]);
                auto curve = std::make_unique<QxBSplineCurve>();
                if (current != nullptr) {
                    *curve = *current;
                } else {
                    joint->makeDefaultAnimationCurve(*curve, i);
                }
                curves.push_back(std::move(curve));
            }
            if (dialogUsed && !curves.empty()) {
                // Rewrite the control points by the chosen shape.
                QxBSplineCurve& curve = *curves[0];
                // The curve is kept in radians, so the dialog's degrees are converted back before
                // use.
                double from = startValue;
                double to = endValue;
                if (joint->getKind() == 2) {
                    from *= animationCommandToRadians;
                    to *= animationCommandToRadians;
                }
                const int count = static_cast<int>(curve.getControlPointCount());
                for (int k = 0; k < count; ++k) {
                    // Times are spread evenly from 0 to 1: four points get 0, 1/3, 2/3 and 1. A
                    // single point gets 0, which avoids dividing by zero.
                    const double time = count > 1 ? static_cast<double>(k) / (count - 1) : 0.0;
                    double value = from;
                    // Shape 1 runs straight from start to end: four points going from 0 to 90 get
                    // 0, 30, 60 and 90. Shape 2 steps at the middle: four points get two start and
                    // two end values, five get three start and two end values. Other shapes stay
                    // at the start value.
                    if (shape == 1) {
                        value = from + (to - from) * time;
                    } else if (shape == 2) {
                        value = k >= (count + 1) / 2 ? to : from;
                    }
                    curve.setControlPoint2D(static_cast<unsigned>(k), Qx2DVector{time, value});
                }
            }
            joint->setAnimationCurves(std::move(curves), std::move(maxima), std::move(minima));
            // The new curve may give another value than the joint's present one, so the joint is
            // posed from the curve at the current animation position. Passing *entry puts the pose
            // change into the same history entry as the curves.
            if (dialogUsed) {
                const float t = document->getAnimationPosition();
                const QxBSplineCurve* curve = nullptr;
                float max = 0.0f;
                float min = 0.0f;
                Qx2DVector point;
                if (joint->getAnimationCurve(0, curve, max, min) && curve != nullptr &&
                    curve->getPosition2D(static_cast<double>(t), point)) {
                    std::vector<double> pose = joint->values;
                    pose[0] = point.y;
                    QxDrawingLock lock(viewManager);
                    joint->poseJoint(*entry, pose.data(), false, t, document);
                    posed = true;
                }
            }
        }
    }
    if (plainOnly && materialItems.empty()) {
        showMessage(animationGroupsOnly);
        return;
    }
    std::vector<const QxAnimationTreeItem*> collected;
    for (const QxAnimationTreeItem* r : materialItems) {
        if (!r->isAnimated()) {
            collected.push_back(r);
        }
    }
    // When joints got curves above, plainOnly is false; an empty `collected` is then fine and the
    // entry is still committed.
    if (collected.empty() && plainOnly) {
        showMessage(animationGroupsOnly);
        return;
    }
    for (const QxAnimationTreeItem* r : collected) {
        entry->addRecord(makeCurveUndoRecord(*r).release());
        std::vector<std::unique_ptr<QxBSplineCurve>> curves = makeDefaultCurves(*r);
        std::vector<float> maxima;
        std::vector<float> minima;
        // getCurve() is called here for the ranges; its curve pointer is ignored because the new
        // curves come from makeDefaultCurves().
        for (int c = 0; c < r->getComponentCount(); ++c) {
            const QxBSplineCurve* curve = nullptr;
            float max = 0.0f;
            float min = 0.0f;
            r->getCurve(c, curve, max, min);
            maxima.push_back(max);
            minima.push_back(min);
        }
        if (r->kind == QxAnimationTreeItem::kindParameter) {
            r->material->setParameterAnimationCurves(std::move(curves), std::move(maxima),
                                                     std::move(minima), r->parameter);
        } else {
            r->material->setEffectParameterAnimationCurves(
                r->parameter, r->effect, std::move(curves), std::move(maxima), std::move(minima));
        }
    }
    document->addUndoRecord(entry.release());
    document->setModified();
    // `groupItems` and `materialItems` hold pointers to the tree's records, so all work with them
    // must be done before this rebuild.
    rebuildTree();
    if (posed) {
        redrawViews();
    }
}

// Removes the curves of the selected animated items as one history entry. Items without curves are
// skipped, and if none is left a message is shown and no entry is made.
void QxAnimationEditor::deleteAnimationData() {
    if (document == nullptr) {
        return;
    }
    std::vector<const QxAnimationTreeItem*> joints;
    std::vector<const QxAnimationTreeItem*> parameters;
    for (int index : selectedItems) {
        const QxAnimationTreeItem* r = record(index);
        if (r == nullptr || !r->isAnimated()) {
            continue;
        }
        (r->group != nullptr ? joints : parameters).push_back(r);
    }
    if (joints.empty() && parameters.empty()) {
        showMessage(animationNothingDeleted);
        return;
    }
    auto entry = std::make_unique<QxCompoundUndoRecord>();
    entry->name = u"アニメーションデータの削除";
    for (const QxAnimationTreeItem* r : joints) {
        // Snapshot first, then the change: the empty lists passed next are what removes the
        // animation.
        entry->addRecord(new QxJointAnimationUndoRecord(viewManager, r->group));
        r->group->setAnimationCurves({}, {}, {});
    }
    for (const QxAnimationTreeItem* r : parameters) {
        entry->addRecord(makeCurveUndoRecord(*r).release());
        if (r->kind == QxAnimationTreeItem::kindParameter) {
            r->material->setParameterAnimationCurves({}, {}, {}, r->parameter);
        } else {
            r->material->setEffectParameterAnimationCurves(r->parameter, r->effect, {}, {}, {});
        }
    }
    document->addUndoRecord(entry.release());
    document->setModified();
    rebuildTree();
}

// ---- value and range edits -----------------------------------------------------------

void QxAnimationEditor::applyValueEdits() {
    // Of a multiple selection, just the first item takes the edited values.
    if (document == nullptr || selectedItems.empty()) {
        return;
    }
    const QxAnimationTreeItem* r = record(selectedItems.front());
    if (r == nullptr) {
        return;
    }
    if (r->group != nullptr) {
        QxGroupNode* joint = r->group;
        const int kind = joint->getKind();
        // Starts from the present values, so parameters without an edit keep theirs. Kinds 1, 2, 3
        // and 5 read column a; kind 4 reads its two angles from columns b and c.
        std::vector<double> pose = joint->values;
        switch (kind) {
        case 1:
        case 3:
        case 5:
            pose[0] = values[0];
            break;
        case 2:
            pose[0] = values[0] * animationCommandToRadians;
            break;
        case 4:
            pose[0] = values[1] * animationCommandToRadians;
            pose[1] = values[2] * animationCommandToRadians;
            break;
        default:
            // Plain groups and free move-rotate joints take no value.
            refreshCurveWindow();
            return;
        }
        // The edits are floats and angles pass through degrees, so values that were merely shown
        // can come back slightly off. Differences under 1e-6 in stored units are ignored and make
        // no history entry.
        bool changed = false;
        for (std::size_t i = 0; i < pose.size(); ++i) {
            changed = changed || std::fabs(pose[i] - joint->values[i]) >= 1e-6;
        }
        if (changed) {
            // Built before posing; poseJoint() then gets it to record into, so it is handed to the
            // document only afterwards.
            auto entry = std::make_unique<QxJointStateUndoRecord>(std::vector<QxGroupNode*>{joint},
                                                                  viewManager);
            entry->name = u"アニメーション曲線の変更";
            {
                QxDrawingLock lock(viewManager);
                joint->poseJoint(*entry, pose.data(), true, document->getAnimationPosition(),
                                 document);
                document->addUndoRecord(entry.release());
                document->setModified();
            }
            redrawViews();
        }
    } else if (r->kind == QxAnimationTreeItem::kindParameter ||
               r->kind == QxAnimationTreeItem::kindEffectParameter) {
        double value[3] = {values[0], 0.0, 0.0};
        if (r->parameterKind == 1) {
            for (int c = 0; c < 3; ++c) {
                // Component 0 is the lowest byte of the swatch colour: 0x00FF80 gives 128/255,
                // about 0.502, then 1.0 and 0.0.
                value[c] = static_cast<double>((swatchColor >> (8 * c)) & 0xFFu) / 255.0;
            }
        }
        auto edit = std::make_unique<QxEditMaterialUndoRecord>(document);
        // The record is given the material before the new value is written. This differs from the
        // joint branch, where the record is handed over after posing.
        edit->setMaterial(r->material);
        document->addUndoRecord(edit.release());
        {
            // Held while the material, the change flags and the material windows are updated; the
            // block ends so that the lock is gone before redrawViews().
            QxDrawingLock lock(viewManager);
            if (r->kind == QxAnimationTreeItem::kindParameter) {
                setMaterialAnimationParameterValue(r->parameter, *r->material, value);
            } else {
                r->material->setEffectParameterValue(r->effect, value, r->parameter);
            }
            document->setModified();
            document->setMaterialsChanged();
            if (viewManager != nullptr) {
                viewManager->refreshMaterialEditor();
                viewManager->refreshMaterialPreviews();
            }
        }
        redrawViews();
    }
    refreshCurveWindow();
}

void QxAnimationEditor::showRangeOfSelection() {
    // With none or several items selected the range edits are not reloaded here; values and
    // controls are refreshed either way.
    if (selectedItems.size() == 1) {
        if (const QxAnimationTreeItem* r = record(selectedItems.front())) {
            loadRangeEdits(*r, true);
        }
    }
    updateValueDisplay();
    host.updateControls();
}

void QxAnimationEditor::applyDisplayRange() {
    if (document == nullptr || selectedItems.empty()) {
        return;
    }
    // The first selected item alone is changed. Its curves are passed back as copies; what changes
    // is the range they are displayed in.
    const QxAnimationTreeItem* r = record(selectedItems.front());
    if (r == nullptr) {
        return;
    }
    const int count = r->getComponentCount();
    if (count == 0) {
        return;
    }
    std::vector<const QxBSplineCurve*> curves(static_cast<std::size_t>(count), nullptr);
    std::vector<float> maxima(static_cast<std::size_t>(count), 0.0f);
    std::vector<float> minima(static_cast<std::size_t>(count), 0.0f);
    for (int c = 0; c < count; ++c) {
        const auto i = static_cast<std::size_t>(c);
        r->getCurve(c, curves[i], maxima[i], minima[i]);
    }
    // Compared in the units of the edits, so 0.0001 means degrees for angles. Small rounding from
    // the conversion then makes no history entry.
    auto differs = [](double a, double b) { return std::fabs(a - b) >= 0.0001; };
    const int kind = r->group != nullptr ? r->group->getKind() : -1;
    const double scale = (kind == 2 || kind == 4 || kind == 6) ? animationCommandToDegrees : 1.0;
    bool changed = false;
    if (r->group == nullptr || kind == 1 || kind == 3 || kind == 5 || kind == 2) {
        changed =
            differs(rangeMax[0], maxima[0] * scale) || differs(rangeMin[0], minima[0] * scale);
    } else if (kind == 4 || kind == 6) {
        const std::size_t second = kind == 6 ? 3 : 1;
        changed = differs(rangeMax[1], maxima[0] * scale) ||
                  differs(rangeMin[1], minima[0] * scale) ||
                  differs(rangeMax[2], maxima[second] * scale) ||
                  differs(rangeMin[2], minima[second] * scale);
    }
    if (!changed) {
        return;
    }
    // The setters take ownership of the curves, while getCurve() gave plain pointers, so copies
    // are needed. A component without a curve keeps a null entry, so positions still match the
    // ranges.
    std::vector<std::unique_ptr<QxBSplineCurve>> copies;
    for (const QxBSplineCurve* curve : curves) {
        copies.push_back(curve != nullptr ? std::make_unique<QxBSplineCurve>(*curve) : nullptr);
    }
    auto entry = std::make_unique<QxCompoundUndoRecord>();
    entry->name = u"表示範囲の変更（アニメーション曲線）";
    entry->addRecord(makeCurveUndoRecord(*r).release());
    document->addUndoRecord(entry.release());
    document->setModified();

    const auto toRadians = static_cast<float>(animationCommandToRadians);
    if (r->group == nullptr) {
        // One pair of edits serves all components: a colour with maximum 2 entered gets 2 for each
        // of its three curves, although the comparison above looked at the first one alone.
        std::fill(maxima.begin(), maxima.end(), rangeMax[0]);
        std::fill(minima.begin(), minima.end(), rangeMin[0]);
        if (r->kind == QxAnimationTreeItem::kindParameter) {
            r->material->setParameterAnimationCurves(std::move(copies), std::move(maxima),
                                                     std::move(minima), r->parameter);
        } else {
            r->material->setEffectParameterAnimationCurves(
                r->parameter, r->effect, std::move(copies), std::move(maxima), std::move(minima));
        }
    } else {
        if (kind == 1 || kind == 3 || kind == 5) {
            maxima[0] = rangeMax[0];
            minima[0] = rangeMin[0];
        } else if (kind == 2) {
            maxima[0] = rangeMax[0] * toRadians;
            minima[0] = rangeMin[0] * toRadians;
        } else if (kind == 4) {
            // Kind 4 shows component 0 in column b and component 1 in column c, hence the index
            // shifted by one.
            maxima[0] = rangeMax[1] * toRadians;
            minima[0] = rangeMin[1] * toRadians;
            maxima[1] = rangeMax[2] * toRadians;
            minima[1] = rangeMin[2] * toRadians;
        }
        r->group->setAnimationCurves(std::move(copies), std::move(maxima), std::move(minima));
    }
    // The entered range as stored, angles through radians and back.
    if (kind == 2) {
        rangeMax[0] = static_cast<float>(rangeMax[0] * toRadians * animationCommandToDegrees);
        rangeMin[0] = static_cast<float>(rangeMin[0] * toRadians * animationCommandToDegrees);
    } else if (kind == 4) {
        for (std::size_t c = 1; c <= 2; ++c) {
            rangeMax[c] = static_cast<float>(rangeMax[c] * toRadians * animationCommandToDegrees);
            rangeMin[c] = static_cast<float>(rangeMin[c] * toRadians * animationCommandToDegrees);
        }
    }
    host.updateControls();
    host.repaintCurveWindow();
}

void QxAnimationEditor::onTreeContextMenu(int recordIndex) {
    const QxAnimationTreeItem* r = record(recordIndex);
    if (r == nullptr || r->group == nullptr || document == nullptr) {
        return;
    }
    // Set before either branch, so that this node is already the current group when the command is
    // sent or the menu shown.
    document->setCurrentGroupNode(r->group);
    if (r->group->getKind() == 0) {
        host.sendFrameCommand(33227);
    } else {
        host.showJointMenu();
    }
}
