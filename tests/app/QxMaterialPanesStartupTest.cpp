// The running program puts the material editor into pane 4 and the material
// list into pane 5 and installs the list as the material chooser; a new
// user's round: create a material, choose its diffuse colour, save it as a
// material file and load it back through the list, and the settings file
// keeps the two windows' states. The list stays quiet while the material
// list changes, refuses unreadable files without a change, and a drop at a
// view's left or top edge reaches the figure there.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/controls/QxMFCColorDialog.h"
#include "app/materials/QxMaterialIOFileDlg.h"
#include "app/materials/QxMaterialPreviewBox.h"
#include "app/materials/QxSelectMaterialDlg.h"
#include "app/materials/QxSetupMaterialDlg.h"
#include "commands/document/QxMaterialCommands.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxModelFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginRegistry.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxCamera.h"
#include "interaction/QxPlacingForm.h"
#include "materials/plugins/QxPluginHostState.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

// Starts the whole program for a test and works its material editor and material list as a user
// would, by clicking buttons, typing, dragging and answering modal dialogs. start() comes first,
// because it fills the editor and list pointers that the tests dereference. Dialogs run modally,
// so a handler is armed with whenShown before the call that opens one, and that handler has to
// close it again. Results are read from the document: its material list, its undo history and the
// figures' materials. Materials pushed straight into the list bypass the commands, so
// rebuildList() follows where the pane has to show them.
class MaterialPanesStartupTest : public ProgramStartupTest {
protected:
    // Returns false instead of failing by itself, so callers wrap it in ASSERT_TRUE. The casts
    // give null when a pane holds a widget of another class, and that counts as a failed start
    // too.
    bool start() {
        started = app.InitInstance({});
        if (!started || app.mainFrame == nullptr)
            return false;
        // Both panes are shown and the pending events run before the widgets are fetched, so
        // visibility checks and grabs in the tests work on panes that are really up.
        app.mainFrame->pane(4)->show();
        app.mainFrame->pane(5)->show();
        QApplication::processEvents();
        editor = qobject_cast<QxSetupMaterialDlg*>(app.mainFrame->pane(4)->widget());
        list = qobject_cast<QxSelectMaterialDlg*>(app.mainFrame->pane(5)->widget());
        return editor != nullptr && list != nullptr;
    }
    // Gives the name of the last history record. With an empty history it returns an empty string
    // rather than asking for record -1, so a comparison with an expected name simply fails.
    std::u16string lastEntry() {
        std::u16string name;
        const QxUndoHistory& history = app.document->undoHistory();
        if (history.count() > 0) history.record(history.count() - 1)->getName(name);
        return name;
    }
    // Returns a reference to the document's own list, not a copy: a push_back through it changes
    // the document without an undo record. A test that wants to compare before and after has to
    // copy the vector.
    std::vector<QxMaterial*>& materials() { return app.document->getMaterialList(); }

    // Null until start() has succeeded. The test that opens a cube file does not call start() and
    // sets only the list, so it must not use the editor.
    QxSetupMaterialDlg* editor = nullptr;
    QxSelectMaterialDlg* list = nullptr;
};

