// The height-map attribute dialog on screen, run by the figure's attribute
// edit with a script playing the user.
#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxControlsHooks.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxHeightFieldPropertyDlg.h"
#include "app/dialogs/QxTriangleMeshPropertyDlg.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/materials/QxMaterial.h"
#include "tests/app/dialog_test_support.h"
#include "tests/figures/figure_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Edits height maps through editHeightFieldAttributes with the real dialog on screen. A test adds
// figures to the fixture and passes a script to editWith, which wraps it in a ScriptedRunner; the
// edit fills a form and calls the runner, which opens the dialog and lets the script act on it.
// Afterwards the test reads the figures and the undo record. Controls are found by their numeric
// id, which is their object name. The colour picker is shared beyond one test, so the fixture
// saves and restores it.
template <typename T> T* child(QWidget* dialog, int id) {
    T* found = dialog->findChild<T*>(QString::number(id));
    EXPECT_NE(found, nullptr) << id;
    return found;
}

void heightMapClickOk(QWidget* dialog) {
    child<QPushButton>(dialog, 1)->click();
}

// Stands in for the document's colour materials. Each request makes a new material and keeps it,
// so a test can count the requests, and a pointer given to a figure stays valid while the vector
// grows.
class HeightMapColourMaterials : public QxMaterialByColor {
public:
    QxMaterial* getMaterialByColor(std::uint32_t colour) override {
        made.push_back(std::make_unique<QxMaterial>(u"colour"));
        made.back()->setDiffuse(colour);
        return made.back().get();
    }
    std::vector<std::unique_ptr<QxMaterial>> made;
};

using dialogTest::MessageCatcher;

// Runs the script on the dialog once it is shown.
class ScriptedRunner : public QxHeightFieldPropertyDialog {
public:
    ScriptedRunner(QxMaterialByColor* colours, std::function<void(QxHeightFieldPropertyDlg&)> s)
        : colours_(colours), script_(std::move(s)) {}
    // Blocks until the dialog closes and reports whether OK closed it. The form gets its services
    // first, with colours_ as the source of materials for a picked colour, and the dialog is then
    // built over that form.
    bool run(QxHeightFieldPropertyForm& form, QxDocumentServices& document) override {
        form.setServices(&document, colours_, nullptr);
        QxHeightFieldPropertyDlg dialog(form);
        // A zero timer fires once exec has started its event loop, so the script meets a dialog
        // that is already shown. The captured references hold because exec does not return before
        // the dialog is closed.
        QTimer::singleShot(0, qApp, [&dialog, this] {
            script_(dialog);
            // A script that leaves the dialog open would block the test run, so Cancel is pressed
            // for it; editWith then reports false.
            if (dialog.isVisible())
                child<QPushButton>(&dialog, 2)->click();
        });
        return dialog.exec() == QDialog::Accepted;
    }

private:
    QxMaterialByColor* colours_;
    std::function<void(QxHeightFieldPropertyDlg&)> script_;
};

class HeightMapDialogTest : public ::testing::Test {
protected:
    // The accessor gives a reference to the installed picker, so a test may assign to it; TearDown
    // puts the saved one back even after a failed assertion.
    void SetUp() override { savedPicker_ = propertyDialogColourPicker(); }
    void TearDown() override { propertyDialogColourPicker() = savedPicker_; }

    // Adds a map whose height rises by `rise` per column and is the same in each row. Its extents
    // follow from the cells between the points: (columns - 1) * sx, (rows - 1) * sy, and a top of
    // rise * (columns - 1).
    QxHeightFieldFigure* add(std::uint32_t rows, std::uint32_t columns, float sx, float sy,
                             float rise, QxMaterial* material) {
        auto* grid = new QxHeightField;
        QxHeightRows data(rows, std::vector<float>(columns));
        for (std::uint32_t r = 0; r < rows; ++r)
            for (std::uint32_t c = 0; c < columns; ++c)
                data[r][c] = rise * float(c);
        grid->setData(std::move(data));
        grid->setSize(sx, sy);
        auto* figure = new QxHeightFieldFigure;
        figure->setShape(grid);
        figure->setMaterial(material);
        // The figure goes both into the document and into maps, the list that editWith edits and
        // the tests index.
        document.figures.push_back(figure);
        maps.push_back(figure);
        return figure;
    }

    // Edits all the maps added so far in one run, and returns true when the edit was carried out.
    // It can be called again in the same test, as the maps and the undo record stay.
    bool editWith(std::function<void(QxHeightFieldPropertyDlg&)> script) {
        ScriptedRunner runner(&colours, std::move(script));
        return editHeightFieldAttributes(maps, undo, document, runner, ucs, angles);
    }

