// Filling the option dialogs' values from the document's options and back.

#include "exchange/options/QxExchangeOptionForms.h"

const char16_t* const threeDsReadSetupCaption = u"3DSファイル読み込みの設定";
const char16_t* const stlReadSetupCaption = u"STLファイル読み込みの設定";
const char16_t* const igesReadSetupCaption = u"IGESファイル読み込みの設定";

// The dialog offers two arc choices, so the stored number is forced into them here, while store
// writes the form's values back as they are.
void QxReadDxfSetupForm::load(const QxExchangeOptions& options) {
    // Anything but 1 counts as lines: a stored 2 loads as 0, and a later store writes that 0 back.
    arcType = options.dxf.inputArcType == 1 ? 1 : 0;
    arcSegmentationAngle = static_cast<float>(options.dxf.inputArcSegmentationAngle);
    topYtoZ = options.dxf.inputTopYtoZ;
}

void QxReadDxfSetupForm::store(QxExchangeOptions& options) const {
    options.dxf.inputArcType = arcType;
    // Widening is exact but the narrowing in load is not: an angle of 0.1 that is loaded and
    // stored unedited comes back as about 0.1000000015.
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

namespace {

// Calls `visit` with the options block of the form's format (const when
// loading, writable when storing).
template <class Options, class Visit>
void visitPolygonReadOptions(Options& options, QxReadPolygonSetupForm::Format format, Visit visit) {
    // Two formats need only one test; a third enumerator would fall into the OBJ block unless a
    // branch is added.
    if (format == QxReadPolygonSetupForm::Format::vrml)
        visit(options.wrl);
    else
        visit(options.obj);
}

// The visitor is compiled against each of the blocks, whatever the format at run time, so it may
// use only members that they all have.
template <class Options, class Visit>
void visitCommonReadOptions(Options& options, QxReadFileCommonSetupForm::Format format,
                            Visit visit) {
    switch (format) {
    case QxReadFileCommonSetupForm::Format::threeDs:
        visit(options.threeDs);
        break;
    case QxReadFileCommonSetupForm::Format::stl:
        visit(options.stl);
        break;
    case QxReadFileCommonSetupForm::Format::iges:
        visit(options.iges);
        break;
    }
}

template <class Options, class Visit>
void visitWriteOptions(Options& options, QxExportOptionDialog dialog, Visit visit) {
    switch (dialog) {
    // The visitor is not called, so load leaves the two shared flags as they were and store writes
    // nothing.
    case QxExportOptionDialog::none:
        break;
    case QxExportOptionDialog::stl:
        visit(options.stl);
        break;
    case QxExportOptionDialog::dxf:
        visit(options.dxf);
        break;
    case QxExportOptionDialog::collada:
        visit(options.dae);
        break;
    case QxExportOptionDialog::threeDs:
        visit(options.threeDs);
        break;
    case QxExportOptionDialog::vrml:
        visit(options.wrl);
        break;
    case QxExportOptionDialog::iges:
        visit(options.iges);
        break;
    }
}

} // namespace

// The format selects the block and is not itself loaded, so it must be set beforehand and stay the
// same until store, or the values land in the other format's block.
void QxReadPolygonSetupForm::load(const QxExchangeOptions& options) {
    visitPolygonReadOptions(options, format, [&](const auto& block) {
        polygonsByTMesh = block.inputPolygonsByTMesh;
        topYtoZ = block.inputTopYtoZ;
    });
}

void QxReadPolygonSetupForm::store(QxExchangeOptions& options) const {
    visitPolygonReadOptions(options, format, [&](auto& block) {
        block.inputPolygonsByTMesh = polygonsByTMesh;
        block.inputTopYtoZ = topYtoZ;
    });
}

// The caption is chosen only here; assigning another format later changes the block that load and
// store use but keeps the old caption.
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
    visitCommonReadOptions(options, format,
                           [&](const auto& block) { topYtoZ = block.inputTopYtoZ; });
}

void QxReadFileCommonSetupForm::store(QxExchangeOptions& options) const {
    visitCommonReadOptions(options, format, [&](auto& block) { block.inputTopYtoZ = topYtoZ; });
}

// The flags shared by the formats go through the visitor; the STL format and IGES unit exist in
// one block each and are read apart. A form for another dialog keeps its previous stlFormat and
// igesUnit.
void QxWriteFileSetupForm::load(const QxExchangeOptions& options) {
    visitWriteOptions(options, dialog, [&](const auto& block) {
        topZtoY = block.outputTopZtoY;
        writeSDivSurfaceByLattice = block.outputSDivSurfaceByLattice;
    });
    // The choice runs opposite to the flag: outputBinary true gives 0, false gives 1.
    if (dialog == QxExportOptionDialog::stl)
        stlFormat = options.stl.outputBinary ? 0 : 1;
    if (dialog == QxExportOptionDialog::iges)
        igesUnit = options.iges.outputUnit;
}

void QxWriteFileSetupForm::store(QxExchangeOptions& options) const {
    visitWriteOptions(options, dialog, [&](auto& block) {
        block.outputTopZtoY = topZtoY;
        block.outputSDivSurfaceByLattice = writeSDivSurfaceByLattice;
    });
    // Only 0 stores as binary, which mirrors load: 0 becomes true and loads as 0 again, 1 becomes
    // false and loads as 1.
    if (dialog == QxExportOptionDialog::stl)
        options.stl.outputBinary = stlFormat == 0;
    if (dialog == QxExportOptionDialog::iges)
        options.iges.outputUnit = igesUnit;
}

// The numbers are spelled out so that the result does not depend on the order of the enumerators;
// an index outside 3 to 9, such as 2 or 10, gives none.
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
