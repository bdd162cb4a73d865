#pragma once
// The texture kind the editing views display (0 the colour texture … 6),
// read by the drawers of textured figures. Its one source is the view
// manager's main view (QxFigureViewServices::getMainViewTextureType); the
// application installs the view manager at start-up and clears it at exit.
// Without a source the colour texture is shown.
//
// Drawers ask from their drawing threads: the source's answer must be safe
// to give on any thread, and the source must outlive every drawing thread
// that may still ask.

class QxFigureViewServices;

// Not owned.
void setDisplayedTextureKindSource(const QxFigureViewServices* views);
bool hasDisplayedTextureKindSource();
// 0 without a source; a value outside 0 … 6 reads as 0.
int getDisplayedTextureKind();
