// The render setup sheet and the image size dialog on screen, run by the
// render window's commands 32870 and 32867: the tabs and the remembered
// page, the values reaching the settings on OK only, the controls' handlers
// (sliders, spins, the exclusions between pages), the refused
// depth-of-field precision, the materials' outline boxes, the environment
// page's effects and its add dialog, and the dialog of the image size.

#include "app/controls/QxColorFrameCtrl.h"
#include "app/controls/QxStandardMessages.h"
#include "app/render/QxRenderWndDialogsQt.h"
#include "app/render/QxRenderWndSetupBkGroundPage.h"
#include "app/render/QxRenderWndSetupPages.h"
#include "app/render/QxRenderWndSetupSheet.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginRegistry.h"
#include "materials/plugins/QxPluginHostState.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/render/render_frame_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

using dialogTest::child;

// Opens the render setup sheet and the image size dialog through the render window's commands and
// works their controls while they are open. A test prepares the settings, hands a script to
// runSheet or runSizeDialog, and checks the settings once the command has returned. Inside the
// script, pages are reached by tab index and controls by numeric id, whether or not their page is
// in front. The installed dialogs, the remembered page and the add dialog's runner live outside
// the fixture object, so its constructor and destructor set and reset them.
class RenderSetupSheetTest : public RenderFrameFixture {
protected:
    // The remembered page outlasts a sheet, so it is put back to 0 for each test. A test that
    // needs another page in front calls rememberRenderSetupPage again before it opens the sheet.
    RenderSetupSheetTest() {
        installRenderWndDialogsQt();
        rememberRenderSetupPage(0);
    }
    // The runner is a static member: a lambda left in it would answer for the add dialog in later
    // tests too.
    ~RenderSetupSheetTest() override {
        setRenderWndDialogs(nullptr);
        QxRenderWndSetupBkGroundPage::addDialogRunner = nullptr;
    }

    QxRenderSettings& settings() const { return manager->renderSettings(); }

    // Runs 32870 with `script` on the open sheet; the script ends it.
    void runSheet(const std::function<void(QxRenderWndSetupSheet&)>& script) {
        // Set only inside the hook. Without it, a command that opens nothing would pass, since
        // none of the script's expectations would have run.
        bool ran = false;
        // The hook has to be in place before the command runs, because the script does its work
        // before runCommand returns. That is also why capturing locals by reference is enough.
        dialogTest::whenShown([&](QWidget* dialog) {
            auto* sheet = qobject_cast<QxRenderWndSetupSheet*>(dialog);
            ASSERT_NE(sheet, nullptr);
            ran = true;
            script(*sheet);
            // Closes a sheet that the script only looked at, or left early through a failed
            // ASSERT, which returns from the script alone. After OK or a reject the sheet is
            // already hidden and keeps its result.
            if (sheet->isVisible())
                sheet->reject();
        });
        frame->runCommand(QxRenderWndFrame::setupCommand);
        EXPECT_TRUE(ran);
    }
    // The index follows the tab order, from 0 for 視点 to 7 for その他.
    static QWidget* page(QxRenderWndSetupSheet& sheet, int index) {
        return sheet.tabs()->widget(index);
    }
    // QLineEdit::setText does not consult a validator, so out-of-range texts such as "0" or "1.7"
    // reach the dialog's own checks.
    static void setText(QWidget& where, int id, const QString& text) {
        child<QLineEdit>(where, id)->setText(text);
    }
    static QString text(QWidget& where, int id) { return child<QLineEdit>(where, id)->text(); }
    // A click as the button takes it (the page need not be the shown one).
    static void click(QWidget& where, int id) { child<QAbstractButton>(where, id)->click(); }
    // isEnabled() is also false when a parent is disabled, so the answer covers the control
    // together with the page it sits on.
    static bool enabled(QWidget& where, int id) { return child<QWidget>(where, id)->isEnabled(); }
};

