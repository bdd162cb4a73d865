// A scene dressed and rendered as a new user would, in the running program:
// the material list from its menu item, "作成...", a diffuse colour through
// "拡散色", the entry dragged onto the box in the top view, "保存..." and the
// list's "読み込み...", a point light turned into a line light, "方向(&L)..."
// and a drag, toon rendering in "レンダリングの設定...", a render with
// outlines; then Undo takes back every step, and the saved document opens
// again with its materials and their outline flags.

#include "app/controls/QxMFCColorDialog.h"
#include "app/materials/QxMaterialIOFileDlg.h"
#include "app/materials/QxSelectMaterialDlg.h"
#include "app/materials/QxSetupMaterialDlg.h"
#include "app/render/QxRenderWndEndMessagePane.h"
#include "app/render/QxRenderWndSetupPages.h"
#include "app/render/QxRenderWndSetupSheet.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "interaction/QxInteractionFactories.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/app/render/render_startup_support.h"
#include "view/Qx3DView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cmath>

namespace {

// Plays one long scenario in which each numbered step works on what the earlier ones left: the
// material created in step 2 is coloured, dropped on the box, saved, loaded again and freed of its
// outline. Dialogs are answered by callbacks registered before the click or menu choice that opens
// them. Five steps leave history entries, which step 10 takes back newest first, after the dressed
// scene has been written for step 11 to open. The helpers write the starting scene, send mouse
// events and find menu items and dialogs.
constexpr int dressSceneImageWidth = 64;
constexpr int dressSceneImageHeight = 48;

// A box (a triangle-mesh cube of edge 10 at the origin) and a point light,
// rendered at 64 × 48 on a white background.
void writeDressSceneDocument(const std::string& path, const std::string& autosaveFolder) {
    CMy3DViewDoc writer(autosaveFolder);
    FakeViewManager views;
    views.render.imageWidth = dressSceneImageWidth;
    views.render.imageHeight = dressSceneImageHeight;
    views.render.backgroundColor = 0x00ffffffu;
    // Size and background belong to the view manager's render settings, so the manager is filled
    // and attached before the document is written.
    writer.setViewManager(&views);
    // The half edge 5.0 puts the top face at z = 5, where step 4 aims its drop. The box is added
    // first and the light second, and the test finds them by those indexes, 0 and 1, again after
    // reopening.
    writer.addFigure(
        endToEnd::makeCubeFigure(Qx3DPoint(0, 0, 0), 5.0, writer.getMaterialList().front()));
    writer.addFigure(new QxLightFigure(Qx3DPoint(20, -20, 30), 0x00ffffffu, 1.0, kLightPoint));
    writer.writeWholeDocument(path);
    // The views are declared after the writer and so are destroyed before it; detaching them keeps
    // the writer from holding a dangling pointer in its destructor.
    writer.setViewManager(nullptr);
}

// Local and global positions are passed separately because a drag may end outside the target
// widget. For a move, the button is NoButton and the buttons still hold the pressed one. The event
// is delivered before this returns.
void dressSceneSendMouse(QWidget* target, QEvent::Type type, const QPoint& local,
                         const QPoint& global, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Both texts must match exactly, and the search looks only at direct entries of the menu, not at
// submenus. Null when there is no such item.
QAction* dressSceneWindowItem(QxRenderWndFrame& window, const QString& menu, const QString& item) {
    for (QAction* top : window.menuBar()->actions()) {
        if (top->text() != menu || top->menu() == nullptr)
            continue;
        for (QAction* action : top->menu()->actions())
            if (action->text() == item)
                return action;
    }
    return nullptr;
}

// Picks the next file dialog's file and accepts it.
void dressSceneChooseMaterialFile(const QString& path) {
    // Call this before the click that opens the file dialog. The path is captured by value because
    // the callback runs after this function has returned.
    dialogTest::whenShown([path](QWidget* dialog) {
        dialogTest::acceptFile<QxMaterialIOFileDlg>(dialog, path);
    });
}

QDialog* dressSceneShownTopLevel(const QString& name) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == name && top->isVisible())
            return qobject_cast<QDialog*>(top);
    return nullptr;
}