TEST_F(MaterialPanesStartupTest, PanesHoldTheEditorAndTheListAndTheChooserIsInstalled) {
    ASSERT_TRUE(start());
    EXPECT_EQ(app.viewManager->toolWindows().materialEditor, editor);
    EXPECT_EQ(app.viewManager->toolWindows().materialList, list);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("材質設定"));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("材質一覧"));
    ASSERT_NE(selectionMaterialChooser(), nullptr);
    EXPECT_EQ(optionDialogMaterialChooser(), selectionMaterialChooser());
    EXPECT_EQ(editor->material(), materials().front());
    // The list shows one entry for each material, so an entry's row is also the index in the
    // document's material list.
    EXPECT_EQ(list->model().entryTexts().size(), materials().size());
    EXPECT_FALSE(dialogTest::child<QPushButton>(*list, 1)->isVisible()) << "the pane has no OK";
    EXPECT_EQ(getOpenMaterialEditor(), static_cast<QxPluginPreviewTarget*>(editor));

    // The chooser: a modal list on the document, OK gives the selection.
    auto* second = new QxMaterial(u"second");
    // The new document has one material, so this one gets index 1, the index that the chooser is
    // opened with below.
    materials().push_back(second);
    // Starts at -1, which is no valid index, so the 1 expected afterwards can only have been
    // written by the chooser.
    int chosen = -1;
    // Armed before chooseMaterial, because that call does not return until the dialog has closed;
    // the checks on the open chooser can therefore only run in here.
    dialogTest::whenShown([](QWidget* dialog) {
        auto* chooser = qobject_cast<QxSelectMaterialDlg*>(dialog);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->windowTitle(), QStringLiteral("材質の選択"));
        EXPECT_EQ(chooser->selectedIndex(), 1);
        ASSERT_NE(chooser->ownEditor(), nullptr);
        EXPECT_EQ(chooser->ownEditor()->material(), chooser->model().document()->getMaterialList()[1]);
        EXPECT_EQ(getOpenMaterialEditor(), static_cast<QxPluginPreviewTarget*>(chooser->ownEditor()))
            << "the popup editor made last takes the live preview";
        dialogTest::clickOk(*chooser);
    });
    ASSERT_TRUE(selectionMaterialChooser()->chooseMaterial(1, chosen));
    EXPECT_EQ(chosen, 1);
    // While the chooser was open its own editor was the preview target. After it closes the pane's
    // editor has to be the target again, or live previews would go to an editor that is gone.
    EXPECT_EQ(getOpenMaterialEditor(), static_cast<QxPluginPreviewTarget*>(editor)) << "handed back";
}

TEST_F(MaterialPanesStartupTest, CreateColourSaveAndLoadBackAsANewUserWould) {
    ASSERT_TRUE(start());
    // The counts below are relative to this. With one material at the start there are two after
    // creating and three after loading.
    const std::size_t before = materials().size();
    dialogTest::child<QPushButton>(*list, 1091)->click();
    ASSERT_EQ(materials().size(), before + 1);
    QxMaterial* created = materials().back();
    EXPECT_EQ(created->name, u"材質1");
    EXPECT_EQ(lastEntry(), u"材質の作成");
    // Nothing tells the editor directly here: creating in the list pane is enough to make the
    // other pane follow.
    EXPECT_EQ(editor->material(), created) << "the editor shows the new material";

    dialogTest::whenShown([](QWidget* dialog) {
        auto* colors = qobject_cast<QxMFCColorDialog*>(dialog);
        ASSERT_NE(colors, nullptr);
        colors->setNewColor(QColor(200, 10, 20));
        colors->accept();
    });
    dialogTest::child<QPushButton>(*editor, 1094)->click();
    // The colour is packed with red in the lowest byte: 200 is C8, 10 is 0A and 20 is 14, which
    // gives 0x00140AC8. Three different values are used so that swapped channels would show.
    EXPECT_EQ(created->getDiffuse(), 0x00140AC8u);
    EXPECT_EQ(lastEntry(), u"材質を編集");

    // The same path is used for saving and for loading, so what is read back is exactly what the
    // editor wrote.
    const QString path = QString::fromStdString(folder.file("saved.kmm"));
    dialogTest::whenShown([path](QWidget* dialog) {
        dialogTest::acceptFile<QxMaterialIOFileDlg>(dialog, path);
    });
    dialogTest::child<QPushButton>(*editor, 1099)->click();
    ASSERT_TRUE(QFile::exists(path));

    dialogTest::whenShown([path](QWidget* dialog) {
        dialogTest::acceptFile<QxMaterialIOFileDlg>(dialog, path);
    });
    dialogTest::child<QPushButton>(*list, 1093)->click();
    // Loading adds a further material even though one with the same name is already there; the
    // name is taken over unchanged.
    ASSERT_EQ(materials().size(), before + 2);
    EXPECT_EQ(materials().back()->name, u"材質1");
    EXPECT_EQ(materials().back()->getDiffuse(), 0x00140AC8u);
    EXPECT_EQ(lastEntry(), u"材質の読み込み");
    // Indices start at 0, so with before + 2 materials the loaded one is at before + 1. For one
    // material at the start that is index 2 of three.
    EXPECT_EQ(list->selectedIndex(), static_cast<int>(before + 1));

    // The first undo takes back the loading, the second the colour. Saving must not have left a
    // record in between, or two steps would not reach the colour edit. The creation stays done, so
    // the pointer to the created material can still be read.
    app.document->undoLastEdit();
    app.document->undoLastEdit();
    EXPECT_NE(created->getDiffuse(), 0x00140AC8u);
}

