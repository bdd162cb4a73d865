#pragma once
// The camera of the active editing view, for the figures that work on the
// screen (the arc and curve cuts project with it). The application installs
// one source at start-up and clears it at exit; without one there is no
// camera and such operations do nothing.

#include <functional>

class QxCamera;

using QxActiveViewCameraSource = std::function<const QxCamera*()>;

void setActiveViewCameraSource(QxActiveViewCameraSource source);
bool hasActiveViewCameraSource();
// Null without a source or without an active view.
const QxCamera* getActiveViewCamera();