TEST_F(RenderSetupSheetTest, CommandsAreEnabledAndTheSheetHasItsEightTabs) {
    frame->updateCommandStates();
    EXPECT_TRUE(frame->commandAction(32867)->isEnabled());
    EXPECT_TRUE(frame->commandAction(32870)->isEnabled());
    runSheet([this](QxRenderWndSetupSheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("レンダリングの設定"));
        // The order matters beyond the captions: the other tests address the pages by these
        // positions.
        const QStringList captions = {"視点", "光源", "環境", "影", "反射/透過",
                                      "グローバルイルミネーション", "トゥーンレンダリング",
                                      "その他"};
        ASSERT_EQ(sheet.tabs()->count(), 8);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(sheet.tabs()->tabText(i), captions[i]);
        EXPECT_EQ(sheet.tabs()->currentIndex(), 0);
        EXPECT_TRUE(sheet.isEnabled());
        // OK and キャンセル only.
        auto* buttons = sheet.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        EXPECT_EQ(buttons->buttons().size(), 2);
        // No eye positions: an empty list without a selection.
        auto* eyePositions = child<QComboBox>(*page(sheet, 0), 1812);
        EXPECT_EQ(eyePositions->count(), 0);
        EXPECT_EQ(eyePositions->currentIndex(), -1);
        // The main window is locked while the sheet is open and must be released once it closes,
        // which is checked after the script.
        EXPECT_FALSE(mainFrame->isEnabled());
        // The plug-ins' preview hook reaches the environment page meanwhile.
        EXPECT_EQ(getOpenEnvironmentPage(),
                  static_cast<QxPluginPreviewTarget*>(sheet.environmentPage()));
        // The sheet is then closed by runSheet's reject, so the page is remembered after a cancel
        // as well.
        sheet.tabs()->setCurrentIndex(3);
    });
    EXPECT_EQ(getOpenEnvironmentPage(), nullptr);
    EXPECT_TRUE(mainFrame->isEnabled());
    // Reopened on "影".
    runSheet([](QxRenderWndSetupSheet& sheet) { EXPECT_EQ(sheet.tabs()->currentIndex(), 3); });
}

TEST_F(RenderSetupSheetTest, OkWritesTheClampedValuesAndCancelNothing) {
    settings().antialiasingThreshold = 0.05;
    // Cleared so that the modified flag tells the two runs apart: it must stay off after the
    // cancel and be on after OK.
    document->setModified(false);
    runSheet([](QxRenderWndSetupSheet& sheet) {
        setText(*page(sheet, 7), 1719, "1.7");
        setText(*page(sheet, 7), 2139, "0");
        sheet.reject();
    });
    EXPECT_DOUBLE_EQ(settings().antialiasingThreshold, 0.05);
    EXPECT_FALSE(document->isModified());

    runSheet([](QxRenderWndSetupSheet& sheet) {
        // The same texts are typed again because the reopened sheet starts from the unchanged
        // settings.
        setText(*page(sheet, 7), 1719, "1.7");
        setText(*page(sheet, 7), 2139, "0");
        setText(*page(sheet, 5), 1753, "50");
        setText(*page(sheet, 6), 2327, "1");
        dialogTest::clickOk(sheet);
    });
    // Typed against stored: 1.7 becomes 1.0, 0 threads become 1, 50 photons become 100, and the 1
    // in edit 2327 becomes 0.5.
    EXPECT_DOUBLE_EQ(settings().antialiasingThreshold, 1.0);
    EXPECT_EQ(settings().threadCount, 1);
    EXPECT_EQ(settings().photonNumber, 100);
    EXPECT_FLOAT_EQ(settings().lightShadowBlur, 0.5f);
    EXPECT_TRUE(document->isModified());
}

TEST_F(RenderSetupSheetTest, SlidersAndSpinsOfTheLightPage) {
    settings().editLightStrength = 2.5;
    settings().softShadowAngle = 0.0f;
    settings().areaLightPrecision = 6;
    runSheet([](QxRenderWndSetupSheet& sheet) {
        QWidget& light = *page(sheet, 1);
        auto* strength = child<QSlider>(light, 1133);
        // The stored 2.5 lies beyond the slider's end. One position is worth 0.02, so 100 stands
        // for 2.0 and the step down to 99 shows 1.98.
        EXPECT_EQ(strength->value(), 100);
        // triggerAction moves the slider as a key press would and emits actionTriggered; setValue
        // would not emit that signal.
        strength->triggerAction(QAbstractSlider::SliderSingleStepSub);
        EXPECT_EQ(strength->value(), 99);
        EXPECT_EQ(text(light, 1135), QStringLiteral("1.98"));
        // With a softness of 0 the control 2269 is off; it comes on as soon as the slider below
        // leaves 0.
        EXPECT_FALSE(enabled(light, 2269));
        auto* softness = child<QSlider>(light, 2264);
        softness->setSliderPosition(30); // a thumb drag
        EXPECT_EQ(text(light, 2267), QStringLiteral("3"));
        EXPECT_TRUE(enabled(light, 2269));
        // The value opens at its upper bound, so the up button leaves 6 in place and only the down
        // button changes it, to 5.
        child<QWidget>(light, 1597)->findChild<QToolButton*>("up")->click();
        EXPECT_EQ(text(light, 1606), QStringLiteral("6"));
        child<QWidget>(light, 1597)->findChild<QToolButton*>("down")->click();
        EXPECT_EQ(text(light, 1606), QStringLiteral("5"));
        dialogTest::clickOk(sheet);
    });
    EXPECT_NEAR(settings().editLightStrength, 1.98, 1e-6);
    // Slider position, text and setting use different scales: position 30 is shown as 3 and stored
    // as 13.5.
    EXPECT_FLOAT_EQ(settings().softShadowAngle, 13.5f);
    EXPECT_EQ(settings().areaLightPrecision, 5);
}

