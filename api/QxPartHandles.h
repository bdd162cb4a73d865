#pragma once
// Kind 14: a part definition. A registered handle borrows a part of the
// document; an unregistered one owns the part an extension made and deletes
// it with its last release.

#include "api/QxObjectHandle.h"

class QxPart;

class QxPartHandle final : public QxObjectHandle {
public:
    QxPartHandle(QxPart* wrapped, bool registered) : QxObjectHandle(registered), part(wrapped) {}
    ~QxPartHandle() override;
    int getKind() const override { return 14; }
    const void* watchedObject() const override { return part; }
    void forgetObject() override { part = nullptr; }
    bool refersToSameObject(const QxObjectHandle& other) const override;

    QxPart* part;
};
