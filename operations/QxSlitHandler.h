#pragma once
// The slit (mode 62, "切れ目"): the inner edges of the listed triangle
// meshes and subdivision surfaces are offered for picking; "切れ目を入れる"
// opens the figures along the picked edges and pushes the two sides apart
// by the gap, as one step "切れ目". The button is enabled while two picked
// edges share a vertex or a picked edge reaches an open border. Undo within
// the operation brings the cut edges back picked; it cannot go below the
// history at the start.

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxEdgePickList.h"
#include "operations/QxSlitForm.h"

#include <memory>
#include <vector>

class CMy3DViewDoc;
class QxModelFigure;
class QxViewManagerServices;

class QxSlitHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 62;
    // Said when the listed figures have no inner edge.
    static constexpr const char16_t* noInnerEdgeMessage =
        u"内部の辺が見つかりませんでした。\nこの操作は、内部の辺がある三角形メッシュ・細分割曲面を"
        u"選択してから行って下さい。";

    explicit QxSlitHandler(QxViewManagerServices& views);
    ~QxSlitHandler() override;

    // The inner edges of the listed figures; false when there is none.
    bool collectEdges(const std::vector<int>& figureIndices);
    // The cut with the picked edges and the form's gap.
    void cutSlits();
    // "切れ目を入れる" follows whether the picked edges can cut.
    void updateSlitButton();
    // Set by an undone step: the next collection picks these edges again.
    void setRestoreLists(const std::vector<QxModelFigure*>& figures,
                         const std::vector<std::vector<int>>& edgeIds);

    void onViewRepainted(QxInteractionView& view) override { edges_.viewRepainted(view); }
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void onAnimationFrameChanging() override;
    void onAfterUndo() override { recollect(); }
    void onAfterRedo() override { recollect(); }
    void getHelpText(std::u16string& text) override;

    QxEdgePickList& edges() { return edges_; }
    QxSlitForm& form() { return form_; }
    QxOptionWindow* window() const { return window_.get(); }

private:
    void recollect();

    QxViewManagerServices& views_;
    CMy3DViewDoc& document_;
    bool firstCollection_ = true;
    std::vector<int> figureIndices_;
    std::vector<QxModelFigure*> figures_;
    QxEdgePickList edges_;
    std::vector<QxModelFigure*> restoreFigures_;
    std::vector<std::vector<int>> restoreEdgeIds_;
    QxSlitForm form_;
    std::unique_ptr<QxOptionWindow> window_;
};

// What commands 33724 and 33727 hand over: the operation starts through the
// view manager's start call on the listed figures' inner edges; without an
// inner edge the message says so and nothing starts.
bool startSlit(QxViewManagerServices& views, const std::vector<int>& figureIndices);
