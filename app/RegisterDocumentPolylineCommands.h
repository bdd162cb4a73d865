#pragma once
// The polyline commands of the document in the program's registry: assembly,
// division, splitting, detaching, closing, the planar offset, rounding and
// chamfering of corners.

#include <vector>

class CMy3DViewDoc;
class QxCommandRegistry;
class QxViewManagerServices;

void registerDocumentPolylineCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                      QxViewManagerServices& views);

// Their ids, in menu order.
const std::vector<int>& documentPolylineCommandIds();
