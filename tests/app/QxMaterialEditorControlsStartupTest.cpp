// The running program's material editor: the palette and luminance controls
// edit the chosen colour and a drag in them is one history entry at its end;
// an effect's "設定..." runs the plug-in's settings dialog and a changed
// block reaches the material as one entry; a scroll bar's drag updates the
// base preview as it goes and is one entry at its end; without
// "環境色を設定" the ambient controls are off and the diffuse colour sets
// both; the ">>" button and the list
// carry their own pictures.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxApplicationState.h"
#include "app/controls/QxIconToggleButton.h"
#include "app/controls/QxMFCColorDialog.h"
#include "app/controls/QxMFCColorPickerCtrl.h"
#include "app/materials/QxMaterialPreviewBox.h"
#include "app/materials/QxSelectMaterialDlg.h"
#include "app/materials/QxSetupMaterialDlg.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginRegistry.h"
#include "geometry/QxImageBuffer.h"
#include "nurbs/QxBSplineCurve.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/document/wqz_test_support.h"
#include "view/QxOperationCursors.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <vector>

// Adds the material editor to the start-up fixture. A test calls start() first and asserts its
// result; after that the editor and its material can be used. The history helpers let each test
// compare the entry count before and after an edit.
class MaterialEditorControlsStartupTest : public ProgramStartupTest {
protected:
    // Reports failure as a bool so that the calling test can stop with ASSERT_TRUE; an ASSERT in
    // here would only leave this function.
    bool start() {
        started = app.InitInstance({});
        if (!started || app.mainFrame == nullptr)
            return false;
        // Pane 4 holds the editor. It is shown and its events handled before a test touches the
        // controls.
        app.mainFrame->pane(4)->show();
        QApplication::processEvents();
        editor = qobject_cast<QxSetupMaterialDlg*>(app.mainFrame->pane(4)->widget());
        // The tests edit the current material directly, so an editor without one counts as a
        // failed start.
        return editor != nullptr && editor->material() != nullptr;
    }
    int entries() const { return app.document->undoHistory().count(); }
    std::u16string lastEntry() const {
        std::u16string name;
        const QxUndoHistory& history = app.document->undoHistory();
        // With an empty history the name stays empty instead of asking for record -1.
        if (history.count() > 0) history.record(history.count() - 1)->getName(name);
        return name;
    }

    // Null until start() has succeeded; the first test does without it and builds its own dialog.
    QxSetupMaterialDlg* editor = nullptr;
};

