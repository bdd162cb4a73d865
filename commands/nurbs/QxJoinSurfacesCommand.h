#pragma once
// "連結(&C)" of the surface menu: two surfaces with one selected edge each
// become one surface ("曲面の連結"); the two sources leave the document.

class CMy3DViewDoc;

inline constexpr int joinSurfacesCommandId = 33097;

// 33097. Fewer than two usable edges: a message, nothing changed. When the
// joined surface comes out empty nothing is added or removed and no entry
// is made.
void onJoinSurfaces(CMy3DViewDoc& document);
