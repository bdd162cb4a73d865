#pragma once
// "グレアの設定" without its controls: the fields the dialog exchanges with
// its controls, the scroll-bar positions, the preview block and the block
// the dialog confirms. The size is held in whole pixels.

#include "FuncMaterials/glare/core/QxGlareParameters.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace glare {

class QxGlareSetupForm {
public:
    enum : int {
        addRadio = 5000,
        mixRadio = 5001,
        colorSwatch = 2009,
        sizeEdit = 2004,
        sizeBar = 2003,
        strengthEdit = 2005,
        strengthBar = 2006,
    };

    // Opens on the block's values (defaults when shorter than 13 bytes), the
    // size truncated to whole pixels.
    explicit QxGlareSetupForm(const QxGlareParameters& parameters);

    // Colour mode: 0 add (radio 5000), 1 mix (radio 5001); another stored
    // byte checks neither radio and is kept.
    int mode = 0;
    std::uint32_t color = 0x00FFFFFFu;
    int size = 20;
    float strength = 0.5f;

    // The edits' texts as the data transfer writes them.
    std::string sizeText() const;
    std::string strengthText() const;
    // The data transfer from the edits: the size as a whole number, the
    // strength as a real. On a text that is not such a number the fields
    // keep their values and the result is the refusal to show; empty on
    // success.
    std::u16string readTexts(std::string_view sizeText, std::string_view strengthText);

    // Bar 2003 shows the size limited to 0 … 100; bar 2006 the strength × 100
    // truncated and limited to 0 … 100.
    int sizeBarPosition() const;
    int strengthBarPosition() const;
    // A bar moved to `position` (not limited): the size becomes the position,
    // the strength position / 100.
    void sizeBarMoved(int position);
    void strengthBarMoved(int position);

    // The 13-byte block of the fields, for the preview and for OK alike.
    std::array<std::uint8_t, glareBlockSize> block() const;
    QxGlareParameters parameters() const;

private:
    QxGlareParameters opened_;
};

} // namespace glare
