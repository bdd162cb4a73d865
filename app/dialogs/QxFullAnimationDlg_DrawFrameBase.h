#pragma once

#include "animation/QxAnimationCurveDrawList.h"
#include "animation/QxAnimationCurveWindow.h"

#include <QImage>
#include <QWidget>

// A window that draws animation curves: it paints the drawing list of
// buildDrawList into an off-screen image of its client size (inside a 1-pixel
// black frame) and copies that to the screen without erasing the background.
// A gesture's feedback (rubber band, insertion line) is painted over the
// cached image, inverted, without rebuilding it. Base of the editor's curve
// window and of the curve dialogs' previews.
class QxFullAnimationDlg_DrawFrameBase : public QWidget {
    Q_OBJECT

public:
    explicit QxFullAnimationDlg_DrawFrameBase(QWidget* parent = nullptr);

    // Rebuilds the cached picture at the next paint and repaints.
    void refresh();
    // The last painted picture of the client area (the frame excluded).
    const QImage& cachedImage() const { return cache_; }

    // The list for a client of clientWidth × clientHeight inside an outer
    // rectangle of outerWidth × outerHeight (the frame included).
    virtual QxCurveDrawList buildDrawList(int clientWidth, int clientHeight, int outerWidth,
                                          int outerHeight) = 0;
    // The feedback of a gesture under way, in client pixels.
    virtual QxCurveGestureOverlay gestureOverlay() const { return {}; }

    // Replays a drawing list onto an image (which keeps its pixels where the
    // list paints nothing).
    static void renderDrawList(QImage& image, const QxCurveDrawList& list);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage cache_;
    bool dirty_ = true;
};
