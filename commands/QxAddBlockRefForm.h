#pragma once
// "パーツ図形の追加" (dialog 510): places one part of the document as a new
// part figure, in world coordinates, its sizes given as lengths that become
// expansion factors of the part's extents.

#include "commands/QxAddFigureForm.h"

class QxPart;

class QxAddBlockRefForm : public QxAddFigureForm {
public:
    enum : int {
        originX = 1740, originY = 1741, originZ = 1742,
        sizeX = 1158, sizeY = 1160, sizeZ = 1162,
        angleX = 1181, angleY = 1183, angleZ = 1184,
        originalSize = 1927, partIndex = 1926,
    };

    QxAddBlockRefForm(CMy3DViewDoc& document, QxViewManagerServices& views);

    bool hasMaterial() const override { return false; }
    bool hasSaveSettings() const override { return false; }
    void fieldChanged(int id) override;
    void cancel() override;

    // The part at the list index; null when the index is outside the list.
    QxPart* selectedPart() const;
    // The expansion factors OK would use.
    void expansionFactors(double factors[3]) const;

    // Forgets the remembered check box and list index (tests).
    static void forgetRemembered();

protected:
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) override;
    bool readyToAccept() const override;
    std::u16string validate() override;
    std::uint64_t faceCount() const override { return 1; }
    std::unique_ptr<QxModelFigure> build() override;
    bool selectsNewFigure() const override { return false; }

private:
    void showPartExtents();
    void enableSizes();
    void rememberChoice() const;
};
