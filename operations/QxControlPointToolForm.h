#pragma once
// What the option forms of the control-point move share: the operation they
// serve, the window over them with its field reader, the ">>" collapse,
// whether the window shows, and the animated operation's flag.
//
// QxArrangeToolForm adds what the line and plane tools share: a shape given
// by points typed or picked one after the other, its preview, and OK, which
// moves the selection onto the shape as one step "制御点の移動".

#include "geometry/Qx3DPoint.h"

#include <functional>
#include <string>

class QxMoveControlPointsHandler;
class QxOptionWindow;

class QxControlPointToolForm {
public:
    virtual ~QxControlPointToolForm() = default;
    QxControlPointToolForm(const QxControlPointToolForm&) = delete;
    QxControlPointToolForm& operator=(const QxControlPointToolForm&) = delete;

    virtual std::u16string caption() const = 0;
    QxMoveControlPointsHandler& handler() const noexcept { return handler_; }

    // ---- The window over the form ----
    QxOptionWindow* window = nullptr;
    // Reads the controls into the form; false when a field holds an invalid
    // value (nothing is done then).
    std::function<bool()> fieldReader;
    bool readFields();
    // The window shows the form's values again.
    void writeFields();

    void toggleCompact() { compact = !compact; }

    bool compact = true;
    const bool animated;
    // Only the running tool's window shows.
    bool visible;

protected:
    QxControlPointToolForm(QxMoveControlPointsHandler& handler, bool animated, bool visible);

    QxMoveControlPointsHandler& handler_;
};

class QxArrangeToolForm : public QxControlPointToolForm {
public:
    // Entering the tool: the automatic fit.
    void enterMode() { fit(); }
    // The fit through the selected points, then the preview.
    virtual void fit() = 0;
    // "適用": shows the shape.
    virtual void preview() = 0;
    // OK: arranges; false (the tool stays) when refused or unreadable.
    virtual bool ok() = 0;
    // Cancel: back to the move, nothing changed.
    void cancel() { leave(); }

    // The shape's defining points (user coordinates, X, Y, Z each).
    virtual int pointCount() const = 0;
    virtual float* pointValues(int k) = 0;

    // How many of the points have been picked so far.
    int pointInput = 0;

protected:
    using QxControlPointToolForm::QxControlPointToolForm;

    // One step "制御点の移動" that moves each selected point by
    // offsetOf(its index into the control points), then back to the move.
    void arrangeSelection(const std::function<Qx3DPoint(int)>& offsetOf);
    // The preview removed, back to the move.
    void leave();
};
