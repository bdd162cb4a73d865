#pragma once
// The five small dialogs that edit the details of a light on the values of
// the light dialogs (QxLightPropertyValues): the attenuation (240), the spot
// light's spread (449), the beam's size (450), the line light's precision
// (451) and the area light's size and precision (452). The add-light dialog
// and the light property dialog run them modally over themselves; each
// changes the values only on OK and leaves them as they were on Cancel.
// The program's dialogs are Qt's (app/dialogs/QxLightDetailDlgs.h).

#include "figures/basic/QxLightFigure.h"

class QxLightDetailDialogs {
public:
    virtual ~QxLightDetailDialogs() = default;
    // "光源の減衰の詳細": shows kindName (its part for the fall-off from the
    // centre is enabled for "スポットライト" and "ビーム光源" only) and edits
    // spotAttenuationEnabled, attenuation[0..2] (in single precision) and
    // spotAttenuationStartRatio as a whole percentage (lightStartPercent in,
    // lightStartRatio out).
    virtual bool runAttenuation(QxLightPropertyValues& values) = 0;
    // "スポットライトの詳細": spotExtentDegrees (0 … 180) and squareLight.
    virtual bool runSpotDetails(QxLightPropertyValues& values) = 0;
    // "ビーム光源の詳細": size (refused unless greater than 0) and squareLight.
    virtual bool runBeamDetails(QxLightPropertyValues& values) = 0;
    // "線光源の詳細": areaLightPrecision (at least 1).
    virtual bool runLineDetails(QxLightPropertyValues& values) = 0;
    // "面光源の詳細": size and areaLightPrecision (at least 1).
    virtual bool runAreaDetails(QxLightPropertyValues& values) = 0;
};

// The attenuation start as the attenuation dialog shows it: the integer part
// of ratio × 100, held within 0 … 100 (a ratio outside 0 … 1 or not a number
// cannot reach an unsigned percentage).
unsigned lightStartPercent(double ratio);
// The ratio of a percentage the dialog returns: percent ⁄ 100.
double lightStartRatio(unsigned percent);
