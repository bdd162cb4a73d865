#pragma once
// What the program installs at start-up for the figure layers, which reach
// the views and the user interface only through these: the joint-figure
// hook, the active view's camera, the displayed texture kind, the texture
// records' paint hook, the crease and cusp tools' dialog opener, one
// dialog runner per figure kind's attribute dialog and one per option dialog
// of the make-figure commands. Made by
// CMy3DViewApp::InitInstance once the main window exists; destroying it
// clears every one of them again.

#include <memory>

class CMy3DViewDoc;
class Qx3DViewManager;
class QWidget;

class QxTextFigurePropertyDlg;
class QxTriangleMeshPropertyDlg;
class QxFigurePropertyDialogs;
class QxCommandDialogsQt;

class CMy3DViewAppHooks {
public:
    // The dialogs open over `dialogParent`; the document gives the user
    // coordinates the dialogs show positions in.
    CMy3DViewAppHooks(CMy3DViewDoc& document, Qx3DViewManager& views, QWidget* dialogParent);
    ~CMy3DViewAppHooks();
    CMy3DViewAppHooks(const CMy3DViewAppHooks&) = delete;
    CMy3DViewAppHooks& operator=(const CMy3DViewAppHooks&) = delete;

private:
    // The runners of the figure kinds' attribute dialogs and of the
    // make-figure commands' option dialogs.
    struct Runners;
    std::unique_ptr<Runners> runners_;
    // Dialogs that run themselves, made once and shown for each edit.
    std::unique_ptr<QxTextFigurePropertyDlg> text_;
    std::unique_ptr<QxTriangleMeshPropertyDlg> triangleMesh_;
    // Points, segments, arcs and part figures (installed while it lives).
    std::unique_ptr<QxFigurePropertyDialogs> figureProperties_;
    // The name input, message list, progress and colour windows of the
    // document commands (installed while it lives).
    std::unique_ptr<QxCommandDialogsQt> commandDialogs_;
};
