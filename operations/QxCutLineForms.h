#pragma once
// The windows of the two cut tools, without their controls: "図形を切断"
// (335) of the cut by a line and "辺の切断" (389) of the edge cut, each with
// "表側のみ切断" (1668), the grid option (1595), "切断線を閉じる" (1139) and
// "切断" (1539). The options reach the form only when a cut runs (the window
// hands them over then), and the values of the last hand-over are kept for
// the run when the window closes, each tool its own.

#include "figures/core/QxFormRows.h"
#include "interaction/QxFormCoordinates.h"

#include <functional>

struct QxCutLineOptions {
    bool frontSideOnly = false;
    bool snapToGrid = false;
    bool closeLine = false;
};

class QxCutLineForm {
public:
    static constexpr int cutId = 1539;
    static constexpr int closeLineId = 1139;
    static constexpr int snapToGridId = 1595;
    static constexpr int frontSideOnlyId = 1668;
    // The grid box's text differs between the two windows.
    static QxFormRows rows(std::u16string_view gridText);

    QxCutLineForm(const QxCutLineForm&) = delete;
    QxCutLineForm& operator=(const QxCutLineForm&) = delete;

    // The window writes its check boxes into `options`.
    void readControls() {
        if (readFromWindow)
            readFromWindow();
    }
    void pressCut() {
        if (cut)
            cut();
    }
    void pressClose() {
        if (endOperation)
            endOperation();
    }
    void windowClosed() { kept_ = options; }

    QxCutLineOptions options;
    bool cutEnabled = false;
    QxOptionWindowPlace windowPlace;

    std::function<void()> readFromWindow;
    std::function<void()> cut;
    std::function<void()> endOperation;

protected:
    explicit QxCutLineForm(QxCutLineOptions& kept) : options(kept), kept_(kept) {}

private:
    QxCutLineOptions& kept_;
};

// The cut by a line: every option starts unchecked.
class QxCutByLineForm : public QxCutLineForm {
public:
    static constexpr int dialogId = 335;
    static QxCutLineOptions& kept();
    QxCutByLineForm() : QxCutLineForm(kept()) {}
};

// The edge cut: "表側のみ切断" starts checked.
class QxEdgeCutForm : public QxCutLineForm {
public:
    static constexpr int dialogId = 389;
    static QxCutLineOptions& kept();
    QxEdgeCutForm() : QxCutLineForm(kept()) {}
};
