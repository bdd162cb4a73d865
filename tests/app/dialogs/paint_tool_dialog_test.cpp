// The 3D painting windows on a real session: the tool window's controls
// write the session's settings, the palette's close clears "パレット表示",
// the colour pick repaints the palette, Enter ends painting.

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxControlsHooks.h"
#include "app/dialogs/QxPaintPaletteDlg.h"
#include "app/dialogs/QxPaintToolDlg.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxImageBuffer.h"
#include "materials/paint/QxPaintSessionHandler.h"
#include "tests/document/document_test_support.h"
#include "tests/interaction/scripted_view.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QScreen>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Answers nullptr when no child has both the type and the id, so a caller checks the result before
// relying on it.
template <class T> T* paintToolDialogChild(QWidget& dialog, int id) {
    return dialog.findChild<T*>(QString::number(id));
}

// Replaces the field's text by `text`, typed.
void typeIntoPaintField(QLineEdit* field, const char* text) {
    field->selectAll();
    // The key removes the selected text even when `text` is empty; keyClicks alone would then send
    // nothing and leave the old value.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, QString::fromUtf8(text));
}

} // namespace

// Runs the tool window on a painting session without figures. The window works on the handler by
// reference, so the handler is made first and destroyed last.
class PaintToolDialogTest : public DocumentFixture {
protected:
    PaintToolDialogTest() {
        // Settings are remembered beyond one session, so they are dropped here to start from the
        // defaults whatever ran before.
        QxPaintToolSettings::forgetRemembered();
        handler = std::make_unique<QxPaintSessionHandler>(views, *document);
        handler->start({});
        dialog = new QxPaintToolDlg(*handler, nullptr);
        dialog->show();
    }
    ~PaintToolDialogTest() override {
        // The window has no parent to delete it, and it must go while its handler still exists.
        delete dialog;
        handler.reset();
        // Comes last, so that nothing remembered while the window and the session closed reaches
        // the next test.
        QxPaintToolSettings::forgetRemembered();
    }
    std::unique_ptr<QxPaintSessionHandler> handler;
    QxPaintToolDlg* dialog = nullptr;
};

TEST_F(PaintToolDialogTest, ToolsSizeAndBlendWriteTheSettings) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("三次元ペイント"));
    auto* move = paintToolDialogChild<QAbstractButton>(*dialog, QxPaintToolDlg::moveId);
    ASSERT_NE(move, nullptr);
    EXPECT_FALSE(move->isEnabled()) << "no triangle or mesh takes part";
    auto* spray = paintToolDialogChild<QAbstractButton>(*dialog, QxPaintToolDlg::sprayId);
    QTest::mouseClick(spray, Qt::LeftButton);
    EXPECT_EQ(handler->settings().tool, kPaintSpray);
    EXPECT_FALSE(views.statusMessages.empty());
    auto* size = paintToolDialogChild<Qx3DViewInputEdit>(*dialog, QxPaintToolDlg::sizeId);
    ASSERT_NE(size, nullptr);
    typeIntoPaintField(size, "25");
    // The setting follows the typing itself; no Enter or change of focus is needed.
    EXPECT_EQ(handler->settings().size, 25);
    // The up-down control steps the size, never below 1.
    auto* spin = paintToolDialogChild<QSpinBox>(*dialog, QxPaintToolDlg::sizeSpinId);
    ASSERT_NE(spin, nullptr);
    // The step starts from the typed 25, so the up-down control has followed the field.
    spin->stepBy(1);
    EXPECT_EQ(handler->settings().size, 26);
    EXPECT_EQ(size->text(), QStringLiteral("26"));
    typeIntoPaintField(size, "1");
    spin->stepBy(-1);
    EXPECT_EQ(handler->settings().size, 1);
    EXPECT_EQ(size->text(), QStringLiteral("1"));
    auto* blend = paintToolDialogChild<QCheckBox>(*dialog, QxPaintToolDlg::blendId);
    QTest::mouseClick(blend, Qt::LeftButton);
    EXPECT_TRUE(handler->settings().blend);
    auto* pick = paintToolDialogChild<QAbstractButton>(*dialog, QxPaintToolDlg::colourPickId);
    QTest::mouseClick(pick, Qt::LeftButton);
    // The colour pick has no brush size, so its tool hides the field.
    EXPECT_TRUE(size->isHidden());
}

