#pragma once
// The shared enable rules of the document commands in the main window: the
// rule as an update function of the registry, and the commands carried out
// by other classes whose update rule the document supplies (the selection
// exports, the clipboard copy, the VRML output and the three exports by
// figure kind). Those without a handler yet are known by their texts and
// stay disabled until their handler is installed.

#include "view/QxCommandRegistry.h"

#include <functional>
#include <vector>

class CMy3DViewDoc;
class QxViewManagerServices;

using QxDocumentEnableRule = bool (*)(const CMy3DViewDoc&);

// The rule read on `document` as an update function: enabled as the rule
// says, never checked.
std::function<QxCommandState()> documentCommandUpdate(CMy3DViewDoc& document,
                                                     QxDocumentEnableRule rule);

// Registers the texts and rules of the commands above (32863, 33132, 33215,
// 32816–32818) and installs the figures-shown rule on the clipboard copy
// (57634). A command registered already gets the rule only when it has no
// update rule of its own.
void registerDocumentFrameCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                   QxViewManagerServices& views);

// The ids the registration above covers, in registration order.
const std::vector<int>& documentFrameCommandIds();
