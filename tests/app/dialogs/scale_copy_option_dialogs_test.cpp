// The windows of the scale operation (164) and of the copy along a path
// (370): their controls under the ids, what they write into their forms
// and how their buttons follow the form's state.

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxCopyAlongPathDlg.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxScaleFiguresDlg.h"
#include "document/CMy3DViewDoc.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Opens option windows under a parent widget and finds their controls by decimal id. Data goes
// both ways: clicks and typed text write into the form, and showFormValues brings the form's state
// back to the controls. The forms reach the test through callbacks such as copy and endOperation,
// which the tests fill with counters. Messages are caught by a handler, and the settings the forms
// keep between openings are cleared around each test.
class ScaleCopyDialogTest : public ::testing::Test {
protected:
    ScaleCopyDialogTest() {
        // The handler captures this fixture, so the destructor puts the previous one back before
        // the members go.
        previous = setDialogMessageHandler(
            [this](QWidget*, const QString& text) { messages.push_back(text); });
        QxCopyAlongPathForm::kept() = {};
        QxScaleFiguresForm::kept() = {};
    }
    ~ScaleCopyDialogTest() override {
        setDialogMessageHandler(previous);
        // Carries out pending deferred deletions now, while the parent and the other members still
        // exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QxCopyAlongPathForm::kept() = {};
        QxScaleFiguresForm::kept() = {};
    }

    // Reports a failure unless exactly one dialog is found. EXPECT does not stop the test, so an
    // empty list has to give null here instead of being read.
    QWidget* onlyDialog() {
        const auto dialogs = parent.findChildren<QDialog*>();
        EXPECT_EQ(dialogs.size(), 1);
        return dialogs.empty() ? nullptr : dialogs.front();
    }
    // A control is found only if both its type and its object name match. A miss is reported and
    // returned as null, so the tests assert the pointers before they use them.
    template <class Widget>
    static Widget* control(QWidget* dialog, int id) {
        auto* found = dialog->findChild<Widget*>(QString::number(id));
        EXPECT_NE(found, nullptr) << id;
        return found;
    }

    QWidget parent;
    QxDialogMessageHandler previous;
    std::vector<QString> messages;
};

TEST_F(ScaleCopyDialogTest, CopyWindowShowsPlusOneWithAlignmentAndLimitsTheCount) {
    QxCopyAlongPathForm form;
    int copied = 0;
    int ends = 0;
    bool pathSelected = false;
    // Takes the place of the copy command: it records the count it is given, and its result tells
    // the window whether a path was there.
    form.copy = [&](const QxCopyAlongPathSettings& settings) {
        copied = settings.copyCount;
        return pathSelected;
    };
    form.endOperation = [&ends] { ++ends; };
    std::unique_ptr<QxOptionWindow> window = openCopyAlongPathDlg(form, &parent);
    QWidget* dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("370"));
    auto* ok = control<QPushButton>(dialog, 1);
    auto* plusOne = control<QLabel>(dialog, 1609);
    auto* align = control<QCheckBox>(dialog, 1109);
    auto* count = control<Qx3DViewInputEdit>(dialog, 1199);
    ASSERT_TRUE(ok && plusOne && align && count);
    EXPECT_FALSE(ok->isEnabled());
    // isHidden tells the label's own state, whether or not the windows around it are shown.
    EXPECT_TRUE(plusOne->isHidden());
    align->click();
    EXPECT_FALSE(plusOne->isHidden());
    align->click();
    EXPECT_TRUE(plusOne->isHidden());

    form.okEnabled = true;
    // The form is changed directly here, and this call carries the new state to the OK button.
    window->showFormValues();
    EXPECT_TRUE(ok->isEnabled());
    // The callback gets 10000 instead of 100000000, although this first attempt fails for want of
    // a path.
    count->setText(QStringLiteral("100000000"));
    ok->click();
    EXPECT_EQ(copied, 10000);
    ASSERT_EQ(messages.size(), 1u) << "no path: the window stays";
    EXPECT_EQ(messages[0], QStringLiteral("複製する経路となる線分、ポリラインを指定して下さい。"));
    EXPECT_EQ(ends, 0);
    pathSelected = true;
    ok->click();
    EXPECT_EQ(ends, 1);
    window.reset();
}

TEST_F(ScaleCopyDialogTest, ScaleWindowFollowsTheModeAndTheCentreSpecification) {
    WqzTestFolder folder;
    FakeViewManager views;
    CMy3DViewDoc document(folder.file("autosave"));
    document.setViewManager(&views);
    views.documentForViews = &document;
    QxScaleFiguresForm form(document, views);
    int ends = 0;
    form.endOperation = [&ends] { ++ends; };
    std::unique_ptr<QxOptionWindow> window = openScaleFiguresDlg(form, &parent);
    // Set only once the window exists, because the callback reaches it through the window
    // variable.
    form.showValues = [&window] { window->showFormValues(); };
    QWidget* dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("164"));
    auto* neutral = control<QPushButton>(dialog, 1621);
    auto* sameRatio = control<QCheckBox>(dialog, 1538);
    auto* directional = control<QCheckBox>(dialog, 2286);
    auto* specify = control<QCheckBox>(dialog, 1110);
    auto* apply = control<QPushButton>(dialog, 1078);
    auto* figuresCentre = control<QPushButton>(dialog, 1486);
    auto* factorY = control<Qx3DViewInputEdit>(dialog, 1022);
    auto* centreX = control<Qx3DViewInputEdit>(dialog, 1234);
    ASSERT_TRUE(neutral && sameRatio && directional && specify && apply && figuresCentre &&
                factorY && centreX);
    EXPECT_EQ(neutral->text(), QStringLiteral("1"));

    sameRatio->click();
    EXPECT_TRUE(form.sameRatio);
    EXPECT_FALSE(factorY->isEnabled()) << "Y follows X";
    // The directional mode turns the neutral factor from 1 to 0, hides the same-ratio box and
    // frees Y again, although same ratio was just switched on.
    directional->click();
    EXPECT_TRUE(form.directional);
    EXPECT_EQ(neutral->text(), QStringLiteral("0"));
    EXPECT_TRUE(sameRatio->isHidden());
    EXPECT_TRUE(factorY->isEnabled());
    EXPECT_EQ(form.factors[0], 0.0f);

    EXPECT_TRUE(centreX->isReadOnly());
    EXPECT_FALSE(figuresCentre->isEnabled());
    specify->click();
    EXPECT_FALSE(centreX->isReadOnly());
    EXPECT_TRUE(figuresCentre->isEnabled());
    EXPECT_FALSE(apply->isEnabled());
    // The typed 3 reaches form.centre at once, but centrePoint is checked only after the second
    // click, which ends the specification and enables the apply button again.
    centreX->setText(QStringLiteral("3"));
    EXPECT_EQ(form.centre[0], 3.0f);
    specify->click();
    EXPECT_EQ(form.centrePoint.x, 3.0);
    EXPECT_TRUE(apply->isEnabled());

    auto* close = control<QPushButton>(dialog, 2);
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_EQ(ends, 1);
    // The callback uses the window, so it is removed before the window is destroyed.
    form.showValues = nullptr;
    window.reset();
}

} // namespace