    CoreTestDocument document;
    HeightMapColourMaterials colours;
    std::vector<QxHeightFieldFigure*> maps;
    QxCompoundUndoRecord undo;
    QxUserCoordinates ucs;
    QxUserCoordinates angles;
    QxMaterial red{u"red"};
    QxMaterial blue{u"blue"};

private:
    QxColourPicker savedPicker_;
};

TEST_F(HeightMapDialogTest, ShowsTheFirstMapsValuesWithAxisColouredLabels) {
    // 21 rows and 11 columns give 10 cells across and 20 down: 10 * 0.5 = 5, 20 * 2 = 40 and a top
    // of 10 * 0.25 = 2.5, the three texts expected below.
    add(21, 11, 0.5f, 2.0f, 0.25f, &red);
    ASSERT_TRUE(editWith([](QxHeightFieldPropertyDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("高さマップの属性"));
        EXPECT_EQ(child<Qx3DViewInputEdit>(&d, 1158)->text(), QStringLiteral("5"));
        EXPECT_EQ(child<Qx3DViewInputEdit>(&d, 1160)->text(), QStringLiteral("40"));
        EXPECT_EQ(child<Qx3DViewInputEdit>(&d, 1162)->text(), QStringLiteral("2.5"));
        EXPECT_EQ(child<Qx3DViewInputEdit>(&d, 1158)->valueKind, QxInputEdit::NonNegativeReal);
        EXPECT_EQ(child<Qx3DViewInputEdit>(&d, 1740)->valueKind, QxInputEdit::Real);
        EXPECT_EQ(child<Qx3DViewInputEdit>(&d, 1184)->valueKind, QxInputEdit::Real);
        EXPECT_TRUE(child<QCheckBox>(&d, 1751)->isChecked());
        EXPECT_FALSE(child<QCheckBox>(&d, 1087)->isChecked());
        EXPECT_TRUE(
            child<QPlainTextEdit>(&d, 1086)->toPlainText().startsWith(QStringLiteral("横:11")));
        // The nine labels run in threes through the axis colours: 1670 takes colour 0, 1671 colour
        // 1, 1672 colour 2, and 1673 starts again at 0.
        for (int id = 1670; id <= 1678; ++id) {
            auto* label = child<QLabel>(&d, id);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->palette().color(QPalette::WindowText),
                      controlsAxisColor((id - 1670) % 3))
                << id;
        }
        heightMapClickOk(&d);
    }));
    EXPECT_EQ(undo.getRecordCount(), 1u);
    // OK without a change must not disturb the map: the shown 40 over 20 cells is still a cell
    // size of 2.
    EXPECT_FLOAT_EQ(maps[0]->getHeightField()->cellSizeY, 2.0f);
}

TEST_F(HeightMapDialogTest, ZeroExtentIsRefusedWithTheMessage) {
    add(3, 4, 1.0f, 1.0f, 1.0f, &red);
    // Has to exist before the dialog runs, so that the refusal is collected here for the test to
    // read.
    MessageCatcher catcher;
    ASSERT_TRUE(editWith([&catcher](QxHeightFieldPropertyDlg& d) {
        // The heights run from 0 to 3. A zero is refused and leaves the dialog open, and the 6
        // typed next becomes the new top.
        auto* z = child<Qx3DViewInputEdit>(&d, 1162);
        z->setText(QStringLiteral("0"));
        heightMapClickOk(&d);
        ASSERT_EQ(catcher.messages.size(), 1u);
        EXPECT_EQ(catcher.messages[0], QStringLiteral("大きさは、0より大きな値を指定して下さい。"));
        EXPECT_TRUE(d.isVisible());
        z->setText(QStringLiteral("6"));
        heightMapClickOk(&d);
    }));
    // Still one message, so the second OK went through without another refusal.
    EXPECT_EQ(catcher.messages.size(), 1u);
    EXPECT_FLOAT_EQ(maps[0]->getHeightField()->maxHeight, 6.0f);
}

