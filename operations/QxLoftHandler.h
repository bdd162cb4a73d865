#pragma once
// The loft (mode 56, "ロフト"): the user picks curves one after another (a
// click takes the nearest curve, a rectangle the first curve inside it) and
// confirms each with "次へ" or a double click; "前へ" steps back one curve.
// Curves selected at the start are taken in the chain order of their
// centroids. "完了" adds the surface through them as one step "ロフト" and
// ends the operation. Only the pending candidate is shown selected; the
// selection from before the operation is back when it ends.

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "interaction/QxRubberBandHolder.h"
#include "operations/QxLoftForm.h"

#include <memory>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxViewManagerServices;

class QxLoftHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 56;
    static constexpr int cursorId = 149;

    // `curveIndices`: the selected curve figures, in document order.
    QxLoftHandler(QxViewManagerServices& views, std::vector<int> curveIndices);
    ~QxLoftHandler() override;

    void onViewRepainted(QxInteractionView& view) override { band_.forget(view); }
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override { return cursorId; }

    // "次へ": the candidate joins the confirmed curves.
    void confirmCandidate();
    // "前へ": the last confirmed curve becomes the candidate again.
    void stepBack();
    // "完了" after its checks: the surface through the confirmed curves and
    // a pending candidate. False, nothing changed, when it cannot be built.
    bool loftCurves();

    QxLoftForm& form() { return form_; }
    QxOptionWindow* window() const { return window_.get(); }
    int candidate() const { return candidate_; }
    const std::vector<int>& confirmedCurves() const { return confirmed_; }
    bool dragging() const { return dragging_; }

private:
    bool finish(std::u16string& message);
    void pick(const QxMousePoint& point, QxInteractionView& view);
    void selectFigure(int index, bool on);
    bool isCurve(int index) const;
    void showForm();

    QxViewManagerServices& views_;
    CMy3DViewDoc& document_;
    QxLoftForm form_;
    QxRubberBandHolder band_;
    QxMousePoint dragStart_;
    bool dragging_ = false;
    int candidate_ = -1;
    std::vector<int> earlierSelection_;
    std::vector<int> confirmed_;
    std::unique_ptr<QxOptionWindow> window_;
};

// What command 33126 hands over: the loft starts through the view manager's
// start call with the selected curve figures (document order).
bool startLoft(QxViewManagerServices& views, const std::vector<int>& curveIndices);
