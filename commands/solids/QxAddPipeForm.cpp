/*
 * Collects a pipe's radii, height, counts and cap switches in dialog fields and turns them into
 * geometry. Checking, counting and building each read the fields afresh through pipeValues, so a
 * corrected value counts only once setValue has written it back.
 */
#include "commands/solids/QxAddPipeForm.h"

#include "figures/core/QxModelFigure.h"

#include <algorithm>

QxAddPipeForm::QxAddPipeForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddCappedRoundForm(document, views, 236, u"パイプの追加")
{
    addField(outerRadius, QxAddFieldKind::nonNegativeReal, 10.0, 1e-05);
    addField(innerRadius, QxAddFieldKind::nonNegativeReal, 5.0, 1e-05);
    addHeightCountsAndCaps();
    open();
    updateRingsEnabled();
}

QxPipeValues QxAddPipeForm::pipeValues() const
{
    QxPipeValues v;
    v.outerRadius = static_cast<float>(value(outerRadius));
    v.innerRadius = static_cast<float>(value(innerRadius));
    v.height = static_cast<float>(value(height));
    v.aroundCount = static_cast<std::uint32_t>(value(aroundCount));
    v.verticalCount = static_cast<std::uint32_t>(value(verticalCount));
    v.radialCount = static_cast<std::uint32_t>(value(radialCount));
    v.top = checked(top);
    v.bottom = checked(bottom);
    return v;
}

void QxAddPipeForm::applyCursorPlacement(const double centre[3], const double angles[3], const double size[3])
{
    QxAddFigureForm::applyCursorPlacement(centre, angles, size);
    // Takes the largest circle that fits the box's x and y extents: sizes 20, 12 and 30 give an
    // outer radius of 6, an inner one of 3 and a height of 30. The inner line reads the outer
    // field back, so it must come second.
    setValue(outerRadius, std::min(size[0] * 0.5, size[1] * 0.5));
    setValue(innerRadius, value(outerRadius) * 0.5);
    setValue(height, size[2]);
}

std::u16string QxAddPipeForm::validate()
{
    QxPipeValues v = pipeValues();
    raisePipeCounts(v);
    // A vertical count of 0 is stored as 1 even when the radii are then refused.
    setValue(verticalCount, v.verticalCount);
    const char16_t* refusal = checkPipeRadii(v);
    return refusal ? std::u16string(refusal) : std::u16string();
}

std::uint64_t QxAddPipeForm::faceCount() const
{
    return pipeFaceCount(pipeValues(), outputType);
}

std::unique_ptr<QxModelFigure> QxAddPipeForm::build()
{
    return buildChosenOutput(pipeValues(), makePipeFaces, makePipeTriangles);
}
