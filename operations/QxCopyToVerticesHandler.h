#pragma once
// The copy to vertex positions (mode 31, "頂点の位置に複製"): the source
// figures handed over are deselected; a click or a rectangle selects the
// destinations (Shift keeps the earlier ones), the right button or Ctrl
// deselects. The window's OK places one copy of the sources on every vertex
// of the destinations (QxCopyToVerticesForm). At the end the figures that
// existed at the start get their selection back; the copies stay selected.

#include "interaction/QxFigurePickHandler.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxCopyToVerticesForm.h"

#include <memory>
#include <vector>

class CMy3DViewDoc;
class QxViewManagerServices;

class QxCopyToVerticesHandler : public QxFigurePickHandler {
public:
    static constexpr int mode = 31;
    static constexpr int commandId = 33145;
    static constexpr int pickCursorId = 149;

    QxCopyToVerticesHandler(QxViewManagerServices& views, std::vector<int> sources);
    ~QxCopyToVerticesHandler() override;

    void getHelpText(std::u16string& text) override;
    int getCursor() override { return pickCursorId; }

    // The copy; false when no destination is selected.
    bool commit(const Qx3DPoint& direction, QxVertexCopyBase base);
    QxCopyToVerticesForm& form() { return form_; }
    QxOptionWindow* window() const { return window_.get(); }

private:
    void afterPick() override { updateOkButton(); }
    void updateOkButton();

    QxViewManagerServices& views_;
    CMy3DViewDoc& document_;
    std::vector<int> sources_;
    QxCopyToVerticesForm form_;
    std::unique_ptr<QxOptionWindow> window_;
};

// Starts the copy on the selected whole figures (the user picks them when
// none is selected); while it runs, ends it.
void startCopyToVertices(QxViewManagerServices& views);
