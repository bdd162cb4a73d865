// The pose commands on a real document with the recording view manager and
// scripted prompts: save and load through a ".kps" file with joints matched
// by kind and name, the refusals, reset by the list's selection with the
// bone chain above, and one history entry each that undo takes back.

#include "figures/groups/QxJointStateUndoRecord.h"
#include "operations/QxPoseCommands.h"
#include "operations/QxPoseFile.h"
#include "tests/operations/group_list_test_support.h"

#include <fstream>

namespace {

class PoseCommandsTest : public GroupListFixture {
protected:
    // `applyPose` receives a bare pointer without a length, so the vector must hold as many values
    // as the joint's kind takes: in these tests two for kind 4 and one for kinds 1, 2 and 3.
    // Posing this way leaves no history entry.
    static void pose(QxGroupNode* joint, std::vector<double> values) {
        joint->applyPose(values.data());
    }
    std::string path(const char* name) const { return root.file(name); }
    // Saves the node's pose to `file` through the command.
    void save(QxGroupNode* node, const std::string& file) {
        // The commands act on the document's current node and ask for the path while they run, so
        // both must be set before the call.
        document->setCurrentGroupNode(node);
        prompts.savePaths.push_back(file);
        onSavePose(*document);
    }
    void load(QxGroupNode* node, const std::string& file) {
        document->setCurrentGroupNode(node);
        prompts.openPath.push_back(file);
        onLoadPose(*document);
    }
};

TEST_F(PoseCommandsTest, SavedPoseComesBackThroughLoadAsOneEntryThatUndoTakesBack) {
    QxGroupNode* top = addNode(u"top", 0);
    QxGroupNode* arm = addNode(u"arm", 2, top, true);
    QxGroupNode* hand = addNode(u"hand", 4, arm, true);
    const int member = addMemberPoint(hand, {1, 0, 0});
    pose(arm, {0.5});
    pose(hand, {0.25, 0.75});
    // Taken while the saved pose is in force, to check later that the bound point, and not just
    // the joint values, comes back.
    const std::vector<Qx3DPoint> posed = vertices(member);

    save(top, path("a.kps"));
    EXPECT_EQ(prompts.saveFilters.back(), u"姿勢ファイル(*.kps)|*.kps||");
    EXPECT_EQ(views.groupListSelection, std::vector<QxGroupNode*>{top});
    // Saving only reads the pose, so it leaves no history entry.
    EXPECT_EQ(historyCount(), 0);
    EXPECT_EQ(document->currentGroupNode(), top);

    // Moves the joints away from the saved pose; otherwise a load that did nothing would pass.
    pose(arm, {0.0});
    pose(hand, {0.0, 0.0});
    // Cleared so that the count below covers the load alone.
    views.announcedJoints.clear();
    load(top, path("a.kps"));
    EXPECT_EQ(prompts.openFilters.back(), u"姿勢ファイル(*.kps)|*.kps||");
    // 0.5, 0.25 and 0.75 are exact in single precision too, so exact comparison holds even for a
    // value that went through a float.
    EXPECT_EQ(arm->values.at(0), static_cast<double>(0.5f));
    EXPECT_EQ(hand->values, (std::vector<double>{0.25, 0.75}));
    EXPECT_EQ(historyCount(), 1);
    EXPECT_EQ(lastRecordName(), u"姿勢の読み込み");
    ASSERT_EQ(views.announcedJoints.size(), 1u);
    // Both joints are announced in one batch, not one after the other.
    EXPECT_EQ(views.announcedJoints[0].size(), 2u);
    for (std::size_t i = 0; i < posed.size(); ++i)
        motion_test::expectNear(vertices(member)[i], posed[i], 1e-6);

    ASSERT_TRUE(document->undoHistory().undoLastEdit());
    // Undo returns to the zero pose that was in force just before the load.
    EXPECT_EQ(arm->values.at(0), 0.0);
    EXPECT_EQ(hand->values, (std::vector<double>{0.0, 0.0}));
    ASSERT_TRUE(document->undoHistory().redoNextEdit());
    EXPECT_EQ(hand->values, (std::vector<double>{0.25, 0.75}));
}

TEST_F(PoseCommandsTest, FileChildrenTakeTheSameKindWithTheLongestCommonPrefixEarlierFirst) {
    struct Case {
        const char* what;
        std::vector<std::u16string> targets; // rotate joints under the root, in order
        std::u16string fileChild;
        int posedIndex;
    };
    // The common prefix is counted in characters. For "armL", the target "arm" shares 3 and "armL"
    // shares 4, so the second wins. For "ar", both "armL" and "arm" share 2, so the earlier wins
    // although "arm" is nearer in length.
    const Case cases[] = {
        {"no common prefix: the first", {u"x1", u"y2"}, u"arm", 0},
        {"longest prefix", {u"arm", u"armL"}, u"armL", 1},
        {"equal prefixes: the earlier", {u"armL", u"arm"}, u"ar", 0},
        {"equal and longer: the earlier", {u"hand", u"handle"}, u"hand", 0},
    };
    for (const Case& c : cases) {
        // The file: a group with one rotate joint at 1.0.
        QxGroupNode fileRoot(u"root", 0);
        QxGroupNode fileChild(c.fileChild, 2);
        fileRoot.addChild(&fileChild);
        fileChild.setParent(&fileRoot);
        const double one = 1.0;
        fileChild.setJointParameters(&one);
        ASSERT_TRUE(QxPoseFile::write(path("match.kps"), fileRoot));

        // The file's root is called "root" and this one "target", yet the load succeeds: the roots
        // need the same kind, not the same name.
        QxGroupNode* target = addNode(u"target", 0);
        std::vector<QxGroupNode*> children;
        // Placed ahead of the rotate joints, so it would win the "no common prefix" case if kinds
        // were not compared.
        addNode(u"mover", 1, target); // another kind never matches
        for (const std::u16string& name : c.targets)
            children.push_back(addNode(name, 2, target));
        load(target, path("match.kps"));
        // Exactly one child takes the 1.0 from the file; the others must stay at 0.0.
        for (std::size_t i = 0; i < children.size(); ++i)
            EXPECT_EQ(children[i]->values.at(0), static_cast<int>(i) == c.posedIndex ? 1.0 : 0.0)
                << c.what << " " << i;
    }
}

TEST_F(PoseCommandsTest, RefusedLoadsChangeNothingAndLeaveNoEntry) {
    QxGroupNode* joint = addNode(u"joint", 2);
    QxGroupNode* group = addNode(u"group", 0);
    save(joint, path("joint.kps"));
    {
        // The inner block closes the stream, so the text is on disk before the load reads it.
        std::ofstream junk(path("junk.kps"), std::ios::binary);
        junk << "not a pose";
    }
    struct Case {
        QxGroupNode* target;
        std::string file;
        std::u16string message;
    };
    // The first file is valid but its root is of kind 2 while the target is of kind 0. A damaged
    // file and a missing one give the same message.
    const Case cases[] = {
        {group, path("joint.kps"), u"ファイル内の根元の関節のタイプが、指定した関節と異なります。"},
        {joint, path("junk.kps"), u"ファイルが壊れているか、姿勢ファイルではありません。"},
        {joint, path("missing.kps"), u"ファイルが壊れているか、姿勢ファイルではありません。"},
    };
    for (const Case& c : cases) {
        prompts.errors.clear();
        load(c.target, c.file);
        ASSERT_EQ(prompts.errors.size(), 1u);
        EXPECT_EQ(prompts.errors[0], c.message);
        EXPECT_EQ(historyCount(), 0);
    }
    // Cancelled dialogs do nothing at all.
    prompts.failOnUnscripted = false;
    document->setCurrentGroupNode(joint);
    onLoadPose(*document);
    onSavePose(*document);
    EXPECT_EQ(historyCount(), 0);
}

TEST_F(PoseCommandsTest, SaveThatCannotWriteSaysSoAndKeepsTheOldFile) {
    QxGroupNode* joint = addNode(u"joint", 2);
    save(joint, path("folder-is-a-file.kps"));
    // Uses an existing file as if it were a folder, so the write must fail without depending on
    // access rights.
    save(joint, path("folder-is-a-file.kps") + "/pose.kps");
    // One error in total, so the first save went through and only the second was refused.
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors[0], u"ファイルの書き出しに失敗しました。");
    std::vector<std::unique_ptr<QxGroupNode>> nodes;
    EXPECT_EQ(QxPoseFile::read(path("folder-is-a-file.kps"), nodes), QxPoseFile::readOk);
}

