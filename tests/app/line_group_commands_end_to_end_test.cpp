// Line, polyline and group commands in the program started by its own
// start-up: figures are selected by clicks in the main view, the menus cut
// two crossing segments, fill a closed square with triangles, group figures
// under a typed name and delete a joint figure; Undo of every entry through
// the Edit menu then gives back a document that saves to the very bytes the
// opened fixture saved to.

#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxPointList.h"
#include "tests/app/document_command_end_to_end_support.h"
#include "view/QxSelectionForms.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Where the fixture's figures lie (all apart from one another in the view).
const Qx3DPoint lineGroupSegmentA0(-14, -2, 0);
const Qx3DPoint lineGroupSegmentA1(-10, 2, 0);
const Qx3DPoint lineGroupSegmentB0(-14, 2, 0);
const Qx3DPoint lineGroupSegmentB1(-10, -2, 0);
const Qx3DPoint lineGroupSquareCentre(0, 0, 0);
constexpr double lineGroupSquareHalf = 2.0;
const Qx3DPoint lineGroupCubeCentre(12, 0, 0);
constexpr double lineGroupCubeHalf = 1.5;
// The joint's axis runs from here along +x, high above the cube.
const Qx3DPoint lineGroupJointPosition(11, 0, 6);
const Qx3DPoint lineGroupJointAxis(3, 0, 0);

Qx3DPoint lineGroupBetween(const Qx3DPoint& a, const Qx3DPoint& b, double t) {
    return a + (b - a) * t;
}

// The fixture: segments A and B crossing, a closed square polyline and a
// joint whose group holds a cube mesh.
void writeLineGroupFixture(const std::string& path, const std::string& autosaveFolder) {
    CMy3DViewDoc writer(autosaveFolder);
    QxMaterial* material = writer.getMaterialList().front();
    writer.addFigure(new QxLineSegmentFigure({lineGroupSegmentA0, lineGroupSegmentA1}, material));
    writer.addFigure(new QxLineSegmentFigure({lineGroupSegmentB0, lineGroupSegmentB1}, material));
    const double h = lineGroupSquareHalf;
    const Qx3DPoint& c = lineGroupSquareCentre;
    QxPointListShape square;
    square.setPoints({c + Qx3DPoint(-h, -h, 0), c + Qx3DPoint(h, -h, 0), c + Qx3DPoint(h, h, 0),
                      c + Qx3DPoint(-h, h, 0), c + Qx3DPoint(-h, -h, 0)});
    writer.addFigure(new QxPolylineFigure(square, material));

    auto* node = new QxGroupNode(u"腕", 1);
    writer.getGroupList().push_back(node);
    node->position = lineGroupJointPosition;
    node->setJointAxis(lineGroupJointAxis);
    node->updateTransforms();
    QxTriangleMeshFigure* cube =
        endToEnd::makeCubeFigure(lineGroupCubeCentre, lineGroupCubeHalf, material);
    writer.addFigure(cube);
    node->addMember(cube, false);
    writer.addFigure(new QxJointFigure(*node));
    writer.writeWholeDocument(path);
}

std::vector<QxModelFigure*> lineGroupFiguresOfType(CMy3DViewDoc& doc, int type) {
    std::vector<QxModelFigure*> found;
    for (QxModelFigure* figure : doc.getFigureList())
        if (figure->getType() == type)
            found.push_back(figure);
    return found;
}

std::vector<QxModelFigure*> lineGroupSelected(CMy3DViewDoc& doc) {
    std::vector<QxModelFigure*> found;
    for (QxModelFigure* figure : doc.getFigureList())
        if (figure->isSelected())
            found.push_back(figure);
    return found;
}

class LineGroupCommandsEndToEndExclusiveDisplayTest : public documentEndToEnd::StartedProgram {
protected:
    ~LineGroupCommandsEndToEndExclusiveDisplayTest() override {
        rememberedSelectionOptions() = QxRememberedSelectionOptions{};
    }
};

