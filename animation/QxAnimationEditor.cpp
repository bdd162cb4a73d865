/*
 * Ties the editor to the view manager and the document, and turns the document's animation
 * position into frames for the slider, the camera and the window. Frame count, interval, image
 * size and camera path go through settings(), which picks the view manager's copy once attached
 * and a private one before. A changed position passes through animationPositionChanged() into
 * setFrameCount() and syncToAnimationPosition(), and out through the host. One file-wide pointer
 * names the editor whose curveDragging flag QxMaterial can query, so constructor and destructor
 * must keep it in step with the registered callback.
 */
#include "animation/QxAnimationEditor.h"

#include "animation/QxAnimationEditorCurveSource.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "nurbs/QxBSplineCurve.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>

namespace {

// The editor whose curve drag pauses the materials' range fitting.
QxAnimationEditor* animationEditorDragOwner = nullptr;

// Plain function so that its address can be registered with QxMaterial; it keeps no state and
// looks up the current owner at each call.
bool animationEditorDragQuery() {
    return QxAnimationEditor::isAnyCurveDragging();
}

} // namespace

// The newest editor takes over as drag owner, replacing an earlier one that may still exist.
QxAnimationEditor::QxAnimationEditor(QxAnimationTreeView& treeView,
                                     QxAnimationEditorHost& hostWindow)
    : tree(treeView), host(hostWindow), ownSettings(std::make_unique<QxAnimationSettings>()),
      curveSource_(std::make_unique<QxAnimationEditorCurveSource>(*this)) {
    animationEditorDragOwner = this;
    QxMaterial::setCurveDraggingQuery(&animationEditorDragQuery);
}

QxAnimationEditorCurveSource& QxAnimationEditor::curveSource() { return *curveSource_; }

QxAnimationEditor::~QxAnimationEditor() {
    // With editors A and then B made, B is the owner; destroying A must leave B's callback in
    // place, so just the owner unregisters.
    if (animationEditorDragOwner == this) {
        animationEditorDragOwner = nullptr;
        QxMaterial::setCurveDraggingQuery(nullptr);
    }
}

bool QxAnimationEditor::isAnyCurveDragging() {
    return animationEditorDragOwner != nullptr && animationEditorDragOwner->curveDragging;
}

void QxAnimationEditor::attach(QxViewManagerServices* views, CMy3DViewDoc* doc) {
    viewManager = views;
    document = doc;
    // frameCount() reads settings(), so the range has to be sent after viewManager is set. Values
    // held in ownSettings until now are not carried over.
    host.setSliderRange(frameCount());
}

// ---- settings ------------------------------------------------------------------

QxAnimationSettings& QxAnimationEditor::settings() {
    return viewManager != nullptr ? viewManager->animationSettings() : *ownSettings;
}

const QxAnimationSettings& QxAnimationEditor::settings() const {
    return viewManager != nullptr ? viewManager->animationSettings() : *ownSettings;
}

int QxAnimationEditor::frameCount() const {
    return settings().frameCount;
}

int QxAnimationEditor::frameOfPosition(float t) const {
    return settings().frameOfPosition(t);
}

float QxAnimationEditor::positionOfFrame(int frame) const {
    return settings().positionOfFrame(frame);
}

void QxAnimationEditor::setFrameCount(int n) {
    // Fewer than two frames would make (f − 1)/(N − 1) divide by zero; more
    // than the maximum would give frames no position of their own.
    settings().setFrameCount(std::clamp(n, 2, QxAnimationSettings::maximumFrameCount));
    // Without a document the position counts as 0. The current frame is recomputed after the new
    // count is stored, because frameOfPosition() works from the settings.
    const float t = document != nullptr ? document->getAnimationPosition() : 0.0f;
    currentFrame = std::clamp(frameOfPosition(t), 1, frameCount());
    host.setSliderRange(frameCount());
    host.updateControls();
}

void QxAnimationEditor::setFrameInterval(double seconds) {
    settings().frameInterval = seconds;
}

void QxAnimationEditor::setImageSize(int width, int height) {
    settings().imageWidth = std::clamp(width, 1, 8000);
    settings().imageHeight = std::clamp(height, 1, 8000);
}

void QxAnimationEditor::setCameraPath(QxModelFigure* path) {
    settings().cameraPath = path;
    settings().viewpointMode = path != nullptr ? 1 : 0;
}

QxModelFigure* QxAnimationEditor::validCameraPath() {
    QxModelFigure* path = settings().cameraPath;
    if (path == nullptr) {
        return nullptr;
    }
    bool listed = false;
    if (document != nullptr) {
        const auto& figures = document->getFigureList();
        // The stored pointer may outlive its figure, so it is compared with the list first;
        // getType() runs only once the pointer was found there.
        listed = std::find(figures.begin(), figures.end(), path) != figures.end() &&
                 path->getType() == kFigureCameraPath;
    }
    if (!listed) {
        setCameraPath(nullptr);
        return nullptr;
    }
    return path;
}

// ---- position ------------------------------------------------------------------

void QxAnimationEditor::syncToAnimationPosition() {
    if (document == nullptr) {
        return;
    }
    currentFrame = sliderFrame = frameOfPosition(document->getAnimationPosition());
    moveCameraToCurrentFrame();
    updateValueDisplay();
    host.repaintCurveWindow();
    host.updateControls();
}

void QxAnimationEditor::moveCameraToCurrentFrame() {
    if (QxModelFigure* path = validCameraPath()) {
        host.moveCameraAlongPath(path, currentFrame);
    }
}

void QxAnimationEditor::animationPositionChanged() {
    // Passing the stored count back in clamps it to the allowed range and resends the slider range
    // before the position is followed.
    setFrameCount(frameCount());
    syncToAnimationPosition();
}

// ---- helpers -------------------------------------------------------------------

std::vector<QxGroupNode*> QxAnimationEditor::groupsWithDescendants() const {
    std::vector<QxGroupNode*> out;
    std::set<QxGroupNode*> seen;
    // Depth first, parent before children. `seen` keeps each node to one entry: with list {A, B}
    // and B a child of A, the result is A, B. It also ends the recursion should the links form a
    // loop.
    std::function<void(QxGroupNode*)> add = [&](QxGroupNode* node) {
        if (node == nullptr || !seen.insert(node).second) {
            return;
        }
        out.push_back(node);
        if (const auto* children = node->getChildren()) {
            for (QxGroupNode* child : *children) {
                add(child);
            }
        }
    };
    if (document != nullptr) {
        for (QxGroupNode* node : document->getGroupList()) {
            add(node);
        }
    }
    return out;
}

void QxAnimationEditor::redrawViews() {
    if (viewManager != nullptr) {
        viewManager->redraw(false);
    }
}

void QxAnimationEditor::showMessage(const std::u16string& text) {
    if (document != nullptr && document->prompts() != nullptr) {
        document->prompts()->showMessage(text);
    }
}
