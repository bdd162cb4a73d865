/*
 * Lets figure code run without a real document, window or GL engine: a figure keeps its points in
 * a shape it hands to its base, and the view, document and engine services answer with fixed
 * values or count calls. Edits through the figure's control-point methods go straight into the
 * shape's point vector, which getVertices and newShapeCopy then read. Counters and flags such as
 * lockDepth, texturesChanged and lastCarryLinked are public so that a test can read back what
 * happened. The document deletes the figures in its list, so a figure put there must come from new
 * and must not be deleted elsewhere.
 */
#pragma once
// In-memory stand-ins for the document, the view manager and a figure kind,
// used by the figure framework's tests.

#include "figures/core/QxControlPoint.h"
#include "figures/core/QxDrawer.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxGLEngine.h"
#include "figures/core/QxModelFigure.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "geometry/QxMaxMinBox.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

// A shape of n points.
class CorePointsShape : public Qx3DFigure {
public:
    CorePointsShape() = default;
    explicit CorePointsShape(std::vector<Qx3DPoint> pts) : points(std::move(pts)) {}

    bool transform(const Qx3DTMatrix& m) override {
        for (Qx3DPoint& p : points)
            p.transform(m);
        return true;
    }
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        // Starts from an inverted box so that the first point can set both ends. With no points
        // the inverted values are what the caller gets.
        maxX = maxY = maxZ = -emptyBoxValue;
        minX = minY = minZ = emptyBoxValue;
        for (const Qx3DPoint& p : points)
            growOutBox(p, maxX, maxY, maxZ, minX, minY, minZ);
    }

    // collectControlPoints hands out addresses of these elements, so growing or shrinking the
    // vector while such control points are in use leaves them pointing at freed or wrong storage.
    std::vector<Qx3DPoint> points;
};

// Records the drawing calls it receives.
class CoreRecordingDrawer : public QxFigureDrawer {
public:
    struct Call {
        int part;
        bool wireframe, selected, secondPass;
        // Compares all four fields, so a test can check a whole call list with one ==.
        bool operator==(const Call&) const = default;
    };
    CoreRecordingDrawer(int pickMode, QxModelFigure* owner, int partCount = 1)
        : QxFigureDrawer(pickMode, owner), parts(partCount) {}
    int getPartCount() const override { return parts; }
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine&) override {
        // Follows the field order of Call, which differs from nothing the compiler would catch:
        // three bools in a row can be swapped silently.
        calls.push_back({part, wireframe, selected, secondPass});
        load = 5;
    }
    int parts;
    std::vector<Call> calls;
};

// Counts the metaball-field registrations of the stand-in metaball figures.
struct CoreMetaCounts {
    int removed = 0;
    int added = 0;
};

// A figure kind of n points with a chosen type code; metaball when the code
// is one of the metaball kinds.
class CoreTestFigure : public QxModelFigure {
public:
    explicit CoreTestFigure(std::vector<Qx3DPoint> pts, int typeCode = kFigurePolyline,
                            QxMaterial* m = nullptr)
        : QxModelFigure(m, new CorePointsShape(std::move(pts))), type(typeCode) {}

    // The cast is unchecked. It holds because the constructor always gives the base a
    // CorePointsShape; a shape of another kind set later would make every point access undefined.
    CorePointsShape& points() const { return *static_cast<CorePointsShape*>(getShape()); }

