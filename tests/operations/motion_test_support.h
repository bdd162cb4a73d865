#pragma once
// A real document with the recording view manager and one scripted editing
// view, for the rigid-motion operations.

#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "document/QxUserCoordinateSystem.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxTransforms.h"
#include "tests/document/document_test_support.h"
#include "tests/interaction/scripted_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class MotionFixture : public DocumentFixture {
protected:
    MotionFixture() {
        views.documentForViews = document.get();
        views.interactionViews = {&view};
    }
    // An operation still running ends while the document and view live.
    ~MotionFixture() override {
        view.onCaptureReleased = nullptr;
        views.installDefaultInteraction();
    }

    // A selected point figure; its index.
    int addPoint(const Qx3DPoint& p, bool selected = true) {
        auto* figure = new QxPointFigure(p);
        document->addFigure(figure);
        figure->select(selected);
        return static_cast<int>(document->getFigureList().size()) - 1;
    }
    int addSegment(const Qx3DPoint& a, const Qx3DPoint& b, bool selected = true) {
        auto* figure = new QxLineSegmentFigure(Qx3DSegment(a, b));
        document->addFigure(figure);
        figure->select(selected);
        return static_cast<int>(document->getFigureList().size()) - 1;
    }
    // Two separate triangles (x 0..1 and x 6..7 at y 0..1, z 0), the
    // second one selected as a part, the figure itself not selected.
    int addPartlySelectedMesh() {
        auto figure = std::make_unique<QxTriangleMeshFigure>();
        auto* mesh = new QxTriangleMesh;
        mesh->addTriangle(Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 1e-7);
        mesh->addTriangle(Qx3DTriangle({6, 0, 0}, {7, 0, 0}, {6, 1, 0}), 1e-7);
        mesh->buildTopology();
        figure->setShape(mesh);
        figure->selectTriangle(1, true);
        document->addFigure(figure.release());
        return static_cast<int>(document->getFigureList().size()) - 1;
    }
    std::vector<Qx3DPoint> vertices(int index) const {
        std::vector<Qx3DPoint> out;
        document->getFigureList()[static_cast<std::size_t>(index)]->getVertices(out);
        return out;
    }
    Qx3DPoint vertex(int index, std::size_t k = 0) const { return vertices(index).at(k); }

    // x' = world y, y' = -world x, z' = world z; origin at world (10, 0, 0).
    void useTurnedSystem() {
        Qx3DTMatrix m;
        setIdentityMatrix(m);
        const double columns[4][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, 0, 0}};
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 3; ++r)
                m(r, c) = columns[c][r];
        document->addUserCoordinateSystem(std::make_unique<QxUserCoordinateSystem>(u"T", m));
        ASSERT_TRUE(document->selectUserCoordinateSystem(1, false));
    }

    int historyCount() const { return document->undoHistory().count(); }
    QxUndoRecord* lastRecord() const {
        const QxUndoHistory& history = document->undoHistory();
        return history.record(history.position());
    }
    std::u16string lastStepName() const {
        std::u16string name;
        lastRecord()->getName(name);
        return name;
    }

    QxScriptedView view;
};

namespace motion_test {

inline void expectNear(const Qx3DPoint& p, const Qx3DPoint& q, double tolerance = 1e-9) {
    EXPECT_NEAR(p.x, q.x, tolerance);
    EXPECT_NEAR(p.y, q.y, tolerance);
    EXPECT_NEAR(p.z, q.z, tolerance);
}

} // namespace motion_test