TEST_F(RenderSetupSheetTest, ArrowKeysStopAtTheEditsBounds) {
    // Page 7 is in front from the start, so the edits are visible when they get the focus and the
    // keys.
    rememberRenderSetupPage(7);
    runSheet([](QxRenderWndSetupSheet& sheet) {
        QWidget& other = *page(sheet, 7);
        // (edit, start, key) → text: threads stop at 1, subdivision counts at 1..6.
        struct Case {
            int id;
            const char* start;
            Qt::Key key;
            const char* expected;
        } const cases[] = {
            {2139, "1", Qt::Key_Down, "1"},
            {2139, "4", Qt::Key_Down, "3"},
            {2161, "6", Qt::Key_Up, "6"},
            {2164, "1", Qt::Key_Down, "1"},
        };
        // The case from 4 to 3 shows that the key is handled at all; the other three expect an
        // unchanged text and would pass with a dead key too.
        for (const Case& c : cases) {
            auto* edit = child<QLineEdit>(other, c.id);
            // The settings may have left an edit disabled, and a disabled widget takes no key
            // presses.
            edit->setEnabled(true);
            edit->setText(QString::fromLatin1(c.start));
            edit->setFocus();
            QTest::keyClick(edit, c.key);
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.expected)) << c.id << " " << c.start;
        }
    });
}

TEST_F(RenderSetupSheetTest, ShadowPageOpensWithTheWholeRuleAndHandlersApplyTheirPart) {
    settings().shadowing = true;
    settings().transShadow = false;
    settings().quasiCaustics = true;
    runSheet([](QxRenderWndSetupSheet& sheet) {
        QWidget& shadow = *page(sheet, 3);
        for (const int id : {1245, 1607, 1608})
            EXPECT_FALSE(enabled(shadow, id)) << id;
        // Two clicks on the same button leave the three controls enabled although no other control
        // was touched. The click handler applies its own part of the rule, while opening the page
        // applies all of it and had disabled them.
        click(shadow, 1188);
        click(shadow, 1188);
        for (const int id : {1245, 1607, 1608})
            EXPECT_TRUE(enabled(shadow, id)) << id;
    });
}

TEST_F(RenderSetupSheetTest, ToonRenderingExcludesGlobalIlluminationAndDepthOfField) {
    settings().globalIllumination = true;
    settings().depthOfField = true;
    settings().toonRendering = false;
    runSheet([](QxRenderWndSetupSheet& sheet) {
        QWidget& gi = *page(sheet, 5);
        QWidget& toon = *page(sheet, 6);
        QWidget& other = *page(sheet, 7);
        EXPECT_FALSE(enabled(toon, 2327));
        // One click on the toon page has to reach two other pages, clearing their check boxes and
        // disabling the controls that depend on them.
        click(toon, 2299);
        EXPECT_FALSE(child<QCheckBox>(gi, 1752)->isChecked());
        EXPECT_FALSE(enabled(gi, 2140));
        EXPECT_FALSE(child<QCheckBox>(other, 1563)->isChecked());
        EXPECT_FALSE(enabled(other, 1567));
        EXPECT_TRUE(enabled(toon, 2327));
        // Depth of field on again clears toon rendering and its controls.
        click(other, 1563);
        EXPECT_FALSE(child<QCheckBox>(toon, 2299)->isChecked());
        EXPECT_FALSE(enabled(toon, 2327));
        EXPECT_TRUE(enabled(other, 1567));
        // So does global illumination.
        click(toon, 2299);
        // Toon rendering was switched on again just before, which cleared depth of field a second
        // time. This click therefore leaves global illumination as the only one of the three still
        // on.
        click(gi, 1752);
        EXPECT_FALSE(child<QCheckBox>(toon, 2299)->isChecked());
        dialogTest::clickOk(sheet);
    });
    // The stored flags are the end of that chain of clicks, not the starting values: global
    // illumination was cleared and set again, depth of field was cleared last.
    EXPECT_TRUE(settings().globalIllumination);
    EXPECT_FALSE(settings().depthOfField);
    EXPECT_FALSE(settings().toonRendering);
}

