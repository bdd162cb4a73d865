// The running program gives every dialog family with a "材質..." button the
// chooser of its material panes: the add dialogs ("直方体..."), the figure
// property dialogs (point, triangle mesh), the height-map dialog and the arc
// and text option windows all show the button enabled.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPointAttributes.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxFormDialog.h"
#include "figures/trimesh/QxTriangleMeshAttributes.h"
#include "interaction/QxAddArcForm.h"
#include "interaction/QxAddTextForm.h"
#include "interaction/QxMakeHeightMapForm.h"
#include "interaction/QxOptionWindow.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

// Whether `window` has a "材質..." button and it is enabled; -1 when it has none.
int chooserWiringMaterialButton(const QWidget& window) {
    for (const QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("材質..."))
            return button->isEnabled() ? 1 : 0;
    return -1;
}

// Runs `open`, which shows a modal dialog, and returns the state of its
// "材質..." button; the dialog is cancelled.
int chooserWiringModal(const std::function<void()>& open) {
    int state = -2;
    dialogTest::whenShown([&state](QWidget* dialog) {
        state = chooserWiringMaterialButton(*dialog);
        if (auto* modal = qobject_cast<QDialog*>(dialog))
            modal->reject();
    });
    open();
    return state;
}

// The state of the "材質..." button of the option window `form` opens.
template <class Form> int chooserWiringOptionWindow(Form& form) {
    const QWidgetList before = QApplication::topLevelWidgets();
    std::unique_ptr<QxOptionWindow> window = openOptionWindow(form);
    EXPECT_NE(window, nullptr);
    int state = -2;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (!before.contains(widget) && widget->isVisible())
            state = std::max(state, chooserWiringMaterialButton(*widget));
    return state;
}

class MaterialChooserWiringStartupTest : public ::testing::Test {
protected:
    MaterialChooserWiringStartupTest()
        : userFolders(folder, endToEnd::madeFolder(folder.file("home"))),
          savedOptions(getApplicationOptions()) {}
    ~MaterialChooserWiringStartupTest() override { getApplicationOptions() = savedOptions; }
    void start() {
        ASSERT_TRUE(app.InitInstance({}));
        started = true;
    }
    void TearDown() override {
        if (started)
            app.ExitInstance();
    }

    WqzTestFolder folder;
    endToEnd::UserFolders userFolders;
    QxApplicationOptions savedOptions;
    CMy3DViewApp app;
    bool started = false;
};

TEST_F(MaterialChooserWiringStartupTest, AddDialogsOfferTheMaterialChooser) {
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(chooserWiringModal([this] { app.mainFrame->OnCommand(32877); }), 1);
}

TEST_F(MaterialChooserWiringStartupTest, FigurePropertyDialogsOfferTheMaterialChooser) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(getPointAttributeDialog(), nullptr);
    QxPointAttributeValues point;
    EXPECT_EQ(chooserWiringModal([&point] { getPointAttributeDialog()->run(point); }), 1);
    ASSERT_NE(getTriangleMeshAttributeDialog(), nullptr);
    QxTriangleMeshAttributeValues mesh;
    EXPECT_EQ(chooserWiringModal([&mesh] { getTriangleMeshAttributeDialog()->run(mesh); }), 1);
}

TEST_F(MaterialChooserWiringStartupTest, TheHeightMapDialogOffersTheMaterialChooser) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(installedFormDialog<QxMakeHeightMapForm>(), nullptr);
    QxMakeHeightMapForm form(*app.viewManager);
    EXPECT_EQ(chooserWiringModal(
                  [&form] { installedFormDialog<QxMakeHeightMapForm>()->run(form); }),
              1);
}

TEST_F(MaterialChooserWiringStartupTest, ArcAndTextOptionWindowsOfferTheMaterialChooser) {
    ASSERT_NO_FATAL_FAILURE(start());
    {
        QxAddArcForm arc(*app.document);
        EXPECT_EQ(chooserWiringOptionWindow(arc), 1);
    }
    {
        QxAddTextForm text(*app.document);
        EXPECT_EQ(chooserWiringOptionWindow(text), 1);
    }
}

} // namespace
