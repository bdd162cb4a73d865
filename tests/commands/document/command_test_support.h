#pragma once
// A document wired for commands: the recording view manager answers the
// selection step from the document's selection, the command windows are
// scripted.

#include "tests/commands/document/scripted_command_dialogs.h"
#include "tests/document/document_test_support.h"

class CommandFixture : public DocumentFixture {
protected:
    CommandFixture() : installDialogs_(dialogs) { views.documentForViews = document.get(); }

    ScriptedCommandDialogs dialogs;

private:
    ScopedCommandDialogs installDialogs_;
};
