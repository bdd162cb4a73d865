#pragma once
// Kind 13: a metaball warp. A handle from a figure wraps that figure's own
// warp (registered, borrowed); a made one owns a free-standing warp. The
// warp's deletion (a figure's next setWarp, the figure's deletion) marks
// the borrowing handles dead through the lifetime hook.

#include "api/QxObjectHandle.h"

class QxMetaWarp;

class QxMetaWarpHandle final : public QxObjectHandle {
public:
    QxMetaWarpHandle(QxMetaWarp* wrapped, bool registered)
        : QxObjectHandle(registered), warp(wrapped) {}
    // Deletes a warp the handle owns.
    ~QxMetaWarpHandle() override;
    int getKind() const override { return 13; }
    const void* watchedObject() const override { return warp; }
    void forgetObject() override { warp = nullptr; }
    bool refersToSameObject(const QxObjectHandle& other) const override;

    QxMetaWarp* warp;
};
