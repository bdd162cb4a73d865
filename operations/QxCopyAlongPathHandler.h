#pragma once
// The copy along a path (mode 30, "経路に沿った複製"): while it runs the
// selection means the path. The figures to copy are deselected at the start
// and get their selection back at the end; a click or a rectangle selects
// line segments and polylines (Shift keeps the earlier ones), the right
// button or Ctrl deselects. The window's OK copies (QxCopyAlongPathForm).

#include "interaction/QxFigurePickHandler.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxCopyAlongPathForm.h"

#include <memory>
#include <vector>

class CMy3DViewDoc;
class QxViewManagerServices;

class QxCopyAlongPathHandler : public QxFigurePickHandler {
public:
    static constexpr int mode = 30;
    static constexpr int pathCursorId = 149;

    QxCopyAlongPathHandler(QxViewManagerServices& views, std::vector<int> figureIndices);
    ~QxCopyAlongPathHandler() override;

    void getHelpText(std::u16string& text) override;
    int getCursor() override { return pathCursorId; }

    // OK is enabled exactly when a line segment or a polyline is selected.
    void updateOkButton();
    QxCopyAlongPathForm& form() { return form_; }
    QxOptionWindow* window() const { return window_.get(); }

private:
    void afterPick() override { updateOkButton(); }

    CMy3DViewDoc& document_;
    std::vector<int> figureIndices_;
    QxCopyAlongPathForm form_;
    std::unique_ptr<QxOptionWindow> window_;
};

// View command 33137 "経路に沿った複製(&P)...": ends the operation when it
// runs, otherwise starts it on the selected whole figures.
void startCopyAlongPath(CMy3DViewDoc& document, QxViewManagerServices& views);
