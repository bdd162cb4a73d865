/*
 * Gathers figure pointers from the document's two sources, passing over null figures and null
 * parts. Repeats are not looked for, so a figure reached twice is returned twice.
 */
#include "figures/materials/QxTextureUsers.h"

#include "figures/core/QxFigureServices.h"
#include "figures/groups/QxPart.h"

std::vector<QxModelFigure*> collectTextureUserCandidates(QxDocumentServices& document) {
    std::vector<QxModelFigure*> out;
    for (QxModelFigure* figure : document.getFigureList())
        if (figure != nullptr)
            out.push_back(figure);
    for (QxPart* part : document.getPartList()) {
        if (part == nullptr)
            continue;
        for (QxModelFigure* figure : part->figures)
            if (figure != nullptr)
                out.push_back(figure);
    }
    return out;
}
