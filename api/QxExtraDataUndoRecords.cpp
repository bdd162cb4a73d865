#include "api/QxExtraDataUndoRecords.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxUserCoordinateSystem.h"
#include "document/QxViewpoint.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"

const QxExtraDataStore* QxExtraDataAccess<CMy3DViewDoc>::get(const CMy3DViewDoc& document) {
    return document.modelExtraData.get();
}

bool QxExtraDataAccess<CMy3DViewDoc>::set(CMy3DViewDoc& document, const std::u16string& name,
                                          const void* bytes, int size) {
    return ::setExtraData(document.modelExtraData, name, bytes, size);
}

const QxExtraDataStore* QxExtraDataAccess<QxModelFigure>::get(const QxModelFigure& figure) {
    return figure.getExtraData();
}

bool QxExtraDataAccess<QxModelFigure>::set(QxModelFigure& figure, const std::u16string& name,
                                           const void* bytes, int size) {
    return figure.setExtraData(name, bytes, size);
}

const QxExtraDataStore* QxExtraDataAccess<QxGroupNode>::get(const QxGroupNode& node) {
    return node.extraData.get();
}

bool QxExtraDataAccess<QxGroupNode>::set(QxGroupNode& node, const std::u16string& name,
                                         const void* bytes, int size) {
    return ::setExtraData(node.extraData, name, bytes, size);
}

const QxExtraDataStore* QxExtraDataAccess<QxPart>::get(const QxPart& part) {
    return part.extraData.get();
}

bool QxExtraDataAccess<QxPart>::set(QxPart& part, const std::u16string& name, const void* bytes,
                                    int size) {
    return ::setExtraData(part.extraData, name, bytes, size);
}

const QxExtraDataStore* QxExtraDataAccess<QxViewpoint>::get(const QxViewpoint& eyePosition) {
    return eyePosition.extraData.get();
}

bool QxExtraDataAccess<QxViewpoint>::set(QxViewpoint& eyePosition, const std::u16string& name,
                                         const void* bytes, int size) {
    return ::setExtraData(eyePosition.extraData, name, bytes, size);
}

const QxExtraDataStore* QxExtraDataAccess<QxUserCoordinateSystem>::get(
    const QxUserCoordinateSystem& system) {
    return system.extraData.get();
}

bool QxExtraDataAccess<QxUserCoordinateSystem>::set(QxUserCoordinateSystem& system,
                                                    const std::u16string& name, const void* bytes,
                                                    int size) {
    return ::setExtraData(system.extraData, name, bytes, size);
}
