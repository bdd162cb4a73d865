#pragma once
// The mini camera window's icons (its window icon and its tool-bar buttons),
// decoded once at start-up so that opening a window reads no image file.

#include <QIcon>

// Decodes the icons to pixmaps; the frame calls it while it makes its own
// tool bars. Throws std::bad_alloc when memory runs out (start-up then
// fails as a whole).
void loadCameraIcons();
// The ready icon of `id` (a command of the window's bar, or 515 for the
// window itself); empty before loadCameraIcons or for an id without one.
// A shared copy: it allocates nothing.
QIcon cameraIcon(int id);
