// The option dialogs' values: each form reads and writes its own block of
// the exchange options and nothing else.

#include "exchange/options/QxExchangeOptionForms.h"
#include "exchange/options/QxReadErrorImageNames.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxFileReaderTable.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

#include <any>
#include <vector>

namespace {

// Names the options field by field, so an option added to a block must be added here too, or a
// form that wrongly changes it would go unnoticed.
bool sameOptions(const QxExchangeOptions& a, const QxExchangeOptions& b) {
    // Plain values without padding surprises: compare block by block.
    return a.dxf.inputTopYtoZ == b.dxf.inputTopYtoZ && a.dxf.inputArcType == b.dxf.inputArcType &&
           a.dxf.inputArcSegmentationAngle == b.dxf.inputArcSegmentationAngle &&
           a.dxf.outputTopZtoY == b.dxf.outputTopZtoY &&
           a.dxf.outputSDivSurfaceByLattice == b.dxf.outputSDivSurfaceByLattice &&
           a.dae.inputTopYtoZ == b.dae.inputTopYtoZ &&
           a.dae.inputPolygonsByTMesh == b.dae.inputPolygonsByTMesh &&
           a.dae.inputMakeBlock == b.dae.inputMakeBlock &&
           a.dae.outputTopZtoY == b.dae.outputTopZtoY &&
           a.dae.outputSDivSurfaceByLattice == b.dae.outputSDivSurfaceByLattice &&
           a.stl.inputTopYtoZ == b.stl.inputTopYtoZ && a.stl.outputTopZtoY == b.stl.outputTopZtoY &&
           a.stl.outputBinary == b.stl.outputBinary &&
           a.stl.outputSDivSurfaceByLattice == b.stl.outputSDivSurfaceByLattice &&
           a.iges.inputTopYtoZ == b.iges.inputTopYtoZ &&
           a.iges.outputTopZtoY == b.iges.outputTopZtoY && a.iges.outputUnit == b.iges.outputUnit &&
           a.iges.outputSDivSurfaceByLattice == b.iges.outputSDivSurfaceByLattice &&
           a.threeDs.inputTopYtoZ == b.threeDs.inputTopYtoZ &&
           a.threeDs.outputTopZtoY == b.threeDs.outputTopZtoY &&
           a.threeDs.outputSDivSurfaceByLattice == b.threeDs.outputSDivSurfaceByLattice &&
           a.obj.inputTopYtoZ == b.obj.inputTopYtoZ &&
           a.obj.inputPolygonsByTMesh == b.obj.inputPolygonsByTMesh &&
           a.wrl.inputTopYtoZ == b.wrl.inputTopYtoZ &&
           a.wrl.inputPolygonsByTMesh == b.wrl.inputPolygonsByTMesh &&
           a.wrl.outputTopZtoY == b.wrl.outputTopZtoY &&
           a.wrl.outputSDivSurfaceByLattice == b.wrl.outputSDivSurfaceByLattice;
}

// The blocks below share one pattern: load the defaults, edit the form, store, check the stored
// values, then put the form's own block back to its defaults. If the options now equal the
// untouched defaults, the store changed nothing in another block.
TEST(ExchangeOptionFormsTest, InputFormsEditTheirOwnBlock) {
    const QxExchangeOptions defaults;
    {
        QxExchangeOptions options;
        QxReadDxfSetupForm form;
        form.load(options);
        EXPECT_EQ(form.arcType, 0);
        EXPECT_EQ(form.arcSegmentationAngle, 10.0f);
        form.arcType = 1;
        form.arcSegmentationAngle = 500.0f; // any float is taken
        form.topYtoZ = true;
        form.store(options);
        EXPECT_EQ(options.dxf.inputArcType, 1);
        // 500 is exact both as float and as double, so the comparison needs no tolerance.
        EXPECT_EQ(options.dxf.inputArcSegmentationAngle, 500.0);
        EXPECT_TRUE(options.dxf.inputTopYtoZ);
        // Resetting just the DXF block leaves a stray write to another block in place for
        // sameOptions to find.
        options.dxf = defaults.dxf;
        EXPECT_TRUE(sameOptions(options, defaults));
    }
    {
        QxExchangeOptions options;
        QxReadColladaSetupForm form;
        form.load(options);
        form.polygonsByTMesh = form.topYtoZ = form.makeBlock = true;
        form.store(options);
        EXPECT_TRUE(options.dae.inputPolygonsByTMesh && options.dae.inputTopYtoZ &&
                    options.dae.inputMakeBlock);
        options.dae = defaults.dae;
        EXPECT_TRUE(sameOptions(options, defaults));
    }
    for (const auto format :
         {QxReadPolygonSetupForm::Format::vrml, QxReadPolygonSetupForm::Format::obj}) {
        QxExchangeOptions options;
        QxReadPolygonSetupForm form;
        // One form class serves both formats, so the format is set before load and store, which
        // depend on it to pick the wrl or the obj block.
        form.format = format;
        form.load(options);
        EXPECT_TRUE(form.topYtoZ); // OBJ and VRML turn Y-up files by default
        form.topYtoZ = false;
        form.polygonsByTMesh = true;
        form.store(options);
        // The two edits are split between the branches: the VRML pass checks that the cleared turn
        // arrives, the OBJ pass that the mesh flag does.
        if (format == QxReadPolygonSetupForm::Format::vrml) {
            EXPECT_FALSE(options.wrl.inputTopYtoZ);
            options.wrl = defaults.wrl;
        } else {
            EXPECT_TRUE(options.obj.inputPolygonsByTMesh);
            options.obj = defaults.obj;
        }
        EXPECT_TRUE(sameOptions(options, defaults));
    }
}

TEST(ExchangeOptionFormsTest, CommonInputDialogCaptionsAndBlocks) {
    using Common = QxReadFileCommonSetupForm;
    // The format given to the constructor decides both the caption and the block that store
    // writes, so each row checks the two together.
    const struct {
        Common::Format format;
        const char16_t* caption;
    } cases[] = {
        {Common::Format::threeDs, u"3DSファイル読み込みの設定"},
        {Common::Format::stl, u"STLファイル読み込みの設定"},
        {Common::Format::iges, u"IGESファイル読み込みの設定"},
    };
    for (const auto& c : cases) {
        QxExchangeOptions options;
        Common form(c.format);
        EXPECT_EQ(form.caption, c.caption);
        form.load(options);
        // These three formats start without the turn, unlike OBJ and VRML, so a true value found
        // after store must have come from the form.
        EXPECT_FALSE(form.topYtoZ);
        form.topYtoZ = true;
        form.store(options);
        // The last arm stands for IGES, so a format added to the table needs its own arm here.
        const bool stored = c.format == Common::Format::threeDs ? options.threeDs.inputTopYtoZ
                            : c.format == Common::Format::stl   ? options.stl.inputTopYtoZ
                                                                : options.iges.inputTopYtoZ;
        EXPECT_TRUE(stored) << static_cast<int>(c.format);
    }
}

// The STL, VRML and IGES forms work in turn on one options object, so edits stored by an earlier
// form are still there when a later one loads.
TEST(ExchangeOptionFormsTest, OutputFormsEditTheirFormatsBlock) {
    QxExchangeOptions options;
    QxWriteFileSetupForm stl(QxExportOptionDialog::stl);
    stl.load(options);
    EXPECT_EQ(stl.stlFormat, 0); // binary by default
    // The form holds a choice number where the options hold a flag: 0 stands for binary output,
    // and 1 is stored as outputBinary false.
    stl.stlFormat = 1;
    stl.topZtoY = true;
    stl.store(options);
    EXPECT_FALSE(options.stl.outputBinary);
    EXPECT_TRUE(options.stl.outputTopZtoY);
    // topZtoY is a member shared by the output dialogs, so this checks that the STL form did not
    // write it to the 3DS block.
    EXPECT_FALSE(options.threeDs.outputTopZtoY);

    QxWriteFileSetupForm vrml(QxExportOptionDialog::vrml);
    vrml.load(options);
    EXPECT_TRUE(vrml.topZtoY); // VRML writes Y-up by default

    QxWriteFileSetupForm iges(QxExportOptionDialog::iges);
    // Load and store use different units: 2 must reach the form from the options, and 1 must then
    // replace it.
    options.iges.outputUnit = 2;
    iges.load(options);
    EXPECT_EQ(iges.igesUnit, 2);
    iges.igesUnit = 1;
    iges.writeSDivSurfaceByLattice = true;
    iges.store(options);
    EXPECT_EQ(options.iges.outputUnit, 1);
    EXPECT_TRUE(options.iges.outputSDivSurfaceByLattice);

    for (const auto dialog : {QxExportOptionDialog::dxf, QxExportOptionDialog::collada,
                              QxExportOptionDialog::threeDs}) {
        // Fresh options are needed for each dialog, since the STL turn was already switched on in
        // the object above and would fail the last check.
        QxExchangeOptions fresh;
        QxWriteFileSetupForm form(dialog);
        form.load(fresh);
        form.topZtoY = true;
        form.store(fresh);
        const bool stored = dialog == QxExportOptionDialog::dxf       ? fresh.dxf.outputTopZtoY
                            : dialog == QxExportOptionDialog::collada ? fresh.dae.outputTopZtoY
                                                                      : fresh.threeDs.outputTopZtoY;
        EXPECT_TRUE(stored);
        EXPECT_FALSE(fresh.stl.outputTopZtoY);
    }
}

TEST(ExchangeOptionFormsTest, OpenFilterTypesMapToTheirDialogs) {
    // The position in the table is the filter type: 3 to 9 have a dialog, while 0 to 2 and 10 have
    // none. The loop bound below must grow with the table, or new entries stay untested.
    const QxReadOptionDialog expected[] = {
        QxReadOptionDialog::none, QxReadOptionDialog::none,    QxReadOptionDialog::none,
        QxReadOptionDialog::dxf,  QxReadOptionDialog::collada, QxReadOptionDialog::threeDs,
        QxReadOptionDialog::vrml, QxReadOptionDialog::obj,     QxReadOptionDialog::stl,
        QxReadOptionDialog::iges, QxReadOptionDialog::none,
    };
    for (int type = 0; type <= 10; ++type)
        EXPECT_EQ(readOptionDialogForType(type), expected[type]) << type;
}

TEST(ReadErrorImageNamesTest, FinisherShowsTheNamesOnce) {
    std::vector<std::vector<std::u16string>> shown;
    // The lambda stands in for the dialog and copies the names of each form it is given, so the
    // size of shown counts the calls.
    setReadErrorImageNamesDialog(
        [&](const QxReadErrorImageNamesForm& form) { shown.push_back(form.names); });
    std::any data = QxReadImageErrors{{u"a.png", u"木.jpg"}};
    std::vector<QxModelFigure*> figures;
    // Declared before the document, so the folder is destroyed after the document whose autosave
    // path lies in it.
    WqzTestFolder folder;
    CMy3DViewDoc document(folder.file("autosave"));
    // The context is built once and reused. The later steps assign to data and pass the same
    // finish again, so they count on it referring to data rather than holding a copy.
    QxReadFinishContext finish{document, figures, data};
    finishReadImageErrors(finish);
    // ASSERT stops the test here, because the next line would index an empty vector if nothing had
    // been shown.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (std::vector<std::u16string>{u"a.png", u"木.jpg"}));

    // No names, or other reader data: nothing shown.
    data = QxReadImageErrors{};
    finishReadImageErrors(finish);
    // The any now holds an int, which the finisher has to pass over without throwing.
    data = 42;
    finishReadImageErrors(finish);
    // shown was not cleared, so a size of 1 means that neither later call added an entry.
    EXPECT_EQ(shown.size(), 1u);
    // The lambda refers to the local shown, so it is taken out before shown goes out of scope; a
    // later call would otherwise use a dangling reference.
    setReadErrorImageNamesDialog({});
}

} // namespace
