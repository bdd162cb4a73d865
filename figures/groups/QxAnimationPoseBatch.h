#pragma once
// Posing many animated joints at one animation time in a single top-down
// pass, with the result of posing them one after another.

#include <vector>

class QxGroupNode;

// Poses every animated joint of `nodes` at `time` as applyAnimationAt on each
// in list order (without a document) would. Joint by joint, every pose
// records, re-caches and refreshes the whole chain and moves every member
// figure of it, so a chain of n joints moves its figures n times. Here the
// frames and parameters take the same steps value for value (plain moves,
// nothing recorded), and every joint matrix and member figure moves once, by
// the composed moves of the joints above it (equal up to rounding). Lists
// one pass cannot take so (a child posed before its parent, scale joints,
// members with animation paths or bones outside the chain holding them) are
// posed joint by joint; false then.
bool applyAnimationToJoints(const std::vector<QxGroupNode*>& nodes, float time);

// The joint-by-joint form, as the reference the single pass must match.
void applyAnimationToJointsOneByOne(const std::vector<QxGroupNode*>& nodes, float time);
