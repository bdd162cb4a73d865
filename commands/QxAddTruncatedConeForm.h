#pragma once
// "円錐台の追加" (dialog 235): a truncated cone from an origin, three angles,
// two radii, a height, counts around, along the height and in the caps' rings,
// and the two caps.

#include "commands/QxAddCappedRoundForm.h"
#include "commands/QxTruncatedConeGeometry.h"

class QxAddTruncatedConeForm : public QxAddCappedRoundForm {
public:
    QxAddTruncatedConeForm(CMy3DViewDoc& document, QxViewManagerServices& views);

    QxTruncatedConeShape shape() const;

protected:
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) override;
    std::u16string validate() override;
    std::uint64_t faceCount() const override;
    std::unique_ptr<QxModelFigure> build() override;
};
