#include "figures/materials/QxDeleteAllTexturesRecord.h"

#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/materials/QxTexture.h"
#include "figures/materials/QxTextureUsers.h"

QxDeleteAllTexturesRecord::QxDeleteAllTexturesRecord(QxDocumentServices& document,
                                                     std::vector<QxTexture*>& textureList)
    : document_(document), textureList_(textureList), saved_(textureList) {}

QxDeleteAllTexturesRecord::~QxDeleteAllTexturesRecord() {
    for (QxTexture* texture : saved_)
        delete texture;
}

bool QxDeleteAllTexturesRecord::doUndo() {
    textureList_ = saved_;
    saved_.clear();
    document_.setTexturesChanged();
    return true;
}

bool QxDeleteAllTexturesRecord::doRedo() {
    saved_ = textureList_;
    textureList_.clear();
    // The figures of the part definitions as well: none may keep a pointer
    // to a texture the record deletes when it leaves the history.
    for (QxModelFigure* figure : collectTextureUserCandidates(document_))
        figure->removeTexture(nullptr);
    document_.setTexturesChanged();
    return true;
}
