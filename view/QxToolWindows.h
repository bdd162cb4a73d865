#pragma once
// The view manager's reach into the main frame's nine tool windows. Each
// window implements the small interface of the calls the view manager makes;
// until the frame has created a window its reference stays null, and every
// call site checks for that.

#include "figures/core/QxFigureServices.h"

#include <string>
#include <vector>

class QxImageBuffer;
class QxMaterial;

class QxRotationAnglesWindow {
public:
    virtual ~QxRotationAnglesWindow() = default;
    virtual bool isShown() const = 0;
    // False and no change when an angle lies outside -180 … 180.
    virtual bool setAngles(double angle1, double angle2, double angle3) = 0;
};

class QxViewpointWindow {
public:
    virtual ~QxViewpointWindow() = default;
    virtual bool isShown() const = 0;
    virtual void repaintIndicator() = 0;
};

class QxEyePositionListWindow {
public:
    virtual ~QxEyePositionListWindow() = default;
    // Refills the list keeping its selection.
    virtual void updateList() = 0;
    // Selects entry `row` alone and makes it the caret entry (nothing when
    // out of range).
    virtual void selectOnly(int row) = 0;
};

class QxGroupListWindow {
public:
    virtual ~QxGroupListWindow() = default;
    virtual bool isShown() const = 0;
    virtual void rebuildTree() = 0;
    // Marks (unmarks) the node's item, scrolled into view with its parents
    // expanded; clears every mark.
    virtual void markItem(QxGroupNode* /*node*/, bool /*selected*/) {}
    virtual void clearMarks() {}
    // The nodes whose items are expanded (to open other group trees the
    // same way).
    virtual std::vector<QxGroupNode*> expandedNodes() const { return {}; }
    // Hides or shows the window (its pane).
    virtual void setShown(bool /*shown*/) {}
    // The list's own names for the calls above, and the selection query:
    // select or deselect the node's item (with its descendants' items when
    // asked), only visible items changing; clear every selected item; the
    // nodes of the visible selected items in display order; the nodes of
    // every expanded item.
    virtual void selectNode(QxGroupNode* node, bool selected, bool withDescendants) {
        (void)withDescendants;
        markItem(node, selected);
    }
    virtual void clearSelection() { clearMarks(); }
    virtual std::vector<QxGroupNode*> getSelectedNodes() const { return {}; }
    virtual std::vector<QxGroupNode*> getExpandedNodes() const { return expandedNodes(); }
};

class QxMaterialEditorWindow {
public:
    virtual ~QxMaterialEditorWindow() = default;
    virtual bool isShown() const = 0;
    virtual QxMaterial* material() const = 0;
    virtual void showMaterial(QxMaterial* material) = 0;
    virtual void refresh() = 0;
    virtual void refreshPreviews() = 0;
};

class QxMaterialListWindow {
public:
    virtual ~QxMaterialListWindow() = default;
    virtual bool isShown() const = 0;
    // -1 when nothing is selected.
    virtual int selectedIndex() const = 0;
    virtual void selectItem(int index) = 0;
    virtual void updateList() = 0;
    // Selects exactly these entries (indices into the document's list).
    virtual void selectMaterials(const std::vector<int>& /*indices*/) {}
    // Refreshes the one entry of a changed material.
    virtual void updateItem(QxMaterial* /*material*/) {}
    // Whether the list has been filled since the window was made.
    virtual bool isFilled() const { return true; }
    // Marks the materials some figure uses.
    virtual void markUsedMaterials() {}
};

class QxTextureListWindow {
public:
    virtual ~QxTextureListWindow() = default;
    virtual bool isShown() const = 0;
    virtual void selectItem(int index) = 0;
    virtual void updateList() = 0;
    // Selects exactly these entries (indices into the document's list).
    virtual void selectTextures(const std::vector<int>& /*indices*/) {}
};

// The figures' animation-window interface plus the view manager's calls.
class QxAnimationWindow : public QxAnimationWindowServices {
public:
    virtual bool isShown() const = 0;
    virtual void rebuildTree() = 0;
    virtual void clear() = 0;
    virtual void animationPositionChanged() = 0;
    virtual void moveCameraToCurrentFrame() = 0;
    // Marks the node among the tree's selected items; clears that selection.
    virtual void selectItemsOfSelection(QxGroupNode* /*node*/, bool /*selected*/) {}
    virtual void clearItemSelection() {}
    // Joint parameters of these nodes changed: redraws the curves when one of
    // them is shown by a selected tree item.
    virtual void redrawIfShowing(const std::vector<QxGroupNode*>& /*nodes*/) {}
    // Stops a running playback or recording (nothing when none runs).
    virtual void stopPlayback() {}
};

class QxUcsListWindow {
public:
    virtual ~QxUcsListWindow() = default;
    // Refills the list and selects the current system.
    virtual void updateList() = 0;
    virtual void selectItem(int index) = 0;
};

// The render window as the walkthrough animation uses it for rendered frames.
class QxRenderWindow {
public:
    virtual ~QxRenderWindow() = default;
    // Renders the scene at width x height into `image`, showing `prefix`
    // before its progress; false when the rendering failed or was cancelled.
    virtual bool renderToImage(const std::u16string& prefix, int width, int height,
                               QxImageBuffer& image) = 0;
    virtual void show() = 0;
    // Whether the window is visible; hides it.
    virtual bool isShown() const { return false; }
    virtual void hide() {}
    // Places the window with its left edge at `right` and its top at `top`
    // (global coordinates: beside a window ending there).
    virtual void placeBeside(int left, int top, int right, int bottom) = 0;
};

// The nine references, null until the main frame wires its panes; the
// render window, null until the program has one.
struct QxToolWindows {
    QxRotationAnglesWindow* rotationAngles = nullptr;
    QxViewpointWindow* viewpoint = nullptr;
    QxEyePositionListWindow* eyePositionList = nullptr;
    QxGroupListWindow* groupList = nullptr;
    QxMaterialEditorWindow* materialEditor = nullptr;
    QxMaterialListWindow* materialList = nullptr;
    QxTextureListWindow* textureList = nullptr;
    QxAnimationWindow* animation = nullptr;
    QxUcsListWindow* ucsList = nullptr;
    QxRenderWindow* render = nullptr;
};
