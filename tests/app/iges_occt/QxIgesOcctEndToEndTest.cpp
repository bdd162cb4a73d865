// IGES from and to Open CASCADE through the started program's menus: File >
// "読み込み(R)..." with the IGES type, whose "設定..." turns the file's Y-up
// axis to Z-up, imports an OCCT-written box solid and B-spline curve as six
// trimmed surface figures and a curve figure, turned; "書き出し(&U)" >
// "IGES(&I)..." in inch writes a file whose Global section declares inch and
// which OCCT reads back with six faces; Undo takes the import away.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/dialogs/QxFileIODlg.h"
#include "app/QxMainMenu.h"
#include "app/dialogs/QxImportPositionDlg.h"
#include "document/CMy3DViewDoc.h"
#include "exchange/QxFileMenuCommands.h"
#include "exchange/iges/QxIgesExportCommand.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "nurbs/QxNurbsCurve.h"
#include "tests/app/exchange_startup_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/QxCommandRegistry.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <Geom_BSplineCurve.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The B-spline curve's poles, in the file's (Y-up) frame.
const std::array<gp_Pnt, 5> igesOcctCurvePoles = {gp_Pnt(0, 0, 0), gp_Pnt(1, 2, 0),
                                                  gp_Pnt(2, -1, 1), gp_Pnt(3, 1, 2),
                                                  gp_Pnt(4, 0, 0)};

// Writes a 1 × 2 × 3 box solid at (1, 10, 100) in B-rep mode and a cubic
// B-spline curve, in mm.
void igesOcctWriteBoxAndCurve(const std::string& path) {
    IGESControl_Controller::Init();
    IGESControl_Writer writer("MM", 1);
    writer.AddShape(BRepPrimAPI_MakeBox(gp_Pnt(1, 10, 100), 1.0, 2.0, 3.0).Shape());
    TColgp_Array1OfPnt poles(1, 5);
    for (int i = 0; i < 5; ++i)
        poles(i + 1) = igesOcctCurvePoles[static_cast<std::size_t>(i)];
    TColStd_Array1OfReal knots(1, 3);
    knots(1) = 0;
    knots(2) = 0.4;
    knots(3) = 1;
    TColStd_Array1OfInteger mults(1, 3);
    mults(1) = 4;
    mults(2) = 1;
    mults(3) = 4;
    writer.AddGeom(new Geom_BSplineCurve(poles, knots, mults, 3));
    writer.ComputeModel();
    ASSERT_TRUE(writer.Write(path.c_str()));
}

// The box (max x, y, z, min x, y, z) of a surface figure's triangles.
void igesOcctGrowByTriangles(const QxNurbsSurfaceFigure& f, std::array<double, 6>& box) {
    for (int i = 0; i < f.getTriangleCount(); ++i) {
        Qx3DPoint c[3], n[3];
        if (!f.getTriangle(i, c, n))
            continue;
        for (const Qx3DPoint& p : c) {
            const double v[3] = {p.x, p.y, p.z};
            for (int k = 0; k < 3; ++k) {
                box[static_cast<std::size_t>(k)] = std::max(box[static_cast<std::size_t>(k)], v[k]);
                box[static_cast<std::size_t>(3 + k)] =
                    std::min(box[static_cast<std::size_t>(3 + k)], v[k]);
            }
        }
    }
}

struct IgesOcctReadBack {
    bool read = false;
    int faces = 0;
};

IgesOcctReadBack igesOcctReadFaces(const std::string& path) {
    IgesOcctReadBack out;
    IGESControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
        return out;
    out.read = true;
    reader.TransferRoots();
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(reader.OneShape(), TopAbs_FACE, faces);
    out.faces = faces.Extent();
    return out;
}

class IgesOcctEndToEndTest : public ExchangeStartupFixture {};

