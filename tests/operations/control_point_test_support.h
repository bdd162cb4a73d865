/*
 * Runs the move-control-points operation without a window by passing mouse calls straight to its
 * handler. A test adds polylines, calls start, feeds clicks or drags to the handler it returns,
 * and reads the resulting positions from the document. The dialogs' remembered values outlive a
 * single operation, so the fixture saves them when built and puts them back when destroyed,
 * keeping one test's settings out of the next.
 */
#pragma once
// A real document with polylines, the recording view manager and a scripted
// 400 x 300 view for the control-point operation: clicks answer the listed
// control-point numbers, drags move 0.1 model units per pixel in x and y.

#include "geometry/QxPointList.h"
#include "figures/basic/QxPolylineFigure.h"
#include "operations/QxArrangeOnLineForm.h"
#include "operations/QxArrangeOnPlaneForm.h"
#include "operations/QxMoveControlPointsForm.h"
#include "operations/QxMoveControlPointsHandler.h"
#include "operations/QxScaleControlPointsForm.h"
#include "tests/document/document_test_support.h"
#include "tests/interaction/scripted_view.h"

#include <memory>
#include <vector>

class ControlPointFixture : public DocumentFixture {
protected:
    ControlPointFixture() : view(400, 300) {
        views.documentForViews = document.get();
        views.interactionViews = {&view};
        view.vectorFunction = [](int dx, int dy, const Qx3DPoint&) {
            // The sign of dy is turned because pixels count downwards and model y upwards: 20
            // pixels right and 10 down give (2, -1, 0).
            return Qx3DPoint(dx * 0.1, -dy * 0.1, 0.0);
        };
        savedRemembered_ = QxMoveControlPointsForm::remembered();
        savedLine_ = QxArrangeOnLineForm::remembered();
        savedPlane_ = QxArrangeOnPlaneForm::remembered();
        savedScale_ = QxScaleControlPointsForm::remembered();
    }
    ~ControlPointFixture() override {
        // The operation ends while the document lives.
        views.installDefaultInteraction();
        // Restoring comes after the operation has ended, because ending it stores the dialog's
        // current values as the remembered ones.
        QxMoveControlPointsForm::remembered() = savedRemembered_;
        QxArrangeOnLineForm::remembered() = savedLine_;
        QxArrangeOnPlaneForm::remembered() = savedPlane_;
        QxScaleControlPointsForm::remembered() = savedScale_;
    }

    // A polyline selected as a whole; its document index.
    int addSelectedPolyline(const std::vector<Qx3DPoint>& points) {
        QxPointList list;
        list.setPoints(points);
        auto* figure = new QxPolylineFigure(list, document->getMaterialList()[0]);
        figure->select(true);
        document->addFigure(figure);
        // The new figure is the last in the list, which gives its index.
        return static_cast<int>(document->getFigureList().size()) - 1;
    }
    std::vector<Qx3DPoint> positionsOf(int figure) const {
        std::vector<Qx3DPoint> out;
        document->getFigureList()[static_cast<std::size_t>(figure)]->getControlPointPositions(out);
        return out;
    }

    QxMoveControlPointsHandler& start(std::vector<int> figures, bool animated = false) {
        const int mode = animated ? QxMoveControlPointsHandler::animatedInteractionMode
                                  : QxMoveControlPointsHandler::plainInteractionMode;
        // The factory captures locals by reference, so it has to be called before start returns.
        // The handler is fetched from the view manager afterwards, and the reference is good only
        // until another interaction replaces it.
        views.startInteraction(mode, [&] {
            return std::make_unique<QxMoveControlPointsHandler>(views, figures, animated);
        });
        auto* handler = dynamic_cast<QxMoveControlPointsHandler*>(views.handler);
        EXPECT_NE(handler, nullptr);
        view.routeCaptureTo(*handler);
        return *handler;
    }

    // A left click that picks the listed control points.
    void clickPoints(QxMoveControlPointsHandler& handler, std::vector<std::int32_t> hits,
                     QxMousePoint at = {200, 150}) {
        // The pick answer is set before the button press, because the handler asks the view for
        // hits during the call.
        view.controlPointPickAnswer = std::move(hits);
        handler.onLButtonDown(at, view);
        handler.onLButtonUp(at, view);
    }
    // A left drag from `from` by (dx, dy) pixels in two steps.
    void drag(QxMoveControlPointsHandler& handler, std::vector<std::int32_t> hits, int dx, int dy,
              QxMousePoint from = {200, 150}) {
        view.controlPointPickAnswer = std::move(hits);
        handler.onLButtonDown(from, view);
        // The halfway position may be rounded, but the end is computed from the start again. A dx
        // of 5 goes through 2 and still ends at 5.
        QxMousePoint half{from.x + dx / 2, from.y + dy / 2};
        handler.onMouseMove(half, view);
        QxMousePoint end{from.x + dx, from.y + dy};
        handler.onMouseMove(end, view);
        handler.onLButtonUp(end, view);
    }

    QxScriptedView view;

private:
    QxMoveControlPointsForm::Remembered savedRemembered_;
    QxArrangeOnLineForm::Remembered savedLine_;
    QxArrangeOnPlaneForm::Remembered savedPlane_;
    QxScaleControlPointsForm::Remembered savedScale_;
};

// The tolerance applies to each coordinate separately, not to the distance.
inline void expectControlPointNear(const Qx3DPoint& p, const Qx3DPoint& q, double tolerance = 1e-9) {
    EXPECT_NEAR(p.x, q.x, tolerance);
    EXPECT_NEAR(p.y, q.y, tolerance);
    EXPECT_NEAR(p.z, q.z, tolerance);
}
