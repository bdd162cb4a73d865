#pragma once
// The animation editor window of pane 7 ("アニメーションの設定・実行"): shows
// the editor model's tree, edits, buttons and frame slider and forwards the
// controls' events to it. Control ids are the widgets' object names.

#include "animation/QxAnimationEditor.h"
#include "view/QxToolWindows.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QLayout;
class QSlider;
class QToolButton;
class QTreeWidgetItem;
class Qx3DViewInputEdit;
class Qx3DViewManager;
class QxColorFrameCtrl;
class QxMultiSelectTreeCtrl;

class QxFullAnimationDlg : public QWidget, public QxAnimationWindow, private QxAnimationEditorHost {
    Q_OBJECT

public:
    explicit QxFullAnimationDlg(QWidget* parent = nullptr);
    ~QxFullAnimationDlg() override;

    // The view manager and its document; the model follows them from here.
    void attach(Qx3DViewManager* views);
    QxAnimationEditor& model() { return *editor_; }
    QxMultiSelectTreeCtrl* treeControl() const { return tree_; }

    // Installed by the program: the add-curve dialog, the camera along the
    // path, the settings dialog and the run button.
    std::function<bool(double& start, double& end, int& shape)> addCurveDialogRunner;
    std::function<void(QxModelFigure* path, int frame)> cameraMover;
    std::function<void()> settingsRunner;
    std::function<void()> runRunner;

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

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // QxAnimationEditorHost.
    void updateControls() override;
    void repaintCurveWindow() override;
    void setSliderRange(int last) override;
    void showExpanded(bool expanded, bool resizePane) override;
    bool runAddCurveDialog(double& startValue, double& endValue, int& shape) override;
    void moveCameraAlongPath(QxModelFigure* path, int frame) override;
    void showJointMenu() override;
    void sendFrameCommand(int commandId) override;

    void buildControls();
    QToolButton* makeButton(int id, const QString& text, const QString& tip);
    void readEdits();
    void onSliderAction(int action);

    Qx3DViewManager* views_ = nullptr;
    QxMultiSelectTreeCtrl* tree_ = nullptr;
    std::unique_ptr<QxAnimationTreeView> treeAdapter_;
    std::unique_ptr<QxAnimationEditor> editor_;
    QWidget* curveFrame_ = nullptr;
    QSlider* slider_ = nullptr;
    QLabel* frameText_ = nullptr;
    std::array<Qx3DViewInputEdit*, 9> edits_{}; // max a b c, min a b c, value a b c
    QxColorFrameCtrl* swatch_ = nullptr;
    std::array<QToolButton*, 3> modeBoxes_{};
    QWidget* fullPart_ = nullptr;
    QToolButton* expandButton_ = nullptr;
    QLayout* bar_ = nullptr; // the compact bar's row
    int fullHeight_ = 0;
    bool updating_ = false;
};
