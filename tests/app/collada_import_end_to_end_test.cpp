// A user's Collada import in the started program: File > "読み込み(R)..." with
// the Collada type, whose "設定..." (751) ticks "多角形を三角形に分割", reads a
// rig (a textured quad polylist with its picture beside it and a missing
// second picture, a two-joint chain whose lower joint turns about Z in one of
// two clips, a camera and a light) kept at the file's position; dialog 723
// offers both clips and takes the second, 749 lists the missing picture. The
// quad arrives as a textured triangle mesh under two kind-6 joints, the
// camera as an eye position, the light as a light figure, in one history step
// that Undo takes back; after a restart "設定..." still shows the tick.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/dialogs/QxFileIODlg.h"
#include "app/QxMainMenu.h"
#include "document/CMy3DViewDoc.h"
#include "exchange/QxFileMenuCommands.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/app/exchange_startup_support.h"
#include "tests/app/menu_walk_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kColladaFileType = 4;

const char* const colladaRigDocument = R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
<library_images>
<image id="wood" name="wood"><init_from>quad.png</init_from></image>
<image id="gone" name="gone"><init_from>missing.png</init_from></image>
</library_images>
<library_materials><material id="paint" name="Paint"><instance_effect url="#fx"/></material></library_materials>
<library_effects><effect id="fx"><profile_COMMON>
<newparam sid="F"><surface type="2D"><init_from>wood</init_from></surface></newparam>
<newparam sid="S"><sampler2D><source>F</source></sampler2D></newparam>
<technique sid="t"><phong><diffuse><texture texture="S" texcoord="uv"/></diffuse></phong></technique>
</profile_COMMON></effect></library_effects>
<library_geometries><geometry id="quad"><mesh>
<source id="quad-p"><float_array id="quad-p-a" count="12">0 0 0 1 0 0 1 1 0 0 1 0</float_array>
<technique_common><accessor source="#quad-p-a" count="4" stride="3"><param name="X" type="float"/>
<param name="Y" type="float"/><param name="Z" type="float"/></accessor></technique_common></source>
<source id="quad-uv"><float_array id="quad-uv-a" count="8">0 0 1 0 1 1 0 1</float_array>
<technique_common><accessor source="#quad-uv-a" count="4" stride="2"><param name="S" type="float"/>
<param name="T" type="float"/></accessor></technique_common></source>
<vertices id="quad-v"><input semantic="POSITION" source="#quad-p"/></vertices>
<polylist material="m" count="1"><input semantic="VERTEX" source="#quad-v" offset="0"/>
<input semantic="TEXCOORD" source="#quad-uv" offset="1" set="0"/><vcount>4</vcount><p>0 0 1 1 2 2 3 3</p></polylist>
</mesh></geometry></library_geometries>
<library_cameras><camera id="cam" name="Cam"><optics><technique_common><perspective>
<yfov>40</yfov><aspect_ratio>1.5</aspect_ratio><znear>0.1</znear><zfar>100</zfar>
</perspective></technique_common></optics></camera></library_cameras>
<library_lights><light id="lamp" name="Lamp"><technique_common><point><color>0.5 0.5 0.5</color></point>
</technique_common></light></library_lights>
<library_animations><animation id="turn">
<source id="turn-t"><float_array id="turn-t-a" count="2">0 1</float_array><technique_common>
<accessor source="#turn-t-a" count="2" stride="1"><param name="TIME" type="float"/></accessor></technique_common></source>
<source id="turn-a"><float_array id="turn-a-a" count="2">0 90</float_array><technique_common>
<accessor source="#turn-a-a" count="2" stride="1"><param name="ANGLE" type="float"/></accessor></technique_common></source>
<sampler id="turn-s"><input semantic="INPUT" source="#turn-t"/><input semantic="OUTPUT" source="#turn-a"/></sampler>
<channel source="#turn-s" target="lower/rotateZ.ANGLE"/></animation></library_animations>
<library_animation_clips><animation_clip id="still"/>
<animation_clip id="wave"><instance_animation url="#turn"/></animation_clip></library_animation_clips>
<library_visual_scenes><visual_scene id="scene">
<node id="upper" name="upper" type="JOINT"><rotate sid="rotateZ">0 0 1 0</rotate>
<node id="lower" name="lower" type="JOINT"><translate>1 0 0</translate><rotate sid="rotateZ">0 0 1 0</rotate>
<instance_geometry url="#quad"><bind_material><technique_common>
<instance_material symbol="m" target="#paint"/></technique_common></bind_material></instance_geometry>
</node></node>
<node id="eye"><translate>0 -10 2</translate><instance_camera url="#cam"/></node>
<node id="bulb"><translate>0 0 5</translate><instance_light url="#lamp"/></node>
</visual_scene></library_visual_scenes>
<scene><instance_visual_scene url="#scene"/></scene>
</COLLADA>
)";

