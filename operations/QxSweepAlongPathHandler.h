#pragma once
// The sweep along a path (mode 55, "挿引"): the cross-sections handed over
// are deselected at the start; a click or a rectangle selects the paths
// (line segments, polylines, curves and arcs; Shift keeps the earlier
// ones), the right button or Ctrl deselects. The window's OK sweeps every
// section along every path (QxSweepAlongPathForm). At the end the
// selection from before the start comes back.

#include "interaction/QxFigurePickHandler.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxSweepAlongPathForm.h"

#include <memory>
#include <vector>

class CMy3DViewDoc;
class QxViewManagerServices;

class QxSweepAlongPathHandler : public QxFigurePickHandler {
public:
    static constexpr int mode = 55;
    static constexpr int commandId = 32991;
    static constexpr int pathCursorId = 149;

    QxSweepAlongPathHandler(QxViewManagerServices& views, std::vector<int> sectionIndices);
    ~QxSweepAlongPathHandler() override;

    void getHelpText(std::u16string& text) override;
    int getCursor() override { return pathCursorId; }

    // OK is enabled exactly when a path figure is selected.
    void updateOkButton();
    // The sweep; false when no path is selected.
    bool execute();
    QxSweepAlongPathForm& form() { return form_; }
    QxOptionWindow* window() const { return window_.get(); }

private:
    void afterPick() override { updateOkButton(); }

    QxViewManagerServices& views_;
    CMy3DViewDoc& document_;
    std::vector<int> sectionIndices_;
    QxSweepAlongPathForm form_;
    std::unique_ptr<QxOptionWindow> window_;
};

// Starts the sweep on the selected points, segments, polylines, curves and
// arcs (the user picks them when none is selected); while it runs, ends it.
void startSweepAlongPath(QxViewManagerServices& views);
