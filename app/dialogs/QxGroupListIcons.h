#pragma once
// The pictures of the group/joint list, drawn at 16 x 16: the tree's group
// (a blue G), joint (a bar between two red circles) and root (a green
// folder) images with the key overlay of a selection-locked node, and the
// icons of the list's eight buttons.

#include <QIcon>

// Image 0 group, 1 joint, 2 root; with `locked` the key drawn over it.
QIcon groupTreeIcon(int image, bool locked);
// The icon of button `id` (1773, 1218, 1554, 1345, 1346, 1561, 1562, 1221).
QIcon groupButtonIcon(int id);
