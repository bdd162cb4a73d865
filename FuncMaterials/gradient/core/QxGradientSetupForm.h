#pragma once
// "グラデーションの設定" without its controls: the working copy the dialog
// exchanges with its controls, the scroll-bar positions, the colour-list
// operations, the preview block, the checks on OK and the confirmed block.
// The turbulence size is shown ten times the stored size.

#include "FuncMaterials/gradient/core/QxGradientParameters.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gradient {

class QxGradientSetupForm {
public:
    enum : int {
        colorList = 4003,
        addButton = 4001,
        upButton = 6008,
        downButton = 6009,
        deleteButton = 4002,
        startEdit = 6006,
        endEdit = 6007,
        upperCheck = 2000,
        lowerCheck = 2001,
        repeatCheck = 6003,
        mixEdit = 2004,
        mixBar = 2003,
        turbulenceEdit = 2014,
        turbulenceBar = 2015,
        sizeEdit = 2010,
        sizeBar = 2011,
    };

    // Opens on the block: the colours it holds completely, up to its count.
    // A block shorter than 27 bytes opens with both hemispheres, no repeat,
    // −90 … 90, mix 1, turbulence 0, shown size 1 and an empty list.
    QxGradientSetupForm(const void* block, std::int32_t size);

    bool upper = true;
    bool lower = true;
    bool repeat = false;
    float startAngle = -90.0f;
    float endAngle = 90.0f;
    float mix = 1.0f;
    float turbulence = 0.0f;
    float shownSize = 1.0f;
    // Colour values (red in the low byte) in list order.
    std::vector<std::uint32_t> colors;

    // The numeric edits' texts as the data transfer writes them.
    std::string startText() const;
    std::string endText() const;
    std::string mixText() const;
    std::string turbulenceText() const;
    std::string sizeText() const;
    // The data transfer from the edits (start, end, mix, turbulence, shown
    // size): on a text that is not a number nothing changes and the result is
    // the refusal to show; empty on success.
    std::u16string readTexts(std::string_view start, std::string_view end, std::string_view mix,
                             std::string_view turbulence, std::string_view size);

    // Bars 2003, 2015, 2011: mix × 100, turbulence × 100, shown size × 50,
    // truncated and limited to 0 … 100.
    int mixBarPosition() const;
    int turbulenceBarPosition() const;
    int sizeBarPosition() const;
    // A bar moved to `position` (not limited): mix and turbulence become
    // position / 100, the shown size position / 50 but at least 0.001.
    void mixBarMoved(int position);
    void turbulenceBarMoved(int position);
    void sizeBarMoved(int position);

    // "追加": the colour appended; its index.
    int addColor(std::uint32_t color);
    // "上" / "下": the colour swapped with its neighbour; false (nothing
    // changed) for the first (last) item or an index outside the list.
    bool moveUp(int index);
    bool moveDown(int index);
    // "削除": false for an index outside the list.
    bool removeColor(int index);
    // A double click's new colour; false for an index outside the list.
    bool replaceColor(int index, std::uint32_t color);

    // The preview's block: mix limited to 0 … 1, a negative turbulence as 0,
    // the stored size at least 0.000001.
    std::vector<std::uint8_t> previewBlock() const;
    // OK's checks in order; the first failure's message, empty when all pass.
    std::u16string acceptMessage() const;
    // The confirmed block of 27 + 3·n bytes, the size stored as shown × 0.1.
    std::vector<std::uint8_t> block() const;

private:
    QxGradientHeader header(bool forPreview) const;
};

} // namespace gradient
