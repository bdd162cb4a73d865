#pragma once
// The abstract document figure. Every figure kind derives from it and keeps
// the slot order of its virtual operations. A figure owns its shape, its one
// drawer (made on first request) and its extra data (present only while it
// holds a block); it refers to its group node and material without owning them.

#include "figures/core/QxDrawer.h"
#include "figures/core/QxExtraDataStore.h"
#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QxControlPoint;
class QxCompoundUndoRecord;
class QxDocumentServices;
class QxGlyphTexture;
class QxGroupNode;
class QxInfluenceFunction;
class QxMaterial;
class QxPointwiseTransform;
class QxTexture;
class QxUndoRecord;
class QxFigureViewServices;

// Figure type codes (getType); getTypeName gives their display names.
enum QxFigureType : int {
    kFigurePoint = 0,
    kFigureLineSegment = 1,
    kFigureTriangle = 2,
    kFigureTriangleMesh = 3,
    kFigurePolyline = 4,
    kFigureLight = 5,
    kFigureMetaBall = 6,
    kFigureMetaEllipsoid = 7,
    kFigureMetaLine = 8,
    kFigureCameraPath = 9,
    kFigureMetaBox = 10,
    kFigureMetaTorus = 11,
    kFigureNurbsCurve = 12,
    kFigureNurbsSurface = 13,
    kFigureMetaCylinder = 14,
    kFigureSDivSurface = 15,
    kFigureHeightField = 16,
    kFigureJoint = 17,
    kFigureMetaPyramid = 18,
    kFigureMetaCone = 19,
    kFigurePart = 20,
    kFigureArc = 21,
    kFigureText = 22,
    kFigureMetaCurve = 23,
};

class QxModelFigure {
public:
    QxModelFigure(const QxModelFigure&) = delete;
    QxModelFigure& operator=(const QxModelFigure&) = delete;

    // Deletes the shape, then the drawer, then the extra data.
    virtual ~QxModelFigure();

