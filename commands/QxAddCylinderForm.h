#pragma once
// "円柱の追加" (dialog 190): a cylinder from an origin, three angles, a radius,
// a height, counts around (3 to 360), along the height and in the caps' rings,
// and the two caps.

#include "commands/QxAddCappedRoundForm.h"
#include "commands/QxCylinderGeometry.h"

class QxAddCylinderForm : public QxAddCappedRoundForm {
public:
    // The range the dialog's reading of the count around accepts.
    static constexpr int aroundMinimum = 3;
    static constexpr int aroundMaximum = 360;

    QxAddCylinderForm(CMy3DViewDoc& document, QxViewManagerServices& views);

    QxCylinderShape shape() const;

protected:
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) override;
    std::u16string validate() override;
    std::uint64_t faceCount() const override;
    std::unique_ptr<QxModelFigure> build() override;
};
