#pragma once
// The animation editor's model, Qt-free: the target tree with its records,
// the selection the curve window shows, the value and range edits, the
// frame slider, the edit mode, the compact bar and the editor's commands.
// It is also the document's animation manager; frame count, interval, image
// size and camera path are the view manager's QxAnimationSettings (one copy).
// The Qt window (app/dialogs/QxFullAnimationDlg) shows this state and forwards its
// controls' events here.

#include "animation/QxAnimationTreeItem.h"
#include "animation/QxAnimationTreeView.h"
#include "document/QxAnimationSettings.h"
#include "figures/core/QxFigureServices.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxAnimationEditorCurveSource;
class QxAnimationPositionUndoRecord;
class QxBSplineCurve;
class QxCompoundUndoRecord;
class QxModelFigure;
class QxUndoRecord;
class QxViewManagerServices;

// What the editor's window does on the model's behalf. Every call has a
// default so tests implement only what they watch.
class QxAnimationEditorHost {
public:
    virtual ~QxAnimationEditorHost() = default;
    // Shows the state: edits and their visibility, swatch, buttons, slider,
    // frame text, mode boxes.
    virtual void updateControls() {}
    virtual void repaintCurveWindow() {}
    // Slider range 1 .. last.
    virtual void setSliderRange(int last) { (void)last; }
    // Shows the full editor or the compact bar; with resizePane asks the pane
    // for the new height.
    virtual void showExpanded(bool expanded, bool resizePane) {
        (void)expanded;
        (void)resizePane;
    }
    // The add-curve dialog "アニメーション曲線の追加": start and end values in,
    // the confirmed ones and the shape (0 horizontal, 1 slope, 2 smooth) out;
    // false when cancelled.
    virtual bool runAddCurveDialog(double& startValue, double& endValue, int& shape) {
        (void)startValue;
        (void)endValue;
        (void)shape;
        return false;
    }
    // Moves the main camera along the camera path to the frame.
    virtual void moveCameraAlongPath(QxModelFigure* path, int frame) {
        (void)path;
        (void)frame;
    }
    // The joint's pop-up menu (menu 440) at the cursor.
    virtual void showJointMenu() {}
    // Sends a command to the main frame as an accelerator command.
    virtual void sendFrameCommand(int commandId) { (void)commandId; }
};

// Which of the nine numeric edits and the swatch are shown. Columns a, b, c.
struct QxAnimationEditVisibility {
    std::array<bool, 3> rangeMax{};
    std::array<bool, 3> rangeMin{};
    std::array<bool, 3> value{};
    bool swatch = false;
};

// Which curve buttons are enabled.
struct QxAnimationButtonStates {
    bool editModes = false;    // 1872, 1858, 1873
    bool addData = false;      // 1860
    bool deleteData = false;   // 1863
    bool cutRepeat = false;    // 1864
    bool expandShrink = false; // 1865
    bool deleteKnot = false;   // 1884
    bool crease = false;       // 1867
    bool uncrease = false;     // 1868
    bool smooth = false;       // 1871
    bool flatten = false;      // 1870
};

class QxAnimationEditor : public QxAnimationWindowServices {
public:
    static constexpr int maxComponents = 6;

    QxAnimationEditor(QxAnimationTreeView& tree, QxAnimationEditorHost& host);
    ~QxAnimationEditor() override;
    QxAnimationEditor(const QxAnimationEditor&) = delete;
    QxAnimationEditor& operator=(const QxAnimationEditor&) = delete;

    // Attaches the view manager and its document (when first shown).
    void attach(QxViewManagerServices* views, CMy3DViewDoc* document);
    QxViewManagerServices* getViewManager() const { return viewManager; }
    CMy3DViewDoc* getDocument() const { return document; }

    // ---- settings kept by the view manager ----------------------------------
    QxAnimationSettings& settings();
    const QxAnimationSettings& settings() const;
    int frameCount() const;
    // Frame of an animation position, 1 .. frameCount.
    int frameOfPosition(float t) const;
    float positionOfFrame(int frame) const;
    // At least 2 frames; current frame clamped; slider range follows.
    void setFrameCount(int n);
    void setFrameInterval(double seconds);
    // Width and height kept within 1 … 8000.
    void setImageSize(int width, int height);
    // The camera path followed in playback (null: none); the viewpoint mode
    // is 1 exactly while one is set.
    void setCameraPath(QxModelFigure* path);
    // The camera path when it is still a camera-path figure of the document;
    // otherwise it is dropped and null returned.
    QxModelFigure* validCameraPath();

    // ---- tree -----------------------------------------------------------------
    void rebuildTree();
    void clearTree();
    // A hidden editor is not told of changes to groups and materials: its
    // records may name objects that are gone. Until the next rebuild it
    // touches none of them.
    void markTreeStale() { treeStale = true; }
    bool isTreeStale() const { return treeStale; }
    void selectItemsOfSelection(QxGroupNode* group, bool selected);
    void clearItemSelection();
    void updateGroupItemMark(QxGroupNode* node) override;
    void updateMaterialItemMarks(QxMaterial* material) override;
    void redrawIfShowing(const std::vector<QxGroupNode*>& nodes);

