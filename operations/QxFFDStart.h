#pragma once
// Starting the lattice deformation the way its view commands (32903,
// animated 33613) do: giving the command again while it runs ends it;
// otherwise the selected figures (whole or in part) are filtered, the frame
// dialog "変形枠の設定" sets counts and frame, and the operation becomes the
// views' current one under mode 32 (77) and builds its lattice.

class CMy3DViewDoc;
class QxViewManagerServices;

// True when the operation was started.
bool startLatticeDeformation(CMy3DViewDoc& document, QxViewManagerServices& views, bool animated);
