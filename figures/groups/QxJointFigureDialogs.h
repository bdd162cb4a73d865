#pragma once
// The seams through which the joint figure's information command reaches
// what the application provides later: the message list ("関節" summary of
// several joints), the group/joint attribute dialog for one joint, and the
// selection record that deselects a node's figures when it gets locked.
// Nothing is installed by default; tests install scripted stand-ins.

#include <functional>
#include <string>
#include <vector>

class QxDocumentServices;
class QxUndoRecord;

// What the group/joint attribute dialog shows and returns for one node. The
// dialog edits a single node, so no field can be undetermined.
struct QxGroupPropertyValues {
    std::u16string name;
    int kind = 0;         // the node's joint kind (0: a plain group)
    bool isJoint = false; // the dialog shows a joint
    bool isBone = false;  // "ボーン"
    float originWeight = 0.0f;
    float tipWeight = 0.0f;
    bool orientAlongPath = true;
    int metaballFusion = 0;
    int limitsEnabled = 0; // check-box state; 1 when ticked
    // One element per joint parameter.
    std::vector<double> lowerLimits;
    std::vector<double> upperLimits;
    bool selectionLock = false; // "選択ロック"
    // The read-only counts text: member figures, those of the ancestors,
    // descendants and their member figures, one line each (CR LF).
    std::u16string countsText;
    // "ボーン" refuses changes with this message while set.
    bool boneLocked = false;
    std::u16string boneLockMessage;
};

class QxGroupNode;

// Fills the values from a node: its attributes, the counts text and the
// bone-state lock (a node with member figures, or the first bone ancestor
// with member figures, keeps its bone state).
void fillGroupPropertyValues(const QxGroupNode& node, QxGroupPropertyValues& values);

class QxGroupPropertyDialog {
public:
    virtual ~QxGroupPropertyDialog() = default;
    // Shows the values; true on OK with the edited values written back.
    virtual bool run(QxGroupPropertyValues& values) = 0;
};

// The installed dialog, or null. Not owned.
QxGroupPropertyDialog* getGroupPropertyDialog();
void setGroupPropertyDialog(QxGroupPropertyDialog* dialog);

// Shows a list text under a title (the document's message-list dialog).
using QxMessageListHandler =
    std::function<void(const std::u16string& title, const std::u16string& text)>;
void setJointMessageListHandler(QxMessageListHandler handler);
const QxMessageListHandler& getJointMessageListHandler();

// Makes the selection record of the figures at the listed positions of the
// document's figure list, called while they are still selected; the joint
// figure deselects them afterwards. Null result: nothing is recorded.
using QxSelectionRecordFactory =
    std::function<QxUndoRecord*(QxDocumentServices& document, const std::vector<int>& positions)>;
void setJointSelectionRecordFactory(QxSelectionRecordFactory factory);
const QxSelectionRecordFactory& getJointSelectionRecordFactory();
