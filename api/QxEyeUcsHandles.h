#pragma once
// Handles of eye positions (kind 4) and user coordinate systems (kind 15).
// An unregistered handle owns its object and deletes it with the last
// reference; a registered one borrows the document's.

#include "api/QxObjectHandle.h"

class QxUserCoordinateSystem;
class QxViewpoint;

// Kind 4: an eye position.
class QxEyePositionHandle final : public QxObjectHandle {
public:
    QxEyePositionHandle(QxViewpoint* wrapped, bool registered)
        : QxObjectHandle(registered), eyePosition(wrapped) {}
    // Deletes an unregistered eye position.
    ~QxEyePositionHandle() override;
    int getKind() const override { return 4; }
    const void* watchedObject() const override { return eyePosition; }
    void forgetObject() override { eyePosition = nullptr; }
    bool refersToSameObject(const QxObjectHandle& other) const override;

    QxViewpoint* eyePosition;
};

// Kind 15: a user coordinate system.
class QxUserCoordinateSystemHandle final : public QxObjectHandle {
public:
    QxUserCoordinateSystemHandle(QxUserCoordinateSystem* wrapped, bool registered)
        : QxObjectHandle(registered), system(wrapped) {}
    // Deletes an unregistered system.
    ~QxUserCoordinateSystemHandle() override;
    int getKind() const override { return 15; }
    const void* watchedObject() const override { return system; }
    void forgetObject() override { system = nullptr; }
    bool refersToSameObject(const QxObjectHandle& other) const override;

    QxUserCoordinateSystem* system;
};
