#pragma once
// The reference-counted handles through which extensions refer to the
// program's objects. A handle either borrows an object the model owns
// (registered) or owns an object an extension made (unregistered); releasing
// the last reference of an unregistered handle deletes its object.

#include <cstdint>
#include <memory>

class QxControlPoint;
class QxInteractionView;
class QxGroupNode;
class QxMaterial;
class QxModelFigure;

class QxObjectHandle {
public:
    explicit QxObjectHandle(bool registered) : registeredInDB(registered) {}
    virtual ~QxObjectHandle() = default;
    QxObjectHandle(const QxObjectHandle&) = delete;
    QxObjectHandle& operator=(const QxObjectHandle&) = delete;

    // The kind code the exports test (0 view, 1 figure, … 15 coordinate system).
    virtual int getKind() const = 0;
    // The object whose deletion makes this handle unusable; null when none.
    virtual const void* watchedObject() const = 0;
    // Called once the watched object is gone: the handle lets go of it.
    virtual void forgetObject() = 0;
    // Same kind and same internal object (the kind decides what "same" is).
    virtual bool refersToSameObject(const QxObjectHandle& other) const = 0;
    // False once the referred element no longer exists although its owner
    // does (an element handle after its figure's structure was rebuilt).
    // The registry's lookup refuses such handles like deleted ones.
    virtual bool isElementAlive() const { return true; }

    // True once the watched object was deleted: every export refuses the
    // handle; only its release works.
    bool isObjectDeleted() const noexcept { return objectDeleted; }
    void markObjectDeleted() {
        objectDeleted = true;
        forgetObject();
    }

    // The model owns the object. Set by the model's add exports, never cleared.
    bool registeredInDB;
    int refCount = 1;

private:
    bool objectDeleted = false;
};

// Kind 0: an editing view, never deleted through its handle.
class QxViewHandle final : public QxObjectHandle {
public:
    QxViewHandle(QxInteractionView* wrapped, bool registered)
        : QxObjectHandle(registered), view(wrapped) {}
    int getKind() const override { return 0; }
    const void* watchedObject() const override { return nullptr; }
    void forgetObject() override { view = nullptr; }
    bool refersToSameObject(const QxObjectHandle& other) const override {
        const auto* viewHandle = dynamic_cast<const QxViewHandle*>(&other);
        return viewHandle != nullptr && viewHandle->view == view;
    }

    QxInteractionView* view;
};

// Kind 1: a figure.
class QxFigureHandle final : public QxObjectHandle {
public:
    QxFigureHandle(QxModelFigure* wrapped, bool registered)
        : QxObjectHandle(registered), figure(wrapped) {}
    // Deletes an unregistered figure.
    ~QxFigureHandle() override;
    int getKind() const override { return 1; }
    const void* watchedObject() const override { return figure; }
    void forgetObject() override { figure = nullptr; }
    bool refersToSameObject(const QxObjectHandle& other) const override;

    QxModelFigure* figure;
};

// Kind 2: a material.
class QxMaterialHandle final : public QxObjectHandle {
public:
    QxMaterialHandle(QxMaterial* wrapped, bool registered)
        : QxObjectHandle(registered), material(wrapped) {}
    // Deletes an unregistered material.
    ~QxMaterialHandle() override;
    int getKind() const override { return 2; }
    const void* watchedObject() const override { return material; }
    void forgetObject() override { material = nullptr; }
    bool refersToSameObject(const QxObjectHandle& other) const override;

    QxMaterial* material;
};

// Kind 5: a group or joint node.
class QxGroupHandle final : public QxObjectHandle {
public:
    QxGroupHandle(QxGroupNode* wrapped, bool registered)
        : QxObjectHandle(registered), node(wrapped) {}
    // Deletes an unregistered node.
    ~QxGroupHandle() override;
    int getKind() const override { return 5; }
    const void* watchedObject() const override { return node; }
    void forgetObject() override { node = nullptr; }
    bool refersToSameObject(const QxObjectHandle& other) const override;

    QxGroupNode* node;
};

// Kind 6: a control point of a figure; the handle always owns the control
// point, which reads its owner figure's live point.
class QxControlPointHandle final : public QxObjectHandle {
public:
    explicit QxControlPointHandle(std::unique_ptr<QxControlPoint> wrapped);
    ~QxControlPointHandle() override;
    int getKind() const override { return 6; }
    // The owner figure: its deletion leaves the point dangling.
    const void* watchedObject() const override { return owner; }
    void forgetObject() override { owner = nullptr; }
    // Same owner figure and same index in its control-point list.
    bool refersToSameObject(const QxObjectHandle& other) const override;

    std::unique_ptr<QxControlPoint> point;
    QxModelFigure* owner = nullptr;
};