bool dressSceneDark(const endToEnd::Pixel& p) {
    // Sums the three channels: black gives 0 and counts as dark, while the material's plain colour
    // 200, 10, 20 gives 230 and white gives 765, so neither passes for an outline.
    return p.r + p.g + p.b < 90;
}

class DressAndRenderSceneExclusiveDisplayTest : public RenderStartupFixture {
protected:
    // The base class is constructed first, so its temporary folder exists when these two paths are
    // formed. Both variables are in place before the test body calls start().
    DressAndRenderSceneExclusiveDisplayTest()
        : home("HOME", folder.file("home")), data("XDG_DATA_HOME", folder.file("data")) {}

    // The name of the newest history record, which has the index count - 1; empty while the
    // history has none.
    std::u16string lastEntry() const {
        std::u16string name;
        const QxUndoHistory& history = app.document->undoHistory();
        if (history.count() > 0)
            history.record(history.count() - 1)->getName(name);
        return name;
    }
    std::vector<QxMaterial*>& materials() const { return app.document->getMaterialList(); }
    // Records a missing item with its id and returns false, so callers can wrap the call in
    // ASSERT_TRUE and stop the scenario there.
    bool chooseMenuItem(int id) {
        QAction* item = menuWalk::placedItem(frame(), id);
        EXPECT_NE(item, nullptr) << id;
        return item != nullptr && menuWalk::choose(frame(), *item);
    }

    endToEnd::ScopedEnvironment home;
    endToEnd::ScopedEnvironment data;
};