namespace {

// Sends one left-button event straight to the widget, handled before the call returns. The last
// argument is the set of buttons held after the event, so a release passes none.
void materialEditorControlsMouse(QWidget* target, QEvent::Type type, const QPoint& local, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Press at `from`, move through `to` and release there.
void materialEditorControlsDrag(QWidget* target, const QPoint& from, const QPoint& to) {
    materialEditorControlsMouse(target, QEvent::MouseButtonPress, from, Qt::LeftButton);
    // The button is still down when this returns. The callers send the release on their own, so
    // that they can check the state in the middle of the drag.
    materialEditorControlsMouse(target, QEvent::MouseMove, to, Qt::LeftButton);
}

std::vector<std::uint8_t> materialEditorControlsPixels(const QxImageBuffer& image) {
    // Counts whole rows by stride, so any padding at the end of a row is compared too.
    const std::size_t bytes = std::size_t(image.stride()) * std::size_t(image.height());
    return image.isEmpty() ? std::vector<std::uint8_t>{}
                           : std::vector<std::uint8_t>(image.pixels(), image.pixels() + bytes);
}

std::uint32_t materialEditorControlsPacked(const QColor& c) {
    // Red goes in the lowest byte, as in the material's own colour values: QColor(0x33, 0x22,
    // 0x11) becomes 0x00112233.
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

} // namespace

TEST_F(MaterialEditorControlsStartupTest, PaletteControlsStartGreenWithoutAMaterial) {
    // Built without a document or a material, so the colours seen here are the controls' starting
    // values.
    QxSetupMaterialDlg lone(nullptr, nullptr);
    auto* palette = dialogTest::child<QxMFCColorPickerCtrl>(lone, 2109);
    auto* luminance = dialogTest::child<QxMFCColorPickerCtrl>(lone, 2106);
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(luminance, nullptr);
    EXPECT_EQ(palette->type(), QxMFCColorPickerCtrl::Hexagon);
    EXPECT_EQ(luminance->type(), QxMFCColorPickerCtrl::LuminanceBar);
    EXPECT_EQ(palette->color(), QColor(0, 255, 0));
    EXPECT_EQ(luminance->color(), QColor(0, 255, 0));
}

TEST_F(MaterialEditorControlsStartupTest, ADragInThePaletteOrTheLuminanceBarIsOneEntryAtItsEnd) {
    ASSERT_TRUE(start());
    QxMaterial* material = editor->material();
    auto* palette = dialogTest::child<QxMFCColorPickerCtrl>(*editor, 2109);
    auto* luminance = dialogTest::child<QxMFCColorPickerCtrl>(*editor, 2106);
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(luminance, nullptr);
    dialogTest::child<QRadioButton>(*editor, 1526)->click(); // "拡散"
    // Entry 1 of the model's colours is the diffuse one; its bytes are taken apart red first to
    // rebuild the colour the palette should show.
    EXPECT_EQ(palette->color().rgb(), QColor(editor->model().colors[1] & 0xFF, (editor->model().colors[1] >> 8) & 0xFF,
                                             (editor->model().colors[1] >> 16) & 0xFF).rgb())
        << "a radio sets the palette to its colour";
    (void)palette->grab(); // the cells are laid out by the first paint
    ASSERT_GE(palette->cells().size(), 100u);
    // Cells 20 and 90 are within the at least 100 just checked. They must differ in colour, or the
    // drag would have nothing to change.
    const QxColorCell& first = palette->cells()[20];
    const QxColorCell& last = palette->cells()[90];
    ASSERT_NE(first.color, last.color);

    struct DragCase {
        const char* what;
        QxMFCColorPickerCtrl* control;
        QPoint from, to;
    };
    // The palette is dragged from cell centre to cell centre, the bar downwards to 20 pixels above
    // its lower edge, so both ends stay inside the control.
    const DragCase cases[] = {
        {"palette", palette, first.centre, last.centre},
        {"luminance", luminance, QPoint(10, 10), QPoint(10, luminance->height() - 20)},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = entries();
        const std::uint32_t diffuseBefore = material->getDiffuse();
        materialEditorControlsDrag(c.control, c.from, c.to);
        EXPECT_EQ(entries(), before) << "nothing applied while dragging";
        EXPECT_EQ(material->getDiffuse(), diffuseBefore);
        // Read in mid-drag and kept as the expected value: the release must store this very colour
        // in the material.
        const std::uint32_t shown = materialEditorControlsPacked(c.control->color());
        EXPECT_EQ(editor->model().colors[1], shown) << "the editor follows the drag";
        // The release is what writes the colour to the material and the history; until here just
        // the editor's model has changed.
        materialEditorControlsMouse(c.control, QEvent::MouseButtonRelease, c.to, Qt::NoButton);
        EXPECT_EQ(entries(), before + 1);
        EXPECT_EQ(lastEntry(), u"材質を編集");
        EXPECT_EQ(material->getDiffuse(), shown);
        EXPECT_EQ(material->getAmbient(), shown) << "ambient follows diffuse while not set on its own";
    }
    // The palette's colour reaches the luminance bar.
    materialEditorControlsDrag(palette, last.centre, last.centre);
    materialEditorControlsMouse(palette, QEvent::MouseButtonRelease, last.centre, Qt::NoButton);
    EXPECT_EQ(luminance->color(), palette->color());
}

TEST_F(MaterialEditorControlsStartupTest, AScrollBarDragFollowsInThePreviewAndIsOneEntryAtItsEnd) {
    ASSERT_TRUE(start());
    QxMaterial* material = editor->material();
    auto* slider = dialogTest::child<QSlider>(*editor, 1095); // 光沢の鋭さ
    auto* edit = dialogTest::child<QLineEdit>(*editor, 1096);
    auto* preview = dialogTest::child<QxMaterialPreviewBox>(*editor, 1118);
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(preview, nullptr);
    // Set without a drag, so it is applied at once. The count is therefore read after it, and 10
    // is the value the undo must bring back.
    slider->setValue(10);
    const int before = entries();
    const std::vector<std::uint8_t> dull = materialEditorControlsPixels(preview->image());
    ASSERT_FALSE(dull.empty());

    // Puts the slider in its dragging state without a mouse; the two values that follow must end
    // up in one entry.
    slider->setSliderDown(true);
    slider->setValue(60);
    slider->setValue(95);
    EXPECT_EQ(entries(), before) << "nothing recorded while dragging";
    EXPECT_EQ(material->getShininess(), 10.0f) << "the material waits for the end";
    EXPECT_EQ(edit->text(), QStringLiteral("95"));
    EXPECT_NE(materialEditorControlsPixels(preview->image()), dull) << "the base preview follows";

    slider->setSliderDown(false); // the mouse released
    EXPECT_EQ(entries(), before + 1);
    EXPECT_EQ(lastEntry(), u"材質を編集");
    EXPECT_EQ(material->getShininess(), 95.0f);
    // Undo goes back to 10 and not to 60, which shows that the value passed on the way was not
    // recorded.
    ASSERT_TRUE(app.document->undoLastEdit());
    EXPECT_EQ(material->getShininess(), 10.0f);
}

TEST_F(MaterialEditorControlsStartupTest, WithoutItsOwnAmbientTheDiffuseColourSetsBoth) {
    ASSERT_TRUE(start());
    QxMaterial* material = editor->material();
    auto* own = dialogTest::child<QCheckBox>(*editor, 1520); // 環境色を設定
    ASSERT_NE(own, nullptr);
    // Checked and then unchecked, so that the box really changes whatever its first state was;
    // setting an unchecked box to unchecked would signal nothing.
    own->setChecked(true);
    own->setChecked(false);
    EXPECT_FALSE(dialogTest::child<QPushButton>(*editor, 1103)->isEnabled()) << "環境色";
    EXPECT_FALSE(dialogTest::child<QRadioButton>(*editor, 1527)->isEnabled()) << "環境";
    const int before = entries();
    // Prepared before the click, because the modal dialog keeps click() from returning until it is
    // accepted.
    dialogTest::whenShown([](QWidget* dialog) {
        auto* colours = qobject_cast<QxMFCColorDialog*>(dialog);
        ASSERT_NE(colours, nullptr);
        colours->setNewColor(QColor(0x33, 0x22, 0x11));
        colours->accept();
    });
    dialogTest::child<QPushButton>(*editor, 1094)->click(); // 拡散色
    EXPECT_EQ(entries(), before + 1);
    // The dialog's red 0x33, green 0x22 and blue 0x11, packed with red in the lowest byte.
    EXPECT_EQ(material->getDiffuse(), 0x00112233u);
    EXPECT_EQ(material->getAmbient(), material->getDiffuse());
}

TEST_F(MaterialEditorControlsStartupTest, EffectSettingsReachTheMaterialAsOneEntry) {
    const std::string userFolder = folder.file("data") + "/KalvenModeller/FunctionalMaterials/";
    std::filesystem::create_directories(userFolder);
    std::filesystem::copy_file(std::string(KM_FIXTURE_PLUGIN_DIR) + "/valid.kfm", userFolder + "effect.kfm");
    // The registry is shared by the whole process, so it is emptied before the start, and the
    // plug-in just copied is found instead of earlier entries.
    QxPluginRegistry::instance().clear();
    ASSERT_TRUE(start());
    QxMaterial* material = editor->material();
    auto binding = std::make_unique<QxFunctionalMaterial>();
    ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.test", *binding));
    // RTLD_NOLOAD returns a handle only if the library is already loaded. So this proves that the
    // binding loaded it, and reaches the same copy, whose answer the test can then set. The handle
    // must be closed at the end.
    void* plugin = dlopen((userFolder + "effect.kfm").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(plugin, nullptr) << "binding loaded the per-user plug-in";
    auto setSetupMode = reinterpret_cast<void (*)(int)>(dlsym(plugin, "fixture_setSetupMode"));
    ASSERT_NE(setSetupMode, nullptr);
    // The first byte, 9, stands for 0.09, the height of the curve set below.
    const std::uint8_t block[] = {9, 9};
    binding->setParameterBlock(block, 2);
    material->addEffect(std::move(binding));
    // Parameter 0 ("強さ", the block's first byte / 100) is animated.
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    // Degree 1 with two control points needs 2 + 1 + 1 = 4 knots; with both points at 0.09 the
    // curve is constant.
    curves.push_back(std::make_unique<QxBSplineCurve>(std::vector<double>{0, 0, 1, 1},
                                                      std::vector<Qx3DVector>{{0, 0.09, 0}, {1, 0.09, 0}}, 1, false));
    ASSERT_TRUE(material->setEffectParameterAnimationCurves(0, 0, std::move(curves), {2.0f}, {0.0f}));
    // A second effect whose plug-in is not installed.
    auto missing = std::make_unique<QxFunctionalMaterial>();
    // It is given an identifier but not bound, which is how a missing plug-in looks to the editor.
    missing->identifier = u"km.missing";
    material->addEffect(std::move(missing));
    // The effects were added behind the editor's back, so it is told to read the material again
    // before its list is counted.
    editor->onMaterialChanged(material);

    auto* effects = dialogTest::child<QListWidget>(*editor, 1699);
    auto* settings = dialogTest::child<QPushButton>(*editor, 1703);
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(effects->count(), 2);
    EXPECT_FALSE(settings->isEnabled()) << "nothing selected";

    struct SetupCase {
        const char* what;
        int row;
        int mode;        // the fixture's answer: 3 cancels, 0 hands back a 37-byte block
        bool doubleClick;
        int added;       // history entries
        int blockSize;   // of the material's first effect afterwards
    };
    // The two cases that change nothing come first, so the block still has its 2 bytes when the
    // last one replaces it with 37.
    const SetupCase cases[] = {
        {"cancelled", 0, 3, false, 0, 2},
        {"missing plug-in", 1, 0, false, 0, 2},
        {"accepted by a double click", 0, 0, true, 1, 37},
    };
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(c.what);
        setSetupMode(c.mode);
        effects->setCurrentRow(c.row);
        // A selected line is enough to enable the button, even for the effect whose plug-in is
        // missing.
        EXPECT_TRUE(settings->isEnabled());
        const int before = entries();
        // A double click on the line must lead to the same dialog as the button.
        if (c.doubleClick) {
            emit effects->itemDoubleClicked(effects->item(c.row));
        } else {
            settings->click();
        }
        EXPECT_EQ(entries(), before + c.added);
        ASSERT_EQ(material->getEffectCount(), 2) << "every effect stays";
        EXPECT_EQ(material->getEffect(0)->size, c.blockSize);
        EXPECT_EQ(material->getEffect(1)->identifier, u"km.missing");
        // The settings dialog runs with the main window disabled, so each way out, also the
        // cancelled one, has to enable it again.
        EXPECT_TRUE(app.mainFrame->isEnabled()) << "the main window is enabled again";
        if (c.added > 0) {
            EXPECT_EQ(lastEntry(), u"材質を編集");
            EXPECT_EQ(effects->currentRow(), c.row) << "the line is selected again";
        }
    }
    // The curve stayed and the new value was keyed into it.
    const QxBSplineCurve* curve = nullptr;
    float max = 0.0f, min = 0.0f;
    ASSERT_TRUE(material->getEffectParameterAnimationCurve(0, 0, 0, curve, max, min));
    ASSERT_NE(curve, nullptr);
    double value[3] = {0, 0, 0};
    ASSERT_TRUE(material->getEffectParameterValues(0, value, 0));
    // The old key was 0.09, so 0.01 can come just from the new block, whose first byte must then
    // be 1.
    EXPECT_NEAR(value[0], 0.01, 1e-9);

    // Undo brings the old block back.
    ASSERT_TRUE(app.document->undoLastEdit());
    ASSERT_EQ(material->getEffectCount(), 2);
    EXPECT_EQ(material->getEffect(0)->size, 2);
    // The effects are removed while the plug-in is surely still loaded; the call after it gives
    // back the reference taken by dlopen.
    material->clearEffects();
    dlclose(plugin);
}

TEST_F(MaterialEditorControlsStartupTest, TheToggleButtonAndTheListCarryTheirPictures) {
    ASSERT_TRUE(start());
    auto* expand = dialogTest::child<QxIconToggleButton>(*editor, 1061);
    ASSERT_NE(expand, nullptr);
    const bool shown = editor->rightPartShown();
    // The button's state is the reverse of the part's visibility, so one click must flip both, as
    // checked below.
    EXPECT_EQ(expand->state(), !shown) << "icon 377 while shown, 378 while hidden";
    EXPECT_FALSE(expand->icon().isNull());
    expand->click();
    EXPECT_EQ(editor->rightPartShown(), !shown);
    EXPECT_EQ(expand->state(), shown);

    auto* list = qobject_cast<QxSelectMaterialDlg*>(app.mainFrame->pane(5)->widget());
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->windowIcon().isNull()) << "icon 505";
    const QCursor* drag = operationCursorPicture(504);
    ASSERT_NE(drag, nullptr);
    EXPECT_FALSE(drag->pixmap().isNull());
    EXPECT_EQ(drag->hotSpot(), QPoint(0, 0));
}

TEST_F(MaterialEditorControlsStartupTest, NameBoxRefillsItsListAndTurnsShortcutsOffWhileFocused) {
    ASSERT_TRUE(start());
    auto* name = dialogTest::child<QComboBox>(*editor, 2119);
    ASSERT_NE(name, nullptr);
    // Taken before the new material is added, so it is also the index of the line that must
    // appear.
    const int names = name->count();
    QxMaterial* added = new QxMaterial(u"later");
    // Added directly to the document's list, without telling the editor, so the name can reach the
    // box only when it is opened.
    app.document->getMaterialList().push_back(added);
    name->setEditText(QStringLiteral("typed"));
    // Three characters from index 1 of "typed" are "ype". Refilling the list must keep both the
    // text and this selection.
    name->lineEdit()->setSelection(1, 3);
    name->showPopup();
    EXPECT_EQ(name->count(), names + 1);
    EXPECT_EQ(name->itemText(names), QStringLiteral("later"));
    EXPECT_EQ(name->currentText(), QStringLiteral("typed")) << "the typed text stays";
    EXPECT_EQ(name->lineEdit()->selectedText(), QStringLiteral("ype"));
    name->hidePopup();

    // The cases build on each other: focus in turns the shortcuts off, losing focus to a popup
    // such as the box's own list leaves them off, and a real loss of focus turns them on.
    struct FocusCase {
        QEvent::Type type;
        Qt::FocusReason reason;
        bool shortcuts;
    };
    const FocusCase cases[] = {
        {QEvent::FocusIn, Qt::OtherFocusReason, false},
        {QEvent::FocusOut, Qt::PopupFocusReason, false},
        {QEvent::FocusOut, Qt::OtherFocusReason, true},
    };
    for (const FocusCase& c : cases) {
        // Sent directly to the box, so the test does not depend on which window has the focus.
        QFocusEvent event(c.type, c.reason);
        QApplication::sendEvent(name, &event);
        EXPECT_EQ(applicationState().acceleratorEnabled, c.shortcuts) << int(c.type) << " " << int(c.reason);
    }
    name->setEditText(QString());
    // The added material is still the last one, so this takes out the right pointer, and does so
    // before the object is deleted.
    app.document->getMaterialList().pop_back();
    delete added;
}
