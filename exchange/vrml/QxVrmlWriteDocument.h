#pragma once
// The VRML 1.0 writer: the document's eye positions as Viewpoints, each
// figure of a written kind as a Separator of its own (lights as bare light
// nodes), the polygonized metaball field as one more mesh and the point
// figures gathered into one PointSet per material, all inside one root
// Separator. Texture images are written once each as "<base>_texture<n>.png"
// beside the file, n being the texture's position in the document's list.
//
// The document's figures are never moved: with the axis option the
// coordinates are turned as they are written. A texture image that cannot
// be written throws the image writer's QxException<int>.

#include "exchange/vrml/QxVrmlWriteContext.h"

#include <vector>

class QxMaterial;
class QxModelFigure;
class QxTexture;
class QxViewpoint;

void writeVrmlDocument(QxVrmlWriteContext& context);

void writeVrmlViewpoint(const QxViewpoint& eyePosition, QxVrmlWriteContext& context);
void writeVrmlFigure(int index, QxVrmlWriteContext& context, QxModelFigure& figure);
void writeVrmlMaterial(QxVrmlWriteContext& context, const QxMaterial* material);
// One Material node whose lists hold one entry per material, for a shape
// that picks its materials per face.
void writeVrmlMaterials(const std::vector<const QxMaterial*>& materials,
                        QxVrmlWriteContext& context);
void writeVrmlTexture(const QxTexture& texture, QxVrmlWriteContext& context);

void writeVrmlSegment(QxModelFigure& figure, QxVrmlWriteContext& context);
void writeVrmlPolyline(QxModelFigure& figure, QxVrmlWriteContext& context);
void writeVrmlArc(QxModelFigure& figure, QxVrmlWriteContext& context);
void writeVrmlCurve(QxModelFigure& figure, QxVrmlWriteContext& context);

void writeVrmlTriangle(QxModelFigure& figure, QxVrmlWriteContext& context);
void writeVrmlTriangleMesh(QxModelFigure& figure, QxVrmlWriteContext& context);
void writeVrmlSurface(QxModelFigure& figure, QxVrmlWriteContext& context);
void writeVrmlSDivSurface(QxModelFigure& figure, QxVrmlWriteContext& context);
void writeVrmlSDivLattice(QxModelFigure& figure, QxVrmlWriteContext& context);
void writeVrmlHeightField(QxModelFigure& figure, QxVrmlWriteContext& context);

void writeVrmlText(QxModelFigure& figure, QxVrmlWriteContext& context);
void writeVrmlLight(QxVrmlWriteContext& context, QxModelFigure& figure);
void writeVrmlPointSets(QxVrmlWriteContext& context);

// The text as the inside of a VRML string: `"` and `\` written as `\"` and
// `\\`, everything else byte for byte.
std::string escapeVrmlString(std::string_view text);
