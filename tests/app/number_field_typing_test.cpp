// Typing a negative number into the field a dialog opens with, in the running
// program: "直方体..." and the move window open with the focus in their X
// field; "-40" typed there replaces the shown value with the negative number,
// under the C locale and under a decimal-comma locale alike. The windows need
// the keyboard focus, so the suite owns its display.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/controls/QxInputEdit.h"
#include "app/dialogs/QxMotionOperationDialogs.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxModelFigure.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/wqz_test_support.h"
#include "tests/support/gui_focus.h"
#include "view/Qx3DViewManager.h"

#include <QApplication>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <string>

namespace {

// The process locale (C library and Qt) set for the test's lifetime.
class NumberTypingLocale {
public:
    explicit NumberTypingLocale(const char* name)
        : savedC_(std::setlocale(LC_ALL, nullptr)), savedQt_(QLocale()) {
        applied = std::setlocale(LC_ALL, name) != nullptr;
        QLocale::setDefault(QLocale(QString::fromLatin1(name).section(QLatin1Char('.'), 0, 0)));
    }
    ~NumberTypingLocale() {
        std::setlocale(LC_ALL, savedC_.c_str());
        QLocale::setDefault(savedQt_);
    }
    bool applied = false;

private:
    std::string savedC_;
    QLocale savedQt_;
};

template <class Dialog> Dialog* numberTypingShownWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<Dialog*>(widget); dialog != nullptr && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Makes the window active, then types `keys` into the field that has the
// focus and returns its text; `focusedId` receives the field's name.
QString numberTypingTypeIntoFocus(QWidget* window, const QString& keys, QString& focusedId) {
    EXPECT_TRUE(activateWindowForTest(window));
    auto* edit = qobject_cast<QxInputEdit*>(QApplication::focusWidget());
    EXPECT_NE(edit, nullptr);
    if (edit == nullptr)
        return {};
    focusedId = edit->objectName();
    QTest::keyClicks(edit, keys);
    return edit->text();
}

// Makes the window active, gives its field `id` the focus as a window's
// opening does (not by a click), types `keys` and returns the field's text.
QString numberTypingTypeIntoField(QWidget* window, const QString& id, const QString& keys) {
    EXPECT_TRUE(activateWindowForTest(window));
    auto* edit = window->findChild<QxInputEdit*>(id);
    EXPECT_NE(edit, nullptr);
    if (edit == nullptr)
        return {};
    edit->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(edit, keys);
    return edit->text();
}

class NumberFieldTypingExclusiveDisplayTest : public ::testing::TestWithParam<const char*> {
protected:
    NumberFieldTypingExclusiveDisplayTest()
        : userFolders(folder, endToEnd::madeFolder(folder.file("home"))),
          savedOptions(getApplicationOptions()) {}
    ~NumberFieldTypingExclusiveDisplayTest() override { getApplicationOptions() = savedOptions; }

    WqzTestFolder folder;
    endToEnd::UserFolders userFolders;
    QxApplicationOptions savedOptions;
};

TEST_P(NumberFieldTypingExclusiveDisplayTest, MinusFortyTypedIntoTheFirstFieldIsNegative) {
    NumberTypingLocale locale(GetParam());
    ASSERT_TRUE(locale.applied) << GetParam();
    CMy3DViewApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = *app.mainFrame;
    CMy3DViewDoc& document = *app.document;

    // 追加 > 三次元 > 直方体...: the centre's X field has the focus.
    const std::size_t before = document.getFigureList().size();
    QString typed;
    QString focused;
    dialogTest::whenShown([&](QWidget* dialog) {
        typed = numberTypingTypeIntoFocus(dialog, QStringLiteral("-40"), focused);
        dialogTest::clickOk(*dialog);
    });
    frame.OnCommand(32877);
    QApplication::processEvents();
    EXPECT_EQ(focused, QStringLiteral("1140"));
    EXPECT_EQ(typed, QStringLiteral("-40"));
    ASSERT_EQ(document.getFigureList().size(), before + 1);
    double box[6];
    document.getFigureList().back()->getBoundingBox(box[0], box[1], box[2], box[3], box[4],
                                                    box[5]);
    EXPECT_NEAR((box[0] + box[3]) / 2, -40.0, 1e-6);

    // The move window of a selected segment: its X field, focused as the
    // window's opening focuses it.
    auto* segment = new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {2, 0, 0}));
    document.addFigure(segment);
    segment->select(true);
    document.updateFigureStatistics();
    frame.updateCommandStates();
    ASSERT_TRUE(frame.OnCommand(33733));
    auto* move = numberTypingShownWindow<QxMoveFiguresDlg>();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(numberTypingTypeIntoField(move, QStringLiteral("1071"), QStringLiteral("-40")),
              QStringLiteral("-40"));
    auto* close = move->findChild<QPushButton*>(QStringLiteral("2"));
    ASSERT_NE(close, nullptr);
    close->click();
    QApplication::processEvents();
    app.ExitInstance();
}

INSTANTIATE_TEST_SUITE_P(Locales, NumberFieldTypingExclusiveDisplayTest,
                         ::testing::Values("C.UTF-8", "de_DE.UTF-8"));

} // namespace
