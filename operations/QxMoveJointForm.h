#pragma once
// The form of "関節の移動" (442), the small window of the move-joint
// operation: the joint's name, kind and value as texts, and for rotating
// kinds one or two sliders in degrees (0 … 360, the angle plus 180). The
// operation fills the texts and the sliders; the window calls the hooks.

#include <array>
#include <functional>
#include <string>

class QxOptionWindow;
class QxViewManagerServices;

struct QxMoveJointForm {
    static constexpr int dialogId = 442;
    static constexpr int nameId = 1098;
    static constexpr int typeId = 1782;
    static constexpr int valueId = 1786;
    static constexpr int zeroId = 1621;
    static constexpr int sliderIds[2] = {1784, 1785};
    // Hidden frames whose sizes give the window's height for no, one and
    // two sliders.
    static constexpr int frameIds[3] = {1787, 1788, 1789};
    static constexpr int sliderMinimum = 0;
    static constexpr int sliderMaximum = 360;
    static constexpr int sliderTicks = 45;

    std::u16string name;
    std::u16string type;
    std::u16string value;
    // Sliders shown: 0, 1 (the first) or 2.
    int sliderCount = 0;
    std::array<int, 2> sliders{180, 180};

    int frameId() const { return frameIds[sliderCount < 0 || sliderCount > 2 ? 0 : sliderCount]; }

    // ---- What the window's controls do ----
    // A slider was scrolled to a new position (stored in `sliders` first).
    std::function<void()> slidersScrolled;
    // The scroll ended (mouse or key released).
    std::function<void()> scrollEnded;
    // "0".
    std::function<void()> zeroPressed;
    // "閉じる", Esc, Enter or the close box.
    std::function<void()> closePressed;

    // The views the window opens beside.
    QxViewManagerServices* views = nullptr;
    // The open window; null headless.
    QxOptionWindow* window = nullptr;
    // The window shows the form's values again.
    void show() const;
};
