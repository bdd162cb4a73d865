// Four figures from three menus of the real main window: a metaball, a line
// light, a NURBS circle and a fractal mountain, each one history step. Four
// Undos empty the document and the metaball field, four Redos bring them
// back, and the document written to a file reads back with the four figures.

#include "app/QxAddDialogRunners.h"
#include "app/QxMainMenu.h"
#include "commands/QxAddFigureForm.h"
#include "document/QxReadBatch.h"
#include "document/QxWqzFileIO.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/metafield/QxMetaSurface.h"
#include "metaball/QxMetaBallFigure.h"
#include "tests/app/main_frame_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Adds four figures through the real menus and dialogs, then takes them through undo, redo and a
// file and checks them after each stage. The metaball also puts an element into the document's
// metaball field, so the field's element count is followed along with the figure list. Dialogs
// must be installed and the command states refreshed before addByMenu, which insists on an enabled
// item. The installed dialogs and remembered settings outlive a test, so the fixture clears them.
class AddMenusEndToEndTest : public MainFrameFixture {
protected:
    AddMenusEndToEndTest() { QxAddFigureForm::forgetRememberedSettings(); }
    ~AddMenusEndToEndTest() override {
        removeAddDialogs();
        QxAddFigureForm::forgetRememberedSettings();
    }

    // Triggers the item; `fill` edits the modal dialog before OK.
    void addByMenu(const std::vector<QString>& path, int id, const std::function<void(QWidget&)>& fill) {
        QAction* item = menuItem(path, id);
        ASSERT_NE(item, nullptr) << id;
        // Triggering a disabled action does nothing, so without this check the failure would only
        // show up later as a missing figure.
        ASSERT_TRUE(item->isEnabled()) << id;
        // Queued before trigger(), which does not return until the modal dialog closes; the
        // dialog's own event loop then runs this function. Holding `fill` by reference is fine
        // because addByMenu is still on the stack at that time.
        QTimer::singleShot(0, frame.get(), [&fill] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            fill(*dialog);
            // The OK button has the object name "1", and its click closes the dialog and lets
            // trigger() return.
            dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
        });
        item->trigger();
    }

    // Gives 0 both when there is no field and when the field is empty, so the check after the
    // undos holds in either case.
    int addMenusFieldElements() const {
        const QxMetaSurface* field = document->getMetaSurface();
        return field != nullptr ? field->getElementIndex().getCount() : 0;
    }
};

// A failed ASSERT leaves only this helper, so the dialog is still confirmed afterwards and does
// not stay open.
void addMenusSetText(QWidget& dialog, const char* id, const char* text) {
    auto* field = dialog.findChild<QLineEdit*>(QString::fromLatin1(id));
    ASSERT_NE(field, nullptr) << id;
    field->setText(QString::fromLatin1(text));
}