TEST_F(RenderSetupSheetTest, AntialiasingUncheckedUnderDepthOfFieldKeepsItsControls) {
    settings().antialiasing = true;
    settings().depthOfField = true;
    settings().toonRendering = false;
    runSheet([](QxRenderWndSetupSheet& sheet) {
        QWidget& other = *page(sheet, 7);
        // This unchecks antialiasing. Control 1298 stays enabled because depth of field is still
        // on.
        click(other, 1296);
        EXPECT_TRUE(enabled(other, 1298));
        dialogTest::clickOk(sheet);
    });
    EXPECT_FALSE(settings().antialiasing);
    // On reopening, antialiasing is off and nothing here has switched depth of field off, yet 1298
    // is disabled: the rule applied on opening differs from the one applied on a click.
    runSheet([](QxRenderWndSetupSheet& sheet) { EXPECT_FALSE(enabled(*page(sheet, 7), 1298)); });
}

TEST_F(RenderSetupSheetTest, DepthOfFieldPrecisionOutsideOneToFiveIsRefused) {
    settings().depthOfFieldPrecision = 7;
    dialogTest::MessageCatcher messages;
    rememberRenderSetupPage(7);
    runSheet([&messages](QxRenderWndSetupSheet& sheet) {
        // The edit shows one less than the stored precision: 7 appears as 6, just above the
        // accepted range of 1 to 5.
        EXPECT_EQ(text(*page(sheet, 7), 1568), QStringLiteral("6"));
        sheet.tabs()->setCurrentIndex(2);
        // The refused value holds the sheet on its page: the change to tab 2 is undone and a
        // message naming the bound 5 is raised.
        EXPECT_EQ(sheet.tabs()->currentIndex(), 7);
        ASSERT_FALSE(messages.messages.empty());
        EXPECT_TRUE(messages.messages.back().contains(QStringLiteral("5")));
        // OK runs into the same check, so the sheet has to stay open and nothing is written yet.
        dialogTest::clickOk(sheet);
        EXPECT_TRUE(sheet.isVisible());
        // Stepped down into the range it is taken.
        child<QWidget>(*page(sheet, 7), 1624)->findChild<QToolButton*>("down")->click();
        // The down button leaves the 6 as it is; the value comes into range by the 4 entered next.
        EXPECT_EQ(text(*page(sheet, 7), 1568), QStringLiteral("6"));
        setText(*page(sheet, 7), 1568, "4");
        dialogTest::clickOk(sheet);
        EXPECT_FALSE(sheet.isVisible());
    });
    // The way back adds the one again: the entered 4 is stored as 5.
    EXPECT_EQ(settings().depthOfFieldPrecision, 5);
}

TEST_F(RenderSetupSheetTest, MaterialBoxesSetOnlyTheirMaterialsNoOutline) {
    auto* second = new QxMaterial(u"第二");
    auto* third = new QxMaterial(u"第三");
    document->getMaterialList().push_back(second);
    document->getMaterialList().push_back(third);
    // Counted after both additions, because the document may already hold materials of its own.
    const int count = static_cast<int>(document->getMaterialList().size());
    settings().toonRendering = true;
    runSheet([count](QxRenderWndSetupSheet& sheet) {
        QWidget& toon = *page(sheet, 6);
        // A box's id is 1000 plus the index of its material. With three materials, the second last
        // has index 1 and its box is 1001.
        auto* box = child<FlagButton>(toon, 1000 + count - 2);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("第二"));
        EXPECT_TRUE(box->isEnabled());
        box->click();
        // The button keeps a flag of its own beside Qt's checked state, and one click has to
        // change both.
        EXPECT_TRUE(box->flag);
        EXPECT_TRUE(box->isChecked());
        dialogTest::clickOk(sheet);
    });
    // Every material is checked, so a box that wrote to a neighbour, or to all of them, would show
    // up here.
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(document->getMaterialList()[static_cast<std::size_t>(i)]->noOutline,
                  i == count - 2)
            << i;
}

