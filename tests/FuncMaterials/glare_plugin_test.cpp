// The built glare.kfm as the program meets it: registered by the loader,
// its entry points, its golden render and "グレアの設定" driven through
// kfm_setup with the previews recorded by the host's own preview hook.

#include "FuncMaterials/glare/core/QxGlareParameters.h"
#include "document/CMy3DViewDoc.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginBindingCalls.h"
#include "materials/material/QxMaterialEditorModel.h"
#include "tests/FuncMaterials/plugin_built_support.h"
#include "tests/FuncMaterials/plugin_golden_support.h"
#include "tests/FuncMaterials/setup_dialog_driver.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

namespace {

// One description serves the three shared test suites below and every export lookup in this file.
// An entry added to or dropped from the plug-in has to be followed in this list.
const QxBuiltPluginIdentity glareIdentity{"glare.kfm",
                                          u"グレア",
                                          u"km.glare",
                                          {"kfm_getVersion", "kfm_getName", "kfm_link", "kfm_setup",
                                           "kfm_getImageEffect", "kfm_getAnimationParameters",
                                           "kfm_getAnimationParameterValues",
                                           "kfm_setAnimationParameterValues"}};

// An export of the built file as the loader registered it (null: missing).
template <class Entry> Entry glareExport(const char* name) {
    QxPluginModule module;
    // A plug-in that is not found gives null without a message from here, so callers must assert
    // the pointer before they call it.
    if (!findBuiltPlugin(glareIdentity, module)) {
        return nullptr;
    }
    const Entry entry = builtPluginExport<Entry>(module, name);
    // The failure names the export but does not stop the test. The null is still returned, and
    // stopping is left to the caller's ASSERT_NE.
    EXPECT_NE(entry, nullptr) << name;
    return entry;
}

QxPluginSetupEntry glareDialogSetup() {
    // The entry comes from the module the loader registered, so the dialog tests also depend on
    // the plug-in having been found by it.
    return glareExport<QxPluginSetupEntry>("kfm_setup");
}

float glareDialogFloat(const std::vector<std::uint8_t>& block, std::size_t offset) {
    float value = 0.0f;
    // Copied byte by byte because the offsets in use, 5 and 9, are not aligned for a float. offset
    // + 4 must not exceed the block's size.
    std::memcpy(&value, block.data() + offset, 4);
    return value;
}

std::vector<std::uint8_t> glareDialogBlock(std::uint8_t mode, float size, float strength) {
    glare::QxGlareParameters p;
    p.mode = mode;
    // The colour is the same for every block, so a block rebuilt from equal arguments has equal
    // bytes. The cancel test compares whole blocks this way.
    p.color = 0x00204080u;
    p.size = size;
    p.strength = strength;
    std::vector<std::uint8_t> bytes(glare::glareBlockSize);
    glare::writeGlareParameters(p, bytes.data());
    return bytes;
}

} // namespace

// The suites are defined in the shared support header and take the identity as their parameter, so
// only glare's data is stated here.
INSTANTIATE_TEST_SUITE_P(Glare, BuiltPluginHostTest, ::testing::Values(glareIdentity));
INSTANTIATE_TEST_SUITE_P(Glare, BuiltPluginDialogTest, ::testing::Values(glareIdentity));
// The rendered case uses mode 0, a diameter of 12 and a strength of 0.8. Changing these values
// changes the picture that is compared. The designated initialisers must stay in the order of the
// struct's members.
INSTANTIATE_TEST_SUITE_P(Glare, BuiltPluginGoldenTest,
                         ::testing::Values(QxGoldenPluginCase{
                             .name = "glare_bright_sphere",
                             .identifier = u"km.glare",
                             .block = glareDialogBlock(0, 12.0f, 0.8f),
                             .scene = QxGoldenPluginScene::brightSphere,
                             .threads = 2}));

