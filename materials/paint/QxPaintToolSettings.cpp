/*
 * Keeps one copy of the tool settings for the whole program run; reading and storing both clear
 * blend and rangeMode.
 */
#include "materials/paint/QxPaintToolSettings.h"

namespace {

QxPaintToolSettings& rememberedPaintToolSettings() {
    // Built with the defaults at the first call; later calls return the same object by reference.
    static QxPaintToolSettings settings;
    return settings;
}

} // namespace

QxPaintToolSettings QxPaintToolSettings::startOfSession() {
    QxPaintToolSettings settings = rememberedPaintToolSettings();
    settings.blend = false;
    settings.rangeMode = false;
    return settings;
}

void QxPaintToolSettings::remember(const QxPaintToolSettings& settings) {
    QxPaintToolSettings& kept = rememberedPaintToolSettings();
    kept = settings;
    if (kept.moveRadius < 0.0f)
        kept.moveRadius = 0.0f;
    kept.blend = false;
    kept.rangeMode = false;
}

void QxPaintToolSettings::forgetRemembered() { rememberedPaintToolSettings() = {}; }
