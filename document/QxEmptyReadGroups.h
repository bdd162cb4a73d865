#pragma once
// The groups an exchange read made for nothing: a layer, node or object
// whose geometry was all passed over leaves a plain group without members,
// children or joint figure. Such groups are no result of the read.

struct QxNativeReadBatch;

// Takes out of the batch every plain group that has no members, no child
// group left and no joint figure, and that no batch figure names as its
// group; a parent emptied so goes too.
void dropEmptyReadGroups(QxNativeReadBatch& batch);
