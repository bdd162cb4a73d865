#pragma once
// The narrow interfaces through which figures, nodes and undo records reach
// the document, the view manager and the animation window. The document and
// the views implement them; figures/ never depends on those folders.

#include <vector>

class QxModelFigure;
class QxGroupNode;
class QxPart;
class QxMaterial;
class QxTexture;
class QxMetaSurface;
class QxMetaElement;
class QxCompoundUndoRecord;

// The animation window, present only while it is open.
class QxAnimationWindowServices {
public:
    virtual ~QxAnimationWindowServices() = default;
    // Moves the window's current frame to the document's animation position.
    virtual void syncToAnimationPosition() = 0;
    // Refreshes the tree mark of the node's items.
    virtual void updateGroupItemMark(QxGroupNode* node) = 0;
    // Refreshes the tree marks of the material's items.
    virtual void updateMaterialItemMarks(QxMaterial* material) = 0;
    // Repaints the window when it is visible.
    virtual void repaintIfVisible() = 0;
};

// What figures and undo records need of the view manager; the document's
// fuller interface (document/QxViewManagerServices.h) extends it.
class QxFigureViewServices {
public:
    virtual ~QxFigureViewServices() = default;
    // The counted drawing lock over all views; it nests.
    virtual void lockDrawing() = 0;
    virtual void unlockDrawing() = 0;
    // Resets a joint-drag interaction holding one of the nodes and refreshes the
    // animation window's view of them (only while that window is open).
    virtual void notifyGroupsChanged(const std::vector<QxGroupNode*>& nodes) = 0;
    virtual void redraw(bool all) = 0;
    // The installed interaction handler refreshes its option dialog.
    virtual void refreshHandlerOptionDialog() = 0;
    // Every view uploads the texture again before its next paint.
    virtual void invalidateTexture(QxTexture* texture) = 0;
    virtual void updateBackgroundImage() = 0;
    // The texture kind (0..6) the main view displays; 0 is the colour texture.
    virtual int getMainViewTextureType() const = 0;
    // The animation window, or null when it is not open.
    virtual QxAnimationWindowServices* getAnimationWindow() = 0;
};

// Holds the view manager's drawing lock for a scope; a null manager is allowed.
class QxDrawingLock {
public:
    explicit QxDrawingLock(QxFigureViewServices* manager) : manager_(manager) {
        if (manager_)
            manager_->lockDrawing();
    }
    ~QxDrawingLock() {
        if (manager_)
            manager_->unlockDrawing();
    }
    QxDrawingLock(const QxDrawingLock&) = delete;
    QxDrawingLock& operator=(const QxDrawingLock&) = delete;

private:
    QxFigureViewServices* manager_;
};

// The document's lists, change flags, animation position and metaball field.
// The lists are the document's own vectors: records edit them in place.
class QxDocumentServices {
public:
    virtual ~QxDocumentServices() = default;

    virtual std::vector<QxModelFigure*>& getFigureList() = 0;
    virtual std::vector<QxGroupNode*>& getGroupList() = 0;
    virtual std::vector<QxPart*>& getPartList() = 0;
    // Never empty in a live document: index 0 is the default material.
    virtual std::vector<QxMaterial*>& getMaterialList() = 0;

    virtual void setModified() = 0;
    virtual void setTexturesChanged() = 0;
    virtual void setGroupsChanged() = 0;
    virtual void setMaterialsChanged() = 0;
    // The material the material editor is to show; records clear it with null.
    virtual void setMaterialToShow(QxMaterial* material) = 0;

    // The current animation position in [0, 1]; the setter only stores it.
    virtual float getAnimationPosition() const = 0;
    virtual void setAnimationPositionValue(float position) = 0;

    // The metaball field, or null when the document has none.
    virtual QxMetaSurface* getMetaSurface() = 0;
    // True when the field exists and holds at least one element.
    virtual bool hasMetaElements() const = 0;
    // Polygonizes the metaball field again.
    virtual void polygonizeMetaSurface() = 0;
    // Withdraws (mode 0) or adds (mode 1) a metaball element, the dirty box
    // (maximum, minimum corners; both null for the element's own box) limiting
    // what is polygonized again; under the drawing lock, marks the document
    // modified. The default does nothing.
    virtual void changeMetaSurface(const QxMetaElement* element, int mode, const double* dirtyMax,
                                   const double* dirtyMin) {
        (void)element;
        (void)mode;
        (void)dirtyMax;
        (void)dirtyMin;
    }
    // Around an interactive move: defer re-polygonization (when the setting
    // "DrawFigureUpdateAfterMoving" is on), then catch up once; the update
    // returns whether it re-polygonized anything.
    virtual void invalidateMetaSurface() {}
    virtual bool updateMetaSurface() { return false; }

    // May be null (documents without views, tests).
    virtual QxFigureViewServices* getViewManager() = 0;

    // Takes the listed figures (with their group memberships) out of the
    // figure list under the drawing lock and returns the record ("図形の削除"
    // and the group change) that puts them back; the caller owns it. Null
    // when the document cannot (the figures stay).
    virtual QxCompoundUndoRecord* replaceFiguresWithUndo(const std::vector<int>& indices) {
        (void)indices;
        return nullptr;
    }
};
