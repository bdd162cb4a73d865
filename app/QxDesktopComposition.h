#pragma once

// Whether a compositing manager runs: on X11, whether the selection
// _NET_WM_CM_S<screen> has an owner; always true on Wayland; false elsewhere
// and without a display. Modeless dialogs placed beside the view use it.
bool isDwmCompositionEnabled();
