/*
 * Keeps a table from command id to the function that runs it, shared by installing, querying and
 * running.
 */
#include "commands/QxAddFigureCommands.h"

#include "document/QxViewManagerServices.h"

#include <map>

namespace {

// Created on first use, so a run can be installed even during static initialisation.
std::map<int, QxAddCommandRun>& addCommandRuns() {
    static std::map<int, QxAddCommandRun> runs;
    return runs;
}

} // namespace

// Installing again replaces the earlier run. Empty runs are never stored, so finding an id means
// its run can be called.
void installAddCommand(int commandId, QxAddCommandRun run) {
    if (run)
        addCommandRuns()[commandId] = std::move(run);
    else
        addCommandRuns().erase(commandId);
}

bool isAddCommandInstalled(int commandId) {
    return addCommandRuns().count(commandId) != 0;
}

bool runAddCommand(int commandId, CMy3DViewDoc& document, QxViewManagerServices& views) {
    const auto found = addCommandRuns().find(commandId);
    if (found == addCommandRuns().end())
        return false;
    // A copy: the run may install or remove runs.
    const QxAddCommandRun run = found->second;
    run(document, views);
    return true;
}

void resetInteractionAfterAdd(QxViewManagerServices& views) {
    views.resetInteractionUnlessPersistent();
}
