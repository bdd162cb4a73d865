#pragma once
// The thickness (mode 46, "厚み付け"): every listed triangle mesh and
// subdivision surface becomes a shell whose upper face moves live; the
// step "厚み付け" turns a closed shell of negative volume over.

#include "operations/QxShellOffsetHandler.h"

class QxGiveThicknessHandler final : public QxShellOffsetHandler {
public:
    static constexpr int mode = 46;

    explicit QxGiveThicknessHandler(QxViewManagerServices& views);

    QxGiveThicknessForm& thicknessForm() { return static_cast<QxGiveThicknessForm&>(form()); }
};

// What commands 32949 and 33210 hand over: the operation starts through the
// view manager's start call with the listed figures built at zero offset.
bool startGiveThickness(QxViewManagerServices& views, const std::vector<int>& figureIndices);
