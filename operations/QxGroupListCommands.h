#pragma once
// The commands of the group/joint list's buttons on the nodes selected in its
// tree: select, deselect, show and hide their figures, set and clear the
// selection lock, delete nodes, give dragged nodes another parent, and make a
// new group or joint. Each change is one history entry.

#include <vector>

class CMy3DViewDoc;
struct QxGroupTreeItem;
class QxGroupTreeModel;

void onSelectGroupFigures(CMy3DViewDoc& document, QxGroupTreeModel& tree);
void onDeselectGroupFigures(CMy3DViewDoc& document, QxGroupTreeModel& tree);
void onShowGroupFigures(CMy3DViewDoc& document, QxGroupTreeModel& tree);
void onHideGroupFigures(CMy3DViewDoc& document, QxGroupTreeModel& tree);
void onLockGroupSelection(CMy3DViewDoc& document, QxGroupTreeModel& tree);
void onUnlockGroupSelection(CMy3DViewDoc& document, QxGroupTreeModel& tree);
void onDeleteGroups(CMy3DViewDoc& document, QxGroupTreeModel& tree);

// The items a drag started on `hit` carries: the hit item (unless it is the
// root), then every other visible selected item but the root, in display
// order.
std::vector<QxGroupTreeItem*> groupDragItems(QxGroupTreeModel& tree, QxGroupTreeItem* hit);
// Puts the dragged items under `target` in the tree and the document; false
// when nothing moved (no history entry).
bool dropGroupItems(CMy3DViewDoc& document, QxGroupTreeModel& tree,
                    const std::vector<QxGroupTreeItem*>& dragged, QxGroupTreeItem& target);

// Button 1773: the add dialog, then the new node; a joint goes on to its
// placement operation. `listShown`: the list is on screen (rebuilt at once).
void onNewGroup(CMy3DViewDoc& document, QxGroupTreeModel& tree, bool listShown);