TEST_F(PoseCommandsTest, ResetTakesTheBoneChainAboveABoneJointAndOnlyTheSubtreeOtherwise) {
    QxGroupNode* top = addNode(u"top", 2, nullptr, true);
    QxGroupNode* bone = addNode(u"bone", 2, top, true);
    QxGroupNode* scale = addNode(u"scale", 3, bone, false);
    QxGroupNode* below = addNode(u"below", 1, scale, false);
    pose(top, {0.5});
    pose(bone, {0.5});
    pose(scale, {3.0});
    pose(below, {2.0});

    document->setCurrentGroupNode(scale);
    onResetPose(*document);
    // A scale joint rests at 1.0, the others here at 0.0. `scale` is no bone, so the reset goes
    // downwards only and `bone` keeps its 0.5.
    EXPECT_EQ(scale->values.at(0), 1.0);
    EXPECT_EQ(below->values.at(0), 0.0);
    EXPECT_EQ(bone->values.at(0), 0.5);
    EXPECT_EQ(views.groupListSelection, std::vector<QxGroupNode*>{scale});
    EXPECT_EQ(lastRecordName(), u"姿勢の初期化");

    // The first reset cleared these two; posing them again lets the second reset show that it
    // reaches below the bone as well as above it.
    pose(scale, {3.0});
    pose(below, {2.0});
    views.groupListSelection.clear();
    document->setCurrentGroupNode(bone);
    onResetPose(*document);
    EXPECT_EQ(top->values.at(0), 0.0);
    EXPECT_EQ(bone->values.at(0), 0.0);
    EXPECT_EQ(scale->values.at(0), 1.0);
    EXPECT_EQ(below->values.at(0), 0.0);
    EXPECT_EQ(historyCount(), 2);

    ASSERT_TRUE(document->undoHistory().undoLastEdit());
    EXPECT_EQ(top->values.at(0), 0.5);
    EXPECT_EQ(bone->values.at(0), 0.5);
    // One undo takes back the second reset alone, so the values are those posed just before it,
    // 3.0 and 2.0, and not the rest values left by the first.
    EXPECT_EQ(scale->values.at(0), 3.0);
    EXPECT_EQ(below->values.at(0), 2.0);
}