TEST_F(PaintToolDialogTest, FieldsRefuseWhatTheyCannotTakeAndAPressWaitsForThem) {
    // The hooks are shared by all controls; the copy is put back at the end because the new one
    // refers to the local list.
    const QxControlsHooks saved = controlsHooks();
    std::vector<QString> messages;
    controlsHooks().showMessage = [&messages](QWidget*, const QString& text) { messages.push_back(text); };
    QxScriptedView view(400, 400);
    auto* size = paintToolDialogChild<Qx3DViewInputEdit>(*dialog, QxPaintToolDlg::sizeId);
    auto* radius = paintToolDialogChild<Qx3DViewInputEdit>(*dialog, QxPaintToolDlg::radiusId);
    ASSERT_NE(size, nullptr);
    ASSERT_NE(radius, nullptr);
    typeIntoPaintField(size, "7");
    ASSERT_EQ(handler->settings().size, 7);
    const QString sizes = QStringLiteral("1 から 1e+08 までの数値を入力してください。");
    // A number outside the range gets the message with the limits. 2.5 and the empty text get the
    // other one, as the size has to be a whole number.
    const struct {
        const char* typed;
        QString message;
    } refused[] = {{"0", sizes}, {"-5", sizes}, {"1e308", sizes}, {"2.5", QStringLiteral("数値を入力してください。")},
                   {"", QStringLiteral("数値を入力してください。")}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        typeIntoPaintField(size, c.typed);
        EXPECT_EQ(size->text(), QString::fromUtf8(c.typed)) << "the typed text was changed";
        // Emptied after the typing, so the list holds just what the press itself reports.
        messages.clear();
        QxMousePoint point{200, 200};
        // Typing a bad value is allowed; the press checks the field, shows one message and starts
        // no stroke.
        handler->onLButtonDown(point, view);
        EXPECT_EQ(messages, std::vector<QString>{c.message});
        EXPECT_TRUE(handler->isIdle()) << "the press was taken";
    }
    typeIntoPaintField(size, "3");
    EXPECT_EQ(handler->settings().size, 3);
    messages.clear();
    QxMousePoint press{200, 200};
    handler->onLButtonDown(press, view);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(handler->isIdle()) << "a press with readable fields starts a stroke";
    // The release ends the stroke, so the handler is idle again for the presses below.
    handler->onLButtonUp(press, view);
    ASSERT_TRUE(handler->isIdle());

    // The move radius, shown for the texture move, takes non-negative reals.
    handler->settings().tool = kPaintTextureMove;
    // The tool was set past the window's buttons, so the window has to be told to show the fields
    // of the new tool.
    dialog->showFormValues();
    ASSERT_TRUE(radius->isVisible());
    typeIntoPaintField(radius, "2.5");
    EXPECT_EQ(handler->settings().moveRadius, 2.5f);
    typeIntoPaintField(radius, "-5");
    messages.clear();
    QxMousePoint point{200, 200};
    // The size field still holds a valid 3, so the one message comes from the radius. Its lower
    // limit is 0, where that of the size is 1.
    handler->onLButtonDown(point, view);
    EXPECT_EQ(messages, std::vector<QString>{QStringLiteral("0 から 1e+08 までの数値を入力してください。")});
    EXPECT_TRUE(handler->isIdle());
    controlsHooks() = saved;
}

TEST_F(PaintToolDialogTest, ClosingThePaletteClearsItsCheckBox) {
    QxPaintPaletteDlg* palette = dialog->paletteWindow();
    palette->show();
    auto* shown = paintToolDialogChild<QCheckBox>(*dialog, QxPaintToolDlg::showPaletteId);
    // The box is already checked at the start, so the click at the end checks it again after the
    // close has cleared it.
    ASSERT_TRUE(shown->isChecked());
    palette->close();
    EXPECT_FALSE(palette->isVisible());
    EXPECT_FALSE(shown->isChecked());
    EXPECT_FALSE(handler->settings().showPalette);
    QTest::mouseClick(shown, Qt::LeftButton);
    EXPECT_TRUE(palette->isVisible());
}