    // Nothing changes on an invisible figure; selecting is refused while the
    // group node has its selection lock set, deselecting never is.
    virtual void select(bool on);
    virtual bool isSelected() const;
    virtual QxGroupNode* getGroup() const;
    // Stores the pointer only; the group node keeps the membership.
    virtual void setGroup(QxGroupNode* node);
    virtual QxTexture* getTexture(int partIndex) const;
    // Null drops any texture.
    virtual void removeTexture(QxTexture* texture);
    // Null asks for any texture.
    virtual bool usesTexture(const QxTexture* texture) const;
    virtual QxGlyphTexture* getTextObject() const;
    virtual bool arePartsSelected() const;
    virtual bool isMetaball() const;
    // False for the light, camera-path and joint codes.
    virtual bool canHaveMaterial() const;
    // Returns the material replaced.
    virtual QxMaterial* setMaterial(QxMaterial* newMaterial);
    virtual QxMaterial* getMaterial() const;
    // Swaps in newMaterial when the figure uses oldMaterial and returns the
    // material it had; otherwise returns the current material unchanged.
    virtual QxMaterial* replaceMaterial(QxMaterial* oldMaterial, QxMaterial* newMaterial);
    virtual bool usesMaterial(const QxMaterial* m) const;
    // Takes ownership and deletes the current shape.
    virtual void setShape(Qx3DFigure* newShape);
    virtual void copyAttributes(const QxModelFigure& source);
    virtual void beginChange();
    virtual void endChange();
    virtual void updateShape();
    virtual bool transform(const Qx3DTMatrix& m);
    virtual void beginInteractiveEdit();
    virtual void endInteractiveEdit();
    virtual void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                           double& minY, double& minZ, const Qx3DTMatrix& m) const;
    virtual void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                double& minY, double& minZ) const;
    // False and outputs untouched when the figure is not selected.
    virtual bool getSelectedTransformedBoundingBox(double max[3], double min[3],
                                                   const Qx3DTMatrix& m) const;
    virtual bool getSelectedBoundingBox(double max[3], double min[3]) const;
    virtual bool getSelectedControlPoints(std::vector<QxControlPoint*>& points, bool option);
    virtual void getControlPoints(std::vector<QxControlPoint*>& points);
    virtual void getControlPointPositions(std::vector<Qx3DPoint>& positions);
    // Withdraw from / register with the document's metaball field; the metaball
    // kinds implement them.
    virtual void removeFromMetaSurface(QxDocumentServices* document);
    virtual void addToMetaSurface(QxDocumentServices* document);
    // Cuts the figure where the segments cross it; null when it was not cut.
    virtual QxCompoundUndoRecord* cutByLine(std::vector<int>& addedPositions, int ownPosition,
                                            const std::vector<Qx3DPoint>& cuttingSegments,
                                            bool option, QxFigureViewServices* viewManager,
                                            QxDocumentServices* document);
    virtual bool canSelectParts() const;
    virtual bool hasParts() const;
    virtual bool getSelectedPartsCentre(Qx3DPoint& centre) const;
    // Moves every control point by its own matrix (computed in parallel from
    // the positions before any move). Returns the "制御点の移動" record, owned
    // by the caller, or null when nothing moved by 1e-7 or more.
    virtual QxUndoRecord* deform(const QxPointwiseTransform& pointwise);
    virtual void releaseCache();
    // Before a render: refreshes the world box the figure's ray primitives
    // use (released again by releaseCache). Figures without one do nothing.
    virtual void updateWorldRenderBox();
    // The shape's box rounded to float. Figures hold world coordinates, so the
    // member transform of a grouped figure is the identity here.
    virtual void getWorldBoundingBox(float max[3], float min[3]) const;

    virtual int getType() const = 0;
    virtual void getVertices(std::vector<Qx3DPoint>& vertices) const = 0;
    // A new copy of the shape; the caller owns it.
    virtual Qx3DFigure* newShapeCopy() const = 0;
    // The one drawer, made with mode 0 when absent.
    virtual QxDrawer* getDrawer() = 0;
    // The one drawer, made with the mode when absent, otherwise given the mode.
    virtual QxDrawer* getDrawerForMode(int mode, int option) = 0;
    virtual void move(const Qx3DPoint& d) = 0;
    // move(-d).
    virtual void moveInverse(const Qx3DPoint& d);
    // Angles in radians composed as Rz·Ry·Rx about the pivot; the matrix goes
    // to turnAbout, as its inverse does for rotateInverse.
    virtual void rotate(double rx, double ry, double rz, const Qx3DPoint& pivot);
    virtual void rotateInverse(double rx, double ry, double rz, const Qx3DPoint& pivot);
    // Records the shape, then transforms; the caller owns the record.
    virtual QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) = 0;
    // Appends one new control point per point of the figure (caller deletes them).
    virtual void collectControlPoints(std::vector<QxControlPoint*>& points, bool option) = 0;
    virtual void offsetControlPoints(const std::vector<Qx3DPoint>& offsets,
                                     const std::vector<int>& indices, bool carryLinked) = 0;
    // offsetControlPoints by the negated offsets, without linked points.
    virtual void unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                                     const std::vector<int>& indices);
    // offsetControlPoints with the offsets as given, without linked points:
    // the influence is for figures whose drag spreads to the points around.
    virtual void moveControlPoints(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                                   const QxInfluenceFunction& influence);
    // offsetControlPoints that hands back what moved: figures whose points
    // carry linked points with them (tangent handles, corner handles)
    // replace both lists by every point they moved, so a caller's record
    // covers them; the others leave the lists as given.
    virtual void setControlPointPositions(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                                          bool carryLinked);
    // Shape copied; material, group, visible and selected copied; then
    // copyAttributes. Extra data is not part of a clone.
    virtual QxModelFigure* clone() const = 0;
    // assignBase, then the kind's own fields.
    virtual void assign(const QxModelFigure& source) = 0;
    virtual void reverse() = 0;
    // The figure turned by the rotation r about the pivot: where rotate and
    // rotateInverse land. Last, so the slots before it keep their order.
    virtual void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) = 0;

    // Copies the base part: group, drops the drawer, selection (through select),
    // visibility, a copy of the shape, material, and a deep copy of the extra data.
    void assignBase(const QxModelFigure& source);
    int getControlPointCount();
    // The display name of a type code; empty outside 0..23.
    static std::u16string getTypeName(int type);

    // Creation serial, unique in the process: the stable key of figure-keyed
    // maps (member maps), so their order does not depend on addresses.
    std::uint64_t getSerial() const noexcept { return serial; }

    bool isVisible() const noexcept { return visible; }
    void setVisible(bool on) noexcept { visible = on; }
    Qx3DFigure* getShape() const noexcept { return shape.get(); }
    // The drawer if it has been made, without making one.
    QxDrawer* peekDrawer() const noexcept { return drawer.get(); }

    QxExtraDataStore* getExtraData() const noexcept { return extraData.get(); }
    // The owner rules of the store: made by the first block, gone with the last.
    bool setExtraData(const std::u16string& name, const void* bytes, int size);
    bool readExtraData(const std::u16string& name, void* buffer, int capacity,
                       int& sizeNeeded) const;
    int getExtraDataSize(const std::u16string& name) const;
    // The file reader replaces the whole store.
    void setExtraDataStore(std::unique_ptr<QxExtraDataStore> store);

protected:
    // Pointers null, visible, not selected; the kind's constructor sets the rest.
    explicit QxModelFigure(QxMaterial* initialMaterial = nullptr,
                           Qx3DFigure* initialShape = nullptr);

    // Copies shape (through newShapeCopy), material, group, visible and selected
    // into a freshly constructed figure of the same kind, then copyAttributes.
    void copyIntoClone(QxModelFigure& target) const;

    std::unique_ptr<QxExtraDataStore> extraData;
    std::unique_ptr<QxDrawer> drawer;
    QxGroupNode* group = nullptr;
    std::unique_ptr<Qx3DFigure> shape;
    QxMaterial* material = nullptr;
    bool visible = true;
    bool selected = false;

private:
    std::uint64_t serial;
};
