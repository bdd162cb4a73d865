#pragma once
// The triangle-count reduction (mode 45, "三角形数の削減"): prepared edge
// collapses of a mesh's candidate triangles are put in force live, chosen
// with the window's scroll bar, its count box or a drag in a view (up or
// right reduces). Ending the operation keeps the reduced mesh as one step
// "三角形数の削減" (with its texture coordinates and shading restored by
// undo); only "ｷｬﾝｾﾙ" and Esc give the mesh back unchanged. Every change of
// the collapses waits for the drawing threads and holds the drawing lock.

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxReduceTrianglesForm.h"

#include <memory>
#include <vector>

class CMy3DViewDoc;
class QxTriangleMesh;
class QxTriangleMeshFigure;
class QxTriangleMeshEditUndoRecord;
class QxViewManagerServices;
struct QxTriangleReductionData;

class QxReduceTrianglesHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 45;
    static constexpr int cursorId = 154;
    static constexpr int dragCursorId = 155;

    explicit QxReduceTrianglesHandler(QxViewManagerServices& views);
    ~QxReduceTrianglesHandler() override;

    // The figure's texture coordinates and shading are set aside (restored
    // by undo or a cancel); the prepared collapses go with it.
    void addMesh(QxTriangleMeshFigure* figure, std::unique_ptr<QxTriangleReductionData> data);
    // Opens the window for `candidates` triangles.
    void createDialog(int candidates);
    // Waits for the drawing threads and sets n collapses in force on every
    // mesh under the drawing lock.
    void applyCollapses(int n);

    bool isAutoSaveAllowed() override { return false; }
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView&) override { dragging_ = false; }
    void onAnimationFrameChanging() override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override { return dragging_ ? dragCursorId : cursorId; }

    QxReduceTrianglesForm& form() { return form_; }
    QxOptionWindow* window() const { return window_.get(); }
    bool dragging() const { return dragging_; }
    // Collapses in force on the first mesh.
    int collapsesInForce() const;

private:
    void press(const QxMousePoint& point, QxInteractionView& view);
    void release(QxInteractionView& view);
    void setLevels(int n);
    void commitReduction(int n);
    void revert();

    QxViewManagerServices& views_;
    CMy3DViewDoc& document_;
    QxReduceTrianglesForm form_;
    bool dragging_ = false;
    QxMousePoint pressPoint_;
    int countAtDragStart_ = 0;
    std::vector<std::unique_ptr<QxTriangleMeshEditUndoRecord>> backups_;
    std::vector<QxTriangleMeshFigure*> figures_;
    std::vector<QxTriangleMesh*> meshes_;
    std::vector<std::unique_ptr<QxTriangleReductionData>> reductions_;
    std::unique_ptr<QxOptionWindow> window_;
};

// What command 32925 hands over: the reduction starts through the view
// manager's start call on the first listed triangle-mesh figure, its
// selected triangles when it is partly selected, else all of them.
bool startReduceTriangles(QxViewManagerServices& views, const std::vector<int>& figureIndices);
