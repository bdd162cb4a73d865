// The joint-state record: a compound of per-node records that announces its
// joints to the views after every undo and redo, children first.

#include "figure_test_support.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointStateUndoRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the announcements in a shared log.
class JointStateAnnouncementViews : public CoreTestViewManager {
public:
    // Holds the test's own vector by reference, so announcements and child steps land in one
    // sequence and their relative order can be compared. The vector has to outlive this object.
    explicit JointStateAnnouncementViews(std::vector<std::string>& log) : log_(log) {}
    void notifyGroupsChanged(const std::vector<QxGroupNode*>& nodes) override {
        log_.push_back("announce " + std::to_string(nodes.size()));
        // Copies the pointers, so the test can still compare which nodes were announced, and in
        // what order, after the call returns.
        announced = nodes;
    }
    std::vector<QxGroupNode*> announced;

private:
    std::vector<std::string>& log_;
};

// A child that writes its undo and redo into the log.
class JointStateLoggedChild : public QxUndoRecord {
public:
    JointStateLoggedChild(std::vector<std::string>& log, std::string tag)
        : log_(log), tag_(std::move(tag)) {}

protected:
    bool doUndo() override {
        log_.push_back("undo " + tag_);
        return true;
    }
    bool doRedo() override {
        log_.push_back("redo " + tag_);
        return true;
    }

private:
    std::vector<std::string>& log_;
    std::string tag_;
};

TEST(JointStateUndoRecordTest, UndoAndRedoRunTheChildrenThenAnnounceTheJoints) {
    struct Case {
        int children;
        std::vector<std::string> afterUndo;
        std::vector<std::string> afterRedo;
    };
    // Children are added as a, b. Undo runs them backwards (b, a) and redo forwards (a, b), with
    // the announcement last both times. The row without children shows that the announcement does
    // not depend on a child having run.
    const Case cases[] = {
        {0, {"announce 2"}, {"announce 2"}},
        {2, {"undo b", "undo a", "announce 2"}, {"redo a", "redo b", "announce 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children);
        std::vector<std::string> log;
        JointStateAnnouncementViews views(log);
        QxGroupNode first(u"first", 2);
        QxGroupNode second(u"second", 4);
        std::vector<QxGroupNode*> joints = {&first, &second};
        QxJointStateUndoRecord record(joints, &views);
        record.name = u"関節の移動";
        // Emptying the caller's vector before the undo shows that the record keeps its own list:
        // the announcement must still carry both nodes.
        joints.clear();
        if (c.children > 0) {
            record.addRecord(new JointStateLoggedChild(log, "a"));
            record.addRecord(new JointStateLoggedChild(log, "b"));
        }
        std::u16string name;
        record.getName(name);
        EXPECT_EQ(name, u"関節の移動");

        ASSERT_TRUE(record.undo());
        EXPECT_EQ(log, c.afterUndo);
        EXPECT_EQ(views.announced, (std::vector<QxGroupNode*>{&first, &second}));
        // Without this the redo comparison would also see the undo entries.
        log.clear();
        ASSERT_TRUE(record.redo());
        EXPECT_EQ(log, c.afterRedo);
    }
}

TEST(JointStateUndoRecordTest, WithoutAViewManagerItStillRestoresItsChildren) {
    std::vector<std::string> log;
    // With an empty joint list and a null view manager, undo must still succeed and run the child.
    QxJointStateUndoRecord record({}, nullptr);
    record.addRecord(new JointStateLoggedChild(log, "only"));
    ASSERT_TRUE(record.undo());
    EXPECT_EQ(log, std::vector<std::string>{"undo only"});
}

} // namespace