    int getType() const override { return type; }
    // Depends only on whether a test has hooked up a counter, not on the type code. Setting
    // metaCounts is what turns a figure of any type into a metaball.
    bool isMetaball() const override { return metaCounts != nullptr; }
    void removeFromMetaSurface(QxDocumentServices*) override {
        if (metaCounts)
            ++metaCounts->removed;
    }
    void addToMetaSurface(QxDocumentServices*) override {
        if (metaCounts)
            ++metaCounts->added;
    }
    // Copies one number, and needs the source to be a CoreTestFigure because the cast is
    // unchecked.
    void copyAttributes(const QxModelFigure& source) override {
        attribute = static_cast<const CoreTestFigure&>(source).attribute;
    }
    // Appends to what the vector already holds, so a caller can gather several figures in one
    // list.
    void getVertices(std::vector<Qx3DPoint>& out) const override {
        out.insert(out.end(), points().points.begin(), points().points.end());
    }
    Qx3DFigure* newShapeCopy() const override { return new CorePointsShape(points()); }
    // The drawer is made on first use with mode 0 and then kept. After getDrawerForMode has put it
    // into mode 3, this returns the same drawer without resetting the mode.
    QxDrawer* getDrawer() override {
        if (!drawer)
            drawer = std::make_unique<CoreRecordingDrawer>(0, this);
        return drawer.get();
    }
    // One drawer serves all modes: a later request changes the existing object, so pointers from
    // earlier calls see the new mode and the recorded calls go on accumulating.
    QxDrawer* getDrawerForMode(int mode, int) override {
        if (!drawer)
            drawer = std::make_unique<CoreRecordingDrawer>(mode, this);
        else
            drawer->setMode(mode);
        return drawer.get();
    }
    void move(const Qx3DPoint& d) override {
        for (Qx3DPoint& p : points().points)
            p += d;
    }
    void turnAbout(const Qx3DTMatrix&, const Qx3DPoint&) override {}
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override {
        // The record has to be made before the transform; made afterwards, it would find only the
        // points already changed.
        auto* record = new QxShapeBackupRecord(this);
        transform(m);
        return record;
    }
    // Appends one new object per point, numbered by its index and given the address of the point
    // inside the shape.
    void collectControlPoints(std::vector<QxControlPoint*>& out, bool) override {
        auto& pts = points().points;
        for (std::size_t i = 0; i < pts.size(); ++i)
            out.push_back(new QxControlPoint(static_cast<int>(i), &pts[i], this, 0));
    }
    // offsets[k] belongs to the point indices[k]: offsets {(1, 2, 3)} with indices {1} shift only
    // the second point. An index listed twice is shifted twice. Nothing is range-checked, and
    // offsets must be at least as long as indices.
    void offsetControlPoints(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                             bool carry) override {
        lastCarryLinked = carry;
        for (std::size_t k = 0; k < indices.size(); ++k)
            points().points[static_cast<std::size_t>(indices[k])] += offsets[k];
    }
    // Subtracts what offsetControlPoints added when given the same lists. lastCarryLinked keeps
    // the value of the last offset call.
    void unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                             const std::vector<int>& indices) override {
        for (std::size_t k = 0; k < indices.size(); ++k)
            points().points[static_cast<std::size_t>(indices[k])] -= offsets[k];
    }
    // The influence function is ignored: the listed points take their full offsets and no
    // neighbours follow. Going through offsetControlPoints also sets lastCarryLinked to false.
    void moveControlPoints(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                           const QxInfluenceFunction&) override {
        offsetControlPoints(offsets, indices, false);
    }
    QxModelFigure* clone() const override {
        // Starts with no points and the same type code; the state held by the base is left to
        // copyIntoClone.
        auto* copy = new CoreTestFigure({}, type);
        copyIntoClone(*copy);
        // The pointer is shared, so registrations of the clone and the original add up in the same
        // counters, which must outlive both.
        copy->metaCounts = metaCounts;
        return copy;
    }
    // The type code, lastCarryLinked and metaCounts stay the target's own.
    void assign(const QxModelFigure& source) override {
        assignBase(source);
        copyAttributes(source);
    }
    // Control points collected earlier keep their addresses but now see other coordinates: of
    // three points, index 0 shows what was index 2.
    void reverse() override { std::reverse(points().points.begin(), points().points.end()); }

    int type;
    double attribute = 0.0;
    bool lastCarryLinked = false;
    CoreMetaCounts* metaCounts = nullptr;
};