TEST_F(AddMenusEndToEndTest, FourFiguresFromThreeMenusUndoRedoAndReadBack) {
    createFrame();
    installMetaballAddDialogs();
    installLightAddDialogs();
    installNurbsAddDialogs();
    installPolylineAddDialogs();
    // The actions were last updated without these dialogs and would still be disabled without a
    // refresh here.
    frame->updateCommandStates();

    // The empty function leaves the dialog as it opens, so the figure is made from the default
    // settings.
    addByMenu({QStringLiteral("メタボール(&M)"), QStringLiteral("追加(&A)")}, 33042, [](QWidget&) {});
    addByMenu({QStringLiteral("追加(&A)")}, 32953, [](QWidget& dialog) {
        auto* kind = dialog.findChild<QComboBox*>(QStringLiteral("1273"));
        ASSERT_NE(kind, nullptr);
        const int line = kind->findText(QStringLiteral("線光源"));
        kind->setCurrentIndex(line);
        // Sent by hand because setCurrentIndex does not emit activated, which Qt keeps for a
        // choice made by the user.
        emit kind->activated(line);
        // The ends are (1, 2, 3) and (4, 6, 3). Their difference (3, 4, 0) is the direction
        // expected below; its length is 5, so the light keeps the plain difference and not a unit
        // vector.
        const std::pair<const char*, const char*> ends[] = {{"1020", "1"}, {"1022", "2"}, {"1024", "3"},
                                                            {"1275", "4"}, {"1276", "6"}, {"1277", "3"}};
        for (const auto& [id, text] : ends)
            addMenusSetText(dialog, id, text);
    });
    addByMenu({QStringLiteral("曲線/曲面(&C)")}, 33077, [](QWidget& dialog) {
        addMenusSetText(dialog, "1140", "1");
        addMenusSetText(dialog, "1141", "2");
        addMenusSetText(dialog, "1142", "3");
    });
    addByMenu({QStringLiteral("追加(&A)"), QStringLiteral("三次元(&3)")}, 32989, [](QWidget&) {});

    const auto& figures = document->getFigureList();
    ASSERT_EQ(figures.size(), 4u);
    EXPECT_NE(dynamic_cast<const QxMetaBallFigure*>(figures[0]), nullptr);
    const auto* light = dynamic_cast<const QxLightFigure*>(figures[1]);
    ASSERT_NE(light, nullptr);
    // A tolerance of 0 asks for exact values here; after the round trip through the file 1e-6 is
    // allowed.
    EXPECT_TRUE(light->getLight().direction.equals({3, 4, 0}, 0.0));
    const auto* circle = dynamic_cast<const QxNurbsCurveFigure*>(figures[2]);
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(circle->hasCentre);
    const auto* mountain = dynamic_cast<const QxHeightFieldFigure*>(figures[3]);
    ASSERT_NE(mountain, nullptr);
    ASSERT_NE(mountain->getHeightField(), nullptr);
    EXPECT_EQ(mountain->getHeightField()->columnCount, 21u);
    EXPECT_EQ(document->undoHistory().historyBox().recordEntryCount(), 4u);
    // Of the four figures only the metaball adds an element to the field.
    EXPECT_EQ(addMenusFieldElements(), 1);

    // One undo for each of the four steps; the streamed index tells which of them failed.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(frame->OnCommand(QxFrameCommand::undo)) << i;
    EXPECT_TRUE(document->getFigureList().empty());
    // The field has to follow the undo as well: an element left behind would remain although its
    // figure is gone.
    EXPECT_EQ(addMenusFieldElements(), 0);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(frame->OnCommand(QxFrameCommand::redo)) << i;
    EXPECT_EQ(document->getFigureList().size(), 4u);
    // Redo must put the element back exactly once, along with the figure.
    EXPECT_EQ(addMenusFieldElements(), 1);

    const std::string path = root.file("four.kme");
    QxWqzFileIO(true).writeDocument(path, nullptr, *document);
    // The file is read into a batch of its own and not into the document, so the figures checked
    // below can only come from the file.
    QxNativeReadBatch batch = prepareReadBatch(*document, false, false);
    QxWqzFileIO(true).read(path, batch);
    // The size is checked before the entries are indexed, and the order must be the one in which
    // the figures were added.
    ASSERT_EQ(batch.figures.size(), 4u);
    EXPECT_NE(dynamic_cast<const QxMetaBallFigure*>(batch.figures[0].get()), nullptr);
    const auto* readLight = dynamic_cast<const QxLightFigure*>(batch.figures[1].get());
    ASSERT_NE(readLight, nullptr);
    EXPECT_TRUE(readLight->getLight().direction.equals({3, 4, 0}, 1e-6));
    const auto* readCircle = dynamic_cast<const QxNurbsCurveFigure*>(batch.figures[2].get());
    ASSERT_NE(readCircle, nullptr);
    const auto* readMountain = dynamic_cast<const QxHeightFieldFigure*>(batch.figures[3].get());
    ASSERT_NE(readMountain, nullptr);
    ASSERT_NE(readMountain->getHeightField(), nullptr);
    // The column count matches the mountain in the document, so the grid size survives the file.
    EXPECT_EQ(readMountain->getHeightField()->columnCount, 21u);
}

} // namespace
