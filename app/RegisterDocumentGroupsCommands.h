#pragma once
// The document's group, deletion and parts commands in the main window: the
// group membership commands, the deletion of the selection and the parts
// commands, each with its menu text, prompt and enable rule. A command whose
// dialog is not installed stays disabled.

#include <vector>

class CMy3DViewDoc;
class QxCommandRegistry;
class QxViewManagerServices;

void registerDocumentGroupsCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                    QxViewManagerServices& views);

// The commands' ids in registration order.
const std::vector<int>& documentGroupsCommandIds();
