#include "figures/materials/QxDeleteAllTexturesRecord.h"

#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/materials/QxTexture.h"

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
    for (QxModelFigure* figure : document_.getFigureList())
        if (figure != nullptr)
            figure->removeTexture(nullptr);
    document_.setTexturesChanged();
    return true;
}
