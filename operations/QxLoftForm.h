#pragma once
// The window "ロフト" (359) of the loft, without its controls: "完了" (1),
// "ｷｬﾝｾﾙ" (2), "閉じた曲面を作成" (1139), "次へ" (1067), "前へ" (1576) and the
// read-only curve count (1900). The closed choice is remembered for the run
// when "完了" is pressed.

#include "interaction/QxFormCoordinates.h"

#include <functional>
#include <string>

class QxLoftForm {
public:
    static constexpr int dialogId = 359;
    static constexpr int finishId = 1;
    static constexpr int cancelId = 2;
    static constexpr int closedId = 1139;
    static constexpr int nextId = 1067;
    static constexpr int previousId = 1576;
    static constexpr int countId = 1900;

    // The last closed choice, the next window's first state.
    static bool& closedDefault();

    QxLoftForm() : closed(closedDefault()) {}

    // "完了": stores the closed choice; false with the message to show when
    // the operation goes on. On success the operation has ended (and this
    // form may be gone).
    bool pressFinish(std::u16string& message) {
        closedDefault() = closed;
        return finish ? finish(message) : false;
    }
    void pressNext() {
        if (next)
            next();
    }
    void pressPrevious() {
        if (previous)
            previous();
    }
    void pressCancel() {
        if (endOperation)
            endOperation();
    }

    bool closed = false;
    int count = 0;
    bool finishEnabled = false;
    bool nextEnabled = false;
    bool previousEnabled = false;
    QxOptionWindowPlace windowPlace;

    std::function<bool(std::u16string&)> finish;
    std::function<void()> next;
    std::function<void()> previous;
    std::function<void()> endOperation;
};
