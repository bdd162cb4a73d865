#pragma once
// The commands of "図形編集(&Z)" that take figures apart, reverse them or make
// them finer ("分解(&D)", "反転(&F)", "分割(&V)") in the program's registry.

#include <vector>

class CMy3DViewDoc;
class QxCommandRegistry;
class QxViewManagerServices;

void registerDocumentRestructureCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                         QxViewManagerServices& views);

// Their ids, in menu order.
const std::vector<int>& documentRestructureCommandIds();