TEST_F(MaterialPanesStartupTest, SettingsFileKeepsThePreviewModeAndTheEditorsEffectPart) {
    ASSERT_TRUE(start());
    list->setPreviewMode(false);
    editor->showPreviewPane(true);
    const std::string path = folder.file("settings.xml");
    ASSERT_TRUE(app.writeSettingsXml(path));
    // Both states are turned to the opposite of what was written, so the checks pass only if
    // reading the file really changes them.
    list->setPreviewMode(true);
    editor->showPreviewPane(false);
    ASSERT_TRUE(app.readSettingsXml(path));
    EXPECT_FALSE(list->model().previewMode());
    EXPECT_TRUE(editor->rightPartShown());

    // With the reset flag set, the very same file must give the initial states, previews on and
    // the right part hidden, instead of the stored ones. The read before left the opposite states,
    // so both have to change.
    app.layoutReset = true;
    ASSERT_TRUE(app.readSettingsXml(path));
    EXPECT_TRUE(list->model().previewMode());
    EXPECT_FALSE(editor->rightPartShown());
    app.layoutReset = false;
}

TEST_F(MaterialPanesStartupTest, SettingsWithoutThePreviewModeTurnItOnAndExpandSwitchesWithoutResizing) {
    ASSERT_TRUE(start());
    Qx3DViewFramePane* editorPane = app.mainFrame->pane(4);
    // A floating pane has a size of its own, so a fit to the editor would show in size(); a docked
    // pane's size is also decided by the main window's layout.
    editorPane->setFloating(true);
    editorPane->show();
    QApplication::processEvents();
    // Stored and current mode are both off, so previews can only come on through the missing
    // attribute.
    list->setPreviewMode(false);
    editor->showPreviewPane(true);
    const std::string path = folder.file("settings.xml");
    ASSERT_TRUE(app.writeSettingsXml(path));

    // The list's element without its attribute.
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(file.readAll());
    file.close();
    // Exactly one occurrence makes sure that the removal below takes the list's attribute and no
    // other element's.
    const qsizetype attributes = xml.count(QStringLiteral("previewMode="));
    ASSERT_EQ(attributes, 1);
    // The pattern also takes the white space before the attribute and the value up to its closing
    // quote, so the element stays well-formed.
    xml.remove(QRegularExpression(QStringLiteral("\\s*previewMode=\"[^\"]*\"")));
    ASSERT_TRUE(xml.contains(QStringLiteral("MaterialListWindowState")));
    // The edited text is shorter than the old one. Without truncation the end of the old file
    // would be left behind it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml.toUtf8());
    file.close();

    // The editor is collapsed while the file says expanded, so reading has something to switch.
    // The size is taken only after the events have run, when the layout has settled.
    editor->showPreviewPane(false);
    QApplication::processEvents();
    const QSize before = editorPane->size();
    ASSERT_TRUE(app.readSettingsXml(path));
    QApplication::processEvents();
    EXPECT_TRUE(list->model().previewMode()) << "a missing previewMode means previews";
    EXPECT_TRUE(editor->rightPartShown()) << "the stored expand state differs: switched";
    EXPECT_EQ(editorPane->size(), before) << "the pane is not fitted to the editor";
    EXPECT_TRUE(QxSetupMaterialDlg::paneExpandState());
}

TEST_F(MaterialPanesStartupTest, PreviewListSwitchedInAChooserSwitchesThePaneAndTheNextChooser) {
    ASSERT_TRUE(start());
    list->setPreviewMode(true);
    // The pane starts with previews on, so off comes first: in both rounds the box has to change,
    // and the loop ends with previews on again.
    for (const bool wanted : {false, true}) {
        SCOPED_TRACE(wanted);
        bool switched = false;
        dialogTest::whenShown([wanted, &switched](QWidget* dialog) {
            auto* chooser = qobject_cast<QxSelectMaterialDlg*>(dialog);
            ASSERT_NE(chooser, nullptr);
            auto* box = dialogTest::child<QCheckBox>(*chooser, 1846); // プレビュー一覧
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->isChecked(), !wanted) << "opens as the pane is";
            box->setChecked(wanted);
            // Read while the chooser is still open, so the switch is seen to act at once and not
            // only on OK.
            switched = chooser->model().previewMode() == wanted;
            dialogTest::clickOk(*chooser);
        });
        int chosen = -1;
        ASSERT_TRUE(selectionMaterialChooser()->chooseMaterial(0, chosen));
        EXPECT_TRUE(switched);
        EXPECT_EQ(list->model().previewMode(), wanted) << "the pane switched with it";
    }
    // The next chooser opens as the last one was left.
    bool opened = false;
    // The flag starts as false and the loop has left previews on, so true can only come from the
    // model of this newly opened chooser.
    dialogTest::whenShown([&opened](QWidget* dialog) {
        auto* chooser = qobject_cast<QxSelectMaterialDlg*>(dialog);
        ASSERT_NE(chooser, nullptr);
        opened = chooser->model().previewMode();
        // Called through QDialog; reject() is virtual there, so an override in the chooser still
        // runs.
        static_cast<QDialog*>(chooser)->reject();
    });
    int unused = -1;
    selectionMaterialChooser()->chooseMaterial(0, unused);
    EXPECT_TRUE(opened);
}

