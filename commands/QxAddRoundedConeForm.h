#pragma once
// "角丸円錐の追加" (dialog 357): a cone standing on its base with its base rim
// and tip rounded by one radius, from an origin (the base centre), three
// angles, R, H, the rounding radius and the counts around, across the rounded
// parts, along the side and in the base's rings.

#include "commands/QxAddRoundedSolidForm.h"
#include "commands/QxRoundedConeGeometry.h"

class QxAddRoundedConeForm : public QxAddRoundedSolidForm {
public:
    QxAddRoundedConeForm(CMy3DViewDoc& document, QxViewManagerServices& views);

    QxRoundedConeShape shape() const { return readShape<QxRoundedConeShape>(); }

protected:
    // The cone stands in the cursor's box: the origin moves from the box's
    // middle down to its lower face.
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) override;
    std::u16string validate() override;
    std::uint64_t faceCount() const override;
    std::unique_ptr<QxModelFigure> build() override;
};
