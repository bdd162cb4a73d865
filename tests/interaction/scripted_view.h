#pragma once
// An editing view for headless operation tests: a real camera, scripted
// answers for the mouse-to-world conversions, recorded rubber bands and a
// capture that reports its release the way the real view does.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxCamera.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxInteractionView.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QxScriptedView : public QxInteractionView {
public:
    // One answer of get3DPointByMouse.
    struct PointAnswer {
        bool found = true;
        Qx3DPoint point{0, 0, 0};
        Qx3DPoint normal{0, 0, 1};
        int figureIndex = -1;
        int partKind = 0;
    };
    using Band = std::vector<std::pair<int, int>>;

    explicit QxScriptedView(int width = 1000, int height = 1000) {
        cameraValue.setViewportSize(width, height);
        drawingPlane = Qx3DTriangle(Qx3DPoint(0, 0, 0), Qx3DPoint(100, 0, 0),
                                    Qx3DPoint(0, 100, 0));
        specifiedAxis = Qx3DSegment(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 100));
    }

    // ---- Script ----
    // Answers of get3DPointByMouse, first in first out; once they are used
    // up, `pointFunction` answers when set, else the pick ray meets the
    // drawing plane (figure index -1; no point when the ray runs parallel).
    std::deque<PointAnswer> pointAnswers;
    std::function<PointAnswer(int x, int y)> pointFunction;
    // Replaces the plain movement below when set.
    std::function<Qx3DPoint(int dx, int dy, const Qx3DPoint& basePoint)> vectorFunction;
    // Replaces the plain rotation below when set: angles about X, Y, Z.
    std::function<void(double angles[3], int startX, int startY, int x, int y, int previousX,
                       int previousY, const Qx3DPoint& pivot)>
        rotationFunction;
    // Called when the capture is released, as the real view reports the
    // lost capture to the current operation.
    std::function<void(QxInteractionView&)> onCaptureReleased;
    void routeCaptureTo(QxInteractionHandler& handler) {
        onCaptureReleased = [&handler](QxInteractionView& view) { handler.onCaptureLost(view); };
    }
    // Answers of pickFigures, and the boxes asked for.
    std::vector<std::int32_t> pickAnswer;
    struct FigurePick {
        int width = 0;
        int height = 0;
        bool byDepth = false;
        int x = 0;
        int y = 0;
    };
    std::vector<FigurePick> figurePicks;
    bool shiftDown = false;
    bool ctrlDown = false;
    bool altDown = false;
    // Answers of pickFigureParts (temporary drawers' mode numbers), the
    // boxes asked for, and a hook run at each such pick.
    std::vector<std::int32_t> partPickAnswer;
    std::vector<FigurePick> partPicks;
    std::function<void()> onPartPick;
    // Answers of pickControlPoints (handle drawers' mode numbers).
    std::vector<std::int32_t> controlPointPickAnswer;
    bool drawingPlaneShown = true;
    // Snapping: onto figures, and to a grid of this step along world x and y
    // on the drawing plane (0: no grid).
    bool snapsFigures = true;
    double gridStep = 0.0;

    // ---- Record ----
    // Bands shown now, by handle, with their points.
    std::map<QxRubberBandHandle, Band> bands;
    int bandsAdded = 0;
    int bandsRemoved = 0;
    bool captured = false;
    int captureCount = 0;
    int releaseCount = 0;
    int cursorUpdates = 0;
    std::vector<std::pair<int, int>> pointQueries;
    // The point-input settings, and those in force at each get3DPointByMouse.
    QxPointInputSettings pointInput;
    std::vector<QxPointInputSettings> pointQuerySettings;

    // ---- QxInteractionView ----
    QxCamera& camera() const override { return cameraValue; }
    int clientWidth() const override { return cameraValue.viewportWidth; }
    int clientHeight() const override { return cameraValue.viewportHeight; }
    bool isShiftDown() const override { return shiftDown; }
    bool isCtrlDown() const override { return ctrlDown; }
    bool isAltDown() const override { return altDown; }
    void captureMouse() override {
        captured = true;
        ++captureCount;
    }
    void releaseMouseCapture() override {
        if (!captured)
            return;
        captured = false;
        ++releaseCount;
        if (onCaptureReleased)
            onCaptureReleased(*this);
    }
    bool hasMouseCapture() const override { return captured; }
    bool snapsOntoFigures() const override { return snapsFigures; }
    QxPointInputSettings pointInputSettings() const override { return pointInput; }
    void setPointInputSettings(const QxPointInputSettings& settings) override {
        pointInput = settings;
    }
    bool snapToDrawingPlaneGrid(Qx3DPoint& point) const override {
        if (gridStep <= 0.0)
            return false;
        point.x = std::round(point.x / gridStep) * gridStep;
        point.y = std::round(point.y / gridStep) * gridStep;
        return true;
    }
    bool nearestDrawingPlaneGridNode(Qx3DPoint& point) const override {
        if (gridStep <= 0.0)
            return false;
        point.x = std::round(point.x / gridStep) * gridStep;
        point.y = std::round(point.y / gridStep) * gridStep;
        return true;
    }
    void updateViewCursor() override { ++cursorUpdates; }

    bool get3DPointByMouse(Qx3DPoint& point, Qx3DPoint& normal, int& figureIndex, int& partKind,
                           int x, int y) override {
        pointQueries.emplace_back(x, y);
        pointQuerySettings.push_back(pointInput);
        PointAnswer answer;
        if (!pointAnswers.empty()) {
            answer = pointAnswers.front();
            pointAnswers.pop_front();
        } else if (pointFunction) {
            answer = pointFunction(x, y);
        } else {
            answer = pointOnDrawingPlane(x, y);
        }
        if (!answer.found)
            return false;
        point = answer.point;
        normal = answer.normal;
        figureIndex = answer.figureIndex;
        partKind = answer.partKind;
        return true;
    }

    // Without a script: the pixel movement carried onto the screen plane at
    // the base point, then restricted: 0 XY, 1 ZX, 2 YZ keep the plane's two
    // components, 5, 6, 7 keep one axis, 8 the part along specifiedDirection;
    // no movement step.
    void get3DVectorByMouseMove(Qx3DPoint& vector, int dx, int dy,
                                const Qx3DPoint& basePoint) override {
        if (vectorFunction) {
            vector = vectorFunction(dx, dy, basePoint);
            return;
        }
        double bx = 0;
        double by = 0;
        cameraValue.worldToScreen(basePoint, bx, by);
        Qx3DPoint v = cameraValue.screenToWorld(bx + dx, by + dy) -
                      cameraValue.screenToWorld(bx, by);
        switch (moveRestriction) {
        case 0: v.z = 0; break;
        case 1: v.y = 0; break;
        case 2: v.x = 0; break;
        case 5: v = Qx3DPoint(v.x, 0, 0); break;
        case 6: v = Qx3DPoint(0, v.y, 0); break;
        case 7: v = Qx3DPoint(0, 0, v.z); break;
        case 8: {
            const Qx3DPoint d = specifiedDirection.normalized();
            v = d * Qx3DPoint::dot(v, d);
            break;
        }
        default: break;
        }
        vector = v;
    }

    // Without a script: 3, 4, 5 turn about X, Y, Z and 6 about the screen
    // normal by one degree per pixel of horizontal movement since the press.
    void get3DRotationByMouseDrag(double& angleX, double& angleY, double& angleZ, int startX,
                                  int startY, int x, int y, int previousX, int previousY,
                                  const Qx3DPoint& pivot) override {
        double angles[3] = {0, 0, 0};
        if (rotationFunction) {
            rotationFunction(angles, startX, startY, x, y, previousX, previousY, pivot);
        } else {
            const double turn = x - startX;
            if (rotationRestriction >= 3 && rotationRestriction <= 5)
                angles[rotationRestriction - 3] = turn;
            else if (rotationRestriction == 6)
                angles[2] = turn;
        }
        angleX = angles[0];
        angleY = angles[1];
        angleZ = angles[2];
    }

    const Qx3DTriangle& getDrawingPlane() const override { return drawingPlane; }
    void setDrawingPlane(const Qx3DTriangle& plane) override { drawingPlane = plane; }
    bool isDrawingPlaneShown() const override { return drawingPlaneShown; }

    QxRubberBandHandle addRubberBandLine(int x1, int y1, int x2, int y2) override {
        return addRubberBand({{x1, y1}, {x2, y2}});
    }
    QxRubberBandHandle addRubberBand(const Band& points) override {
        if (points.size() < 2)
            return nullptr;
        auto owner = std::make_unique<int>(++bandsAdded);
        QxRubberBandHandle handle = owner.get();
        handles.push_back(std::move(owner));
        bands[handle] = points;
        return handle;
    }
    bool updateRubberBand(int x, int y, QxRubberBandHandle handle) override {
        auto found = bands.find(handle);
        if (found == bands.end())
            return false;
        found->second.emplace_back(x, y);
        return true;
    }
    bool moveRubberBandEnd(int x, int y, QxRubberBandHandle handle) override {
        auto found = bands.find(handle);
        if (found == bands.end() || found->second.empty())
            return false;
        found->second.back() = {x, y};
        return true;
    }
    bool removeRubberBand(QxRubberBandHandle handle) override {
        if (bands.erase(handle) == 0)
            return false;
        ++bandsRemoved;
        return true;
    }

    bool pickFigures(std::vector<std::int32_t>& names, int width, int height, bool byDepth,
                     int x, int y) override {
        figurePicks.push_back({width, height, byDepth, x, y});
        names = pickAnswer;
        return !names.empty();
    }
    bool pickFigureParts(std::vector<std::int32_t>& names, int width, int height, bool byDepth,
                         int x, int y) override {
        partPicks.push_back({width, height, byDepth, x, y});
        if (onPartPick)
            onPartPick();
        names = partPickAnswer;
        return !names.empty();
    }
    bool pickControlPoints(std::vector<std::int32_t>& modes, int, int, int, int) override {
        modes.insert(modes.end(), controlPointPickAnswer.begin(), controlPointPickAnswer.end());
        return !controlPointPickAnswer.empty();
    }
    // The engine's bounds: the gaze centre in view coordinates plus and
    // minus the view radius divided by the square root of 3.
    void getViewBounds(double& maxX, double& minX, double& maxY, double& minY, double& maxZ,
                       double& minZ) const override {
        Qx3DPoint centre;
        double radius = 0;
        cameraValue.getViewRangeBySphere(centre, radius, true);
        const double half = radius >= 0.0 ? radius / std::sqrt(3.0) : radius;
        maxX = centre.x + half;
        minX = centre.x - half;
        maxY = centre.y + half;
        minY = centre.y - half;
        maxZ = centre.z + half;
        minZ = centre.z - half;
    }

    Qx3DTriangle drawingPlane;

private:
    PointAnswer pointOnDrawingPlane(int x, int y) const {
        PointAnswer answer;
        const Qx3DSegment ray = cameraValue.getScreenLine(x, y);
        const Qx3DPoint origin = drawingPlane.getVertex0();
        const Qx3DPoint normal = Qx3DPoint::cross(drawingPlane.getVertex1() - origin,
                                                  drawingPlane.getVertex2() - origin)
                                     .normalized();
        const Qx3DPoint along = ray.getEnd() - ray.getStart();
        const double denominator = Qx3DPoint::dot(normal, along);
        if (std::abs(denominator) < 1e-12) {
            answer.found = false;
            return answer;
        }
        const double t = Qx3DPoint::dot(normal, origin - ray.getStart()) / denominator;
        answer.point = ray.getStart() + along * t;
        answer.normal = normal;
        return answer;
    }

    mutable QxCamera cameraValue;
    std::vector<std::unique_ptr<int>> handles;
};
