/*
 * Implements the service interfaces that materials, figures and undo records call, using plain
 * fields in place of a user interface. Tests set the public fields directly, run the code and then
 * read the lists and counters. The document leads to the view manager and that one to the
 * animation window. Both pointers are null until a test sets them, and none of the classes frees
 * what it points to.
 */
#pragma once
// In-memory document, view manager and figure for the material tests.

#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"

#include <vector>

// Records drawing locks, group notifications and option refreshes. The other calls do nothing.
class MaterialTestViewManager : public QxFigureViewServices {
public:
    void lockDrawing() override {
        // The depth shows whether locks are balanced and the count whether there was one at all. A
        // single locked edit ends with depth 0 and count 1.
        ++lockDepth;
        ++lockCount;
    }
    void unlockDrawing() override { --lockDepth; }
    void notifyGroupsChanged(const std::vector<QxGroupNode*>& nodes) override {
        // Keeps the list of the latest call only. It copies pointers, so the nodes must still
        // exist when a test looks into them.
        notifiedGroups = nodes;
        ++groupsNotified;
    }
    void redraw(bool) override {}
    void refreshHandlerOptionDialog() override { ++optionRefreshes; }
    void invalidateTexture(QxTexture*) override {}
    void updateBackgroundImage() override {}
    int getMainViewTextureType() const override { return 0; }
    QxAnimationWindowServices* getAnimationWindow() override { return animationWindow; }

    int lockDepth = 0;
    int lockCount = 0;
    int groupsNotified = 0;
    int optionRefreshes = 0;
    std::vector<QxGroupNode*> notifiedGroups;
    QxAnimationWindowServices* animationWindow = nullptr;
};

class MaterialTestAnimationWindow : public QxAnimationWindowServices {
public:
    void syncToAnimationPosition() override { ++syncs; }
    void updateGroupItemMark(QxGroupNode*) override {}
    void updateMaterialItemMarks(QxMaterial*) override {}
    void repaintIfVisible() override {}
    int syncs = 0;
};

// Hands out references to its own lists, so entries that the tested code adds or removes are
// visible in the public vectors at once. The lists hold plain pointers, and whoever fills them
// remains responsible for the objects.
class MaterialTestDocument : public QxDocumentServices {
public:
    std::vector<QxModelFigure*>& getFigureList() override { return figures; }
    std::vector<QxGroupNode*>& getGroupList() override { return groups; }
    std::vector<QxPart*>& getPartList() override { return parts; }
    std::vector<QxMaterial*>& getMaterialList() override { return materials; }
    void setModified() override {}
    void setTexturesChanged() override {}
    void setGroupsChanged() override {}
    void setMaterialsChanged() override { ++materialsChanged; }
    void setMaterialToShow(QxMaterial* material) override {
        // The call count tells a call with null apart from no call at all, since the pointer is
        // null from the start.
        materialToShow = material;
        ++materialToShowCalls;
    }
    float getAnimationPosition() const override { return position; }
    void setAnimationPositionValue(float value) override { position = value; }
    QxMetaSurface* getMetaSurface() override { return nullptr; }
    bool hasMetaElements() const override { return false; }
    void polygonizeMetaSurface() override {}
    QxFigureViewServices* getViewManager() override { return viewManager; }

    std::vector<QxModelFigure*> figures;
    std::vector<QxGroupNode*> groups;
    std::vector<QxPart*> parts;
    std::vector<QxMaterial*> materials;
    // The position at which setters place their keys. Tests write it directly, and undo records go
    // through setAnimationPositionValue.
    float position = 0.0f;
    int materialsChanged = 0;
    int materialToShowCalls = 0;
    QxMaterial* materialToShow = nullptr;
    QxFigureViewServices* viewManager = nullptr;
};

// A figure with no shape that counts how often its material is set.
class MaterialTestFigure : public QxModelFigure {
public:
    // Passing the material to the base constructor does not count as a call, since the override
    // below is not reached during base construction. A new figure therefore starts at 0.
    explicit MaterialTestFigure(QxMaterial* m) : QxModelFigure(m) {}
    QxMaterial* setMaterial(QxMaterial* m) override {
        ++setMaterialCalls;
        // The base still does the real work, so getMaterial stays correct while the calls are
        // counted.
        return QxModelFigure::setMaterial(m);
    }
    int getType() const override { return kFigureTriangleMesh; }
    void getVertices(std::vector<Qx3DPoint>&) const override {}
    Qx3DFigure* newShapeCopy() const override { return nullptr; }
    QxDrawer* getDrawer() override { return nullptr; }
    QxDrawer* getDrawerForMode(int, int) override { return nullptr; }
    void move(const Qx3DPoint&) override {}
    void turnAbout(const Qx3DTMatrix&, const Qx3DPoint&) override {}
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix&) override { return nullptr; }
    void collectControlPoints(std::vector<QxControlPoint*>&, bool) override {}
    void offsetControlPoints(const std::vector<Qx3DPoint>&, const std::vector<int>&,
                             bool) override {}
    void unmoveControlPoints(const std::vector<Qx3DPoint>&, const std::vector<int>&) override {}
    void moveControlPoints(std::vector<Qx3DPoint>&, std::vector<int>&,
                           const QxInfluenceFunction&) override {}
    // The clone uses the same material pointer, has a counter of its own starting at 0, and
    // belongs to the caller.
    QxModelFigure* clone() const override { return new MaterialTestFigure(material); }
    // Copies the base part only and leaves this figure's call count as it is.
    void assign(const QxModelFigure& source) override { assignBase(source); }
    void reverse() override {}

    int setMaterialCalls = 0;
};