class CoreTestViewManager : public QxFigureViewServices {
public:
    void lockDrawing() override { ++lockDepth; }
    void unlockDrawing() override { --lockDepth; }
    void notifyGroupsChanged(const std::vector<QxGroupNode*>&) override {}
    void redraw(bool) override {}
    void refreshHandlerOptionDialog() override {}
    void invalidateTexture(QxTexture*) override {}
    void updateBackgroundImage() override {}
    int getMainViewTextureType() const override { return 0; }
    QxAnimationWindowServices* getAnimationWindow() override { return nullptr; }
    // Back at 0 when each lock has had its unlock; a surplus unlock makes it negative.
    int lockDepth = 0;
};

// Owns the figures in its list (as the document does).
class CoreTestDocument : public QxDocumentServices {
public:
    CoreTestDocument() = default;
    CoreTestDocument(const CoreTestDocument&) = delete;
    CoreTestDocument& operator=(const CoreTestDocument&) = delete;
    // Only figures are deleted; groups, parts and materials stay with whoever made them. Members
    // are destroyed after this body, so viewManager still exists while the figures go.
    ~CoreTestDocument() override {
        for (QxModelFigure* f : figures)
            delete f;
    }
    std::vector<QxModelFigure*>& getFigureList() override { return figures; }
    std::vector<QxGroupNode*>& getGroupList() override { return groups; }
    std::vector<QxPart*>& getPartList() override { return parts; }
    std::vector<QxMaterial*>& getMaterialList() override { return materials; }
    void setModified() override {}
    void setTexturesChanged() override { ++texturesChanged; }
    void setGroupsChanged() override {}
    void setMaterialsChanged() override {}
    void setMaterialToShow(QxMaterial*) override {}
    float getAnimationPosition() const override { return position; }
    void setAnimationPositionValue(float value) override { position = value; }
    // Null here and false from hasMetaElements agree: this document has no metaball surface.
    QxMetaSurface* getMetaSurface() override { return nullptr; }
    bool hasMetaElements() const override { return false; }
    void polygonizeMetaSurface() override {}
    QxFigureViewServices* getViewManager() override { return &viewManager; }

    std::vector<QxModelFigure*> figures;
    std::vector<QxGroupNode*> groups;
    std::vector<QxPart*> parts;
    std::vector<QxMaterial*> materials;
    float position = 0.0f;
    int texturesChanged = 0;
    CoreTestViewManager viewManager;
};

// An engine that draws nothing; the drawer tests only look at the calls.
class CoreNullEngine : public QxGLEngine {
public:
    void setColor(std::uint32_t) override {}
    void setAmbientColor(std::uint32_t) override {}
    void setDiffuseColor(std::uint32_t) override {}
    void setSpecularColor(std::uint32_t) override {}
    void setShininess(float) override {}
    void setOpacity(float) override {}
    bool bindTexture(QxTexture*) override { return false; }
    double getDepthNear() const override { return 0.0; }
    double getDepthFar() const override { return 1.0; }
    void getViewBounds(double& a, double& b, double& c, double& d, double& e,
                       double& f) const override {
        a = b = c = 1.0;
        d = e = f = -1.0;
    }
    bool isWireFrame() const override { return false; }
    bool isDrawSelection() const override { return true; }
    bool isDrawFigureDirection() const override { return false; }
    bool isFaceWireFrame() const override { return false; }
    std::uint32_t getSelectionColor() const override { return 0xffff; }
    std::uint32_t getFigureFrameColor() const override { return 0; }
    std::uint32_t getControlPointColor() const override { return 0xff; }
    std::uint32_t getSelectedControlPointColor() const override { return 0xffff; }
    float getControlPointSize() const override { return 5.0f; }
    QxCamera* getCamera() const override { return nullptr; }
};

// Point i is (base + i, 2i, -i), so corePoints(3, 10) gives (10, 0, 0), (11, 2, -1) and (12, 4,
// -2). The points all differ, which makes a wrong order visible, and base shifts x alone. A count
// of zero or less gives an empty list.
inline std::vector<Qx3DPoint> corePoints(int n, double base = 0.0) {
    std::vector<Qx3DPoint> pts;
    for (int i = 0; i < n; ++i)
        pts.emplace_back(base + i, 2.0 * i, -1.0 * i);
    return pts;
}
