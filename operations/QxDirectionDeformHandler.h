#pragma once
// The shrink/stretch ("縮める/伸ばす", modes 38 and 83) and the twist
// ("ねじる", modes 33 and 78): deformations along one direction through the
// middle of the selection, which starts at z = 0 of their frame. A left
// drag changes the amount (shrink: dragging left or down by the view's
// smaller size adds 4; twist: right or up adds a full turn), a right drag
// the range. Their option windows are QxShrinkForm and QxTwistForm.

#include "operations/QxDirectionDeformForm.h"
#include "operations/QxDragDeformHandler.h"
#include "geometry/QxDragDeformations.h"

class QxDirectionDeformHandler : public QxDragDeformHandler {
public:
    ~QxDirectionDeformHandler() override;

    // The direction frame of the world direction.
    void setUp(const std::vector<QxModelFigure*>& figures, const Qx3DPoint& direction);
    // The window's values: both the drag's start and current ones.
    void setAmounts(double range, double amount);
    // The shrink reads the window's fields first.
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;

    double amount() const { return amount_; }
    double range() const { return range_; }
    const QxDirectionFrame& directionFrame() const { return frame_; }
    QxDirectionDeformForm& form() { return form_; }

protected:
    QxDirectionDeformHandler(QxViewManagerServices& views, bool animated,
                             const std::u16string& name, QxDirectionDeformForm& form);
    // The form (a member of the subclass, built by now) is wired to this
    // operation; the subclass then opens its window.
    void connectForm();
    // The amount a left drag by (dx, dy) pixels adds over the scale.
    virtual double amountChange(int dx, int dy, double scale) const = 0;
    // Whether a press first reads the window's controls.
    virtual bool readsWindowAtPress() const { return false; }

    QxDirectionFrame frame_;
    double amount_ = 0.0;
    double range_ = 1.0;

    void startDrag(const QxMousePoint& point, QxInteractionView& view) override;

private:
    void readWindowAtPress();
    void amountDragStep(const QxDragStep& step, QxInteractionView& view) override;
    void dragEnded(DragKind kind) override;
    double rangeAtDragStart() const override { return rangeStart_; }
    void setDraggedRange(double range) override;

    QxDirectionDeformForm& form_;
    double amountStart_ = 0.0;
    double rangeStart_ = 1.0;
};

class QxShrinkHandler final : public QxDirectionDeformHandler {
public:
    static constexpr int plainMode = 38;
    static constexpr int animatedMode = 83;

    QxShrinkHandler(QxViewManagerServices& views, bool animated);
    ~QxShrinkHandler() override;
    void deformVertex(Qx3DPoint& point) const override;
    void getHelpText(std::u16string& text) override;
    QxShrinkForm& shrinkForm() { return shrinkForm_; }

private:
    double amountChange(int dx, int dy, double scale) const override;
    bool readsWindowAtPress() const override { return true; }
    QxShrinkForm shrinkForm_;
};

class QxTwistHandler final : public QxDirectionDeformHandler {
public:
    static constexpr int plainMode = 33;
    static constexpr int animatedMode = 78;

    QxTwistHandler(QxViewManagerServices& views, bool animated);
    ~QxTwistHandler() override;
    void deformVertex(Qx3DPoint& point) const override;
    void getHelpText(std::u16string& text) override;
    QxTwistForm& twistForm() { return twistForm_; }

private:
    double amountChange(int dx, int dy, double scale) const override;
    QxTwistForm twistForm_;
};
