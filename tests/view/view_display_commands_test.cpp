// The display commands on a shown view manager with real engines: switches
// that bring every view to the negation of the main view's value, texture
// kinds, the background colour, clipping at the drawing plane, drawing on
// threads and which commands mark the document modified.

#include "tests/view/view_manager_test_host.h"

#include "figures/core/QxFormDialog.h"
#include "geometry/QxImageBuffer.h"
#include "view/QxCommandRegistry.h"
#include "view/QxDisplayCommandForms.h"
#include "view/QxGLViewEngine.h"
#include "view/QxViewPicture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Commands are run by number through the manager's registry, and their effect is read from the
// views, their engines, the manager or the document.
class ViewDisplayCommandsTest : public ViewManagerFixture {
protected:
    void SetUp() override {
        createManager(400, 300);
        // Four views: the main view is the second one.
        manager->setViewLayout(4);
        settle();
        // A missing engine stops the test before its body runs, so the tests use the engine
        // pointers without checking them.
        for (const auto& view : manager->views())
            ASSERT_NE(view->engine, nullptr);
    }
    QxCommandRegistry& commands() { return manager->commands(); }
    // A shown view's paint rebuilds its draw lists at once and clears the
    // display-changed flag; hidden views leave it for the test to read.
    void keepDisplayChangedFlag() { manager->hide(); }
    // The index follows the order of manager->views() and must be 0 to 3 with this layout; 1 is
    // the main view.
    Qx3DView& view(int i) { return *manager->views()[static_cast<std::size_t>(i)]; }
};

// Answers the colour form in place of a user. It notes the colour offered before overwriting it,
// so a test can check both what the command showed and what it did with the answer.
class DisplayCommandsScriptedColour : public QxFormDialog<QxBackgroundColourForm> {
public:
    bool run(QxBackgroundColourForm& form) override {
        shown.push_back(form.colour);
        if (!answer)
            return false;
        form.colour = *answer;
        return true;
    }
    // Left empty, the dialog counts as cancelled.
    std::optional<std::uint32_t> answer;
    std::vector<std::uint32_t> shown;
};

// Accepts every time, so even a count of 0 reaches the command and the command itself has to deal
// with it.
class DisplayCommandsScriptedCount : public QxFormDialog<QxDrawingNumberForm> {
public:
    bool run(QxDrawingNumberForm& form) override {
        shown = form.count;
        form.count = answer;
        return true;
    }
    int answer = 1;
    int shown = 0;
};

TEST_F(ViewDisplayCommandsTest, SwitchesSetTheNegationOfTheMainViewEverywhere) {
    ASSERT_EQ(manager->getMainView(), &view(1));
    // The views start out different on purpose. The negation of the main view's false is true
    // everywhere, whereas flipping each view by itself would turn view 0 off.
    view(0).engine->setSinglePass(true);
    view(1).engine->setSinglePass(false);
    // Hiding comes before the flag is cleared, so that no paint can reset it between the command
    // and the check.
    keepDisplayChangedFlag();
    document->clearSceneChanged();
    ASSERT_TRUE(commands().execute(32783));
    for (const auto& v : manager->views())
        EXPECT_TRUE(v->engine->isSinglePass());
    EXPECT_TRUE(document->isSceneChanged());
    EXPECT_TRUE(commands().state(32783).checked);

    view(0).engine->setDrawBackFaces(true);
    view(1).engine->setDrawBackFaces(false);
    commands().execute(32815);
    for (const auto& v : manager->views())
        EXPECT_TRUE(v->engine->isDrawBackFaces());

    // Only view 0 is off beforehand. It must stay off while the others follow the negated main
    // view; a flip of its own would switch it on.
    view(0).transparencyShown = false;
    commands().execute(33151);
    for (const auto& v : manager->views())
        EXPECT_FALSE(v->transparencyShown);
    EXPECT_FALSE(commands().state(33151).checked);
}

TEST_F(ViewDisplayCommandsTest, BackgroundAndSkyImagesNeedAnImageAndSwitchTogether) {
    EXPECT_FALSE(commands().state(32801).enabled);
    // The command is enabled by the presence of an image alone, so a tiny one will do.
    document->skySphereImage = std::make_unique<QxImageBuffer>(2, 2);
    EXPECT_TRUE(commands().state(32801).enabled);
    // Both switches are compared with the main view's one background value, since the sky sphere
    // takes the same new value instead of negating its own.
    const bool before = view(1).engine->isBackgroundImageShown();
    ASSERT_TRUE(commands().execute(32801));
    for (const auto& v : manager->views()) {
        EXPECT_EQ(v->engine->isBackgroundImageShown(), !before);
        EXPECT_EQ(v->engine->getDisplaySettings().skySphereShown, !before);
    }
}

