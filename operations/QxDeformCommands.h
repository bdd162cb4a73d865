#pragma once
// The thirteen deformation commands: twist, bend, taper, squeeze, shear and
// shrink/stretch in "図形編集(&Z) > 特殊変形(&W)", the same six and the
// lattice as animated variants in "アニメーション(&N)". Each row names its
// command, mode and texts; running a row starts its operation the way
// QxDragDeformStart / QxFFDStart describe.

#include "operations/QxDragDeformStart.h"

#include <array>
#include <vector>

class CMy3DViewDoc;
class QxModelFigure;
class QxViewManagerServices;

struct QxDeformCommand {
    int id;
    int mode;
    bool animated;
    // The animated lattice; `kind` is unused then.
    bool lattice;
    QxDragDeformKind kind;
    const char16_t* menuText;
    const char16_t* prompt;
    const char16_t* toolTip;
};

inline constexpr std::size_t deformCommandCount = 13;

// Plain rows first, in menu order, then the animated ones.
const std::array<QxDeformCommand, deformCommandCount>& deformCommands();
// Null for an id that is not one of the thirteen.
const QxDeformCommand* findDeformCommand(int id);

// Plain: a figure outside every bone. Animated: a figure of a joint that is
// not a bone, never a joint figure itself.
bool deformFigureQualifies(const QxModelFigure& figure, bool animated);

// What a deformation command works on. While the operation of `mode` runs
// the command ends it (false). Otherwise the selection of any figures or
// parts (the user makes one when there is none) gives `selected`, and of
// those `qualifying` are the figures deformFigureQualifies keeps; when none
// qualifies the command says so (false).
bool deformCommandFigures(CMy3DViewDoc& document, QxViewManagerServices& views, int mode,
                          int commandId, bool animated, std::vector<QxModelFigure*>& selected,
                          std::vector<QxModelFigure*>& qualifying);

// True when the operation was started (false: toggled off, cancelled or
// refused with its message).
bool runDeformCommand(CMy3DViewDoc& document, QxViewManagerServices& views,
                      const QxDeformCommand& command);
// Enabled while the last recount found a visible top-level figure.
bool deformCommandEnabled(const CMy3DViewDoc& document);
// Checked while the row's operation is current.
bool deformCommandChecked(const QxViewManagerServices& views, const QxDeformCommand& command);
