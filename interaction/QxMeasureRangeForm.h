#pragma once
// The dialog "座標範囲の測定" (IDD 334) without its controls: the extent of
// the selected figures in the current user coordinate system.

#include <string>

class CMy3DViewDoc;

class QxMeasureRangeForm {
public:
    // From a box in the current user coordinate system (maximum x, y, z,
    // then minimum x, y, z): a coordinate whose half range is below 1e-6
    // shows its midpoint as minimum and maximum; width = maximum - minimum.
    void setBox(const double box[6]);

    // Minimum x, y, z and maximum x, y, z, each written with 10 significant
    // digits, joined by ",", followed by a line feed.
    std::u16string clipboardText() const;

    double minimum[3] = {0.0, 0.0, 0.0};
    double maximum[3] = {0.0, 0.0, 0.0};
    double width[3] = {0.0, 0.0, 0.0};
};

// Fills the form with the box of the document's visible selected figures in
// the current user coordinate system; false (form unchanged) when nothing
// is selected.
bool measureSelectedFigureRange(CMy3DViewDoc& document, QxMeasureRangeForm& form);