template <typename Figure> std::vector<Figure*> figuresOf(CMy3DViewDoc& document) {
    std::vector<Figure*> found;
    for (QxModelFigure* figure : document.getFigureList())
        if (auto* f = dynamic_cast<Figure*>(figure))
            found.push_back(f);
    return found;
}

class ColladaImportEndToEndTest : public ExchangeStartupFixture {};

TEST_F(ColladaImportEndToEndTest, RigImportedWithClipChoiceUndoneAndOptionKept) {
    start();
    CMainFrame& frame = *app.mainFrame;
    CMy3DViewDoc& document = *app.document;
    document.exchangeOptions.dae.inputPolygonsByTMesh = false;
    document.exchangeOptions.dae.inputTopYtoZ = false;
    const std::size_t eyesBefore = document.getEyePositions().size();

    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    ASSERT_TRUE(picture.save(QString::fromStdString(folder_.file("quad.png")), "PNG"));
    const std::string rigPath = folder_.file("rig.dae");
    {
        std::ofstream out(rigPath, std::ios::binary);
        out << colladaRigDocument;
    }

    // The clip choice, the unreadable pictures and any other message.
    QStringList clips;
    ExchangeModalAnswer clipChoice(
        [&](QWidget* modal) {
            auto* list = modal->findChild<QComboBox*>(QStringLiteral("2250"));
            auto* ok = modal->findChild<QPushButton*>(QStringLiteral("1"));
            ASSERT_TRUE(list != nullptr && ok != nullptr);
            for (int i = 0; i < list->count(); ++i)
                clips << list->itemText(i);
            list->setCurrentIndex(1);
            ok->click();
        },
        nullptr, [](QWidget* modal) { return modal->objectName() == QStringLiteral("723"); });
    QString errorCaption;
    QStringList unreadable;
    ExchangeModalAnswer imageErrors(
        [&](QWidget* modal) {
            errorCaption = modal->windowTitle();
            auto* names = modal->findChild<QListWidget*>(QStringLiteral("2357"));
            ASSERT_NE(names, nullptr);
            for (int i = 0; i < names->count(); ++i)
                unreadable << names->item(i)->text();
            modal->findChild<QPushButton*>(QStringLiteral("1"))->click();
        },
        nullptr, [](QWidget* modal) { return modal->objectName() == QStringLiteral("749"); });
    ExchangeMessageBoxAnswer unexpected;

    // File > 読み込み(R)...: the Collada type, 751's "多角形を三角形に分割", the
    // rig, and the placement keeping the file's position.
    QAction* import = menuWalk::placedItem(frame, QxFileCommand::import);
    ASSERT_NE(import, nullptr);
    ImportDialogAnswer answer(
        kColladaFileType, QString::fromStdString(rigPath), QStringLiteral("751"),
        [](QWidget* options) {
            auto* polygons = options->findChild<QCheckBox*>(QStringLiteral("2355"));
            ASSERT_NE(polygons, nullptr);
            EXPECT_EQ(polygons->text(), QStringLiteral("多角形を三角形に分割"));
            polygons->setChecked(true);
        });
    ASSERT_TRUE(menuWalk::choose(frame, *import));
    ASSERT_TRUE(answer.fileAnswered());
    ASSERT_TRUE(answer.optionsAnswered());
    EXPECT_EQ(answer.optionsCaption, QStringLiteral("Collada読み込みの設定"));
    EXPECT_TRUE(document.exchangeOptions.dae.inputPolygonsByTMesh);
    ASSERT_TRUE(endToEnd::processEventsUntil([&] { return imageErrors.answered; }));
    EXPECT_TRUE(answer.placementAnswered());
    EXPECT_TRUE(clipChoice.answered);
    EXPECT_EQ(clips, (QStringList{QStringLiteral("still"), QStringLiteral("wave")}));
    EXPECT_EQ(errorCaption, QStringLiteral("画像の読み取りエラー"));
    EXPECT_EQ(unreadable, QStringList{QStringLiteral("missing.png")});
    EXPECT_FALSE(unexpected.answered()) << unexpected.text.toStdString();

    // The quad as a triangle mesh of two triangles with the effect's material
    // and its picture.
    const auto meshes = figuresOf<QxTriangleMeshFigure>(document);
    ASSERT_EQ(meshes.size(), 1u);
    QxTriangleMeshFigure& mesh = *meshes[0];
    EXPECT_EQ(mesh.getTriangleCount(), 2);
    ASSERT_NE(mesh.getMaterial(), nullptr);
    EXPECT_EQ(mesh.getMaterial()->name, u"Paint");
    ASSERT_EQ(document.getTextureList().size(), 1u);
    EXPECT_EQ(document.getTextureList()[0]->name, u"wood");
    for (int t = 0; t < 2; ++t) {
        const QxTriangleTexCoords* coords = mesh.getTriangleTextureCoords(0, t);
        ASSERT_NE(coords, nullptr) << t;
        EXPECT_EQ(coords->texture, document.getTextureList()[0]) << t;
    }
    // Every node that holds a figure a group: the chain as two kind-6
    // joints, the lower one turning about Z in the chosen clip; the light's
    // node. The camera's node holds no figure (the camera becomes an eye
    // position): its group would be empty and is not made.
    const auto& groups = document.getGroupList();
    ASSERT_EQ(groups.size(), 3u);
    for (const QxGroupNode* group : groups)
        EXPECT_NE(group->name, u"eye");
    int joints = 0;
    int animated = 0;
    for (const QxGroupNode* group : groups) {
        if (group->name == u"upper" || group->name == u"lower") {
            ++joints;
            EXPECT_EQ(group->getKind(), 6);
        }
        const QxBSplineCurve* curve = nullptr;
        float most = 0.0f;
        float least = 0.0f;
        if (group->getAnimationCurve(5, curve, most, least) && curve != nullptr) {
            ++animated;
            EXPECT_EQ(group->name, u"lower");
        }
    }
    EXPECT_EQ(joints, 2);
    EXPECT_EQ(animated, 1);
    // The camera as an eye position, the light as a light figure.
    EXPECT_EQ(document.getEyePositions().size(), eyesBefore + 1);
    const auto lights = figuresOf<QxLightFigure>(document);
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0]->getLight().colour, 0x7f7f7fu);
    EXPECT_EQ(lights[0]->getLight().position, Qx3DPoint(0, 0, 5));

    // One history step; Undo from the Edit menu takes back what the read
    // appended to the figure, group, part, system, texture and material
    // lists (eye positions are no part of the read's record and stay).
    ASSERT_EQ(document.undoHistory().historyBox().recordEntryCount(), 1u);
    EXPECT_EQ(document.undoHistory().historyBox().recordEntry(0), u"1 ファイルの読み込み");
    const std::size_t materialsBefore = document.getMaterialList().size();
    QAction* undo = menuWalk::placedItem(frame, QxFrameCommand::undo);
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(menuWalk::choose(frame, *undo));
    EXPECT_TRUE(document.getFigureList().empty());
    EXPECT_TRUE(document.getGroupList().empty());
    EXPECT_TRUE(document.getTextureList().empty());
    EXPECT_LT(document.getMaterialList().size(), materialsBefore);
    EXPECT_EQ(document.getEyePositions().size(), eyesBefore + 1);

    // Closing the main window stores the settings.
    document.setModified(false);
    EXPECT_TRUE(frame.close());
    app.ExitInstance();

    // A restart: "設定..." of the Collada type shows the tick.
    CMy3DViewApp restarted;
    ASSERT_TRUE(restarted.InitInstance({}));
    EXPECT_TRUE(restarted.document->exchangeOptions.dae.inputPolygonsByTMesh);
    QAction* importAgain = menuWalk::placedItem(*restarted.mainFrame, QxFileCommand::import);
    ASSERT_NE(importAgain, nullptr);
    bool shownTicked = false;
    std::unique_ptr<ExchangeModalAnswer> options;
    ExchangeModalAnswer fileDialog(
        [&](QWidget* modal) {
            auto* dialog = qobject_cast<QxFileIODlg*>(modal);
            dialog->selectFileType(kColladaFileType);
            options = std::make_unique<ExchangeModalAnswer>(
                [&](QWidget* shown) {
                    auto* polygons = shown->findChild<QCheckBox*>(QStringLiteral("2355"));
                    shownTicked = polygons != nullptr && polygons->isChecked();
                    static_cast<QDialog*>(shown)->reject();
                },
                modal, [](QWidget* shown) { return shown->objectName() == QStringLiteral("751"); });
            dialog->settingsButton()->click();
            static_cast<QDialog*>(dialog)->reject();
        },
        nullptr, [](QWidget* modal) { return qobject_cast<QxFileIODlg*>(modal) != nullptr; });
    menuWalk::choose(*restarted.mainFrame, *importAgain);
    EXPECT_TRUE(fileDialog.answered);
    ASSERT_TRUE(options != nullptr && options->answered);
    EXPECT_TRUE(shownTicked);
    restarted.ExitInstance();
}

} // namespace
