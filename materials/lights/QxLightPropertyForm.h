#pragma once
// "光源の属性" (dialog 238) without its controls: the light's values as the
// dialog shows them, the enabled states and captions the light's kind
// decides, the line light's second end point, the shadow softness bar and
// the detail dialogs behind "減衰の詳細..." and "その他...". The dialog reads
// its controls into `values` before each handler and shows `values` after.

#include "figures/basic/QxLightFigure.h"
#include "metaball/QxMetaKindPropertyForm.h" // QxScrollAction

#include <string>

class QxLightDetailDialogs;

class QxLightPropertyForm {
public:
    enum : int {
        kindList = 1273,
        colourSwatch = 1034,
        colourButton = 1031,
        intensityEdit = 1214,
        positionGroup = 1342,
        positionX = 1020, positionY = 1022, positionZ = 1024,
        directionGroup = 1278,
        directionX = 1275, directionY = 1276, directionZ = 1277,
        attenuateCheck = 1286,
        attenuationButton = 1282, // "減衰の詳細..."
        shadowCheck = 1714,
        softnessEdit = 2262,
        softnessBar = 2265,
        softnessLabel = 2270,
        precisionLabel = 2271,
        precisionEdit = 2269,
        detailsButton = 1808, // "その他..."
    };
    // The kind list's entries in their order.
    static const char16_t* const listedKinds[6];

    // Opens on the light's values (the direction is the vector): the kind's
    // rules apply, a line light shows its second end, the bar stands at
    // softness × 10.
    explicit QxLightPropertyForm(const QxLightPropertyValues& light);

    // What the controls show; for a line light the direction is the second
    // end point.
    QxLightPropertyValues values;

    bool isEnabled(int id) const;
    // Group 1342: "位置" or "位置1"; group 1278: "方向（ベクトル）" or "位置2".
    const std::u16string& positionCaption() const { return positionCaption_; }
    const std::u16string& directionCaption() const { return directionCaption_; }
    int softnessBarPosition() const { return barPosition_; }

    // The kind list's selection changed (values read, holding the new kind):
    // the rules of the new kind apply and the direction turns into the second
    // end point or back when the change is to or from "線光源".
    void kindChanged(const std::u16string& oldKind);
    // "光を減衰させる" clicked (values read): clearing it also clears the
    // fall-off from the centre.
    void attenuateClicked();
    // "影を生成" clicked (values read).
    void shadowClicked();
    // The bar scrolled: ±1, ±10 or the tracked position, held within 0 … 100;
    // the softness becomes a tenth of the position.
    void scrollSoftness(QxScrollAction action, int trackPosition);
    // The softness edit lost the focus (values read).
    void softnessTyped();
    // "減衰の詳細...": false on Cancel (nothing changes).
    bool runAttenuationDetails(QxLightDetailDialogs& dialogs);
    // "その他..." (values read): the kind's detail dialog; false for the other
    // kinds and on Cancel.
    bool runKindDetails(QxLightDetailDialogs& dialogs);
    // OK (values read): the values the light takes, the direction the vector
    // again.
    QxLightPropertyValues accept();

private:
    bool isLineLight() const;
    void shiftDirection(float sign);
    void applyKindRules();
    void updatePrecision();

    std::u16string positionCaption_;
    std::u16string directionCaption_;
    int barPosition_ = 0;
    bool directionEnabled_ = true;
    bool attenuateEnabled_ = true;
    bool attenuationButtonEnabled_ = false;
    bool softnessEnabled_ = true;
    bool precisionEnabled_ = false;
    bool detailsEnabled_ = false;
};