TEST_F(MaterialPanesStartupTest, ThreeEntriesCopiedAtOnceAreSelectedAndTheButtonsFollow) {
    ASSERT_TRUE(start());
    materials().push_back(new QxMaterial(u"二"));
    materials().push_back(new QxMaterial(u"三"));
    // The two pushes went straight into the document, so the pane has to be rebuilt before rows 1
    // and 2 can be selected.
    list->rebuildList();
    list->selectMaterials({0, 1, 2});
    ASSERT_EQ(list->model().selection(), (std::vector<int>{0, 1, 2}));
    // Several entries: "編集..." and "図形に設定" off, "図形選択" on.
    EXPECT_FALSE(dialogTest::child<QPushButton>(*list, 1092)->isEnabled());
    EXPECT_FALSE(dialogTest::child<QPushButton>(*list, 2209)->isEnabled());
    EXPECT_TRUE(dialogTest::child<QPushButton>(*list, 2094)->isEnabled());

    const int before = app.document->undoHistory().count();
    dialogTest::child<QPushButton>(*list, 1508)->click(); // 複製
    // Three materials and three copies make six. The copies are appended in the order of the
    // originals, so the copy of index 1 is at 4 and that of index 2 at 5.
    ASSERT_EQ(materials().size(), 6u);
    EXPECT_EQ(materials()[4]->name, u"コピー二");
    EXPECT_EQ(materials()[5]->name, u"コピー三");
    // Copying three entries makes three records, one for each copy, so a single undo takes back
    // only one of them.
    EXPECT_EQ(app.document->undoHistory().count(), before + 3);
    EXPECT_EQ(lastEntry(), u"材質の複製");
    EXPECT_EQ(list->model().selection(), (std::vector<int>{3, 4, 5})) << "the copies are selected";
}

TEST_F(MaterialPanesStartupTest, PreviewSettingsUpdateLiveAndCancelRestores) {
    ASSERT_TRUE(start());
    QxMaterial* material = editor->material();
    ASSERT_NE(material, nullptr);
    auto* previewSettings = dialogTest::child<QPushButton>(*editor, 2289);
    EXPECT_FALSE(previewSettings->isEnabled()) << "only with effects";
    // An effect is put into the model directly, only to get the button enabled. The model takes
    // ownership, and refresh() is needed because the buttons do not follow a change made behind
    // the editor's back.
    auto effect = std::make_unique<QxFunctionalMaterial>();
    effect->identifier = u"km.startup.unbound";
    editor->model().addEffect(std::move(effect));
    editor->refresh();
    ASSERT_TRUE(previewSettings->isEnabled());
    // The value that Cancel has to bring back, noted before the dialog opens.
    const float radius = material->getPreviewRadius();

    float seenDuringRun = -1.0f;
    dialogTest::whenShown([this, &seenDuringRun](QWidget* dialog) {
        dialogTest::typeInto(*dialog, 1143, QStringLiteral("0"));
        // The edit losing the focus.
        emit dialogTest::child<QLineEdit>(*dialog, 1143)->editingFinished();
        // Copied out while the dialog is open. After the cancel the old radius is back and the
        // live value could no longer be checked.
        seenDuringRun = static_cast<float>(editor->model().previewRadius());
        // A second radius before the cancel.
        dialogTest::typeInto(*dialog, 1143, QStringLiteral("3"));
        emit dialogTest::child<QLineEdit>(*dialog, 1143)->editingFinished();
        // After two changes, to the minimum and then to 3, Cancel has to return to the radius from
        // before the dialog, not to the value before the last change.
        EXPECT_EQ(editor->model().previewRadius(), 3.0f);
        dialogTest::child<QPushButton>(*dialog, 2)->click();
    });
    previewSettings->click();
    EXPECT_EQ(seenDuringRun, minimumPreviewRadius) << "0 typed gives the minimum, live";
    EXPECT_EQ(editor->model().previewRadius(), radius) << "Cancel restores";
    EXPECT_EQ(material->getPreviewRadius(), radius);

    dialogTest::whenShown([](QWidget* dialog) {
        dialogTest::child<QPushButton>(*dialog, 1643)->click(); // "デフォルト": 10
        dialogTest::child<QRadioButton>(*dialog, 2287)->click();
        dialogTest::clickOk(*dialog);
    });
    previewSettings->click();
    // OK keeps both choices: the second dialog writes the background and the radius of 10 to the
    // material itself, as one more material edit in the history.
    EXPECT_EQ(material->getPreviewBackground(), 2);
    EXPECT_EQ(material->getPreviewRadius(), 10.0f);
    EXPECT_EQ(lastEntry(), u"材質を編集");
}