    // ---- position -------------------------------------------------------------
    void syncToAnimationPosition() override;
    void repaintIfVisible() override { host.repaintCurveWindow(); }
    // Moves the camera along the path to the current frame.
    void moveCameraToCurrentFrame();
    // Stored frame count taken over, then the position followed.
    void animationPositionChanged();

    // ---- selection, buttons, values -------------------------------------------
    void refreshCurveWindow();
    void updateButtons();
    void updateValueDisplay();

    // ---- slider, position restore, modes, compact bar ---------------------------
    // A slider movement to `position` (the first one of a drag begins it);
    // the release ends the drag and puts its one position change into the
    // history. A key or page step is a move and a release.
    void onSliderMoved(int position);
    void onSliderReleased(int position);
    void restoreAnimationPosition();
    void setEditMode(int mode);
    // Check boxes 1872, 1858, 1873 with their new check state.
    void onModeBox(int controlId, bool checked);
    void setExpanded(bool expand, bool resizePane);

    // ---- commands -------------------------------------------------------------
    void addGroupOrJoint();
    void addAnimationData();
    void deleteAnimationData();
    void applyValueEdits();
    void showRangeOfSelection();
    void applyDisplayRange();
    // Right click on the record's item (−1: none).
    void onTreeContextMenu(int recordIndex);

    // ---- records used by the curve commands -----------------------------------
    const QxAnimationTreeItem* record(int index) const;
    // A snapshot record of the item's curves and ranges (group or material
    // parameter); null for other items.
    std::unique_ptr<QxUndoRecord> makeCurveUndoRecord(const QxAnimationTreeItem& item) const;
    // Component count, curves and ranges of a material item (kind 1 or 4).
    bool getItemCurves(const QxAnimationTreeItem& item, int& count,
                       std::array<const QxBSplineCurve*, 3>& curves, std::array<float, 3>& max,
                       std::array<float, 3>& min) const;
    // Default curves of every component of a kind 1 or 4 item.
    std::vector<std::unique_ptr<QxBSplineCurve>>
    makeDefaultCurves(const QxAnimationTreeItem& item) const;
    // Poses a joint from its curves at time t into `record`; a material gets
    // its time applied and the material windows are told.
    void applyCurveChange(const QxAnimationTreeItem& item, QxCompoundUndoRecord& record, float t);
    // Widens the item's range to its curves and reloads the edits.
    void fitRangeOfItem(const QxAnimationTreeItem& item);

    // The editor whose drag pauses the materials' range fitting.
    static bool isAnyCurveDragging();

    // ---- state ----------------------------------------------------------------
    QxViewManagerServices* viewManager = nullptr;
    int currentFrame = 0;
    int sliderFrame = 0;
    float startPosition = 0.0f;
    std::unique_ptr<QxAnimationPositionUndoRecord> pendingPositionRecord;
    bool scrubbing = false;
    bool expanded = true;
    int fullHeight = 0;
    std::vector<std::unique_ptr<QxAnimationTreeItem>> itemRecords;
    std::vector<int> selectedItems;
    std::array<std::vector<std::vector<bool>>, maxComponents> knotSelections;
    int editMode = 0;
    bool curveDragging = false;
    std::array<float, 3> rangeMax{};
    std::array<float, 3> rangeMin{};
    std::array<float, 3> values{};
    std::uint32_t swatchColor = 0;
    QxAnimationEditVisibility edits;
    QxAnimationButtonStates buttons;
    // The editor as its curve window, knot commands and curve dialogs see it.
    QxAnimationEditorCurveSource& curveSource();

private:
    friend class QxAnimationEditorCurveSource;

    QxAnimationTreeItem* addRecord(std::unique_ptr<QxAnimationTreeItem> item);
    void insertGroupItems(QxAnimationTreeHandle root);
    void insertMaterialItems(QxAnimationTreeHandle root);
    void loadRangeEdits(const QxAnimationTreeItem& item, bool forValueEdit);
    std::vector<QxGroupNode*> groupsWithDescendants() const;
    void redrawViews();
    void showMessage(const std::u16string& text);

    QxAnimationTreeView& tree;
    QxAnimationEditorHost& host;
    CMy3DViewDoc* document = nullptr;
    // Used until a view manager is attached.
    std::unique_ptr<QxAnimationSettings> ownSettings;
    bool treeStale = false;
    QxAnimationTreeHandle groupRoot = nullptr;
    QxAnimationTreeHandle materialRoot = nullptr;
    std::unique_ptr<QxAnimationEditorCurveSource> curveSource_;
};
