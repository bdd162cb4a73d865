#pragma once

#include <QIcon>

// Decodes this library's icons (once); the frame calls it at start-up.
// Registers them first: a static library's resources are not registered by
// themselves. Throws std::bad_alloc when memory runs out.
void loadControlIcons();
// The 16 × 16 icon with the given id of this library's icons
// (":/icons/<id>"), or a null icon when there is none. Decoded already
// (loadControlIcons runs first when it has not).
QIcon loadControlIcon(int id);
