#pragma once
// The document's add commands in the main window ("追加(&A)").

#include <vector>

class CMy3DViewDoc;
class QxCommandRegistry;
class QxViewManagerServices;

// Registers every add command with its texts; a command runs its installed
// add dialog and is disabled while none is installed (the part figure's also
// while the document holds no part).
void registerAddCommands(QxCommandRegistry& registry, CMy3DViewDoc& document, QxViewManagerServices& views);

// The add commands' ids, in the table's order.
const std::vector<int>& addCommandIds();

// Registers the eight metaball add commands of "メタボール(&M)" › "追加(&A)"
// in their menu order; they are always enabled (one whose dialog is not
// installed does nothing).
void registerMetaballAddCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                 QxViewManagerServices& views);

// Their ids, in menu order.
const std::vector<int>& metaballAddCommandIds();