TEST_F(MaterialPanesStartupTest, AddingAnInstalledEffectIsOneEdit) {
    // The effect file has to be in the user's folder before start(), and the registry has to be
    // emptied too: it is one instance for the process and could still hold what an earlier test
    // loaded.
    const std::string userFolder = folder.file("data") + "/KalvenModeller/FunctionalMaterials/";
    std::filesystem::create_directories(userFolder);
    std::filesystem::copy_file(std::string(KM_FIXTURE_PLUGIN_DIR) + "/valid.kfm", userFolder + "effect.kfm");
    QxPluginRegistry::instance().clear();
    ASSERT_TRUE(start());
    QxMaterial* material = editor->material();
    ASSERT_NE(material, nullptr);
    const int before = app.document->undoHistory().count();
    bool previewShown = false;
    dialogTest::whenShown([&previewShown](QWidget* dialog) {
        auto* plugins = dialogTest::child<QListWidget>(*dialog, 2115);
        ASSERT_NE(plugins, nullptr);
        const auto found = plugins->findItems(QStringLiteral("テスト効果"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        // OK stays off until an effect is chosen, so the dialog cannot be accepted without a
        // selection.
        EXPECT_FALSE(dialogTest::child<QPushButton>(*dialog, 1)->isEnabled());
        plugins->setCurrentItem(found.front());
        // Noted before OK, since the preview box belongs to the dialog and is gone with it.
        previewShown = dialogTest::child<QxMaterialPreviewBox>(*dialog, 1118)->hasPreview();
        dialogTest::clickOk(*dialog);
    });
    dialogTest::child<QPushButton>(*editor, 1701)->click();
    EXPECT_TRUE(previewShown);
    ASSERT_EQ(material->getEffectCount(), 1);
    EXPECT_EQ(material->getEffect(0)->identifier, u"km.test");
    // However much happens inside, from picking the effect to accepting it, the history grows by
    // one record, so one undo removes the effect.
    EXPECT_EQ(app.document->undoHistory().count(), before + 1);
    EXPECT_EQ(lastEntry(), u"材質を編集");
    EXPECT_EQ(dialogTest::child<QListWidget>(*editor, 1699)->count(), 1);
}

namespace {

// Delivers one mouse event synchronously to a widget. The local point is in the target's
// coordinates and the global one on the screen, and both must name the same place. The button is
// the one that caused the event and the buttons are those held after it: a move has no causing
// button but the left one held, a release the left one and none held.
void materialPanesSendMouse(QWidget* target, QEvent::Type type, const QPoint& local, const QPoint& global,
                            Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

TEST_F(MaterialPanesStartupTest, AnEntryDraggedOntoTheCubeInAViewGivesItTheMaterial) {
    const std::string cubePath = folder.file("cube.kme");
    endToEnd::writeCubeDocument(cubePath, folder.file("writer-autosave"), 5.0);
    // Started here instead of through start(), because the program is given a document to open;
    // the fixture's started flag is therefore set by hand.
    ASSERT_TRUE(app.InitInstance({cubePath}));
    started = true;
    app.mainFrame->pane(5)->show();
    QApplication::processEvents();
    list = qobject_cast<QxSelectMaterialDlg*>(app.mainFrame->pane(5)->widget());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(app.document->getFigureList().size(), 1u);
    QxModelFigure* cube = app.document->getFigureList().front();
    materials().push_back(new QxMaterial(u"dropped"));
    list->rebuildList();
    list->selectItem(1);
    Qx3DView* view = app.viewManager->getMainView();
    ASSERT_NE(view, nullptr);
    // The view has to be laid out before its centre is turned into screen coordinates; a view
    // without its final size would give a wrong drop point.
    ASSERT_TRUE(endToEnd::processEventsUntil([view] { return view->isVisible() && view->width() > 10; }));
    const QPoint drop = view->mapToGlobal(QPoint(view->width() / 2, view->height() / 2));

    auto* entries = dialogTest::child<QListWidget>(*list, 1845);
    ASSERT_TRUE(entries->isVisible()) << "the pane starts in preview mode";
    QWidget* port = entries->viewport();
    const QPoint start = entries->visualItemRect(entries->item(1)).center();
    // The move must exceed the start drag distance or it counts as a click. With a distance of 10
    // pixels it goes 15 down.
    const QPoint away = start + QPoint(0, QApplication::startDragDistance() + 5);
    materialPanesSendMouse(port, QEvent::MouseButtonPress, start, port->mapToGlobal(start), Qt::LeftButton,
                           Qt::LeftButton);
    materialPanesSendMouse(port, QEvent::MouseMove, away, port->mapToGlobal(away), Qt::NoButton, Qt::LeftButton);
    // The release still goes to the list's viewport, where the button went down, although the
    // pointer is over the view. The local point is worked out from the screen point and may lie
    // outside the viewport, even with negative coordinates.
    materialPanesSendMouse(port, QEvent::MouseButtonRelease, port->mapFromGlobal(drop), drop, Qt::LeftButton,
                           Qt::NoButton);
    QApplication::processEvents();

    EXPECT_EQ(cube->getMaterial(), materials()[1]);
    EXPECT_EQ(lastEntry(), u"図形の材質の変更");
    EXPECT_FALSE(cube->isSelected()) << "the selection comes back as it was";
}

TEST_F(MaterialPanesStartupTest, DeletingPluginFilesWithAnEmptyUserFolderOnlyTellsSo) {
    // Nothing that an earlier test loaded may remain in the shared registry, or there could be
    // files to delete.
    QxPluginRegistry::instance().clear();
    ASSERT_TRUE(start());
    dialogTest::MessageCatcher messages;
    int dialogsSeen = 0;
    dialogTest::whenShown([&dialogsSeen](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("658"));
        dialogTest::child<QPushButton>(*dialog, 2199)->click();
        // No delete dialog came up in between.
        EXPECT_EQ(QApplication::activeModalWidget(), dialog);
        ++dialogsSeen;
        dialogTest::child<QPushButton>(*dialog, 2)->click();
    });
    dialogTest::child<QPushButton>(*editor, 1701)->click();
    // The counter proves that the handler ran at all; without it the checks inside could be
    // skipped unnoticed.
    EXPECT_EQ(dialogsSeen, 1);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages.front(), QStringLiteral("削除できるファイルがありません。"));
}

namespace {

// Whether every pixel of `widget`'s picture is `colour`: nothing but the
// background was drawn.
bool materialPanesOnlyColour(QWidget& widget, const QColor& colour) {
    // grab() paints the widget at this moment, so the result does not depend on a paint event that
    // is still waiting.
    const QImage picture = widget.grab().toImage();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y).rgb() != colour.rgb())
                return false;
    // An empty picture runs through no pixel at all and would otherwise pass as background only.
    return !picture.isNull();
}

int materialPanesCachedPreviews(QxSelectMaterialDlg& pane) {
    int cached = 0;
    for (int i = 0; i < static_cast<int>(pane.model().entryTexts().size()); ++i)
        if (pane.model().preview(i) != nullptr)
            ++cached;
    return cached;
}

} // namespace

