#pragma once
// "視点の角度": the view-angle window in a docking pane of the main frame. It
// shows the main view's three view angles as scroll bars, edit boxes and an
// axis picture, offers fourteen preset directions and turns the views when
// the user drags over it.

#include "view/QxToolWindows.h"
#include "view/QxViewAngleRules.h"

#include <QWidget>

#include <array>

class QLineEdit;
class QScrollBar;
class QToolButton;
class Qx3DViewManager;

class QxRotateViewDynamicDlg : public QWidget, public QxRotationAnglesWindow {
    Q_OBJECT
public:
    explicit QxRotateViewDynamicDlg(QWidget* parent = nullptr);

    // Binds the window to the view manager and shows the main view's angles.
    void setViewManager(Qx3DViewManager* manager);

    bool isShown() const override { return isVisible(); }
    bool setAngles(double angle1, double angle2, double angle3) override;

    double angleX() const { return angleX_; }
    double angleY() const { return angleY_; }
    double angleZ() const { return angleZ_; }

    // Control handlers: a preset button by its control id (1493 …), a scroll
    // step on bar 0 (X), 1 (Y) or 2 (Z), an edit box (0 … 2) left.
    void onPreset(int controlId);
    void onScroll(int bar, QxViewAngleRules::ScrollCode code, int trackPosition = 0);
    void onEditFinished(int edit);

    QScrollBar* scrollBar(int bar) const { return bars_[static_cast<std::size_t>(bar)]; }
    QLineEdit* edit(int edit) const { return edits_[static_cast<std::size_t>(edit)]; }
    // The rectangle of the axis picture in the window's pixels.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    float& angle(int index);
    void refresh();
    void apply();
    QPoint wrappedPosition(const QPoint& position) const;
    void keepCursorOnScreen(const QPoint& global);

    float angleX_ = 0.0f;
    float angleY_ = 0.0f;
    float angleZ_ = 0.0f;
    bool leftDragging_ = false;
    bool rightDragging_ = false;
    QPoint press_;
    QPoint previous_;
    double zAtPress_ = 0.0;
    double yAtPress_ = 0.0;
    bool dragging_ = false;
    int wrapX_ = 0;
    int wrapY_ = 0;
    Qx3DViewManager* manager_ = nullptr;
    std::array<QScrollBar*, 3> bars_{};
    std::array<QLineEdit*, 3> edits_{};
    QWidget* picture_ = nullptr;
};