TEST_F(DressAndRenderSceneExclusiveDisplayTest, DressesRendersUndoesAndReopensTheScene) {
    const std::string scene = folder.file("scene.kme");
    writeDressSceneDocument(scene, folder.file("writer-autosave"));
    ASSERT_TRUE(start({scene}));
    CMy3DViewDoc& doc = *app.document;
    ASSERT_EQ(doc.getFigureList().size(), 2u);
    // These raw pointers are kept across the steps so that undo can be checked against the very
    // same objects. None of the figure or material pointers is used after step 11 opens the other
    // document.
    QxModelFigure* box = doc.getFigureList()[0];
    auto* light = dynamic_cast<QxLightFigure*>(doc.getFigureList()[1]);
    ASSERT_NE(light, nullptr);
    ASSERT_EQ(materials().size(), 1u);
    QxMaterial* original = materials().front();
    const std::uint32_t originalDiffuse = original->getDiffuse();
    const int historyAtStart = doc.undoHistory().count();

    // 1. "材質一覧" shows the pane with the list.
    ASSERT_TRUE(chooseMenuItem(32997));
    QApplication::processEvents();
    ASSERT_TRUE(frame().pane(5)->isVisible());
    auto* list = qobject_cast<QxSelectMaterialDlg*>(frame().pane(5)->widget());
    auto* editor = qobject_cast<QxSetupMaterialDlg*>(frame().pane(4)->widget());
    ASSERT_NE(list, nullptr);
    ASSERT_NE(editor, nullptr);
    // The item is chosen only when the editor's pane is hidden, so a pane that already shows is
    // left alone.
    if (!frame().pane(4)->isVisible()) {
        ASSERT_TRUE(chooseMenuItem(33575));
    }
    QApplication::processEvents();
    EXPECT_TRUE(editor->isVisible()) << "材質設定 shows the editor";

    // 2. "作成..." adds 材質1, which the editor shows.
    dialogTest::child<QPushButton>(*list, 1091)->click();
    ASSERT_EQ(materials().size(), 2u);
    QxMaterial* created = materials()[1];
    EXPECT_EQ(created->name, u"材質1");
    EXPECT_EQ(lastEntry(), u"材質の作成");
    EXPECT_EQ(editor->material(), created);
    // Kept for step 10, where undoing the colour edit must bring back this value.
    const std::uint32_t createdDiffuse = created->getDiffuse();

    // 3. A diffuse colour through "拡散色": one "材質を編集".
    dialogTest::whenShown([](QWidget* dialog) {
        auto* colors = qobject_cast<QxMFCColorDialog*>(dialog);
        ASSERT_NE(colors, nullptr);
        colors->setNewColor(QColor(200, 10, 20));
        colors->accept();
    });
    int before = doc.undoHistory().count();
    dialogTest::child<QPushButton>(*editor, 1094)->click();
    // Red sits in the lowest byte: 200 is C8, 10 is 0A and 20 is 14, which reads 0x00140AC8 from
    // blue down to red.
    EXPECT_EQ(created->getDiffuse(), 0x00140AC8u);
    EXPECT_EQ(doc.undoHistory().count(), before + 1);
    EXPECT_EQ(lastEntry(), u"材質を編集");

    // 4. The entry dragged onto the box in the top view: one "図形の材質の変更".
    Qx3DView* top = nullptr;
    // Either view type will do; with several matches the last one is taken.
    for (const auto& view : manager().views())
        if (view->viewType == 4 || view->viewType == 5)
            top = view.get();
    ASSERT_NE(top, nullptr) << "no top view in the layout";
    if (!top->isVisible()) {
        // "4画面" shows the top view beside the others.
        QAction* fourViews = frame().action(33240);
        ASSERT_NE(fourViews, nullptr);
        ASSERT_TRUE(menuWalk::choose(frame(), *fourViews));
    }
    // The projection below depends on the view's size, so the test waits until the view is shown
    // and has been laid out.
    ASSERT_TRUE(endToEnd::processEventsUntil([top] { return top->isVisible() && top->width() > 10; }));
    double topX = 0.0;
    double topY = 0.0;
    // The centre of the box's top face, projected to the view's pixels and then to global ones,
    // since the drag starts in another widget.
    top->camera().worldToScreen(Qx3DPoint(0, 0, 5), topX, topY);
    const QPoint drop = top->mapToGlobal(QPoint(static_cast<int>(topX), static_cast<int>(topY)));
    // A point outside the view would drop the material elsewhere, so this fails early and prints
    // the coordinates.
    ASSERT_TRUE(top->rect().contains(top->mapFromGlobal(drop))) << topX << "," << topY;
    {
        auto* entries = dialogTest::child<QListWidget>(*list, 1845);
        ASSERT_TRUE(entries->isVisible());
        QWidget* port = entries->viewport();
        // Entry 1 is the created material, the second in the list.
        const QPoint start = entries->visualItemRect(entries->item(1)).center();
        // Qt's drag distance is the least movement that counts as a drag; 5 more pixels pass it
        // clearly, such as 15 for a distance of 10.
        const QPoint away = start + QPoint(0, QApplication::startDragDistance() + 5);
        before = doc.undoHistory().count();
        dressSceneSendMouse(port, QEvent::MouseButtonPress, start, port->mapToGlobal(start),
                            Qt::LeftButton, Qt::LeftButton);
        dressSceneSendMouse(port, QEvent::MouseMove, away, port->mapToGlobal(away), Qt::NoButton,
                            Qt::LeftButton);
        // The release goes to the list's viewport, as the widget that took the press keeps
        // receiving the mouse until the button is up. Its local position lies outside the
        // viewport; the global one points at the box.
        dressSceneSendMouse(port, QEvent::MouseButtonRelease, port->mapFromGlobal(drop), drop,
                            Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
    }
    EXPECT_EQ(box->getMaterial(), created);
    EXPECT_EQ(doc.undoHistory().count(), before + 1);
    EXPECT_EQ(lastEntry(), u"図形の材質の変更");

    // 5. "保存..." writes a .kmm; the list's "読み込み..." brings it back new.
    const QString kmm = QString::fromStdString(folder.file("red.kmm"));
    dressSceneChooseMaterialFile(kmm);
    dialogTest::child<QPushButton>(*editor, 1099)->click();
    ASSERT_TRUE(QFile::exists(kmm));
    dressSceneChooseMaterialFile(kmm);
    dialogTest::child<QPushButton>(*list, 1093)->click();
    // Loading does not merge by name: the list now holds two materials called 材質1, the created one
    // at index 1 and the loaded one at index 2.
    ASSERT_EQ(materials().size(), 3u);
    EXPECT_EQ(materials()[2]->name, u"材質1");
    EXPECT_EQ(materials()[2]->getDiffuse(), 0x00140AC8u);
    EXPECT_EQ(lastEntry(), u"材質の読み込み");

    // 6. The light's attributes: "点光源" becomes "線光源".
    app.viewManager->lockDrawing();
    // The light is selected directly, without a click, between locking and unlocking the drawing;
    // the statistics are then updated before the attributes command is chosen.
    light->select(true);
    app.viewManager->unlockDrawing();
    bool attributesShown = false;
    dialogTest::whenShown([&attributesShown](QWidget* dialog) {
        attributesShown = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("光源の属性"));
        auto* kind = dialogTest::child<QComboBox>(*dialog, 1273);
        EXPECT_EQ(kind->currentText(), QStringLiteral("点光源"));
        const int line = kind->findText(QStringLiteral("線光源"));
        ASSERT_GE(line, 0);
        kind->setCurrentIndex(line);
        // Setting the index from code does not emit activated, which Qt sends only for a user's
        // choice, so the signal is emitted by hand.
        emit kind->activated(line);
        dialogTest::clickOk(*dialog);
    });
    doc.updateFigureStatistics();
    ASSERT_TRUE(chooseMenuItem(33164));
    // The expectations inside the callback run only if a dialog appears; without this flag a
    // command that opened none would skip them unnoticed.
    EXPECT_TRUE(attributesShown);
    EXPECT_EQ(light->getLight().kind, kLightLine);
    // The attributes command's entry holds the light's own record.
    EXPECT_EQ(lastEntry(), u"図形の属性変更");
    {
        const QxUndoHistory& history = doc.undoHistory();
        const auto* entry = dynamic_cast<const QxCompoundUndoRecord*>(history.record(history.count() - 1));
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(entry->getRecordCount(), 1u);
        std::u16string child;
        entry->getRecord(0)->getName(child);
        EXPECT_EQ(child, u"光源の属性の変更");
    }
    app.viewManager->lockDrawing();
    light->select(false);
    app.viewManager->unlockDrawing();

    // 7. "方向(&L)..." and a drag in the main view turn every view's light.
    Qx3DView* main = manager().getMainView();
    ASSERT_NE(main, nullptr);
    // One direction for each view, in the manager's order, so that the loop after the drag can
    // compare them by index.
    std::vector<Qx3DPoint> lightsBefore;
    for (const auto& view : manager().views())
        lightsBefore.push_back(view->getEditLightDirection());
    ASSERT_TRUE(chooseMenuItem(32839));
    // The direction dialog stays open without blocking the test: this mode lasts while it is
    // shown, so the drag goes to the view, and OK ends it.
    ASSERT_EQ(manager().currentInteractionMode(), 25);
    QDialog* direction = dressSceneShownTopLevel(QStringLiteral("166"));
    ASSERT_NE(direction, nullptr);
    {
        const QPoint from = main->rect().center();
        // A quarter of the width to the right and a fifth of the height up, as y grows downwards.
        // A short move comes first, so the drag arrives in more than one step.
        const QPoint to = from + QPoint(main->width() / 4, -main->height() / 5);
        QTest::mousePress(main, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(main, from + QPoint(4, -3));
        QTest::mouseMove(main, to);
        QTest::mouseRelease(main, Qt::LeftButton, Qt::NoModifier, to);
        QApplication::processEvents();
    }
    for (std::size_t i = 0; i < manager().views().size(); ++i) {
        const Qx3DPoint now = manager().views()[i]->getEditLightDirection();
        const Qx3DPoint& was = lightsBefore[i];
        EXPECT_GT(std::abs(now.x - was.x) + std::abs(now.y - was.y) + std::abs(now.z - was.z), 1e-3)
            << "view " << i << " kept its light";
    }
    // Clears the flag so that the check after OK shows that accepting the direction marks the
    // document modified. The change leaves no history entry, as the count in step 10 confirms.
    doc.setModified(false);
    dialogTest::clickOk(*direction);
    EXPECT_NE(manager().currentInteractionMode(), 25);
    EXPECT_TRUE(doc.isModified());

    // 8. "レンダリングの設定...": toon rendering on clears global illumination
    // and depth of field; 材質1 draws no outline against the others.
    manager().renderSettings().globalIllumination = true;
    manager().renderSettings().depthOfField = true;
    manager().renderSettings().toonRendering = false;
    ASSERT_TRUE(frame().action(32868) != nullptr);
    frame().updateCommandStates();
    frame().action(32868)->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The setup command is tested for being enabled below, so the window's command states are
    // refreshed first.
    window->updateCommandStates();
    bool sheetShown = false;
    dialogTest::whenShown([&sheetShown](QWidget* dialog) {
        auto* sheet = qobject_cast<QxRenderWndSetupSheet*>(dialog);
        ASSERT_NE(sheet, nullptr);
        sheetShown = true;
        // The pages are found by their position in the sheet, so a change in tab order breaks
        // these three lookups.
        QWidget& gi = *sheet->tabs()->widget(5);
        QWidget& toon = *sheet->tabs()->widget(6);
        QWidget& other = *sheet->tabs()->widget(7);
        EXPECT_TRUE(dialogTest::child<QCheckBox>(gi, 1752)->isChecked());
        EXPECT_TRUE(dialogTest::child<QCheckBox>(other, 1563)->isChecked());
        sheet->tabs()->setCurrentIndex(6);
        dialogTest::child<QCheckBox>(toon, 2299)->click();
        // The boxes must clear at once, while the sheet is still open; the stored settings are
        // checked separately after OK.
        EXPECT_FALSE(dialogTest::child<QCheckBox>(gi, 1752)->isChecked());
        EXPECT_FALSE(dialogTest::child<QCheckBox>(other, 1563)->isChecked());
        auto* noOutline = dialogTest::child<FlagButton>(toon, 1001);
        ASSERT_NE(noOutline, nullptr);
        EXPECT_EQ(noOutline->text(), QStringLiteral("材質1"));
        noOutline->click();
        dialogTest::clickOk(*sheet);
    });
    QAction* setup = window->commandAction(32870);
    ASSERT_TRUE(setup->isEnabled());
    setup->trigger();
    ASSERT_TRUE(sheetShown);
    const QxRenderSettings& settings = manager().renderSettings();
    EXPECT_TRUE(settings.toonRendering);
    EXPECT_FALSE(settings.globalIllumination);
    EXPECT_FALSE(settings.depthOfField);
    // Two materials share the button's text, so the flags are checked by index: only the created
    // material may have changed.
    EXPECT_FALSE(materials()[0]->noOutline);
    EXPECT_TRUE(materials()[1]->noOutline);
    EXPECT_FALSE(materials()[2]->noOutline);

    // 9. "レンダリング": the red box on white with a dark outline between.
    QAction* render = dressSceneWindowItem(*window, QStringLiteral("操作"), QStringLiteral("レンダリング"));
    ASSERT_NE(render, nullptr);
    ASSERT_TRUE(render->isEnabled());
    render->trigger();
    // Waits for both the end message and the last controller to finish, so that the image and
    // pixel records read below are complete.
    ASSERT_TRUE(endToEnd::processEventsUntil(
        [&] { return window->endMessageDock()->isVisibleTo(window) && core().runningControllers() == 0; },
        120000));
    {
        const QxImageBuffer& image = core().colorImage();
        ASSERT_EQ(image.width(), dressSceneImageWidth);
        ASSERT_EQ(image.height(), dressSceneImageHeight);
        const auto records = core().pixelInfos();
        const int row = dressSceneImageHeight / 2;
        const auto covered = [&](int x) {
            // Records lie row by row: with the middle row 24 and a width of 64, x = 0 is record
            // 1536. Over half opacity counts as the box.
            return records[static_cast<std::size_t>(row) * dressSceneImageWidth + x].alpha > 0.5f;
        };
        int edge = -1;
        for (int x = 0; x < dressSceneImageWidth && edge < 0; ++x)
            if (covered(x))
                edge = x;
        // An edge of at least 3 leaves column 0 as background and keeps edge - 2 inside the image.
        // It also fails when no pixel was covered, as the edge is then still -1.
        ASSERT_GT(edge, 2) << "the box fills the row";
        const endToEnd::Pixel background = endToEnd::pixelAt(image, 0, row);
        EXPECT_GT(background.r + background.g + background.b, 600) << endToEnd::describe(background);
        bool outline = false;
        // The outline may lie on either side of the first covered pixel, so two pixels each way
        // are searched: an edge at 20 looks at 18 to 22.
        for (int x = edge - 2; x <= edge + 2; ++x)
            outline = outline || dressSceneDark(endToEnd::pixelAt(image, x, row));
        EXPECT_TRUE(outline) << "no outline at the box's left edge " << edge;
        const endToEnd::Pixel inside = endToEnd::pixelAt(image, dressSceneImageWidth / 2, row);
        // Shading changes the brightness, so only the lead of red over green is tested and not the
        // exact colour.
        EXPECT_GT(inside.r, inside.g + 20) << "the box is not red: " << endToEnd::describe(inside);
    }

    // 10. Saved; then Undo returns every step, newest first.
    const std::string saved = folder.file("dressed.kme");
    // Written before the undo steps, so the file holds the dressed scene while the open document
    // goes back to its start.
    doc.writeWholeDocument(saved);
    // The five are the creation, the colour edit, the drop, the loading and the light's
    // attributes. Saving the material, turning the edit light and the render settings add none.
    EXPECT_EQ(doc.undoHistory().count(), historyAtStart + 5);
    const auto undo = [this] {
        QAction* item = frame().action(32832);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(menuWalk::choose(frame(), *item));
    };
    // Newest first: the light becomes a point light again, the loaded material goes, the box gets
    // its first material back, the colour edit is reverted and the created material goes.
    undo();
    EXPECT_EQ(light->getLight().kind, kLightPoint);
    undo();
    EXPECT_EQ(materials().size(), 2u);
    undo();
    EXPECT_EQ(box->getMaterial(), original);
    undo();
    EXPECT_EQ(materials()[1]->getDiffuse(), createdDiffuse);
    undo();
    ASSERT_EQ(materials().size(), 1u);
    EXPECT_EQ(materials().front(), original);
    EXPECT_EQ(original->getDiffuse(), originalDiffuse);
    EXPECT_FALSE(doc.undoHistory().canUndo()) << "every step taken back";

    // 11. The saved document reopens with its materials and outline flags.
    doc.setModified(false);
    bool loaded = false;
    // The return value and the flag are checked separately, and the wait between them lets pending
    // events run until both lists have their expected sizes.
    ASSERT_TRUE(doc.openDocument(saved, &loaded));
    ASSERT_TRUE(endToEnd::processEventsUntil(
        [&] { return doc.getFigureList().size() == 2 && materials().size() == 3; }));
    EXPECT_TRUE(loaded);
    EXPECT_EQ(materials()[1]->name, u"材質1");
    EXPECT_EQ(materials()[1]->getDiffuse(), 0x00140AC8u);
    EXPECT_EQ(materials()[2]->name, u"材質1");
    EXPECT_FALSE(materials()[0]->noOutline);
    // The two materials named 材質1 also share their colour, so this flag is what tells them apart
    // and shows that the order was kept.
    EXPECT_TRUE(materials()[1]->noOutline);
    EXPECT_FALSE(materials()[2]->noOutline);
    // The box must refer to the material at index 1 of the new list, not to its twin at index 2.
    EXPECT_EQ(doc.getFigureList()[0]->getMaterial(), materials()[1]);
    auto* reopenedLight = dynamic_cast<QxLightFigure*>(doc.getFigureList()[1]);
    ASSERT_NE(reopenedLight, nullptr);
    EXPECT_EQ(reopenedLight->getLight().kind, kLightLine);
    EXPECT_TRUE(endToEnd::processEventsUntil([list] { return list->model().entryTexts().size() == 3; }))
        << "the list follows the opened document";
}

} // namespace
