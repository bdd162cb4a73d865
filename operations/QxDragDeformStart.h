#pragma once
// Starting a drag deformation the way its view command does: giving the
// command again while its operation runs ends it; otherwise the selected
// figures (whole or partly selected; picked when nothing is) are filtered
// (plain: none in a bone; animated: only members of a joint that is not a
// bone, no joint figures), the axis dialog (bend, shear, taper, squeeze) or
// the direction dialog (shrink/stretch, twist) orients it, and the
// operation becomes the views' current one under its mode and is set up.

class CMy3DViewDoc;
class QxViewManagerServices;

enum class QxDragDeformKind { bend, shrink, twist, shear, taper, squeeze };

// The operation's interaction mode and view command.
int dragDeformMode(QxDragDeformKind kind, bool animated);
int dragDeformCommand(QxDragDeformKind kind, bool animated);

// True when the operation was started.
bool startDragDeformation(CMy3DViewDoc& document, QxViewManagerServices& views,
                          QxDragDeformKind kind, bool animated);
