#pragma once
// The option dialogs of the selection operations without their controls:
// "図形の選択" (245) and "図形の部分選択" (388) beside the figure and part
// selection operations, and the two dialogs of the selection before a
// command (653 figure mode, 654 part mode). Each form reads its remembered
// values when it is made and the operation stores them back when it ends;
// the values live for the run of the program only. Dialog 653 shares its
// area mode and same-group values with dialog 245.

#include "interaction/QxFormCoordinates.h"

#include <functional>
#include <string>

// The values the selection dialogs remember between their openings.
struct QxRememberedSelectionOptions {
    // 245 and 653: 0 rectangle or click, 1 polygon; whole groups taken along.
    int areaMode = 0;
    bool sameGroup = true;
    // 388.
    bool partOnlySelected = false;
    bool partFrontOnly = false;
    // 654 (apart from 388's).
    bool waitPartOnlySelected = false;
    bool waitPartFrontOnly = false;
};

// The one set of the running program.
inline QxRememberedSelectionOptions& rememberedSelectionOptions() {
    static QxRememberedSelectionOptions options;
    return options;
}

// Dialog 245, "図形の選択": radios 1304 "枠/クリックで選択" and 1306
// "多角形で選択", check 1666 "同じグループ/関節を選択".
class QxFigureSelectionForm {
public:
    static constexpr int rectangleRadioId = 1304;
    static constexpr int polygonRadioId = 1306;
    static constexpr int sameGroupCheckId = 1666;

    QxFigureSelectionForm()
        : areaMode(rememberedSelectionOptions().areaMode),
          sameGroup(rememberedSelectionOptions().sameGroup) {}
    void store() const {
        rememberedSelectionOptions().areaMode = areaMode;
        rememberedSelectionOptions().sameGroup = sameGroup;
    }

    // A radio was clicked: a different value is taken and the operation told.
    void chooseAreaMode(int mode) {
        if (mode == areaMode)
            return;
        areaMode = mode;
        if (areaModeChanged)
            areaModeChanged();
    }
    // OK and Cancel both end the operation.
    void pressOk() {
        if (endOperation)
            endOperation();
    }
    void pressCancel() { pressOk(); }

    int areaMode = 0;
    bool sameGroup = true;
    QxOptionWindowPlace windowPlace;
    std::function<void()> areaModeChanged;
    std::function<void()> endOperation;
};

// Dialog 388, "図形の部分選択": checks 1667 "選択されている図形のみ" and
// 1708 "表側のみ".
class QxPartSelectionForm {
public:
    static constexpr int onlySelectedCheckId = 1667;
    static constexpr int frontOnlyCheckId = 1708;

    QxPartSelectionForm()
        : onlySelected(rememberedSelectionOptions().partOnlySelected),
          frontOnly(rememberedSelectionOptions().partFrontOnly) {}
    void store() const {
        rememberedSelectionOptions().partOnlySelected = onlySelected;
        rememberedSelectionOptions().partFrontOnly = frontOnly;
    }
    void pressOk() {
        if (endOperation)
            endOperation();
    }
    void pressCancel() { pressOk(); }

    bool onlySelected = false;
    bool frontOnly = false;
    QxOptionWindowPlace windowPlace;
    std::function<void()> endOperation;
};

// What both dialogs of the selection before a command share: the caption
// (the command's menu text), the prompt in edit 1003, whether the window is
// shown, whether OK and the switch button are enabled, and the answers.
class QxSelectionWaitFormBase {
public:
    static constexpr int promptEditId = 1003;

    void pressOk() {
        if (answer)
            answer(0);
    }
    void pressCancel() {
        if (answer)
            answer(1);
    }
    void pressSwitch() {
        if (switchMode)
            switchMode();
    }

    std::u16string caption;
    std::u16string prompt;
    bool shown = false;
    bool okEnabled = false;
    bool switchEnabled = true;
    QxOptionWindowPlace windowPlace;
    // 0 OK, 1 Cancel (the close box and Escape too).
    std::function<void(int)> answer;
    // The mode switch button.
    std::function<void()> switchMode;
};

// Dialog 653: radios 1304 and 1306, check 1666 "同じグループを選択", button
// 2097 "部分選択に\n切り替え", button 2273 "全て選択", OK and Cancel.
class QxSelectionWaitFigureForm : public QxSelectionWaitFormBase {
public:
    static constexpr int switchButtonId = 2097;
    static constexpr int selectAllButtonId = 2273;

    QxSelectionWaitFigureForm()
        : areaMode(rememberedSelectionOptions().areaMode),
          sameGroup(rememberedSelectionOptions().sameGroup) {}
    void store() const {
        rememberedSelectionOptions().areaMode = areaMode;
        rememberedSelectionOptions().sameGroup = sameGroup;
    }
    void chooseAreaMode(int mode) {
        if (mode == areaMode)
            return;
        areaMode = mode;
        if (areaModeChanged)
            areaModeChanged();
    }
    void pressSelectAll() {
        if (selectAll)
            selectAll();
    }

    int areaMode = 0;
    bool sameGroup = true;
    std::function<void()> areaModeChanged;
    std::function<void()> selectAll;
};

// Dialog 654: button 2100 "図形選択に\n切り替え", checks 1667 and 1708, OK and
// Cancel. Its checks start unticked at every program start.
class QxSelectionWaitPartForm : public QxSelectionWaitFormBase {
public:
    static constexpr int switchButtonId = 2100;

    QxSelectionWaitPartForm()
        : onlySelected(rememberedSelectionOptions().waitPartOnlySelected),
          frontOnly(rememberedSelectionOptions().waitPartFrontOnly) {}
    void store() const {
        rememberedSelectionOptions().waitPartOnlySelected = onlySelected;
        rememberedSelectionOptions().waitPartFrontOnly = frontOnly;
    }

    bool onlySelected = false;
    bool frontOnly = false;
};
