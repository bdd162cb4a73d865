#pragma once
// The shear ("せん断", modes 37 and 82), taper ("先細り", modes 35 and 80)
// and squeeze ("絞る", modes 36 and 81): deformations with a drag handle of
// two arrows and the triangle between them. A left drag moves the handle in
// its plane (an arrow restricts it to that arrow's direction) and sets the
// horizontal and vertical amounts; a right drag sets the range. Their option
// windows are the family QxShearForm, QxTaperForm, QxSqueezeForm.

#include "geometry/Qx3DTriangle.h"
#include "interaction/QxTwoAxisManipulator.h"
#include "operations/QxDragDeformHandler.h"
#include "geometry/QxDragDeformations.h"
#include "operations/QxHandleDeformForm.h"

class QxHandleDeformHandler : public QxDragDeformHandler {
public:
    ~QxHandleDeformHandler() override;

    // The window's values: both the drag's start and current ones.
    void setAmounts(double horizontal, double vertical, double range);
    // Reads the window's fields first.
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;

    double horizontal() const { return horizontal_; }
    double vertical() const { return vertical_; }
    double range() const { return range_; }
    QxHandleDeformForm& form() { return form_; }
    const QxTwoAxisManipulator& handle() const { return handle_; }
    const Qx3DTriangle& handlePlane() const { return plane_; }

protected:
    QxHandleDeformHandler(QxViewManagerServices& views, bool animated, const std::u16string& name,
                          QxHandleDeformForm& form);
    void connectForm();
    // The handle at the world point with the two world directions.
    void placeHandle(const Qx3DPoint& point, const Qx3DPoint& first, const Qx3DPoint& second);
    // The amounts of a displacement D of the handle in its plane, from the
    // drag's start amounts, with the part pressed (-1, 0, 5 or 6).
    virtual void handleDragged(const Qx3DPoint& displacement, int part,
                               QxInteractionView& view) = 0;
    // After the amounts changed: the shear moves its handle.
    virtual void amountsChanged() {}

    double horizontalStart_ = 0.0;
    double verticalStart_ = 0.0;
    double horizontal_ = 0.0;
    double vertical_ = 0.0;
    double range_ = 1.0;
    QxTwoAxisManipulator handle_;
    Qx3DTriangle plane_;
    QxHandleDeformForm& form_;

private:
    void startDrag(const QxMousePoint& point, QxInteractionView& view) override;
    void hoverStep(const QxMousePoint& point, QxInteractionView& view) override;
    void amountDragStep(const QxDragStep& step, QxInteractionView& view) override;
    void dragEnded(DragKind kind) override;
    double rangeAtDragStart() const override { return rangeStart_; }
    void setDraggedRange(double range) override;
    bool displacement(const QxDragStep& step, QxInteractionView& view, Qx3DPoint& d) const;

    double rangeStart_ = 1.0;
    Qx3DPoint grab_{0, 0, 0};
    bool pressMissedPlane_ = false;
    int pressedPart_ = QxTwoAxisManipulator::noPart;
};

// Rounded toward zero to a whole multiple of step (unchanged for a step
// that is not positive).
double deformStepTowardZero(double value, double step);

class QxShearHandler final : public QxHandleDeformHandler {
public:
    static constexpr int plainMode = 37;
    static constexpr int animatedMode = 82;

    QxShearHandler(QxViewManagerServices& views, bool animated);
    ~QxShearHandler() override;
    // cross: centre axis × reference; axis: the centre axis (world).
    void setUp(const std::vector<QxModelFigure*>& figures, const Qx3DPoint& cross,
               const Qx3DPoint& axis);
    void deformVertex(Qx3DPoint& point) const override;
    void getHelpText(std::u16string& text) override;
    const QxShearFrame& shearFrame() const { return shear_; }

private:
    void handleDragged(const Qx3DPoint& displacement, int part, QxInteractionView& view) override;
    void amountsChanged() override;

    QxShearForm shearForm_;
    QxShearFrame shear_;
    Qx3DPoint handleBase_{0, 0, 0}; // user coordinates
};

// The taper and the squeeze share the frame and the mouse.
class QxNarrowingHandler : public QxHandleDeformHandler {
public:
    // reference: the reference direction; cross: centre axis × reference.
    void setUp(const std::vector<QxModelFigure*>& figures, const Qx3DPoint& reference,
               const Qx3DPoint& cross);
    const QxTaperFrame& taperFrame() const { return taper_; }

protected:
    QxNarrowingHandler(QxViewManagerServices& views, bool animated, const std::u16string& name,
                       QxHandleDeformForm& form, double handleHeight);
    QxTaperFrame taper_;

private:
    void handleDragged(const Qx3DPoint& displacement, int part, QxInteractionView& view) override;
    // The handle's height along the axis in lengths (1 the far end).
    double handleHeight_;
};

class QxTaperHandler final : public QxNarrowingHandler {
public:
    static constexpr int plainMode = 35;
    static constexpr int animatedMode = 80;

    QxTaperHandler(QxViewManagerServices& views, bool animated);
    ~QxTaperHandler() override;
    void deformVertex(Qx3DPoint& point) const override;
    void getHelpText(std::u16string& text) override;

private:
    QxTaperForm taperForm_;
};

class QxSqueezeHandler final : public QxNarrowingHandler {
public:
    static constexpr int plainMode = 36;
    static constexpr int animatedMode = 81;

    QxSqueezeHandler(QxViewManagerServices& views, bool animated);
    ~QxSqueezeHandler() override;
    void deformVertex(Qx3DPoint& point) const override;
    void getHelpText(std::u16string& text) override;

private:
    QxSqueezeForm squeezeForm_;
};
