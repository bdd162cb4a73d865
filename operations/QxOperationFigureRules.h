#pragma once
// The figure lists that the view commands hand to their mouse operations:
// which of the figures returned by the selection step an operation takes
// (as selected, without bone figures, whole bone skeletons, control-point
// figures, figure objects), the animated control-point walk, the triangle
// set of the reduction and the open and closed lines of the line extension.

#include <cstdint>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxGroupNode;
class QxModelFigure;
class QxTriangleMeshFigure;

// How a command turns the selection step's indices into its figure list.
enum class QxFigureListRule {
    asSelected,     // A: the indices as returned
    noBones,        // B: without figures that belong to a bone
    boneSkeletons,  // C: joints of a bone skeleton bring the whole skeleton
    controlPoints,  // D: no bones; partly selected only for kinds with control points
    figureObjects,  // E: the figures themselves (after B)
    custom,         // the command works out its own list
};

// "ボーンに属している図形は動かせません。"
inline constexpr const char16_t* boneFigureMoveMessage = u"ボーンに属している図形は動かせません。";
// "ボーンに属している図形の頂点は編集できません。"
inline constexpr const char16_t* boneFigureEditMessage =
    u"ボーンに属している図形の頂点は編集できません。";
inline constexpr const char16_t* animatedControlPointMessage =
    u"この操作は、関節（ボーン以外）に属している図形を選択、または部分選択してから行ってください。";
inline constexpr const char16_t* closedLineMessage =
    u"選択されている線は閉じています。\nこの操作は、線分や、閉じていないポリライン・曲線・円弧図形を選択してから行って下さい。";

// True when the figure's group or joint node is a bone (a joint figure's
// node is its own joint).
bool belongsToBone(const QxModelFigure& figure);

// Triangle mesh, polyline, curve, surface or subdivision surface: the kinds
// whose partly selected figures take part in control-point editing.
bool isControlPointPartKind(int type);

// Rule B: the indices in their order without bone figures.
std::vector<int> withoutBoneFigures(CMy3DViewDoc& document, const std::vector<int>& indices);

// Rule C: ordinary figures in their order, then the joint figures of every
// bone skeleton that a selected joint reaches, each skeleton from its
// topmost bone down and every joint figure once. Figures bound to a bone
// are left out.
std::vector<int> withBoneSkeletons(CMy3DViewDoc& document, const std::vector<int>& indices);

// Rule D: no bone figures; a wholly selected figure stays, a partly
// selected one only when its kind has control-point parts.
std::vector<int> controlPointFigures(CMy3DViewDoc& document, const std::vector<int>& indices);

// Rule E: the figures at the indices, in order (not owned).
std::vector<QxModelFigure*> figuresAt(CMy3DViewDoc& document, const std::vector<int>& indices);

// The triangle meshes among the figures at the indices, in order (not
// owned); indices off the list and other kinds are passed over.
std::vector<QxTriangleMeshFigure*> triangleMeshesAt(CMy3DViewDoc& document,
                                                    const std::vector<int>& indices);

// The animated control-point walk over the whole figure list: figures of a
// joint that is not a bone (nor a plain group), not joint figures
// themselves, wholly selected or partly selected with control-point parts.
// Every joint node met on the way is listed, also of figures not taken.
struct QxAnimatedControlPointTargets {
    std::vector<int> figures;
    std::vector<QxGroupNode*> nodes;
};
QxAnimatedControlPointTargets gatherAnimatedControlPointTargets(CMy3DViewDoc& document);

// The reduction's triangles: every triangle when the figure is wholly
// selected, else its selected triangles; and how many are set.
struct QxReductionTriangleSet {
    std::vector<bool> triangles;
    int count = 0;
};
QxReductionTriangleSet reductionTriangleSet(const QxTriangleMeshFigure& figure);

// The line extension's lists over the whole figure list in order: wholly
// selected lines that do not belong to a bone, open (segments, open
// polylines, open curves, arcs short of a full circle) or closed.
struct QxLineExtensionLists {
    std::vector<int> open;
    std::vector<int> closed;
};
QxLineExtensionLists splitLineExtensionTargets(CMy3DViewDoc& document);
