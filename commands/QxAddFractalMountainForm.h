#pragma once
// "フラクタル山の追加" (dialog 253): a random terrain from octaves of the
// signed gradient noise, as a smooth height map or, with "三角形メッシュで
// 作成", a flat-shaded triangle mesh. The draws are seeded with the clock's
// seconds, so the same settings within one second give the same terrain.

#include "commands/QxAddFigureForm.h"
#include "commands/QxFractalTerrain.h"

#include <functional>

class QxAddFractalMountainForm : public QxAddFigureForm {
public:
    enum : int {
        centreX = 1140, centreY = 1141, centreZ = 1142,
        angleX = 1181, angleY = 1183, angleZ = 1184,
        sizeX = 1158, sizeY = 1160, sizeZ = 1162,
        columns = 1338, rows = 1339,
        baseHeight = 1340,
        triangleMesh = 1743,
    };

    QxAddFractalMountainForm(CMy3DViewDoc& document, QxViewManagerServices& views);

    QxFractalTerrainValues terrainValues() const;

    // The seed of each OK: the time in seconds, truncated to 32 bits.
    std::function<std::uint32_t()> clock;
    static std::uint32_t secondsNow();

protected:
    // Centre, angles and sizes from the cursor's box; the floor at 0.4 of
    // its height.
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) override;
    // Division counts below 1 (typed and confirmed with Enter) become 1.
    std::u16string validate() override;
    // The grid's samples, or the mesh's triangles when more.
    std::uint64_t faceCount() const override;
    std::unique_ptr<QxModelFigure> build() override;
};