TEST_F(RenderSetupSheetTest, ToonLinesOfTheirOwnNeedTheirGroup) {
    settings().toonRendering = true;
    settings().lineByDepth = false;
    // The line's own flag is on while its group's is off. The controls must be disabled all the
    // same, until the click on 2301 switches the group on.
    settings().depthLineIndicate = true;
    runSheet([](QxRenderWndSetupSheet& sheet) {
        QWidget& toon = *page(sheet, 6);
        EXPECT_FALSE(enabled(toon, 2314));
        EXPECT_FALSE(enabled(toon, 2317));
        click(toon, 2301);
        EXPECT_TRUE(enabled(toon, 2314));
    });
}

TEST_F(RenderSetupSheetTest, EnvironmentEffectsAreAddedAndRemovedOnThePageOnly) {
    QxFunctionalBackground kept;
    kept.identifier = u"test.kept";
    kept.displayName = u"残る効果";
    settings().backgroundPlugins.push_back(kept);
    // Answers in place of the modal add dialog, which would otherwise wait for input in the middle
    // of the script.
    QxRenderWndSetupBkGroundPage::addDialogRunner = [](QxRenderWndSetupBkGroundPage&) {
        return std::optional<std::u16string>(u"test.added");
    };
    runSheet([](QxRenderWndSetupSheet& sheet) {
        QxRenderWndSetupBkGroundPage& environment = *sheet.environmentPage();
        QListWidget* list = environment.effectListWidget();
        ASSERT_EQ(list->count(), 1);
        EXPECT_FALSE(enabled(environment, 1840));
        // A plug-in's settings dialog previews its temporary block through
        // the host service; the page's own block comes back.
        QxFunctionalBackground& effect = sheet.values().environment.effects.front();
        // The reference above points into the page's list of effects, so it is used only before
        // the clicks below add and remove entries.
        const std::uint8_t* ownBlock = effect.data.get();
        std::uint8_t temporary[4] = {1, 2, 3, 4};
        updateBackgroundPreview(temporary, 4, 0);
        // Made with 0 and then with 5 while the page holds a single effect. After both calls the
        // effect must have its own pointer and its size of 0 again; a pointer left on the local
        // array would dangle once the script ends.
        updateBackgroundPreview(temporary, 4, 5);
        EXPECT_EQ(effect.data.get(), ownBlock);
        EXPECT_EQ(effect.size, 0);
        click(environment, 1839);
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(environment.getEffectCount(), 2);
        // Removing needs a selection, which is why 1840 was disabled before. Row 0 is the effect
        // from the settings, so the added one is what remains.
        list->setCurrentRow(0);
        EXPECT_TRUE(enabled(environment, 1840));
        click(environment, 1840);
        EXPECT_EQ(list->count(), 1);
        EXPECT_EQ(sheet.values().environment.effects.front().identifier, u"test.added");
        sheet.reject();
    });
    // The page had lost test.kept and gained test.added, but the sheet was cancelled, so the
    // settings still hold their one original effect.
    ASSERT_EQ(settings().backgroundPlugins.size(), 1u);
    EXPECT_EQ(settings().backgroundPlugins[0].identifier, u"test.kept");
}

TEST_F(RenderSetupSheetTest, MatchButtonFollowsTheEditViewColour) {
    settings().backgroundColor = 0x0000ffu;
    runSheet([](QxRenderWndSetupSheet& sheet) {
        QxRenderWndSetupBkGroundPage& environment = *sheet.environmentPage();
        const std::uint32_t editView = sheet.values().environment.editViewColour;
        // The button is enabled only while the two colours differ; if they were equal from the
        // start, the click below would prove nothing.
        ASSERT_NE(editView, 0x0000ffu);
        EXPECT_TRUE(enabled(environment, 2128));
        click(environment, 2128);
        EXPECT_FALSE(enabled(environment, 2128));
        EXPECT_EQ(sheet.values().environment.backgroundColour, editView);
        dialogTest::clickOk(sheet);
    });
    EXPECT_NE(settings().backgroundColor, 0x0000ffu);
}

