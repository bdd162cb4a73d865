#pragma once
// The material preview's light, part of the plug-in host's state: while it is
// on, the host's light query (kfm_getLight) answers with one parallel light of
// colour (0.7, 0.7, 0.7) from the unit vector of (1, 0, 1). It lives beside
// the plug-in records, below the host, because the preview renderer switches
// it; the host (materials/plugins/QxPluginHostState.h) reads it.

void setPreviewLightMode(bool on);
bool isPreviewLightMode();
