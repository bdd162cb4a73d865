#pragma once
// The window "図形の複製" (338) of the figure reproduction, without its
// controls: the count (1199, 1 … 10000), the order combos "移動：" (1204)
// and "回転：" (1205), the sheet of the four pages "移動" (339), "回転"
// (340), "拡大/縮小" (341) and "反転" (342) whose active page is the
// operation's mode, the compact layout with the mode radios and the
// expanded one with the sheet (">>", 1061). The active page and the layout
// are remembered for the next opening during the program's run.

#include "geometry/Qx3DPoint.h"
#include "interaction/QxFormCoordinates.h"
#include "operations/QxFigureReproduceMatrix.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QxFigureReproduceForm {
public:
    static constexpr int dialogId = 338;
    static constexpr int countId = 1199;
    static constexpr int moveOrderId = 1204;
    static constexpr int rotationOrderId = 1205;
    static constexpr int sheetFrameId = 1543;
    static constexpr int expandId = 1061;
    // The mode radios "移動", "回転", "拡大", "反転" in mode order.
    static constexpr std::array<int, 4> modeRadioIds{1547, 1499, 1548, 1549};
    static constexpr std::array<int, 4> pageIds{339, 340, 341, 342};
    // Move page.
    static constexpr std::array<int, 3> moveIds{1071, 1073, 1074};
    // Rotate page: angles, centre, "図形の中心", "原点" and the two boxes.
    static constexpr std::array<int, 3> angleIds{1075, 1077, 1076};
    static constexpr std::array<int, 3> rotationCentreIds{1080, 1081, 1082};
    static constexpr int selectionCentreId = 1542;
    static constexpr int originId = 1644;
    static constexpr int rotatePositionOnlyId = 1206;
    static constexpr int moveCentreId = 1208;
    // Scale page.
    static constexpr std::array<int, 3> scaleIds{1025, 1026, 1027};
    static constexpr int sameRatioId = 1538;
    // Mirror page (its "反転中心を移動" is 1208 as well).
    static constexpr std::array<int, 3> mirrorDirectionIds{1544, 1545, 1546};
    static constexpr std::array<int, 3> mirrorCentreIds{1234, 1235, 1236};

    static constexpr std::uint32_t minimumCount = 1;
    static constexpr std::uint32_t maximumCount = 10000;

    enum Mode : int { moveMode = 0, rotateMode = 1, scaleMode = 2, mirrorMode = 3 };

    // What the next window opens with.
    struct Remembered {
        int page = moveMode;
        bool expanded = false;
    };
    static Remembered& remembered();

    // The selection centre (user coordinates) presets both centres.
    explicit QxFigureReproduceForm(const Qx3DPoint& selectionCentre);

    // The count within 1 … 10000 (0 stays 0 for OK to refuse).
    static std::uint32_t clampedCount(long long typed);

    // Combo 1204 or 1205 chose `index`: the other combo takes the other item.
    void chooseMoveOrder(int index);
    void chooseRotationOrder(int index);

    // The sheet shows `page`: the mode follows and the operation refreshes.
    // The scale page with "同じ拡大率" on sets Y and Z to X first.
    void activatePage(int page);
    // A mode radio of the compact layout: the page and mode follow and the
    // operation shows its help text.
    void chooseMode(int chosen);
    // ">>": the expanded layout makes the mode's page active and refreshes.
    void toggleExpanded();

    // Rotate page "図形の中心" / "原点" (the caller shows the stored values,
    // dropping text not taken).
    void setRotationCentreToSelection();
    void setRotationCentreToOrigin();
    // Mirror page "図形の中心" / "原点" (the caller takes the page first).
    void setMirrorCentreToSelection();
    void setMirrorCentreToOrigin();
    // "同じ拡大率" changed (the page taken): on sets Y and Z to X.
    void setSameRatio(bool on);

    // "複製実行": false with `message` set when the count is 0 (the window
    // stays); otherwise the run, which ends the operation.
    bool pressOk(std::u16string& message);
    void pressCancel();
    // The window is going: its page and layout are kept for the next one.
    void windowClosing();

    QxFigureReproduceValues values;
    int mode = moveMode;
    int activePage = moveMode;
    bool expanded = false;
    const Qx3DPoint selectionCentre;

    // The operation's mode follows the page (its drawers and pick state).
    std::function<void()> refreshMode;
    std::function<void()> showHelp;
    // The run (the operation's) and the end of the operation.
    std::function<void(const QxFigureReproduceValues&)> run;
    std::function<void()> endOperation;
    QxOptionWindowPlace windowPlace;
};
