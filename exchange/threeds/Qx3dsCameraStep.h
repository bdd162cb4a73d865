#pragma once
// The cameras of a 3DS file become eye positions of the document: on the
// user-interface thread, after the read's figures have joined the scene,
// each camera is set up in the main view (looking from its position at its
// target, its lens value halved as the perspective angle, the view fitted to
// the new figures) and stored as an eye position named after it. The main
// view looks as before afterwards.

#include "exchange/threeds/Qx3dsFileReader.h"

#include <vector>

class CMy3DViewDoc;
class QxModelFigure;

// `figures` are the figures the read appended (their box is every camera's
// view range). Without a main view nothing happens.
void apply3dsCameras(CMy3DViewDoc& document, const std::vector<QxModelFigure*>& figures,
                     const std::vector<Qx3dsCamera>& cameras);
