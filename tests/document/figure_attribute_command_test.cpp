// The figure-attributes command: the selection split by type, the type
// dialogs in their fixed order through the installed runners, and one
// history entry "図形の属性変更" for everything confirmed.

#include "document/QxFigureAttributeCommand.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "metaball/QxMetaBallPropertyForm.h"
#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaBoxFigure.h"
#include "metaball/QxMetaBoxPropertyForm.h"
#include "figures/materials/QxMaterial.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A dialog that notes that it ran and gives a scripted answer.
template <typename Dialog, typename Form> class ScriptedDialog : public Dialog {
public:
    // Both dialogs push into the one vector passed in, so its order shows which of them ran first;
    // a log per dialog could not show that.
    ScriptedDialog(std::vector<std::string>& log, std::string name) : log_(log), name_(name) {}
    bool run(Form&, QxDocumentServices&) override {
        log_.push_back(name_);
        return accept;
    }
    // A test sets this before the command runs; false plays the part of Cancel.
    bool accept = true;

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class AttributeCommandTest : public DocumentFixture {
protected:
    // The dialogs keep a reference to log, so log has to stay declared before them: members are
    // built in declaration order and destroyed in reverse.
    AttributeCommandTest() : ballDialog(log, "ball"), boxDialog(log, "box") {
        installedDialog<QxMetaBallPropertyDialog>() = &ballDialog;
        installedDialog<QxMetaBoxPropertyDialog>() = &boxDialog;
        QxMaterial* material = document->getMaterialList().front();
        box = new QxMetaBoxFigure();
        box->setShape(new QxMetaBoxElement(
            QxMetaBlockShape{{Qx3DPoint(0, 0, 0), {0.0, 0.0, 0.0}, 1.0, 1.0}, {4.0, 6.0, 8.0}, 1.0},
            {255, 255, 255}, nullptr));
        ball = new QxMetaBallFigure();
        ball->setShape(new QxMetaBallElement({Qx3DPoint(0, 0, 0), 2.0}, {255, 255, 255}, nullptr));
        for (QxModelFigure* figure : {static_cast<QxModelFigure*>(box),
                                      static_cast<QxModelFigure*>(ball)}) {
            figure->setMaterial(material);
            document->getFigureList().push_back(figure);
            figure->addToMetaSurface(document.get());
        }
    }
    // The runner slots are reached through a function and outlast a single test. They are emptied
    // here because the dialogs they point to are members of this fixture and die with it.
    ~AttributeCommandTest() override {
        installedDialog<QxMetaBallPropertyDialog>() = nullptr;
        installedDialog<QxMetaBoxPropertyDialog>() = nullptr;
    }

    std::vector<std::string> log;
    ScriptedDialog<QxMetaBallPropertyDialog, QxMetaBallPropertyForm> ballDialog;
    ScriptedDialog<QxMetaBoxPropertyDialog, QxMetaBoxPropertyForm> boxDialog;
    QxMetaBoxFigure* box = nullptr;
    QxMetaBallFigure* ball = nullptr;
};

TEST_F(AttributeCommandTest, TypeDialogsRunInTheirOrderAndShareOneHistoryEntry) {
    struct Case {
        const char* name;
        bool ballOk;
        bool boxOk;
        int entries;
    };
    // Cancelling one type's dialog neither stops the other nor drops its result: with ball false
    // and box true, both names are logged and one entry is recorded. Only when both are cancelled
    // is the history left empty.
    for (const Case& c : {Case{"both confirmed", true, true, 1},
                          Case{"one cancelled", false, true, 1},
                          Case{"both cancelled", false, false, 0}}) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty history and log, so the count and the order belong to
        // that case alone.
        document->undoHistory().clearUndoRecords();
        log.clear();
        ballDialog.accept = c.ballOk;
        boxDialog.accept = c.boxOk;

        // Selection order box, ball: the ball's dialog still comes first.
        document->editFigureAttributes({box, ball});
        EXPECT_EQ(log, (std::vector<std::string>{"ball", "box"}));
        // A fatal check, since record(0) below needs an entry to exist.
        ASSERT_EQ(document->undoHistory().count(), c.entries);
        if (c.entries > 0) {
            std::u16string name;
            document->undoHistory().record(0)->getName(name);
            EXPECT_EQ(name, u"図形の属性変更");
        }
    }
}

TEST_F(AttributeCommandTest, AKindWithoutAnInstalledRunnerIsSkipped) {
    installedDialog<QxMetaBallPropertyDialog>() = nullptr;
    document->editFigureAttributes({ball, box});
    // The ball comes first in the selection, yet its empty slot does not keep the box's dialog
    // from running.
    EXPECT_EQ(log, std::vector<std::string>{"box"});
}

TEST(AttributeDialogOrder, CoversEveryFigureTypeOnce) {
    std::vector<int> order = attributeDialogOrder();
    ASSERT_EQ(order.size(), 24u);
    // Points first, joints last, the ball before the other metaballs.
    EXPECT_EQ(order.front(), kFigurePoint);
    EXPECT_EQ(order.back(), kFigureJoint);
    // Together with the size check, the sorted list matching 0, 1, ... 23 proves that no type is
    // missing and none occurs twice: a duplicate would shift a later value away from its index.
    std::sort(order.begin(), order.end());
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

} // namespace