TEST(GlareDialogTest, OpensLeftOfTheHostAndCancelChangesNothing) {
    const QxPluginSetupEntry setup = glareDialogSetup();
    ASSERT_NE(setup, nullptr);
    // The recorder has to exist before setup runs, as the previews arrive while the dialog is
    // open.
    QxRecordingPreviewTarget previews;
    QxSetupDriverBlock block(glareDialogBlock(1, 33.7f, -0.25f));
    void* const before = block.data;
    // Handed over first because setup blocks until the dialog closes; the assertions inside run
    // during that call.
    setupDriverWhenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("グレアの設定"));
        // 798 is 2 pixels left of the host's x of 800. The outer frame is measured, so the title
        // bar and borders are included.
        EXPECT_EQ(dialog->frameGeometry().x() + dialog->frameGeometry().width(), 798);
        EXPECT_EQ(dialog->frameGeometry().y(), 100);
        EXPECT_TRUE(setupDriverChild<QRadioButton>(dialog, 5001)->isChecked());
        // 33.7 appears as 33 in both the edit and the bar. The strength bar starts at 0, so the
        // negative strength is visible in its edit only.
        EXPECT_EQ(setupDriverChild<QLineEdit>(dialog, 2004)->text(), QStringLiteral("33"));
        EXPECT_EQ(setupDriverChild<QLineEdit>(dialog, 2005)->text(), QStringLiteral("-0.25"));
        EXPECT_EQ(setupDriverChild<QScrollBar>(dialog, 2003)->value(), 33);
        EXPECT_EQ(setupDriverChild<QScrollBar>(dialog, 2006)->value(), 0);
        setupDriverChild<QScrollBar>(dialog, 2003)
            ->triggerAction(QAbstractSlider::SliderPageStepAdd);
        setupDriverChild<QPushButton>(dialog, 2)->click();
    });
    EXPECT_EQ(setup(&block.data, &block.size, 2, 800, 100, 300, 400), 0);
    // Neither the address nor the content may change on cancel, although the bar's page step has
    // already previewed another size. The fraction of 33.7 survives too.
    EXPECT_EQ(block.data, before);
    EXPECT_EQ(block.bytes(), glareDialogBlock(1, 33.7f, -0.25f));
    ASSERT_EQ(previews.previews.size(), 1u); // the bar's step
    // The preview carries the index given to setup as its third argument, which tells the host
    // which entry is being edited.
    EXPECT_EQ(previews.previews[0].index, 2);
}

TEST(GlareDialogTest, BarsPreviewEveryStepWithoutLimitAndEditsOnLeaving) {
    const QxPluginSetupEntry setup = glareDialogSetup();
    ASSERT_NE(setup, nullptr);
    QxRecordingPreviewTarget previews;
    QxSetupDriverBlock block;
    setupDriverWhenModal([&previews](QWidget* dialog) {
        auto* strengthBar = setupDriverChild<QScrollBar>(dialog, 2006);
        // A position set from code is not a user action and previews nothing. The single step
        // after it does, giving 101 hundredths.
        strengthBar->setValue(100);
        strengthBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        ASSERT_EQ(previews.previews.size(), 1u);
        // Compared with a tolerance because 1.01 has no exact float value. The sizes are whole
        // numbers and are compared exactly.
        EXPECT_FLOAT_EQ(glareDialogFloat(previews.previews[0].block, 9), 1.01f);
        EXPECT_EQ(previews.previews[0].block.size(), 13u);
        auto* sizeBar = setupDriverChild<QScrollBar>(dialog, 2003);
        sizeBar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        ASSERT_EQ(previews.previews.size(), 2u);
        EXPECT_EQ(glareDialogFloat(previews.previews[1].block, 5), 19.0f);
        EXPECT_EQ(setupDriverChild<QLineEdit>(dialog, 2004)->text(), QStringLiteral("19"));
        // Typing previews nothing until the edit is left; the bar stays.
        auto* sizeEdit = setupDriverChild<QLineEdit>(dialog, 2004);
        sizeEdit->setText(QStringLiteral("64"));
        EXPECT_EQ(previews.previews.size(), 2u);
        // Leaving the edit reads its text: this gives the third preview, with the size at 64,
        // while the bar keeps its 19.
        leaveControl(sizeEdit);
        ASSERT_EQ(previews.previews.size(), 3u);
        EXPECT_EQ(glareDialogFloat(previews.previews[2].block, 5), 64.0f);
        EXPECT_EQ(sizeBar->value(), 19);
        // Dragging the thumb previews at every position on the way.
        sizeBar->setSliderDown(true);
        // Each of the two positions previews while the thumb is still held, and releasing it adds
        // none, so the count goes from 3 to 5. The edit follows the bar again and loses the typed
        // 64.
        sizeBar->setSliderPosition(37);
        sizeBar->setSliderPosition(38);
        sizeBar->setSliderDown(false);
        ASSERT_EQ(previews.previews.size(), 5u);
        EXPECT_EQ(glareDialogFloat(previews.previews[3].block, 5), 37.0f);
        EXPECT_EQ(glareDialogFloat(previews.previews[4].block, 5), 38.0f);
        EXPECT_EQ(sizeEdit->text(), QStringLiteral("38"));
        setupDriverChild<QRadioButton>(dialog, 5001)->click();
        ASSERT_EQ(previews.previews.size(), 6u);
        EXPECT_EQ(previews.previews[5].block[0], 1);
        setupDriverChild<QPushButton>(dialog, 1)->click();
    });
    // No block was passed in, so OK makes one of 13 bytes. It holds the last value of each
    // control: the size of 38 from the drag, not the typed 64.
    ASSERT_EQ(setup(&block.data, &block.size, 0, 800, 100, 300, 400), 1);
    ASSERT_EQ(block.size, 13);
    const std::vector<std::uint8_t> written = block.bytes();
    EXPECT_EQ(written[0], 1);
    EXPECT_EQ(written[1], 255);
    EXPECT_EQ(glareDialogFloat(written, 5), 38.0f);
    EXPECT_FLOAT_EQ(glareDialogFloat(written, 9), 1.01f);
}

