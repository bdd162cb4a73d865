#pragma once
// Where the new-group command hands a new joint over: the placement
// operation of its kind (mode 70 axis by two points for kinds 1 to 4, 71 path
// pick for kind 5, 72 position click for kind 6) takes the node and its
// prepared creation record, lets the user place the joint and then commits
// the record inside one history entry or takes the node back out. Until a
// placement starter is installed the joint is committed at once where it
// stands.

#include <functional>
#include <memory>
#include <string>

class CMy3DViewDoc;
class QxGroupListUndoRecord;
class QxGroupNode;

// The mode number of the placement operation of a joint kind; 0 for a group.
int jointPlacementMode(int kind);

// True when the operation took the record over.
using QxJointPlacementStarter = std::function<bool(CMy3DViewDoc& document, QxGroupNode* node,
                                                   std::unique_ptr<QxGroupListUndoRecord>& record,
                                                   const std::u16string& undoName, int mode)>;
void setJointPlacementStarter(QxJointPlacementStarter starter);
const QxJointPlacementStarter& jointPlacementStarter();

// Commits a prepared creation record as the history entry `undoName` and
// clears the pending joint.
void commitNewJoint(CMy3DViewDoc& document, std::unique_ptr<QxGroupListUndoRecord> record,
                    const std::u16string& undoName);