TEST_F(ViewDisplayCommandsTest, TextureKindAlreadyShownChangesNothing) {
    keepDisplayChangedFlag();
    document->clearSceneChanged();
    EXPECT_TRUE(commands().state(32981).checked);
    // This kind is already checked, so choosing it again must not report a display change.
    commands().execute(32981);
    EXPECT_FALSE(document->isSceneChanged());
    commands().execute(32983);
    for (const auto& v : manager->views())
        EXPECT_EQ(v->textureKind.load(), 2);
    EXPECT_TRUE(document->isSceneChanged());
    EXPECT_TRUE(commands().state(32983).checked);
    EXPECT_FALSE(commands().state(32981).checked);
    // Kinds outside 0..6 leave every view as it is.
    manager->setDrawingTextureType(7);
    manager->setDrawingTextureType(-1);
    for (const auto& v : manager->views())
        EXPECT_EQ(v->textureKind.load(), 2);
}

TEST_F(ViewDisplayCommandsTest, BackgroundColourDialogCancelledOrWhite) {
    DisplayCommandsScriptedColour dialog;
    installFormDialog<QxBackgroundColourForm>(&dialog);
    manager->setBackgroundColor(0.5f, 1.0f, 0.0f);
    // The scripted answer is still empty, so this run is cancelled: the dialog sees the current
    // colour and the engines keep it.
    commands().execute(32888);
    ASSERT_EQ(dialog.shown.size(), 1u);
    // trunc(0.5 × 255) = 127 in red, 255 in green.
    EXPECT_EQ(dialog.shown[0], 0x00FF7Fu);
    for (const auto& v : manager->views())
        EXPECT_FLOAT_EQ(v->engine->getClearColour()[0], 0.5f);
    // Each channel of 255 becomes 255 / 255 = 1.0 in the engines.
    dialog.answer = 0xFFFFFFu;
    commands().execute(32888);
    // The installed pointer refers to a local object, so it is taken out before that object goes
    // out of scope.
    installFormDialog<QxBackgroundColourForm>(nullptr);
    for (const auto& v : manager->views())
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(v->engine->getClearColour()[i], 1.0f);
    // This command sets black directly, with no scripted dialog installed any more.
    commands().execute(32891);
    for (const auto& v : manager->views())
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(v->engine->getClearColour()[i], 0.0f);
}

TEST_F(ViewDisplayCommandsTest, ClippingCommandsExcludeEachOther) {
    // Gives the first view a known way of drawing, which the main view must return to when
    // clipping ends.
    manager->setDrawAllAtOnce(false);
    ASSERT_FALSE(view(0).drawDirectly);
    commands().execute(33142);
    EXPECT_EQ(view(1).clipMode, 1);
    // Goes from mode 1 straight to mode 2, without switching the first mode off.
    commands().execute(33143);
    EXPECT_EQ(view(1).clipMode, 2);
    EXPECT_TRUE(view(1).drawDirectly);
    EXPECT_TRUE(commands().state(33143).checked);
    EXPECT_FALSE(commands().state(33142).checked);
    // The same command a second time switches clipping off.
    commands().execute(33143);
    EXPECT_EQ(view(1).clipMode, 0);
    // Back to the first view's way of drawing.
    EXPECT_FALSE(view(1).drawDirectly);
    EXPECT_EQ(view(0).clipMode, 0);
}

TEST_F(ViewDisplayCommandsTest, DrawingNumberOnlyWhileDrawingOnThreads) {
    DisplayCommandsScriptedCount dialog;
    installFormDialog<QxDrawingNumberForm>(&dialog);
    // While everything is drawn at once the count has no use, so the command is disabled and
    // execute returns false.
    manager->setDrawAllAtOnce(true);
    EXPECT_FALSE(commands().state(32889).enabled);
    EXPECT_FALSE(commands().execute(32889));
    EXPECT_FALSE(commands().state(33629).checked);
    commands().execute(33629);
    EXPECT_FALSE(manager->drawAllAtOnce);
    EXPECT_TRUE(commands().state(33629).checked);
    ASSERT_TRUE(commands().state(32889).enabled);
    // A value unlike the dialog's initial 0, so seeing 40 proves that the form was filled from the
    // current setting.
    manager->setDrawingNumberAtOnce(40);
    dialog.answer = 7;
    commands().execute(32889);
    EXPECT_EQ(dialog.shown, 40);
    for (const auto& v : manager->views())
        EXPECT_EQ(v->engine->getDrawingNumberAtOnce(), 7);
    // A count of 0 is accepted by the dialog but not taken over, so the engines stay at 7.
    dialog.answer = 0;
    commands().execute(32889);
    installFormDialog<QxDrawingNumberForm>(nullptr);
    for (const auto& v : manager->views())
        EXPECT_EQ(v->engine->getDrawingNumberAtOnce(), 7);
    // Every drawing lock taken along the way has been given back, also after the count that was
    // not taken over.
    EXPECT_EQ(manager->drawingLockCount(), 0);
}

