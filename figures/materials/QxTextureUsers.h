#pragma once
// The figures that may point at the document's textures: those of the figure
// list, then those of every part definition, in that order.

#include <vector>

class QxDocumentServices;
class QxModelFigure;

std::vector<QxModelFigure*> collectTextureUserCandidates(QxDocumentServices& document);
