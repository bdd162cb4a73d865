// The document's command that clears the whole edit history: its question,
// both answers, the reset of the mouse operation and its update rule.

#include "figures/core/QxCompoundUndoRecord.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

namespace {

using HistoryCommandTest = DocumentFixture;

constexpr char16_t question[] = u"編集履歴を削除します。よろしいですか。";

TEST_F(HistoryCommandTest, ClearingAsksFirstAndOnlyOkEmptiesTheHistory) {
    struct Case {
        const char* name;
        bool ok;
        int recordsLeft;
    };
    for (const Case& c : {Case{"cancel", false, 2}, Case{"ok", true, 0}}) {
        SCOPED_TRACE(c.name);
        document->undoHistory().clearUndoRecords();
        document->addUndoRecord(new QxCompoundUndoRecord());
        document->addUndoRecord(new QxCompoundUndoRecord());
        document->setModified(false);
        views.calls.clear();
        prompts.questions.clear();
        prompts.okCancelAnswers = {c.ok};

        EXPECT_TRUE(document->canClearEditHistory());
        EXPECT_EQ(document->clearEditHistory(), c.ok);
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_EQ(prompts.questions[0], question);
        // A persistent mouse operation stays, any other is reset.
        EXPECT_TRUE(views.called("resetInteractionUnlessPersistent"));
        EXPECT_EQ(document->undoHistory().count(), c.recordsLeft);
        EXPECT_EQ(document->canClearEditHistory(), c.recordsLeft > 0);
        // Clearing the history is no change of the scene.
        EXPECT_FALSE(document->isModified());
    }
}

TEST_F(HistoryCommandTest, AnEmptyHistoryCannotBeCleared) {
    EXPECT_FALSE(document->canClearEditHistory());
}

} // namespace
