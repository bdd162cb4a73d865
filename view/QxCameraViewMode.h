/*
 * Gives the view's control one interface for its mouse messages, so that it can exchange the mode
 * object without knowing which drag is under way. The base class answers each message by doing
 * nothing, and a mode overrides those it needs. Drag state lives in the mode object and is lost
 * with it, while the camera belongs to the host reached through the control.
 */
#pragma once
// The camera view's four exchangeable mouse modes: rotate (0), zoom (1),
// zoom and move (2), move and rotate (3). Each receives the left button and the
// other button of its view and changes only that view's camera.

#include "view/QxCameraViewHost.h"
#include "view/QxCameraViewMouseEvent.h"

#include <memory>

// Declared only, since the control's header includes this one.
class QxCameraViewControl;

// Modes are owned through pointers to this base, so its destructor has to be virtual. The handlers
// return true even for messages they ignore.
class QxCameraViewMode {
public:
    explicit QxCameraViewMode(QxCameraViewControl& view) : view(view) {}
    virtual ~QxCameraViewMode() = default;
    QxCameraViewMode(const QxCameraViewMode&) = delete;
    QxCameraViewMode& operator=(const QxCameraViewMode&) = delete;

    virtual bool buttonDown(const QxCameraViewMouseEvent&) { return true; }
    virtual bool buttonUp(const QxCameraViewMouseEvent&) { return true; }
    virtual bool mouseMove(const QxCameraViewMouseEvent&) { return true; }
    virtual bool doubleClick(const QxCameraViewMouseEvent&) { return true; }
    virtual bool captureLost() { return true; }
    virtual QxCameraViewCursor cursor() const { return QxCameraViewCursor::arrow; }

    bool isDragging() const { return dragging; }

    // The mode object of a mode number (0 to 3; others: rotate).
    static std::unique_ptr<QxCameraViewMode> create(int number, QxCameraViewControl& view);

protected:
    // Not owned; the control must outlive its mode, whose destructor may still use it.
    QxCameraViewControl& view;
    bool dragging = false;
};

class QxCameraViewRotateMode : public QxCameraViewMode {
public:
    using QxCameraViewMode::QxCameraViewMode;
    bool buttonDown(const QxCameraViewMouseEvent& e) override;
    bool buttonUp(const QxCameraViewMouseEvent& e) override;
    bool mouseMove(const QxCameraViewMouseEvent& e) override;

private:
    // The press pixel for the turntable, but the last mouse pixel for the trackball.
    int startX = -1;
    int startY = -1;
    double startA = 0.0;
    double startB = 0.0;
    double startC = 0.0;
};

class QxCameraViewZoomMode : public QxCameraViewMode {
public:
    using QxCameraViewMode::QxCameraViewMode;
    ~QxCameraViewZoomMode() override;
    bool buttonDown(const QxCameraViewMouseEvent& e) override;
    bool buttonUp(const QxCameraViewMouseEvent& e) override;
    bool mouseMove(const QxCameraViewMouseEvent& e) override;
    bool captureLost() override;
    QxCameraViewCursor cursor() const override { return QxCameraViewCursor::zoom; }

private:
    void dropBand();
    int startX = 0;
    int startY = 0;
    // 0 while no band is shown.
    QxCameraViewHost::RubberBandHandle band = 0;
};

class QxCameraViewZoomMoveMode : public QxCameraViewMode {
public:
    using QxCameraViewMode::QxCameraViewMode;
    bool buttonDown(const QxCameraViewMouseEvent& e) override;
    bool buttonUp(const QxCameraViewMouseEvent& e) override;
    bool mouseMove(const QxCameraViewMouseEvent& e) override;
    QxCameraViewCursor cursor() const override { return QxCameraViewCursor::zoom; }

private:
    bool otherDrag = false;
    int startX = 0;
    int startY = 0;
    // Zoom and anchor are set by a left press only and mean nothing during the other button's
    // drag.
    double startZoom = 1.0;
    double startBox[6] = {};
    Qx3DPoint anchor{0, 0, 0};
};

class QxCameraViewMoveRotateMode : public QxCameraViewMode {
public:
    using QxCameraViewMode::QxCameraViewMode;
    bool buttonDown(const QxCameraViewMouseEvent& e) override;
    bool buttonUp(const QxCameraViewMouseEvent& e) override;
    bool mouseMove(const QxCameraViewMouseEvent& e) override;
    QxCameraViewCursor cursor() const override;

private:
    bool otherDrag = false;
    // Filled for the left button's pan only; the other button's trackball works from lastX and
    // lastY instead.
    double startBox[6] = {};
    int startX = 0;
    int startY = 0;
    int lastX = 0;
    int lastY = 0;
};