// While the document's material list is flagged as changing, the pane
// renders no preview and its lists draw none, whatever the changes ask for;
// once the views have refreshed the material windows both modes show the
// selected material again.
TEST_F(MaterialPanesStartupTest, NothingIsRenderedOrDrawnWhileTheMaterialListChanges) {
    ASSERT_TRUE(start());
    auto* entries = dialogTest::child<QListWidget>(*list, 1845);
    auto* large = dialogTest::child<QxMaterialPreviewBox>(*list, 1118);
    ASSERT_TRUE(entries->isVisible()) << "the pane starts in preview mode";

    // A batch of changes: the flag stays set throughout (no editing view
    // paints in between, which would clear it).
    app.document->setMaterialsChanged();
    materials().push_back(new QxMaterial(u"二"));
    materials().push_back(new QxMaterial(u"三"));
    list->rebuildList();
    list->selectItem(1);
    materials()[1]->setDiffuse(0x000000FFu);
    // Asks for a new picture of a row that is also selected; even that must draw nothing while the
    // flag is set.
    list->updateItem(materials()[1]);
    // Had the flag been cleared on the way, the two checks after this would say nothing about the
    // quiet time.
    ASSERT_TRUE(app.document->isMaterialsChanged());
    EXPECT_TRUE(materialPanesOnlyColour(*entries->viewport(), entries->viewport()->palette().base().color()))
        << "the preview list drew something";
    EXPECT_EQ(materialPanesCachedPreviews(*list), 0) << "a preview was rendered";

    list->setPreviewMode(false);
    list->selectItem(2);
    ASSERT_TRUE(app.document->isMaterialsChanged());
    EXPECT_FALSE(large->hasPreview()) << "the large preview was rendered";
    EXPECT_EQ(materialPanesCachedPreviews(*list), 0);

    // The views take the change: the selected material is shown again.
    app.viewManager->refreshMaterialWindows();
    EXPECT_FALSE(app.document->isMaterialsChanged());
    EXPECT_EQ(list->selectedIndex(), 2);
    EXPECT_TRUE(large->hasPreview()) << "name mode shows the selected material after the change";

    list->setPreviewMode(true);
    list->selectItem(1);
    // The same grab that found only background before now has to find more. It also paints the
    // rows before the preview of row 1 is asked for.
    EXPECT_FALSE(materialPanesOnlyColour(*entries->viewport(), entries->viewport()->palette().base().color()));
    EXPECT_NE(list->model().preview(1), nullptr);
}

