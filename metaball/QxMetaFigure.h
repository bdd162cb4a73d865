#pragma once
// What every metaball figure kind shares: the three registration flags, the
// owned warp and the bracket that keeps the element out of the document's
// metaball field while it changes.
//
// An element registered in the field must never change in place: the figure
// withdraws it (changeMetaSurface mode 0), changes it and adds it again
// (mode 1), refreshing the element's group before each call because the
// field's blending test reads it. Attribute edits and undo swaps set the
// suspended flag and re-add once at their end; an interactive drag with
// "DrawFigureUpdateAfterMoving" on sets inChange and lets the element catch up
// at endChange.
//
// Threads: figures change only on the user-interface thread; the document's
// changeMetaSurface takes the drawing lock around each withdraw and add.

#include "figures/core/QxModelFigure.h"
#include "metaball/QxMetaWarp.h"

#include <memory>

class QxDocumentServices;
class QxMetaElement;

class QxMetaFigure : public QxModelFigure {
public:
    ~QxMetaFigure() override;

    // Stores the group inside the registration bracket.
    void setGroup(QxGroupNode* node) override;
    bool isMetaball() const override { return true; }
    // Stores the material and takes its colour into the element, inside the
    // bracket; returns the previous material.
    QxMaterial* setMaterial(QxMaterial* newMaterial) override;
    void copyAttributes(const QxModelFigure& source) override;
    // Defers geometric changes to endChange while "DrawFigureUpdateAfterMoving"
    // is on; otherwise nothing.
    void beginChange() override;
    void updateShape() override;
    void beginInteractiveEdit() override;
    void endInteractiveEdit() override;
    // Withdraw from / join the document's field (a null document means the
    // current one). Joining takes the material's colour into the element.
    void removeFromMetaSurface(QxDocumentServices* document) override;
    void addToMetaSurface(QxDocumentServices* document) override;

    // Takes the element out of the field for a run of edits made without the
    // bracket; false (nothing done) when the figure is not in the field.
    bool lockSurfaceCalculation();
    // Ends such a run: hands the element the warp again, recomputes its box
    // and adds it; false (nothing done) when the figure is already in the field.
    bool unlockSurfaceCalculation();
    // Unless suspended: refresh the element's group and withdraw (mode 0) or
    // add (mode 1) it through the current document.
    void reregister(int mode);

    // The figure's warp (null without one); the element only points to it.
    QxMetaWarp* getWarp() const noexcept { return warp.get(); }
    // Takes ownership of the new warp (may be null), hands the element the new
    // pointer, then deletes the old warp. No bracket: callers bracket.
    void setWarp(std::unique_ptr<QxMetaWarp> newWarp);

    bool isInChange() const noexcept { return inChange; }
    bool isInField() const noexcept { return inField; }
    bool isSuspended() const noexcept { return suspended; }
    // Attribute editing marks the figures it edits; while suspended, setters
    // leave the field alone.
    void setSuspended(bool on) noexcept { suspended = on; }

    // The element as the field sees it; null without a shape.
    virtual QxMetaElement* getMetaElement() const = 0;

    // The document metaball figures register with: the application's current
    // document, the one set by QxMaterial::setActiveDocument (null in a
    // figure-only context, where registration does nothing).
    static QxDocumentServices* getCurrentDocument();

protected:
    QxMetaFigure();

    // The element kind's own setWarp (which recomputes the element's box).
    virtual void setElementWarp(const QxMetaWarp* elementWarp) = 0;
    // Hands the element the figure's warp, then frees a warp it no longer reads.
    void refreshElementWarp();
    // Resizes the warp to the given extents. The element may be registered and
    // still reading the current warp (a deferred drag), and a resize may drop a
    // warp that has no stage: so the resize works on a copy and the old warp is
    // kept alive until refreshElementWarp hands the element the new one.
    void resizeWarp(float x, float y, float z);

    // The registration bracket. The plain condition is inField and not
    // suspended; the geometric one also needs inChange clear.
    bool isRegistered() const noexcept { return inField && !suspended; }
    bool isRegisteredForGeometry() const noexcept { return isRegistered() && !inChange; }
    // Refreshes the element's group and calls the document's changeMetaSurface.
    void sendToField(int mode, QxDocumentServices* document = nullptr);
    void withdrawIf(bool condition) {
        if (condition)
            sendToField(0);
    }
    void readdIf(bool condition) {
        if (condition)
            sendToField(1);
    }
    // Element colour := the material's diffuse colour (bytes as floats).
    void takeMaterialColour();
    // Gives the figure a clone of the other figure's warp (or none), handed to
    // the element before the previous warp is deleted.
    void copyWarpFrom(const QxMetaFigure& other);

    bool inChange = false;
    bool inField = false;
    bool suspended = false;
    std::unique_ptr<QxMetaWarp> warp;
    // A replaced warp the element may still point to; see resizeWarp.
    std::unique_ptr<QxMetaWarp> retiredWarp;
};