TEST_F(PaintToolDialogTest, PaletteClicksAndDoubleClicksSetColours) {
    QxPaintPaletteDlg* palette = dialog->paletteWindow();
    palette->show();
    // The clicks below need a palette that is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(palette));
    const QxPaintPaletteForm::Box cell = QxPaintPaletteForm::cellRect(21);
    // The right button sets the colour that getColor(false) answers. The point lies 5 pixels
    // inside the cell, clear of its border.
    QTest::mouseClick(palette, Qt::RightButton, {}, QPoint(cell.x + 5, cell.y + 5));
    EXPECT_EQ(handler->palette().getColor(false), 8388608u);
    // Stands in for the colour chooser, which would wait for a user; true means that a colour was
    // chosen.
    palette->chooseColour = [](std::uint32_t& colour) {
        colour = 0x00ff00;
        return true;
    };
    const QxPaintPaletteForm::Box box = QxPaintPaletteForm::boxRect(false);
    QTest::mouseDClick(palette, Qt::LeftButton, {}, QPoint(box.x + 5, box.y + 5));
    EXPECT_EQ(handler->palette().getColor(false), 0x00ff00u);
    // The chosen colour replaces the current one only; the cell it was first taken from keeps its
    // own.
    EXPECT_EQ(handler->palette().cell(21), 8388608u);
}

TEST_F(PaintToolDialogTest, EnterEndsPainting) {
    // The key goes to the window itself, and the recorded call shows that painting was left
    // exactly once.
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_EQ(views.count("resetToDefaultInteraction"), 1);
}

TEST_F(PaintToolDialogTest, RadiusCircleIsABandTakenAwayAtTheRelease) {
    QxScriptedView view(400, 400);
    handler->hooks().radiusCircle(view, 100, 100, 30);
    EXPECT_EQ(view.bands.size(), 1u);
    // A second circle replaces the first, so a drag leaves no trail of bands.
    handler->hooks().radiusCircle(view, 100, 100, 40);
    EXPECT_EQ(view.bands.size(), 1u);
    // A negative radius draws nothing and takes the last circle away.
    handler->hooks().radiusCircle(view, 100, 100, -1);
    EXPECT_TRUE(view.bands.empty());
}

// Starts a session but no window, because the test has to place the owner before the window opens.
class PaintPalettePlacementTest : public DocumentFixture {
protected:
    PaintPalettePlacementTest() {
        QxPaintToolSettings::forgetRemembered();
        handler = std::make_unique<QxPaintSessionHandler>(views, *document);
        handler->start({});
    }
    ~PaintPalettePlacementTest() override {
        // The window goes before the session it works on, and the remembered settings are dropped
        // after both.
        window.reset();
        handler.reset();
        QxPaintToolSettings::forgetRemembered();
    }
    std::unique_ptr<QxPaintSessionHandler> handler;
    std::unique_ptr<QxOptionWindow> window;
};

TEST_F(PaintPalettePlacementTest, PaletteOfAnOwnerAtTheScreensBottomStaysOnScreen) {
    QWidget owner;
    // The available area leaves out task bars and the like, so the palette has to keep clear of
    // them too.
    const QRect area = owner.screen()->availableGeometry();
    // The owner's lower part is below the screen's edge.
    owner.setGeometry(area.left() + 20, area.bottom() - 60, 500, 300);
    // The owner's top is 60 pixels above the edge and it is 300 high, so a palette placed along
    // its lower part would be off the screen.
    owner.show();
    window = openPaintToolDlg(*handler, &owner);
    ASSERT_NE(window, nullptr);
    auto* dialog = owner.findChild<QxPaintToolDlg*>();
    ASSERT_NE(dialog, nullptr);
    // The frame counts too, so the title bar and borders must fit as well.
    const QRect palette = dialog->paletteWindow()->frameGeometry();
    EXPECT_TRUE(area.contains(palette)) << palette.x() << "," << palette.y() << " "
                                        << palette.width() << "x" << palette.height();
}