TEST_F(RenderSetupSheetTest, AddDialogListsBackgroundPluginsAndReturnsTheChosenOne) {
    QxPluginModule module;
    module.identifier = u"test.sky";
    module.displayName = u"テスト背景";
    QxPluginRegistry::instance().registerBackgroundPlugin(module);
    runSheet([](QxRenderWndSetupSheet& sheet) {
        // The dialog is built directly and never executed, so the chosen identifier has to follow
        // the selection without an OK.
        QxRenderWndSetupBkGroundPage_AddKfbDlg dialog(*sheet.environmentPage(), &sheet);
        auto* list = child<QListWidget>(dialog, 2116);
        auto* ok = child<QPushButton>(dialog, 1);
        EXPECT_FALSE(ok->isEnabled());
        // Looked up by its exact name because the list may hold other entries. The size check that
        // follows also guards front() against an empty result.
        const QList<QListWidgetItem*> found =
            list->findItems(QStringLiteral("テスト背景"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        list->setCurrentItem(found.front());
        EXPECT_TRUE(ok->isEnabled());
        ASSERT_TRUE(dialog.chosenIdentifier().has_value());
        EXPECT_EQ(*dialog.chosenIdentifier(), u"test.sky");
    });
    // The registry is one shared instance, so the module would stay listed for later tests.
    // clear() empties all of it, not just this entry.
    QxPluginRegistry::instance().clear();
}

// ---- 画像の大きさ

class RenderImageSizeDialogTest : public RenderSetupSheetTest {
protected:
    // Runs 32867 over an editing area of 1000 × 500 with `script`.
    void runSizeDialog(const std::function<void(QDialog&)>& script) {
        // Fixes the editing area at 2:1, the ratio behind the derived heights: 800 gives 400 and
        // 300 gives 150.
        manager->resize(1000, 500);
        bool ran = false;
        dialogTest::whenShown([&](QWidget* dialog) {
            ran = true;
            script(*qobject_cast<QDialog*>(dialog));
            if (dialog->isVisible())
                qobject_cast<QDialog*>(dialog)->reject();
        });
        frame->runCommand(QxRenderWndFrame::imageSizeCommand);
        EXPECT_TRUE(ran);
    }
};

TEST_F(RenderImageSizeDialogTest, KeepAspectDerivesTheHeightFromTheEditingArea) {
    // The old image is 4:3, which would turn a width of 800 into a height of 600. The expected 400
    // therefore shows that the editing area's ratio is used and not the old image's.
    core().setImageSize(640, 480, true, false);
    runSizeDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("画像の大きさ"));
        EXPECT_FALSE(enabled(dialog, 1121));
        setText(dialog, 1119, "800");
        dialogTest::clickOk(dialog);
    });
    EXPECT_EQ(core().imageWidth(), 800);
    EXPECT_EQ(core().imageHeight(), 400);
}

TEST_F(RenderImageSizeDialogTest, CheckBoxDerivesAtOnceAndOutOfRangeKeepsItOpen) {
    core().setImageSize(640, 480, false, false);
    manager->renderSettings().keepViewAspect = false;
    dialogTest::MessageCatcher messages;
    runSizeDialog([&messages](QDialog& dialog) {
        EXPECT_TRUE(enabled(dialog, 1121));
        setText(dialog, 1119, "300");
        // The width was entered while the box was off. Checking it must derive the height at once,
        // 300 × 500 / 1000 = 150, without another edit or an OK.
        click(dialog, 1124);
        EXPECT_FALSE(enabled(dialog, 1121));
        EXPECT_EQ(text(dialog, 1121), QStringLiteral("150"));
        // The two values lie one step outside the range of 1 to 8000, on either side.
        for (const char* bad : {"0", "8001"}) {
            setText(dialog, 1119, bad);
            dialogTest::clickOk(dialog);
            EXPECT_TRUE(dialog.isVisible()) << bad;
        }
        // Exactly one message for each refused OK; the box checked before must not have raised
        // any.
        EXPECT_EQ(messages.messages.size(), 2u);
        for (const QString& message : messages.messages)
            EXPECT_EQ(message, rangeMessage(1, 8000)) << "the range text";
        dialog.reject();
    });
    // The edit has held 300, 0 and 8001 by now, but no OK went through, so the old width stands.
    EXPECT_EQ(core().imageWidth(), 640);
}

} // namespace
