#pragma once
// The working copy of the angulet's settings dialog (CSetupDlg): fields,
// conversions, scroll-bar rule, enabling rule and the preview's limits.

#include "FuncMaterials/angulet/core/QxAnguletParams.h"
#include "FuncMaterials/frame/QxDialogRules.h"

#include <array>
#include <cstdint>

namespace angulet {

enum QxAnguletControl : int {
    anguletIdColorOn = 2000,
    anguletIdEmissionOn = 2001,
    anguletIdReflectanceOn = 2002,
    anguletIdReflectance = 2003,
    anguletIdTransparencyOn = 2004,
    anguletIdTransparency = 2005,
    anguletIdParallel = 2006,
    anguletIdPerpendicular = 2007,
    anguletIdLinear = 2008,
    anguletIdExponential = 2009,
    anguletIdColor = 2011,
    anguletIdEmission = 2012,
    anguletIdRate = 2015,
    anguletIdReflectanceBar = 2016,
    anguletIdTransparencyBar = 2017,
    anguletIdRateBar = 2018,
    anguletIdRateLabel = 2019,
};

struct QxAnguletForm {
    bool colorOn = false;
    bool emissionOn = false;
    bool reflectanceOn = false;
    bool transparencyOn = false;
    std::uint32_t color = 0;
    std::uint32_t emission = 0;
    float reflectance = 0.0f;
    float transparency = 0.0f; // 1 − target opacity
    // Radio indices as the bytes hold them; another byte checks neither
    // button and is written back unchanged.
    int direction = 0;  // 0 perpendicular, 1 parallel
    int changeType = 0; // 0 linear, 1 exponential
    float rate = 0.0f;  // exponent / 50

    static QxAnguletForm fromParams(const QxAnguletParams& params);

    // The block written on confirmation: the values as entered.
    QxAnguletParams toParams() const;

    // The preview's block: reflectance and transparency limited to 0..1
    // (written back into the fields, so the controls show them) and the
    // exponent at least 0.000001.
    QxAnguletParams limitForPreview();

    // The same, as the complete block handed to the host.
    std::array<std::uint8_t, anguletBlockSize> previewBlock();

    // value × 100, truncated and limited to 0..100.
    int barPosition(int barId) const;

    // Moves bar `barId` from `position` by the request and sets its field to
    // position / 100; returns the new position (not limited).
    int scroll(int barId, QxScrollRequest request, int position, int trackPosition);

    // Whether a control is enabled under the enabling rule.
    bool isEnabled(int controlId) const;
};

} // namespace angulet