TEST(GlareDialogTest, ASizeThatIsNoWholeNumberIsRefusedOnOk) {
    const QxPluginSetupEntry setup = glareDialogSetup();
    ASSERT_NE(setup, nullptr);
    QxRecordingPreviewTarget previews;
    QxSetupDriverBlock block(glareDialogBlock(0, 10.0f, 0.5f));
    setupDriverWhenModal([](QWidget* dialog) {
        setupDriverChild<QLineEdit>(dialog, 2004)->setText(QStringLiteral("12.5"));
        // Registered before the click because the message box runs its own modal loop inside it.
        // Without this handler nothing would close the box and the click would not return.
        setupDriverWhenModal([](QWidget* message) {
            auto* box = qobject_cast<QMessageBox*>(message);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), QStringLiteral("整数を入力してください。"));
            box->accept();
        });
        setupDriverChild<QPushButton>(dialog, 1)->click();
        // The refused OK leaves the dialog open. Correcting the text to 12 lets the second OK
        // through, and setup then returns 1.
        EXPECT_TRUE(dialog->isVisible());
        setupDriverChild<QLineEdit>(dialog, 2004)->setText(QStringLiteral("12"));
        setupDriverChild<QPushButton>(dialog, 1)->click();
    });
    ASSERT_EQ(setup(&block.data, &block.size, 0, 800, 100, 300, 400), 1);
    EXPECT_EQ(glareDialogFloat(block.bytes(), 5), 12.0f);
}

TEST(GlareExportsTest, GlareAnimationValuesFollowTheWritingRule) {
    const AnimParam* table = nullptr;
    // The count returned, 4, bounds the indexes that the get and set entries accept below.
    EXPECT_EQ(glareExport<QxGetAnimationParametersEntry>("kfm_getAnimationParameters")(&table), 4);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(std::u16string(table[3].name), u"強さ");
    const auto get =
        glareExport<QxGetAnimationParameterValuesEntry>("kfm_getAnimationParameterValues");
    const auto set =
        glareExport<QxSetAnimationParameterValuesEntry>("kfm_setAnimationParameterValues");

    // No block yet: the set allocates the 13 bytes, the rest at defaults.
    QxSetupDriverBlock none;
    // Starting from no block, the set has to build a full one: the radius comes from here, while
    // the strength keeps its default of 0.5.
    const double radius[1] = {42.0};
    ASSERT_EQ(set(radius, 2, &none.data, &none.size), 1);
    ASSERT_EQ(none.size, 13);
    const glare::QxGlareParameters written = glare::readGlareParameters(none.data, none.size);
    EXPECT_EQ(written.size, 42.0f);
    EXPECT_EQ(written.strength, 0.5f);
    // A block of the current size is rewritten in place.
    void* const same = none.data;
    // The block already has 13 bytes, so only its content may change. A new allocation would show
    // in the pointer comparison.
    const double strength[1] = {0.25};
    ASSERT_EQ(set(strength, 3, &none.data, &none.size), 1);
    EXPECT_EQ(none.data, same);
    double value[3] = {};
    ASSERT_EQ(get(value, 3, none.data, none.size), 1);
    EXPECT_EQ(value[0], 0.25);
    // Index 4 answers false and changes nothing.
    const std::vector<std::uint8_t> before = none.bytes();
    EXPECT_EQ(get(value, 4, none.data, none.size), 0);
    EXPECT_EQ(set(strength, 4, &none.data, &none.size), 0);
    EXPECT_EQ(none.bytes(), before);
    // A short block reads as defaults and comes back at the current size.
    QxSetupDriverBlock shortBlock(std::vector<std::uint8_t>(12, 0xAB));
    // The components are scaled by 255 and cut: 1.0 gives FF in the lowest byte, 0.5 gives 7F in
    // the third. The other fields come from the defaults, not from the AB bytes.
    const double colour[3] = {1.0, 0.0, 0.5};
    ASSERT_EQ(set(colour, 1, &shortBlock.data, &shortBlock.size), 1);
    ASSERT_EQ(shortBlock.size, 13);
    const glare::QxGlareParameters upgraded =
        glare::readGlareParameters(shortBlock.data, shortBlock.size);
    EXPECT_EQ(upgraded.color, 0x007F00FFu);
    EXPECT_EQ(upgraded.size, 20.0f);
}

