#pragma once
// The operations behind the rows of the operation commands: each row's
// operation made for the view manager with its figure list handed over at
// the row's stage. Used by the common flow.

#include <memory>
#include <vector>

class QxInteractionHandler;
class QxModelFigure;
class QxViewManagerServices;
struct QxOperationCommand;

// The figure list of a command: indices, and the figures themselves for
// the operations that take figure objects.
struct QxOperationTargets {
    std::vector<int> indices;
    std::vector<QxModelFigure*> figures;

    bool empty() const { return indices.empty() && figures.empty(); }
};

// True when the row's mode has an operation here.
bool hasOperationMaker(int mode);
// The operation with the list handed over through its constructor or
// before it is put in place; null for a mode without operation.
std::unique_ptr<QxInteractionHandler> makeOperation(const QxOperationCommand& row,
                                                    QxViewManagerServices& views,
                                                    const QxOperationTargets& targets);
// The hand-over after the operation is installed (rows handing over after).
void handOverAfterInstall(const QxOperationCommand& row, QxInteractionHandler& operation,
                          const QxOperationTargets& targets);