TEST_F(ViewDisplayCommandsTest, OnlyTheEditingLightCommandsMarkTheDocumentModified) {
    struct Case {
        int id;
        bool marks;
    };
    // Only the last two commands, which change the editing light, are expected to mark the
    // document.
    const Case cases[] = {{32783, false}, {32968, false}, {32815, false}, {33202, false},
                          {33151, false}, {32797, false}, {32904, false}, {32905, false},
                          {32909, false}, {33149, false}, {33043, false}, {33629, false},
                          {32891, false}, {32985, false}, {32807, true},  {33129, true}};
    for (const Case& c : cases) {
        // Reset for each command, or a mark left by an earlier one would show up in the next row.
        document->setModified(false);
        ASSERT_TRUE(commands().execute(c.id)) << c.id;
        EXPECT_EQ(document->isModified(), c.marks) << c.id;
    }
}

TEST_F(ViewDisplayCommandsTest, ManagerSwitchesAndTheDefaultLightDirection) {
    const bool axes = manager->showAxes;
    commands().execute(32904);
    EXPECT_EQ(manager->showAxes, !axes);
    // The cursor marks the display changed even when shown already.
    keepDisplayChangedFlag();
    document->clearSceneChanged();
    commands().execute(32905);
    EXPECT_TRUE(document->isSceneChanged());
    // The old value is read from the manager, while the result is checked on the main view's
    // engine, which shows that the switch reaches it.
    const bool headlight = manager->editHeadlight;
    commands().execute(32807);
    EXPECT_EQ(view(1).engine->isHeadlight(), !headlight);
    // Moves the light away from its default so that the return to (0, -45) can be seen.
    view(1).setEditLightDirection(30.0, 10.0);
    commands().execute(33129);
    EXPECT_DOUBLE_EQ(view(1).editLightAngle1, 0.0);
    EXPECT_DOUBLE_EQ(view(1).editLightAngle2, -45.0);
    const bool frame = view(1).showRenderFrame;
    commands().execute(33149);
    EXPECT_EQ(view(1).showRenderFrame, !frame);
    // The frame belongs to the main view alone. This check relies on both views starting with the
    // same value.
    EXPECT_EQ(view(0).showRenderFrame, frame);
}

class DisplayCommandsRecordingClipboard : public QxViewPictureClipboard {
public:
    // Stores a copy, so the picture can be examined after the command has finished.
    void put(const QxViewPicture& picture) override { pictures.push_back(picture); }
    std::vector<QxViewPicture> pictures;
};

TEST_F(ViewDisplayCommandsTest, ThePictureIsTheTopRightViewsWhicheverHasTheFocus) {
    DisplayCommandsRecordingClipboard clipboard;
    installViewPictureClipboard(&clipboard);
    // Each view clears to its own colour; the top-right one to red.
    for (int i = 0; i < 4; ++i)
        view(i).engine->setClearColour(i == 1 ? 1.0f : 0.0f, 0.0f, i == 1 ? 0.0f : 1.0f);
    // The focus goes to a blue view, so a picture taken from the active view would fail the red
    // check below.
    manager->setActiveView(&view(2));
    ASSERT_TRUE(commands().execute(33003));
    // Removed before the fatal checks, which may leave the test early while the clipboard is a
    // local object.
    installViewPictureClipboard(nullptr);
    ASSERT_EQ(clipboard.pictures.size(), 1u);
    const QxViewPicture& picture = clipboard.pictures[0];
    ASSERT_GT(picture.width, 0);
    ASSERT_GT(picture.height, 0);
    // Three bytes per pixel, with no padding at the row ends.
    ASSERT_EQ(picture.rgb.size(), static_cast<std::size_t>(picture.width * picture.height * 3));
    // A corner pixel shows the background, in red green blue order.
    EXPECT_EQ(picture.rgb[0], 255);
    // The other views clear to blue, so either a wrong view or a swapped channel order would break
    // these three values.
    EXPECT_EQ(picture.rgb[1], 0);
    EXPECT_EQ(picture.rgb[2], 0);
}

} // namespace