// "読み込み..." on a file that is not a readable material: the message, and
// the document, its history and the list as they were.
TEST_F(MaterialPanesStartupTest, AMaterialFileThatFailsToReadChangesNothing) {
    ASSERT_TRUE(start());
    struct Case {
        const char* what;
        std::vector<char> bytes;
    };
    const std::vector<Case> cases = {
        {"empty file", {}},
        {"foreign bytes", {'P', 'K', 3, 4, 0, 0}},
        {"chunk longer than the file", {0x4D, 0x54, 0x1A, 0x60, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.file("bad.kmm");
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
        }
        // A copy on purpose: materials() returns a reference, and comparing that with itself would
        // always succeed.
        const std::vector<QxMaterial*> before = materials();
        const std::vector<std::u16string> texts = list->model().entryTexts();
        const int history = app.document->undoHistory().count();
        auto* active = dialogTest::child<QListWidget>(*list, 1845);
        const int rows = active->count();
        // A new catcher for each case, so exactly one message is expected every time instead of a
        // growing number.
        dialogTest::MessageCatcher messages;
        const QString chosen = QString::fromStdString(path);
        dialogTest::whenShown([chosen](QWidget* dialog) {
            dialogTest::acceptFile<QxMaterialIOFileDlg>(dialog, chosen);
        });
        dialogTest::child<QPushButton>(*list, 1093)->click();
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages.front(), QStringLiteral("ファイルを開くことができませんでした。"));
        EXPECT_EQ(materials(), before);
        EXPECT_EQ(list->model().entryTexts(), texts);
        EXPECT_EQ(active->count(), rows);
        EXPECT_EQ(app.document->undoHistory().count(), history);
    }
}

