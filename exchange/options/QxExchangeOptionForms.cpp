// Filling the option dialogs' values from the document's options and back.

#include "exchange/options/QxExchangeOptionForms.h"

const char16_t* const threeDsReadSetupCaption = u"3DSファイル読み込みの設定";
const char16_t* const stlReadSetupCaption = u"STLファイル読み込みの設定";
const char16_t* const igesReadSetupCaption = u"IGESファイル読み込みの設定";

void QxReadDxfSetupForm::load(const QxExchangeOptions& options) {
    arcType = options.dxf.inputArcType == 1 ? 1 : 0;
    arcSegmentationAngle = static_cast<float>(options.dxf.inputArcSegmentationAngle);
    topYtoZ = options.dxf.inputTopYtoZ;
}

void QxReadDxfSetupForm::store(QxExchangeOptions& options) const {
    options.dxf.inputArcType = arcType;
    options.dxf.inputArcSegmentationAngle = static_cast<double>(arcSegmentationAngle);
    options.dxf.inputTopYtoZ = topYtoZ;
}

void QxReadColladaSetupForm::load(const QxExchangeOptions& options) {
    polygonsByTMesh = options.dae.inputPolygonsByTMesh;
    topYtoZ = options.dae.inputTopYtoZ;
    makeBlock = options.dae.inputMakeBlock;
}

void QxReadColladaSetupForm::store(QxExchangeOptions& options) const {
    options.dae.inputPolygonsByTMesh = polygonsByTMesh;
    options.dae.inputTopYtoZ = topYtoZ;
    options.dae.inputMakeBlock = makeBlock;
}

void QxReadPolygonSetupForm::load(const QxExchangeOptions& options) {
    if (format == Format::vrml) {
        polygonsByTMesh = options.wrl.inputPolygonsByTMesh;
        topYtoZ = options.wrl.inputTopYtoZ;
    } else {
        polygonsByTMesh = options.obj.inputPolygonsByTMesh;
        topYtoZ = options.obj.inputTopYtoZ;
    }
}

void QxReadPolygonSetupForm::store(QxExchangeOptions& options) const {
    if (format == Format::vrml) {
        options.wrl.inputPolygonsByTMesh = polygonsByTMesh;
        options.wrl.inputTopYtoZ = topYtoZ;
    } else {
        options.obj.inputPolygonsByTMesh = polygonsByTMesh;
        options.obj.inputTopYtoZ = topYtoZ;
    }
}

QxReadFileCommonSetupForm::QxReadFileCommonSetupForm(Format f) : format(f) {
    switch (format) {
    case Format::threeDs:
        caption = threeDsReadSetupCaption;
        break;
    case Format::stl:
        caption = stlReadSetupCaption;
        break;
    case Format::iges:
        caption = igesReadSetupCaption;
        break;
    }
}

void QxReadFileCommonSetupForm::load(const QxExchangeOptions& options) {
    switch (format) {
    case Format::threeDs:
        topYtoZ = options.threeDs.inputTopYtoZ;
        break;
    case Format::stl:
        topYtoZ = options.stl.inputTopYtoZ;
        break;
    case Format::iges:
        topYtoZ = options.iges.inputTopYtoZ;
        break;
    }
}

void QxReadFileCommonSetupForm::store(QxExchangeOptions& options) const {
    switch (format) {
    case Format::threeDs:
        options.threeDs.inputTopYtoZ = topYtoZ;
        break;
    case Format::stl:
        options.stl.inputTopYtoZ = topYtoZ;
        break;
    case Format::iges:
        options.iges.inputTopYtoZ = topYtoZ;
        break;
    }
}

void QxWriteFileSetupForm::load(const QxExchangeOptions& options) {
    switch (dialog) {
    case QxExportOptionDialog::none:
        break;
    case QxExportOptionDialog::stl:
        stlFormat = options.stl.outputBinary ? 0 : 1;
        topZtoY = options.stl.outputTopZtoY;
        writeSDivSurfaceByLattice = options.stl.outputSDivSurfaceByLattice;
        break;
    case QxExportOptionDialog::dxf:
        topZtoY = options.dxf.outputTopZtoY;
        writeSDivSurfaceByLattice = options.dxf.outputSDivSurfaceByLattice;
        break;
    case QxExportOptionDialog::collada:
        topZtoY = options.dae.outputTopZtoY;
        writeSDivSurfaceByLattice = options.dae.outputSDivSurfaceByLattice;
        break;
    case QxExportOptionDialog::threeDs:
        topZtoY = options.threeDs.outputTopZtoY;
        writeSDivSurfaceByLattice = options.threeDs.outputSDivSurfaceByLattice;
        break;
    case QxExportOptionDialog::vrml:
        topZtoY = options.wrl.outputTopZtoY;
        writeSDivSurfaceByLattice = options.wrl.outputSDivSurfaceByLattice;
        break;
    case QxExportOptionDialog::iges:
        igesUnit = options.iges.outputUnit;
        topZtoY = options.iges.outputTopZtoY;
        writeSDivSurfaceByLattice = options.iges.outputSDivSurfaceByLattice;
        break;
    }
}

void QxWriteFileSetupForm::store(QxExchangeOptions& options) const {
    switch (dialog) {
    case QxExportOptionDialog::none:
        break;
    case QxExportOptionDialog::stl:
        options.stl.outputBinary = stlFormat == 0;
        options.stl.outputTopZtoY = topZtoY;
        options.stl.outputSDivSurfaceByLattice = writeSDivSurfaceByLattice;
        break;
    case QxExportOptionDialog::dxf:
        options.dxf.outputTopZtoY = topZtoY;
        options.dxf.outputSDivSurfaceByLattice = writeSDivSurfaceByLattice;
        break;
    case QxExportOptionDialog::collada:
        options.dae.outputTopZtoY = topZtoY;
        options.dae.outputSDivSurfaceByLattice = writeSDivSurfaceByLattice;
        break;
    case QxExportOptionDialog::threeDs:
        options.threeDs.outputTopZtoY = topZtoY;
        options.threeDs.outputSDivSurfaceByLattice = writeSDivSurfaceByLattice;
        break;
    case QxExportOptionDialog::vrml:
        options.wrl.outputTopZtoY = topZtoY;
        options.wrl.outputSDivSurfaceByLattice = writeSDivSurfaceByLattice;
        break;
    case QxExportOptionDialog::iges:
        options.iges.outputUnit = igesUnit;
        options.iges.outputTopZtoY = topZtoY;
        options.iges.outputSDivSurfaceByLattice = writeSDivSurfaceByLattice;
        break;
    }
}

QxReadOptionDialog readOptionDialogForType(int typeIndex) {
    switch (typeIndex) {
    case 3:
        return QxReadOptionDialog::dxf;
    case 4:
        return QxReadOptionDialog::collada;
    case 5:
        return QxReadOptionDialog::threeDs;
    case 6:
        return QxReadOptionDialog::vrml;
    case 7:
        return QxReadOptionDialog::obj;
    case 8:
        return QxReadOptionDialog::stl;
    case 9:
        return QxReadOptionDialog::iges;
    default:
        return QxReadOptionDialog::none;
    }
}
