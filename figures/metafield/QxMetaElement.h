#pragma once
// The field interface of a metaball element: what the metaball surface asks of
// every element kind while it evaluates and polygonizes the field.
//
// Element kinds derive from Qx3DFigure first (their shape part) and from this
// class second. Every operation only reads the element: the polygonizing
// thread, the normal worker and the renderer evaluate elements concurrently.

#include <cstddef>

class QxGroupNode;
class QxMetaFalloff;
class QxModelFigure;

class QxMetaElement {
public:
    virtual ~QxMetaElement() = default;

    // The axis-aligned box outside which `evaluate` returns 0: maximum x, y, z,
    // then minimum x, y, z.
    virtual bool getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX,
                                double& minY, double& minZ) const = 0;
    // The element's contribution at a world point, without the threshold.
    virtual double evaluate(double x, double y, double z) const = 0;
    // `evaluate` at `count` points given by axis (the values as `evaluate`
    // gives them for the points widened to double): one call per element for
    // a block of points, so that a kind can run its loop inline. By default
    // point by point.
    virtual void evaluateMany(const float* x, const float* y, const float* z, std::size_t count,
                              double* values) const;
    // A representative point inside the element; by default the centre of the
    // field box (false, outputs untouched, when there is no box).
    virtual bool getCentre(double& x, double& y, double& z) const;
    // Where the field starts looking for the element's surface: a point
    // inside the element, the same on every call, so that a field's polygons
    // and their order depend on its elements alone. By default getCentre.
    virtual bool getSeedPoint(double& x, double& y, double& z) const;
    // Whether this element's contribution may be summed with the other's; by
    // default the group rule of `canBlendWith`.
    virtual bool blendsWith(const QxMetaElement& other) const;
    // The group node of the element's figure. The base answers none; kinds
    // return the stored `group`.
    virtual QxGroupNode* getGroup() const;

    // The blending rule by the groups' metaball fusion settings (0 no limit,
    // 1 boundary for the node's subtree, 2 only along the node's line of
    // ancestors and descendants). Null groups are allowed.
    bool canBlendWith(const QxMetaElement& other) const;
    static bool canGroupsBlend(const QxGroupNode* a, const QxGroupNode* b);

    QxModelFigure* owner = nullptr; // the metaball figure that owns the element
    float red = 0.0f;               // colour components, 0..255
    float green = 0.0f;
    float blue = 0.0f;
    // The kind's static falloff kernel (not owned; kernels are pure and shared
    // by every element of the kind).
    const QxMetaFalloff* falloff = nullptr;
    // The owner's group node; the owner writes it before every add to or
    // removal from the field.
    QxGroupNode* group = nullptr;

protected:
    QxMetaElement() = default;
    QxMetaElement(const QxMetaElement&) = default;
    QxMetaElement& operator=(const QxMetaElement&) = default;
};
