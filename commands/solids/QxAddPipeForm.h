/*
 * Declares the pipe dialog's form, which reads its fields into one QxPipeValues and overrides the
 * base's hooks for cursor placement, checking, counting and building.
 */
#pragma once
// "パイプの追加" (dialog 236): a thick-walled tube with optional ring caps.

#include "commands/QxAddCappedRoundForm.h"
#include "commands/solids/QxPipeGeometry.h"

class QxAddPipeForm : public QxAddCappedRoundForm {
public:
    QxAddPipeForm(CMy3DViewDoc& document, QxViewManagerServices& views);

    QxPipeValues pipeValues() const;

protected:
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) override;
    std::u16string validate() override;
    std::uint64_t faceCount() const override;
    std::unique_ptr<QxModelFigure> build() override;
};
