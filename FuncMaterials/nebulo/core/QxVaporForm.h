#pragma once
// The working copy of the vapor's settings dialog: one field per control,
// the conversions to and from the block, the scroll-bar and spin rules and
// the checks made on confirmation. Qt-free, so the rules are tested headless.

#include "FuncMaterials/frame/QxDialogRules.h"
#include "FuncMaterials/nebulo/core/QxVaporParams.h"

#include <array>
#include <cstdint>
#include <string>

namespace vapor {

// Control ids of the dialog (also the widgets' object names).
enum QxVaporControl : int {
    vaporIdLayers = 6001,
    vaporIdSize = 6002,
    vaporIdOpacity = 6003,
    vaporIdLight = 6004,
    vaporIdStrength = 6005,
    vaporIdColor = 6006,
    vaporIdPrecision = 6007,
    vaporIdShadow = 6008,
    vaporIdTop = 6009,
    vaporIdOpacityBar = 6010,
    vaporIdBottom = 6011,
    vaporIdLightBar = 6012,
    vaporIdTopBar = 6013,
    vaporIdBottomBar = 6014,
    vaporIdSizeBar = 6015,
    vaporIdStrengthBar = 6016,
    vaporIdSpin = 6017,
    vaporIdRefX = 6018,
    vaporIdRefY = 6019,
    vaporIdRefZ = 6020,
};

struct QxVaporForm {
    std::uint32_t color = 0; // red in the low byte
    float opacityChange = 0.0f;
    float lightInfluence = 0.0f;
    float precision = 0.0f;
    float turbulenceSize = 0.0f;
    float strength = 0.0f;
    std::uint32_t layers = 0;
    float top = 0.0f;
    float bottomShown = 0.0f; // 0..1 for bottom -1..1
    bool castsShadow = false;
    float reference[3] = {0.0f, 0.0f, 0.0f};

    static QxVaporForm fromParams(const QxVaporParams& params);

    // The block's fields; the preview keeps a turbulence size of 0 finite by
    // dividing by at least 0.0001.
    QxVaporParams toParams(bool forPreview) const;

    // The complete block the live preview hands to the host.
    std::array<std::uint8_t, vaporBlockSize> previewBlock() const;

    // The bar's position for its field: truncated towards zero, limited to 0..100.
    int barPosition(int barId) const;

    // Applies a scroll request to bar `barId` at `position` (`trackPosition`
    // for a thumb drag) and sets the bar's field. The bar's new position is not
    // limited; a bar of the top/bottom pair may drag its partner, which then
    // takes the same position.
    struct ScrollResult {
        int position = 0;
        int draggedPartner = 0; // id of the partner bar, 0 when none moved
    };
    ScrollResult scroll(int barId, QxScrollRequest request, int position, int trackPosition);

    // An edit lost the focus: keeps the shown bottom at or below the top
    // (6009 moves the bottom, 6011 the top). True when a field changed.
    bool editLeft(int editId);

    // The spin's change request: layers − delta, never below 1.
    void spin(int delta);

    // The refusal text of the first failed check, empty when all pass.
    std::u16string confirmationError() const;
};

} // namespace vapor