TEST_F(HeightMapDialogTest, DifferingSmoothFlagIsGreyUntilClicked) {
    add(3, 4, 1.0f, 1.0f, 1.0f, &red);
    // Only the second map is smooth, so the box has no common value to show: it stands unchecked
    // with grey text.
    add(3, 4, 1.0f, 1.0f, 1.0f, &red)->smooth = true;
    ASSERT_TRUE(editWith([](QxHeightFieldPropertyDlg& d) {
        auto* smooth = child<QCheckBox>(&d, 1087);
        EXPECT_FALSE(smooth->isChecked());
        EXPECT_EQ(smooth->palette().color(QPalette::WindowText), QColor(128, 128, 128));
        // The draw-faces box agrees and keeps the normal text colour.
        EXPECT_NE(child<QCheckBox>(&d, 1751)->palette().color(QPalette::WindowText),
                  QColor(128, 128, 128));
        // One click settles the value: the box becomes checked, loses the grey, and OK then writes
        // true to both maps, including the one that was not smooth.
        smooth->click();
        EXPECT_TRUE(smooth->isChecked());
        EXPECT_NE(smooth->palette().color(QPalette::WindowText), QColor(128, 128, 128));
        heightMapClickOk(&d);
    }));
    EXPECT_TRUE(maps[0]->smooth);
    EXPECT_TRUE(maps[1]->smooth);
}

TEST_F(HeightMapDialogTest, UntouchedDifferencesStayAndCancelRecordsNothing) {
    add(3, 4, 1.0f, 1.0f, 1.0f, &red)->smooth = true;
    // The maps differ in width (3 * 1 against 3 * 2) and in top (3 against 6), so those edits are
    // blank. Both have 2 cells of size 1 down the rows, so that edit shows 2.
    add(3, 4, 2.0f, 1.0f, 2.0f, &blue);
    ASSERT_TRUE(editWith([](QxHeightFieldPropertyDlg& d) {
        EXPECT_TRUE(child<Qx3DViewInputEdit>(&d, 1158)->text().isEmpty());
        EXPECT_TRUE(child<Qx3DViewInputEdit>(&d, 1162)->text().isEmpty());
        EXPECT_EQ(child<Qx3DViewInputEdit>(&d, 1160)->text(), QStringLiteral("2"));
        EXPECT_TRUE(child<QxMaterialSwatch>(&d, 1034)->isUnknown());
        heightMapClickOk(&d);
    }));
    // Blank edits, an unknown swatch and a grey box mean no change, so each map keeps its own
    // values after OK.
    EXPECT_EQ(maps[0]->getMaterial(), &red);
    EXPECT_EQ(maps[1]->getMaterial(), &blue);
    EXPECT_EQ(maps[1]->getHeightField()->cellSizeX, 2.0f);
    EXPECT_FLOAT_EQ(maps[1]->getHeightField()->maxHeight, 6.0f);
    EXPECT_TRUE(maps[0]->smooth);
    EXPECT_FALSE(maps[1]->smooth);

    // Taken after the first edit, because what that one recorded is not the point here; the
    // cancelled edit must add nothing to it.
    const std::size_t records = undo.getRecordCount();
    EXPECT_FALSE(editWith([](QxHeightFieldPropertyDlg& d) {
        child<Qx3DViewInputEdit>(&d, 1158)->setText(QStringLiteral("9"));
        child<QPushButton>(&d, 2)->click();
    }));
    EXPECT_EQ(undo.getRecordCount(), records);
    EXPECT_EQ(maps[1]->getHeightField()->cellSizeX, 2.0f);
}

TEST_F(HeightMapDialogTest, ChosenColourGivesBothMapsItsMaterial) {
    add(3, 4, 1.0f, 1.0f, 1.0f, &red);
    add(3, 4, 1.0f, 1.0f, 1.0f, &blue);
    // Replaces the picker, so no colour dialog opens. It returns true for a made choice and hands
    // the colour back through the reference.
    propertyDialogColourPicker() = [](QWidget*, QColor& colour) {
        colour = QColor(0, 255, 0);
        return true;
    };
    ASSERT_TRUE(editWith([](QxHeightFieldPropertyDlg& d) {
        auto* swatch = child<QxMaterialSwatch>(&d, 1034);
        EXPECT_TRUE(swatch->isUnknown());
        // With red and blue on the two maps there is no single material, and this button is
        // disabled along with the unknown swatch.
        EXPECT_FALSE(child<QPushButton>(&d, 1036)->isEnabled());
        child<QPushButton>(&d, 1031)->click();
        EXPECT_FALSE(swatch->isUnknown());
        EXPECT_EQ(swatch->colour(), QColor(0, 255, 0));
        heightMapClickOk(&d);
    }));
    // The material is requested once for the whole edit, and both maps then point at that same
    // object rather than at equal copies.
    ASSERT_EQ(colours.made.size(), 1u);
    EXPECT_EQ(maps[0]->getMaterial(), colours.made[0].get());
    EXPECT_EQ(maps[1]->getMaterial(), colours.made[0].get());
}

} // namespace