TEST_F(PoseCommandsTest, ResetFollowsTheListSelectionOnlyWhenItHoldsTheCurrentJoint) {
    QxGroupNode* a = addNode(u"a", 2);
    QxGroupNode* b = addNode(u"b", 2);
    QxGroupNode* c = addNode(u"c", 2);
    for (QxGroupNode* node : {a, b, c})
        pose(node, {0.5});

    // The selection holds the current joint `b`, so `a` is reset along with it while `c` keeps its
    // pose.
    views.groupListSelection = {a, b};
    document->setCurrentGroupNode(b);
    onResetPose(*document);
    EXPECT_EQ(a->values.at(0), 0.0);
    EXPECT_EQ(b->values.at(0), 0.0);
    EXPECT_EQ(c->values.at(0), 0.5);

    // `a` is posed again so that a reset wrongly following the selection would show. The current
    // joint `c` is not in the selection, so only `c` is reset and the selection becomes `c` alone.
    pose(a, {0.5});
    views.groupListSelection = {a, b};
    document->setCurrentGroupNode(c);
    onResetPose(*document);
    EXPECT_EQ(a->values.at(0), 0.5);
    EXPECT_EQ(c->values.at(0), 0.0);
    EXPECT_EQ(views.groupListSelection, std::vector<QxGroupNode*>{c});

    // Without a current joint nothing happens.
    document->setCurrentGroupNode(nullptr);
    // Compared with the count just before the call, because the resets above have already left
    // entries.
    const int before = historyCount();
    onResetPose(*document);
    EXPECT_EQ(historyCount(), before);
}

} // namespace