TEST_F(IgesOcctEndToEndTest, OcctSolidImportsTurnedExportsInInchAndUndoes) {
    start();
    CMainFrame& frame = *app.mainFrame;
    CMy3DViewDoc& document = *app.document;
    const std::string occtPath = folder_.file("occt-box.igs");
    igesOcctWriteBoxAndCurve(occtPath);

    // File > 読み込み(R)...: the IGES type, its options, the file, then the
    // placement dialog keeping the file's position.
    QAction* import = menuWalk::placedItem(frame, QxFileCommand::import);
    ASSERT_NE(import, nullptr);
    ImportDialogAnswer answer(9, QString::fromStdString(occtPath), QStringLiteral("744"),
                              [](QWidget* options) {
                                  auto* check = options->findChild<QCheckBox*>(QStringLiteral("2354"));
                                  ASSERT_NE(check, nullptr);
                                  EXPECT_EQ(check->text(), QStringLiteral("上方向をＹ軸からＺ軸に変更"));
                                  check->setChecked(true);
                              });
    ASSERT_TRUE(menuWalk::choose(frame, *import));
    ASSERT_TRUE(answer.fileAnswered());
    ASSERT_TRUE(answer.optionsAnswered());
    EXPECT_EQ(answer.optionsCaption, QStringLiteral("IGESファイル読み込みの設定"));
    EXPECT_TRUE(answer.placementAnswered());
    EXPECT_TRUE(document.exchangeOptions.iges.inputTopYtoZ);

    // Six trimmed surfaces and one curve, every point turned (x, y, z) ->
    // (z, x, y).
    std::vector<QxNurbsSurfaceFigure*> surfaces;
    std::vector<QxNurbsCurveFigure*> curves;
    for (QxModelFigure* figure : document.getFigureList()) {
        if (auto* s = dynamic_cast<QxNurbsSurfaceFigure*>(figure))
            surfaces.push_back(s);
        else if (auto* c = dynamic_cast<QxNurbsCurveFigure*>(figure))
            curves.push_back(c);
    }
    EXPECT_EQ(document.getFigureList().size(), 7u);
    ASSERT_EQ(surfaces.size(), 6u);
    ASSERT_EQ(curves.size(), 1u);
    std::array<double, 6> box{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL, HUGE_VAL};
    for (QxNurbsSurfaceFigure* s : surfaces) {
        ASSERT_NE(s->getSurface(), nullptr);
        ASSERT_GT(s->getTriangleCount(), 0);
        std::vector<QxNurbsCurve*> trims;
        std::vector<QxBSplineCurve*> parameterTrims;
        s->getTrimCurves(trims, parameterTrims);
        EXPECT_FALSE(trims.empty()) << "a face arrives trimmed";
        igesOcctGrowByTriangles(*s, box);
    }
    // The file's box x 1…2, y 10…12, z 100…103, turned.
    const std::array<double, 6> turnedBox{103, 2, 12, 100, 1, 10};
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_NEAR(box[k], turnedBox[k], 0.05) << k;
    const QxNurbsCurve* curve = curves[0]->getCurve();
    ASSERT_NE(curve, nullptr);
    Qx3DPoint start, end;
    ASSERT_TRUE(curve->getPosition3D(curve->getKnotVector()[3], start));
    ASSERT_TRUE(curve->getPosition3D(curve->getKnotVector()[curve->getKnotVector().size() - 4], end));
    const gp_Pnt& first = igesOcctCurvePoles.front();
    const gp_Pnt& last = igesOcctCurvePoles.back();
    EXPECT_NEAR((start - Qx3DPoint(first.Z(), first.X(), first.Y())).length(), 0.0, 1e-6);
    EXPECT_NEAR((end - Qx3DPoint(last.Z(), last.X(), last.Y())).length(), 0.0, 1e-6);

    // 書き出し(&U) > IGES(&I)... with "設定..." set to inch.
    document.updateFigureStatistics();
    QAction* exportIges = menuWalk::placedItem(frame, kFileExportIgesCommand);
    ASSERT_NE(exportIges, nullptr);
    ASSERT_TRUE(frame.commands().state(kFileExportIgesCommand).enabled);
    ExportSaveDialogAnswer save(QString::fromStdString(folder_.file("ours")), [](QWidget* options) {
        auto* unit = options->findChild<QComboBox*>(QStringLiteral("2333"));
        ASSERT_NE(unit, nullptr);
        unit->setCurrentIndex(2);
        EXPECT_EQ(unit->currentText(), QStringLiteral("inch"));
    });
    ASSERT_TRUE(menuWalk::choose(frame, *exportIges));
    ASSERT_TRUE(save.saveAnswered());
    ASSERT_TRUE(save.optionsAnswered());
    EXPECT_EQ(save.optionsCaption, QStringLiteral("IGES書き出しの設定"));
    EXPECT_EQ(document.exchangeOptions.iges.outputUnit, 2);

    const std::string written = folder_.file("ours.igs");
    std::ifstream in(written, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Global parameters 13 … 15: scale 1, unit flag 1, unit name "INCH".
    EXPECT_NE(text.str().find(",1,1,4HINCH,"), std::string::npos) << text.str().substr(0, 400);
    const IgesOcctReadBack back = igesOcctReadFaces(written);
    ASSERT_TRUE(back.read);
    EXPECT_EQ(back.faces, 6);
    ASSERT_FALSE(app.recentFiles.entries().empty());
    EXPECT_EQ(app.recentFiles.entries().front(), written);

    // Edit > Undo takes the import away.
    QAction* undo = menuWalk::placedItem(frame, QxFrameCommand::undo);
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(menuWalk::choose(frame, *undo));
    EXPECT_TRUE(document.getFigureList().empty());
    document.setModified(false);
}

} // namespace
