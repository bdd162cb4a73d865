#pragma once
// The conversion steps of the Collada import: parsed records into figures,
// groups, joints, part definitions, eye positions and light figures of the
// read batch.

#include "exchange/collada/QxColladaParseContext.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QxModelFigure;
struct Qx3DPoint;

enum class QxColladaGeometryMode {
    // Triangles merged by position; figures into the batch and the node's group.
    scene,
    // File numbering kept; figures into the batch, in no group.
    skin,
    // File numbering kept; the caller owns the figures.
    part,
};

struct QxColladaConvertedFigure {
    QxModelFigure* figure = nullptr;
    // Part mode only: the figure itself.
    std::unique_ptr<QxModelFigure> owned;
    // File vertex of each figure vertex (start and end for a line segment).
    std::vector<std::int32_t> vertices;
};

// The position the conversion gives a file point (x, y, z): the axis code's
// mapping (1: (x, -z, y); 2: unchanged).
void colladaMapAxis(const QxColladaParseContext& context, double& x, double& y, double& z);

// The index, among the effect materials, of a primitive group's material
// symbol on `node`; 0 when any step fails.
std::size_t findColladaMaterialIndex(const QxColladaNode& node, const std::u16string& symbol,
                                     const QxColladaParseContext& context);

std::vector<QxColladaConvertedFigure> convertColladaGeometry(QxColladaNode& node,
                                                             const QxColladaMatrix4& matrix,
                                                             QxColladaParseContext& context,
                                                             QxColladaGeometryMode mode);

// Import steps (in their order).
void bindColladaAnimations(const std::vector<QxColladaAnimation*>& selected,
                           QxColladaParseContext& context);
void markColladaSkinJoints(QxColladaParseContext& context);
void normalizeColladaAnimationTimes(QxColladaParseContext& context);
void makeColladaLibraryParts(QxColladaParseContext& context);
void convertColladaNodeTree(QxColladaParseContext& context);
void applyColladaSkins(QxColladaParseContext& context);
void fitColladaCameras(QxColladaParseContext& context);

// Parts of the node conversion.
void setColladaJointCurves(QxColladaNode& node, QxGroupNode& joint);
void convertColladaCameras(const QxColladaMatrix4& world, QxColladaNode& node,
                           QxColladaParseContext& context);
void convertColladaLights(const QxColladaMatrix4& world, QxColladaNode& node,
                          QxColladaParseContext& context);

// The node an <instance_node> url places: a node of the node library, else
// a node of the visual scenes (placed a second time); null when none.
QxColladaNode* findColladaInstancedNode(const QxColladaParseContext& context, const std::u16string& url);

// Counts the entries the node traversal will take (calling `visit`, when
// set, with each entry's node) without converting anything, and throws
// before any work when they pass colladaMaxTraversalEntries (nested
// instancing grows exponentially).
void checkColladaTraversalSize(QxColladaParseContext& context, bool makeBlock,
                               const std::function<void(const QxColladaNode&)>& visit);

// Thrown once the read's budget has refused the file (its message queued).
struct QxColladaBudgetRefusal {};

// Reserves from the read's budget the triangles and figures the conversion
// will make (parts, the expanded node tree, skins) before any is made;
// queues readBudgetMessage and throws QxColladaBudgetRefusal when the
// budget refuses.
void reserveColladaOutput(QxColladaParseContext& context);

// The largest number of queue entries the node traversal takes.
inline constexpr std::size_t colladaMaxTraversalEntries = 1000000;
