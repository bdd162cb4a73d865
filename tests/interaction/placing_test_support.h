#pragma once
// A real document behind the recording view manager, a scripted view whose
// clicks hit given world points, and the installation and end of a placing
// operation as the view manager does them.

#include "document/CMy3DViewDoc.h"
#include "document/QxUserCoordinateSystem.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxTransforms.h"
#include "interaction/QxAddPointForm.h"
#include "interaction/QxAddPolylineForm.h"
#include "interaction/QxAddSegmentForm.h"
#include "interaction/QxAddTriangleForm.h"
#include "interaction/QxAddTriangleMeshForm.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxPlacingOperations.h"
#include "tests/document/document_test_support.h"
#include "tests/interaction/scripted_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class PlacingFixture : public DocumentFixture {
protected:
    PlacingFixture() {
        views.documentForViews = document.get();
        document->resetMaterials();
        // Every test starts from the values of a fresh program.
        QxAddPointForm::remembered() = {};
        QxAddSegmentForm::remembered() = {};
        QxAddTriangleForm::remembered() = {};
        QxAddPolylineForm::remembered() = {};
        QxAddTriangleMeshForm::remembered() = {};
    }
    // A running operation ends while the document is still there.
    ~PlacingFixture() override { views.resetToDefaultInteraction(); }

    // Starts the operation of the mode through the start call; its undo
    // permission takes effect as at installation.
    template <class Handler>
    Handler* start(int mode) {
        EXPECT_TRUE(startPlacingOperation(views, mode));
        auto* handler = dynamic_cast<Handler*>(views.currentInteractionHandler());
        EXPECT_NE(handler, nullptr);
        if (handler)
            document->undoHistory().enableUndoHistory(handler->isUndoAllowed());
        return handler;
    }
    // The operation ends (when it has not ended itself) and the default
    // operation, which allows undo, returns.
    void end() {
        views.resetToDefaultInteraction();
        document->undoHistory().enableUndoHistory(true);
    }

    // A left click at a pixel that the view snaps to `world`.
    void leftClick(QxInteractionHandler& handler, const Qx3DPoint& world, int x = 10, int y = 20) {
        view.pointAnswers.push_back({true, world});
        QxMousePoint point{x, y};
        handler.onLButtonDown(point, view);
    }
    // A left click where the view finds no point.
    void missedClick(QxInteractionHandler& handler) {
        view.pointAnswers.push_back({false});
        QxMousePoint point{5, 5};
        handler.onLButtonDown(point, view);
    }
    void rightClick(QxInteractionHandler& handler) {
        QxMousePoint point{10, 20};
        handler.onRButtonDown(point, view);
    }
    void mouseMove(QxInteractionHandler& handler, int x, int y) {
        QxMousePoint point{x, y};
        handler.onMouseMove(point, view);
    }

    // Makes a system current whose origin is (10, 0, 0) and whose axes are
    // the world's Y, Z and X axes.
    void useShiftedSystem() {
        Qx3DTMatrix m;
        setIdentityMatrix(m);
        const double columns[4][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {10, 0, 0}};
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 3; ++r)
                m(r, c) = columns[c][r];
        document->addUserCoordinateSystem(std::make_unique<QxUserCoordinateSystem>(u"U", m));
        ASSERT_TRUE(document->selectUserCoordinateSystem(1, false));
    }

    std::vector<QxModelFigure*>& figures() { return document->getFigureList(); }
    std::u16string lastStepName() {
        const QxUndoHistory& history = document->undoHistory();
        std::u16string name;
        history.record(history.position())->getName(name);
        return name;
    }

    QxScriptedView view;
};

inline void expectPointNear(const Qx3DPoint& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}