TEST_F(LineGroupCommandsEndToEndExclusiveDisplayTest,
       CutsFillsGroupsDeletesAJointAndUndoesBackToTheSavedBytes) {
    const std::string path = folder.file("lines.kme");
    writeLineGroupFixture(path, folder.file("writer-autosave"));
    start(path);
    CMy3DViewDoc& doc = this->doc();
    Qx3DView& view = mainView();
    ASSERT_EQ(doc.getFigureList().size(), 5u);
    ASSERT_EQ(lineGroupFiguresOfType(doc, kFigureTriangleMesh).size(), 1u);
    QxModelFigure* cube = lineGroupFiguresOfType(doc, kFigureTriangleMesh).front();
    QxGroupNode* joint = cube->getGroup();
    ASSERT_NE(joint, nullptr);
    const std::string fixtureCopy = folder.file("fixture-saved.kme");
    doc.writeWholeDocument(fixtureCopy);
    const std::vector<std::uint8_t> savedAtStart = readWholeFile(fixtureCopy);
    ASSERT_FALSE(savedAtStart.empty());
    documentEndToEnd::ModalAnswers dialogs;

    // Both segments by clicks (the second one added with Shift), then the
    // crossing cuts them into four.
    clickAt(view, lineGroupBetween(lineGroupSegmentA0, lineGroupSegmentA1, 0.2));
    clickAt(view, lineGroupBetween(lineGroupSegmentB0, lineGroupSegmentB1, 0.2), Qt::ShiftModifier);
    ASSERT_EQ(lineGroupSelected(doc).size(), 2u);
    EXPECT_EQ(lineGroupSelected(doc)[0]->getType(), kFigureLineSegment);
    EXPECT_EQ(lineGroupSelected(doc)[1]->getType(), kFigureLineSegment);
    ASSERT_TRUE(trigger({u"編集", u"線と面"}, u"交差計算"));
    EXPECT_EQ(newestEntry(), u"線の交差計算");
    const std::vector<QxModelFigure*> pieces = lineGroupFiguresOfType(doc, kFigureLineSegment);
    ASSERT_EQ(pieces.size(), 4u);
    const Qx3DPoint crossing = lineGroupBetween(lineGroupSegmentA0, lineGroupSegmentA1, 0.5);
    for (QxModelFigure* piece : pieces) {
        const Qx3DSegment& s = static_cast<QxLineSegmentFigure*>(piece)->getSegment();
        EXPECT_TRUE(s.getStart().equals(crossing, 1e-9) || s.getEnd().equals(crossing, 1e-9));
    }

    // The square by a click on its edge, then triangles inside it through
    // dialog 308 ("自動決定").
    clickAt(view, lineGroupSquareCentre + Qx3DPoint(0, -lineGroupSquareHalf, 0));
    ASSERT_EQ(lineGroupSelected(doc).size(), 1u);
    QxModelFigure* square = lineGroupSelected(doc).front();
    ASSERT_EQ(square->getType(), kFigurePolyline);
    dialogs.expect(QStringLiteral("ポリライン内部に三角形メッシュ作成"), [](QDialog& dialog) {
        auto* automatic = dialog.findChild<QAbstractButton*>(QStringLiteral("1467"));
        ASSERT_NE(automatic, nullptr);
        documentEndToEnd::clickIndicator(*automatic);
        EXPECT_TRUE(automatic->isChecked());
        documentEndToEnd::pressOk(dialog);
    });
    ASSERT_TRUE(trigger({u"編集", u"ポリラインから作成"}, u"内部に三角形メッシュ作成"));
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(newestEntry(), u"ポリラインの内部に面を作成");
    const std::vector<QxModelFigure*> meshes = lineGroupFiguresOfType(doc, kFigureTriangleMesh);
    ASSERT_EQ(meshes.size(), 2u);
    auto* filled = static_cast<QxTriangleMeshFigure*>(meshes.back());
    EXPECT_EQ(filled->getTriangleCount(), 2);

    // The square and its new mesh (clicked in the middle, added with Shift)
    // grouped under a name typed into dialog 242.
    clickAt(view, lineGroupSquareCentre, Qt::ShiftModifier);
    ASSERT_EQ(lineGroupSelected(doc).size(), 2u);
    EXPECT_TRUE(filled->isSelected());
    EXPECT_TRUE(square->isSelected());
    const std::size_t groupsBefore = doc.getGroupList().size();
    dialogs.expect(QStringLiteral("242"), [](QDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("1294"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), QStringLiteral("グループ2"));
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("rim"));
        EXPECT_EQ(name->text(), QStringLiteral("rim"));
        documentEndToEnd::pressOk(dialog);
    });
    ASSERT_TRUE(trigger({u"編集", u"グループ/関節"}, u"グループ化"));
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(newestEntry(), u"図形のグループ化");
    ASSERT_EQ(doc.getGroupList().size(), groupsBefore + 1);
    QxGroupNode* group = doc.getGroupList().back();
    EXPECT_EQ(group->name, u"rim");
    EXPECT_EQ(group->getMemberCount(), 2);
    EXPECT_EQ(square->getGroup(), group);
    EXPECT_EQ(filled->getGroup(), group);

    // The joint figure alone, picked with "指定の図形を選択" with its group
    // option off, then deleted: the joint goes, the cube stays ungrouped.
    ASSERT_TRUE(trigger({u"編集", u"図形の選択"}, u"指定の図形を選択"));
    QCheckBox* sameGroup = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("245") && widget->isVisible())
            sameGroup = widget->findChild<QCheckBox*>(QStringLiteral("1666"));
    ASSERT_NE(sameGroup, nullptr);
    if (sameGroup->isChecked())
        documentEndToEnd::clickIndicator(*sameGroup);
    EXPECT_FALSE(sameGroup->isChecked());
    clickAt(view, lineGroupJointPosition + lineGroupJointAxis * 0.5);
    ASSERT_EQ(lineGroupSelected(doc).size(), 1u);
    QxModelFigure* jointFigure = lineGroupSelected(doc).front();
    ASSERT_EQ(jointFigure->getType(), kFigureJoint);
    EXPECT_FALSE(cube->isSelected());
    ASSERT_TRUE(trigger({u"編集"}, u"選択された図形の削除"));
    EXPECT_EQ(newestEntry(), u"図形の削除");
    EXPECT_TRUE(lineGroupFiguresOfType(doc, kFigureJoint).empty());
    EXPECT_EQ(std::count(doc.getGroupList().begin(), doc.getGroupList().end(), joint), 0);
    EXPECT_NE(std::count(doc.getFigureList().begin(), doc.getFigureList().end(), cube), 0);
    EXPECT_EQ(cube->getGroup(), nullptr);
    EXPECT_EQ(doc.getGroupList().size(), groupsBefore);

    // Every entry undone through the Edit menu, the selections included.
    undoEverything();
    ASSERT_EQ(doc.getFigureList().size(), 5u);
    EXPECT_EQ(cube->getGroup(), joint);
    EXPECT_TRUE(lineGroupSelected(doc).empty());
    EXPECT_EQ(lineGroupFiguresOfType(doc, kFigureLineSegment).size(), 2u);
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();

    const std::vector<std::uint8_t> savedAtEnd = saveThroughFileMenu();
    EXPECT_EQ(savedAtEnd.size(), savedAtStart.size());
    EXPECT_TRUE(sameSavedDocument(savedAtEnd, savedAtStart))
        << "the saved document differs from the fixture's";
}

} // namespace
