#pragma once
// The program's prompts with the messages recorded even while every
// allocation is refused (the real screen side would still show them), and
// the program started with them.

#include "document/CMy3DViewDoc.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/app/recording_prompts.h"
#include "tests/support/fault_exemption.h"

#include <gtest/gtest.h>

#include <string>

class ExemptRecordingPrompts : public RecordingPrompts {
public:
    void showError(const std::u16string& text) override {
        fault_injection::Exempt room;
        RecordingPrompts::showError(text);
    }
    void showMessage(const std::u16string& text) override {
        fault_injection::Exempt room;
        RecordingPrompts::showMessage(text);
    }
};

// The program started, its document's messages going to `prompts` (the
// prompts above in ProgramWithRecordedPromptsTest).
template <class Prompts>
class ProgramWithPromptsTest : public ProgramStartupTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.InitInstance({}));
        started = true;
        shown = app.document->prompts();
        app.document->setPrompts(&prompts);
    }
    void TearDown() override {
        if (app.document != nullptr)
            app.document->setPrompts(shown);
    }

    Prompts prompts;
    QxDocumentPrompts* shown = nullptr;
};

using ProgramWithRecordedPromptsTest = ProgramWithPromptsTest<ExemptRecordingPrompts>;