// The drop moves the pointer with a mouse grab: a suite of its own that has
// the display to itself.
class MaterialPanesDropExclusiveDisplayTest : public MaterialPanesStartupTest {
protected:
    // A cube of the document's first material centred on the pick line of
    // the main view's pixel (x, y).
    QxModelFigure* addCubeUnder(Qx3DView& view, double x, double y, double half) {
        const Qx3DSegment line = view.camera().getScreenLine(x, y);
        // The middle of the pick line: from (0, 0, 0) to (0, 0, 10) it is (0, 0, 5). Any point of
        // the line appears at the same pixel, so the cube is centred there.
        const Qx3DPoint centre = (line.getStart() + line.getEnd()) * 0.5;
        QxModelFigure* cube = endToEnd::makeCubeFigure(centre, half, materials().front());
        // Drawing is held back while the figure goes into the document; the lock and the unlock
        // have to stay paired.
        app.viewManager->lockDrawing();
        app.document->addFigure(cube);
        app.viewManager->unlockDrawing();
        return cube;
    }
    // Drags entry `row` of the pane's preview list and lets it go at the
    // main view's point `at`.
    void dropEntry(int row, Qx3DView& view, const QPoint& at) {
        auto* entries = dialogTest::child<QListWidget>(*list, 1845);
        // The row is selected before the press, and its rectangle is read afterwards, so the press
        // lands on the entry where it is then shown.
        list->selectItem(row);
        QWidget* port = entries->viewport();
        const QPoint start = entries->visualItemRect(entries->item(row)).center();
        const QPoint away = start + QPoint(0, QApplication::startDragDistance() + 5);
        const QPoint drop = view.mapToGlobal(at);
        materialPanesSendMouse(port, QEvent::MouseButtonPress, start, port->mapToGlobal(start), Qt::LeftButton,
                               Qt::LeftButton);
        materialPanesSendMouse(port, QEvent::MouseMove, away, port->mapToGlobal(away), Qt::NoButton,
                               Qt::LeftButton);
        materialPanesSendMouse(port, QEvent::MouseButtonRelease, port->mapFromGlobal(drop), drop, Qt::LeftButton,
                               Qt::NoButton);
        QApplication::processEvents();
    }
};

TEST_F(MaterialPanesDropExclusiveDisplayTest, ADropOnTheViewsLeftOrTopEdgeReachesTheFigureThere) {
    ASSERT_TRUE(start());
    Qx3DView* view = app.viewManager->getMainView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(endToEnd::processEventsUntil([view] { return view->isVisible() && view->clientWidth() > 100; }));
    const int w = view->clientWidth();
    const int h = view->clientHeight();
    double extentWidth = 0.0;
    double extentHeight = 0.0;
    getViewExtent(view->camera(), extentWidth, extentHeight);
    // A sixteenth of the smaller extent keeps the cubes apart. For an extent of 16 by 8 half is
    // 0.5, so a cube is 1 wide, while the top edge and the centre are 4 apart.
    const double half = std::min(extentWidth, extentHeight) / 16.0;
    // 0.5 is the middle of pixel 0, the pixel that the drop hits. Half of this cube lies outside
    // the view, so only a drop that really counts the edge as inside can find it.
    QxModelFigure* left = addCubeUnder(*view, 0.5, h / 2.0, half);
    QxModelFigure* top = addCubeUnder(*view, w / 2.0, 0.5, half);
    QxModelFigure* centre = addCubeUnder(*view, w / 2.0, h / 2.0, half);
    app.document->setSceneChanged();
    app.viewManager->redraw(false);
    // Waits until the changed scene has been taken by the drawing, so that the drops meet a view
    // that already shows the three cubes.
    ASSERT_TRUE(endToEnd::processEventsUntil([this] { return !app.document->isSceneChanged(); }));
    materials().push_back(new QxMaterial(u"dropped"));
    list->rebuildList();
    QxMaterial* dropped = materials().back();
    QxMaterial* plain = materials().front();

    const struct {
        const char* where;
        QPoint at;
        QxModelFigure* expected;
    } drops[] = {
        {"left edge", QPoint(0, h / 2), left},
        {"top edge", QPoint(w / 2, 0), top},
        {"centre", QPoint(w / 2, h / 2), centre},
    };
    for (const auto& d : drops) {
        SCOPED_TRACE(d.where);
        dropEntry(1, *view, d.at);
        // Looks at all three cubes each time, so a material that lands on a neighbour is noticed
        // as well as one that is missing.
        for (QxModelFigure* cube : {left, top, centre})
            EXPECT_EQ(cube->getMaterial(), cube == d.expected ? dropped : plain);
        EXPECT_EQ(lastEntry(), u"図形の材質の変更");
        // Puts the plain material back, so the next drop again starts with three equal cubes.
        app.document->undoLastEdit();
        EXPECT_EQ(d.expected->getMaterial(), plain);
    }
}