TEST(GlareExportsTest, ImageEffectThroughTheExport) {
    const auto effect = glareExport<QxImageEffectEntry>("kfm_getImageEffect");
    ASSERT_NE(effect, nullptr);
    std::vector<float> red(64, 0.0f), green(64, 0.0f), blue(64, 0.0f), coverage(64, 0.0f);
    std::vector<std::int32_t> materials(64, -1);
    // Entry 27 lies at column 3, row 3. The remaining pixels hold −1 and differ from the record's
    // index 5, so they only receive glow.
    materials[27] = 5;
    coverage[27] = 1.0f;
    QxImageEffectRecord image{};
    image.width = 8;
    image.height = 8;
    image.materialIndex = 5;
    image.red = red.data();
    image.green = green.data();
    image.blue = blue.data();
    image.materialPlane = materials.data();
    image.coverage = coverage.data();
    // The value-initialised record leaves the block null and its size 0. With the default radius
    // of 10 the glow spans the image and adds about 0.70 at the source.
    effect(&image); // no block: white, size 20, strength 0.5, added
    EXPECT_GT(red[27], 0.0f);
    EXPECT_EQ(red[27], blue[27]);
}

TEST(GlareDialogTest, MaterialEditorCommitsTheGlaresSetup) {
    // The scan must come first: bindById below looks the plug-in up by its identifier and fails if
    // it has not been registered.
    scanBuiltPlugins();
    CMy3DViewDoc document(
        (std::filesystem::temp_directory_path() / "km-glare-editor-autosave").string());
    QxMaterial* material = document.getMaterialList().front();
    auto binding = std::make_unique<QxFunctionalMaterial>();
    ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.glare", *binding));
    // Ownership passes to the material and `binding` is null afterwards. The effect is added
    // before the model receives the document, so the model finds it when it counts.
    material->addEffect(std::move(binding));
    QxMaterialEditorModel model;
    model.setDocument(&document);
    ASSERT_EQ(model.effectCount(), 1);
    QxRecordingPreviewTarget previews;
    // The click and the page step give one preview each, hence two. OK itself adds none.
    setupDriverWhenModal([](QWidget* dialog) {
        setupDriverChild<QRadioButton>(dialog, 5001)->click();
        setupDriverChild<QScrollBar>(dialog, 2003)
            ->triggerAction(QAbstractSlider::SliderPageStepAdd);
        setupDriverChild<QPushButton>(dialog, 1)->click();
    });
    ASSERT_TRUE(callSetup(*model.workingEffect(0), 0, 800, 100, 300, 400));
    EXPECT_EQ(previews.previews.size(), 2u);
    // Taken after the dialog has closed, so the difference of one belongs to the commit alone:
    // mode and size arrive as a single undo step.
    const int before = document.undoHistory().count();
    ASSERT_TRUE(model.commitEffectSetup(0));
    EXPECT_EQ(document.undoHistory().count(), before + 1);
    // Read back from the document's material and not from the model's working effect, which shows
    // that the commit carried the block over.
    const QxFunctionalMaterial* effect = material->getEffect(0);
    ASSERT_EQ(effect->size, 13);
    const glare::QxGlareParameters p = glare::readGlareParameters(effect->data.get(), effect->size);
    EXPECT_EQ(p.mode, 1);
    // The new effect opened at the default size of 20, and one page step of the bar adds 10.
    EXPECT_EQ(p.size, 30.0f);
}
