#pragma once
// The animation editor window of pane 7 ("アニメーションの設定・実行"): shows
// the editor model's tree, edits, buttons and frame slider and forwards the
// controls' events to it. Control ids are the widgets' object names.

#include "animation/QxAnimationEditor.h"
#include "view/QxAnimationPlaybackWindowHost.h"
#include "view/QxToolWindows.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QBoxLayout;
class QLabel;
class QxCtrlLayout;
class QSlider;
class QToolButton;
class QTreeWidgetItem;
class Qx3DViewInputEdit;
class Qx3DViewManager;
class QxAnimationPlayback;
class QxColorFrameCtrl;
class QxFullAnimationDlg_DrawFrame;
class QxFullAnimationPositionsDummyDlg;
class QxMultiSelectTreeCtrl;

class QxFullAnimationDlg : public QWidget,
                           public QxAnimationWindow,
                           public QxAnimationPlaybackWindowHost,
                           private QxAnimationEditorHost {
    Q_OBJECT

public:
    explicit QxFullAnimationDlg(QWidget* parent = nullptr);
    ~QxFullAnimationDlg() override;

    // The view manager and its document; the model follows them from here.
    void attach(Qx3DViewManager* views);
    QxAnimationEditor& model() { return *editor_; }
    QxMultiSelectTreeCtrl* treeControl() const { return tree_; }
    QxFullAnimationDlg_DrawFrame* curveFrame() const { return curveFrame_; }
    // The run of the attached view manager; null until attached.
    QxAnimationPlayback* playback() const { return playback_.get(); }
    // The frame slider's range taken from the settings' frame count (one
    // frame included) and every control shown again from the model.
    void showFrameRange();

    // QxAnimationWindow.
    bool isShown() const override { return isVisible(); }
    void rebuildTree() override;
    void clear() override;
    void animationPositionChanged() override;
    void moveCameraToCurrentFrame() override;
    void selectItemsOfSelection(QxGroupNode* node, bool selected) override;
    void clearItemSelection() override;
    void redrawIfShowing(const std::vector<QxGroupNode*>& nodes) override;
    void syncToAnimationPosition() override;
    void updateGroupItemMark(QxGroupNode* node) override;
    void updateMaterialItemMarks(QxMaterial* material) override;
    void repaintIfVisible() override;
    void stopPlayback() override;

    // QxAnimationPlaybackHost: the editor's part of a run.
    int currentFrame() const override;
    void setCurrentFrame(int frame) override;
    void setStartPosition(float position) override;
    void restoreAnimationPosition() override;
    void updateValueDisplay() override;
    void refreshControls() override;
    // Also the model's request (QxAnimationEditorHost).
    void repaintCurveWindow() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // QxAnimationEditorHost.
    void updateControls() override;
    void setSliderRange(int last) override;
    void showExpanded(bool expanded, bool resizePane) override;
    bool runAddCurveDialog(double& startValue, double& endValue, int& shape) override;
    void moveCameraAlongPath(QxModelFigure* path, int frame) override;
    void showJointMenu() override;
    void sendFrameCommand(int commandId) override;

    void buildControls();
    // The compact bar: 1850, 1859, 1861, 1418, 1061.
    std::array<QWidget*, 5> barControls() const;
    void putBarIntoFullLayout();
    void putBarOnPositions();
    void registerCompactLayout();
    QToolButton* makeButton(int id, const QString& text, const QString& tip);
    void readEdits();
    void onSliderAction(int action);

    QPointer<Qx3DViewManager> views_;
    std::unique_ptr<QxAnimationPlayback> playback_;
    QxMultiSelectTreeCtrl* tree_ = nullptr;
    std::unique_ptr<QxAnimationTreeView> treeAdapter_;
    std::unique_ptr<QxAnimationEditor> editor_;
    QxFullAnimationDlg_DrawFrame* curveFrame_ = nullptr;
    QSlider* slider_ = nullptr;
    QLabel* frameText_ = nullptr;
    std::array<Qx3DViewInputEdit*, 9> edits_{}; // max a b c, min a b c, value a b c
    // The labels of the three rows of edits: range maximum, minimum, value.
    std::array<QLabel*, 3> editLabels_{};
    QxColorFrameCtrl* swatch_ = nullptr;
    std::array<QToolButton*, 3> modeBoxes_{};
    QWidget* fullPart_ = nullptr;
    QToolButton* expandButton_ = nullptr;
    QToolButton* runButton_ = nullptr;
    QToolButton* settingsButton_ = nullptr;
    QBoxLayout* bar_ = nullptr; // the bar's row in the full editor
    std::unique_ptr<QxCtrlLayout> compactLayout_;
    QxFullAnimationPositionsDummyDlg* positions_ = nullptr; // hidden, 479
    int fullHeight_ = 0;
    bool updating_ = false;
};
