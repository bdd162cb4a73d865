#pragma once
// The texture placement operation (mode 28): the chosen texture is mapped onto
// the selected figures as a preview after every change of a setting or drag,
// always starting from the figures' state before the operation, which pending
// snapshot records keep. OK wraps them into "テクスチャの設定", Delete removes
// the kind's mapping as "テクスチャの設定削除", Cancel (or any other end) undoes
// them.

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "materials/textures/QxTextureMappingForm.h"
#include "materials/textures/QxTextureProjectionFrame.h"
#include "materials/textures/QxTextureProjectionMapping.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CMy3DViewDoc;
class QxAxisManipulator;
class QxTexture;
class QxTextureFrameDrawer;
class QxUndoRecord;
class QxViewManagerServices;

inline constexpr int textureMappingInteractionMode = 28;
inline constexpr int textureMappingCursorId = 154;
inline constexpr int textureMappingDragCursorId = 155;

class QxTextureMappingHandler : public QxInteractionHandler {
public:
    // limited: every figure is a surface or a height map. The settings start
    // with the kind the views display.
    QxTextureMappingHandler(QxViewManagerServices& views, CMy3DViewDoc& document, bool limited,
                            QxTexture* texture);
    // Undoes and drops whatever is still pending (the preview goes).
    ~QxTextureMappingHandler() override;

    // Takes the figures, snapshots them, fits the automatic frame, fills the
    // window's carried kinds, puts the base point at the box centre and
    // applies the first preview.
    void begin(std::vector<QxTextureMappingTarget> targets);
    // One snapshot record per figure appended to the pending list; triangles
    // share one record, last.
    void recordUndoSnapshots();
    // Writes the window's settings into the figures from their state before
    // the operation; nothing is written without a texture.
    void applyMapping();
    // The frame and box of the current settings; the box centre in world.
    Qx3DPoint computeFrame();

    // Ends of the operation; each finishes with resetToDefaultInteraction,
    // which may delete the handler: nothing touches it afterwards.
    void commit();
    void deleteKind();
    void cancel();

    QxTextureMappingForm& form() { return form_; }
    CMy3DViewDoc& targetDocument() const { return document; }
    QxViewManagerServices& viewServices() const { return views; }
    // The settings window, null without an installed maker (headless).
    QxOptionWindow* window() const { return window_.get(); }
    QxTexture* texture() const { return texture_; }
    // A texture chosen in the window: OK enabled, document modified, applied.
    void chooseTexture(QxTexture* texture);
    bool isApplied() const { return applied; }
    void setApplied(bool on) { applied = on; }
    bool isLimited() const { return limited; }
    std::size_t pendingRecordCount() const { return pending.size(); }
    // The frame drawn over the views: projection->world matrix and box.
    const QxTextureFrameMatrices& currentFrame() const { return frame; }
    const QxTextureProjectionBox& currentBox() const { return box; }
    // The frame overlay in the views (not shown for surfaces and height maps
    // only).
    const QxTextureFrameDrawer& frameDrawer() const { return *frameDrawer_; }

    // The axis manipulator at the base point: shown as an overlay of the
    // views in mode 2 (base point), hidden in the other modes.
    void updateManipulator();
    // The window's mouse mode changed: the manipulator and the help text follow.
    void onModeChanged();
    const QxAxisManipulator& axisManipulator() const { return *manipulator_; }
    bool isManipulatorShown() const { return manipulatorShown; }

    // Window events that re-apply.
    void onKindChanged();
    void onDirectionChanged();
    void onResetPressed();

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    // The document changes its animation position: the settings are committed.
    void onAnimationFrameChanging() override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override;

private:
    QxTextureFrameMatrices buildFrame(const QxTextureMappingSettings& s);
    void undoPending();
    void collectBox();
    void setBaseFromWorld(const Qx3DPoint& world);
    void startDragCursor(QxInteractionView& view);
    void updateFrameDrawer();
    void endDrag(QxInteractionView& view);
    void placeManipulatorAtBase();
    void showValuesInWindow();
    void highlightManipulatorPartAt(const QxMousePoint& point, QxInteractionView& view);

    QxViewManagerServices& views;
    CMy3DViewDoc& document;
    QxTextureMappingForm form_;
    bool limited;
    QxTexture* texture_;
    std::vector<QxTextureMappingTarget> targets;
    std::vector<std::unique_ptr<QxUndoRecord>> pending;
    bool applied = false;
    QxTextureFrameMatrices automaticFrame;
    QxTextureFrameMatrices frame;
    QxTextureProjectionBox box;

    bool leftDrag = false;
    bool rightDrag = false;
    bool baseDrag = false;
    QxMousePoint pressPoint;
    QxTextureMappingSettings saved;
    std::unique_ptr<QxTextureFrameDrawer> frameDrawer_;
    std::unique_ptr<QxAxisManipulator> manipulator_;
    bool manipulatorShown = false;
    // Last member: the window goes first, while the operation still exists.
    std::unique_ptr<QxOptionWindow> window_;
};

// After OK the applied texture is selected in the texture list pane, when
// the pane is shown and in use: the selector takes the texture's position in
// the document's list. Installed at start-up; none headless.
void setTextureListPaneSelector(std::function<void(int)> select);

// Which of the seven kinds the figures carry (the window's Delete button).
std::array<bool, QxTextureMappingForm::kindCount>
textureKindsCarriedBy(const std::vector<QxTextureMappingTarget>& targets);
