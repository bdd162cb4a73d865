#pragma once
// The plug-in host's start-up and shut-down: the folders scanned on the first
// lookup, the scanner, the wait cursor shown while it runs (on the
// user-interface thread only) and the displacement query of the mesh
// figures; at exit every plug-in library is closed while the Qt application
// still exists.

// The folders from the program folder and the per-user data folder.
void installPluginHost();
// Closes every loaded plug-in and takes the hooks out again.
void removePluginHost();
