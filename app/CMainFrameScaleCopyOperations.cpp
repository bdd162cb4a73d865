/*
 * Connects scaling, copying along a path and block replacement to the main window. The first two
 * are commands that start an operation, whose option window is built by an opener installed here.
 * Block replacement has no command in this code: it gets a form dialog runner and a maker for its
 * undo record. Installation and removal belong together, as the openers hold on to the parent
 * widget.
 */
#include "app/CMainFrameScaleCopyOperations.h"

#include "app/QxFrameAccelerators.h"
#include "app/dialogs/QxCopyAlongPathDlg.h"
#include "app/dialogs/QxReplaceBlockDlg.h"
#include "app/dialogs/QxScaleFiguresDlg.h"
#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxPartDialogForms.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxFormDialog.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxReplacePartUndoRecord.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxCopyAlongPathHandler.h"
#include "operations/QxScaleFiguresHandler.h"
#include "view/QxCommandRegistry.h"

#include <QApplication>

#include <memory>

namespace {

constexpr int scaleCommand = 32837;
constexpr int copyAlongPathCommand = 33137;

// Lets code that knows only the form interface run the Qt dialog. The parent is looked up at each
// run, so the dialog belongs to whichever window is active then; Qt gives null if none is.
class QxReplaceBlockDialogRunner : public QxFormDialog<QxReplaceBlockForm> {
public:
    bool run(QxReplaceBlockForm& form) override {
        return runReplaceBlockDlg(form, QApplication::activeWindow());
    }
};

// Built on first use and kept until the program ends, so the pointer handed to installFormDialog
// stays valid for as long as it is installed.
QxReplaceBlockDialogRunner& replaceBlockRunner() {
    static QxReplaceBlockDialogRunner runner;
    return runner;
}

// The main window's shortcuts work while an option window has the focus.
std::unique_ptr<QxOptionWindow> withFrameAccelerators(std::unique_ptr<QxOptionWindow> window) {
    // A null window, another kind of window or a handle without a widget passes through unchanged;
    // the cast of a null pointer simply gives null.
    if (auto* handle = dynamic_cast<QxOptionDialogHandle*>(window.get());
        handle != nullptr && handle->window() != nullptr)
        installFrameAccelerators(handle->window());
    return window;
}

} // namespace

void registerScaleCopyOperationCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                        QxViewManagerServices& views) {
    CMy3DViewDoc* doc = &document;
    QxViewManagerServices* manager = &views;
    // Shared by both commands; it holds a copy of the document pointer, so the document must
    // outlive the registry entries.
    const auto whenFiguresShown = [doc] { return QxCommandState{onUpdateFiguresShown(*doc), false}; };
    registry.add({scaleCommand, u"拡大/縮小...", u"選択されている図形を拡大/縮小します。",
                  u"拡大/縮小", "", [doc, manager] { startScaleFigures(*doc, *manager); },
                  whenFiguresShown});
    registry.add({copyAlongPathCommand, u"経路に沿った複製(&P)...",
                  u"選択されている図形を、線分やポリラインに沿って複製します。",
                  u"経路に沿った複製", "", [doc, manager] { startCopyAlongPath(*doc, *manager); },
                  whenFiguresShown});
}

std::vector<QxMenuPlacement> scaleCopyOperationMenuPlacements() {
    const std::u16string figureEdit = u"図形編集(&Z)";
    // Scaling sits directly in the figure editing menu, the copy one level deeper in a submenu of
    // it.
    return {
        {scaleCommand, {figureEdit}, QxToolBarTheme::mouse, false},
        {copyAlongPathCommand, {figureEdit, u"複製(&C)"}, QxToolBarTheme::mouse, false},
    };
}

// Both openers capture the parent pointer by value, so the widget must live until
// removeScaleCopyOperationWindows has run or other openers are installed.
void installScaleCopyOperationWindows(QWidget* dialogParent) {
    installOptionWindow<QxScaleFiguresForm>([dialogParent](QxScaleFiguresForm& form) {
        return withFrameAccelerators(openScaleFiguresDlg(form, dialogParent));
    });
    installOptionWindow<QxCopyAlongPathForm>([dialogParent](QxCopyAlongPathForm& form) {
        return withFrameAccelerators(openCopyAlongPathDlg(form, dialogParent));
    });
    installFormDialog<QxReplaceBlockForm>(&replaceBlockRunner());
    installReplacePartUndoRecordMaker(&makeReplacePartRecord);
}

// Takes back the four installations in reverse order; an empty maker and null pointers replace
// what was set.
void removeScaleCopyOperationWindows() {
    installReplacePartUndoRecordMaker({});
    installFormDialog<QxReplaceBlockForm>(nullptr);
    installOptionWindow<QxCopyAlongPathForm>(nullptr);
    installOptionWindow<QxScaleFiguresForm>(nullptr);
}
