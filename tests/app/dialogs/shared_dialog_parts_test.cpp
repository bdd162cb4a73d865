// The parts several dialogs share: the OK/cancel row, the movie checks of
// the animation settings, the row of three radio buttons and the option
// dialog that forgets its form.

#include "app/controls/QxCtrlLayout.h"
#include "app/dialogs/QxAnimationRunChecks.h"
#include "app/dialogs/QxFormDialogGroup.h"
#include "app/dialogs/QxFormOptionDialog.h"
#include "app/dialogs/QxListWindowLayout.h"
#include "app/dialogs/QxOkCancelRow.h"
#include "app/dialogs/QxRadioButtonRow.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Neither override calls its base, so a press closes nothing and sets no result. That lets one
// dialog take both buttons in turn, with the order kept in calls.
class OkCancelRecordingDialog : public QDialog {
public:
    void accept() override { calls.push_back("accept"); }
    void reject() override { calls.push_back("reject"); }
    std::vector<std::string> calls;
};

TEST(SharedDialogPartsTest, OkCancelRowRunsTheDialogsOwnAcceptAndReject) {
    OkCancelRecordingDialog dialog;
    const QxOkCancelRow row = makeOkCancelRow(&dialog, QStringLiteral("キャンセル"));
    auto* column = new QVBoxLayout(&dialog);
    // The row comes back as a loose layout; adding it to the column hands it to the dialog's own
    // layout, which then owns it.
    column->addLayout(row.layout);
    ASSERT_NE(row.ok, nullptr);
    ASSERT_NE(row.cancel, nullptr);
    EXPECT_EQ(row.ok, dialog.findChild<QPushButton*>(QStringLiteral("1")));
    EXPECT_EQ(row.cancel, dialog.findChild<QPushButton*>(QStringLiteral("2")));
    EXPECT_EQ(row.ok->text(), QStringLiteral("OK"));
    EXPECT_EQ(row.cancel->text(), QStringLiteral("キャンセル"));
    // OK is the default button and so answers Enter. Cancel has autoDefault off because a QDialog
    // otherwise lets a focused push button take over the default role.
    EXPECT_TRUE(row.ok->isDefault());
    EXPECT_FALSE(row.cancel->autoDefault());
    // OK and cancel right-aligned behind a stretch.
    ASSERT_EQ(row.layout->count(), 3);
    EXPECT_NE(row.layout->itemAt(0)->spacerItem(), nullptr);
    EXPECT_EQ(row.layout->itemAt(1)->widget(), row.ok);
    EXPECT_EQ(row.layout->itemAt(2)->widget(), row.cancel);
    row.ok->click();
    row.cancel->click();
    // The clicks end in the overrides above, which shows that the row goes through the virtual
    // accept and reject and does not close the dialog some other way.
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"accept", "reject"}));
}

// The flags are integers and only the value 1 counts as on: with saveMovie at 2, details would be
// off and repeat on. The two predicates are exact opposites, so one of them holds for any value.
struct IntSettings {
    int repeat = 0;
    int saveMovie = 0;
    bool isDetailsEnabled() const { return saveMovie == 1; }
    bool isRepeatEnabled() const { return saveMovie != 1; }
};

// Offers the same members as the integer version, so the templates below compile for both. A bool
// compared with 1 is promoted to int, which lets the shared checks use == 1 for either type.
struct BoolSettings {
    bool repeat = false;
    bool saveMovie = false;
    bool isDetailsEnabled() const { return saveMovie; }
    bool isRepeatEnabled() const { return !saveMovie; }
};

// Host dialog for the shared checks. It passes them two of its own member functions, one to read
// the boxes into settings and one to refresh what is enabled, so a click travels from the box
// through readValues to showEnables. The count in reads lets a test tell which clicks caused a
// read.
template <class Settings> class RunChecksDialog : public QDialog {
public:
    using Details = std::function<void(Settings&, QWidget*)>;
    explicit RunChecksDialog(Details runDetails) : details(std::move(runDetails)) {
        auto* column = new QVBoxLayout(this);
        checks.emplace(this, column, &RunChecksDialog::readValues, &RunChecksDialog::showEnables,
                       settings, details);
        // No click has happened yet, so the first state is set by hand: show puts the settings
        // into the boxes, and showEnables then applies the predicates to the controls.
        checks->show(settings);
        showEnables();
    }
    void readValues() {
        ++reads;
        checks->read(settings);
    }
    void showEnables() { checks->showEnables(settings); }

    Settings settings;
    Details details;
    // Optional because the checks need the column layout, which exists only once the constructor
    // body runs. Declared after settings and details, it is destroyed before both.
    std::optional<QxAnimationRunChecks> checks;
    int reads = 0;
};

// The whole check is a template, so integer and bool settings go through identical steps. The
// details runner notes whether saving was on at the moment it ran and which widget it was given as
// parent.
template <class Settings> void checkRunChecks() {
    std::vector<bool> savedAtDetails;
    QWidget* detailsParent = nullptr;
    RunChecksDialog<Settings> dialog([&](Settings& settings, QWidget* parent) {
        savedAtDetails.push_back(settings.saveMovie == 1);
        detailsParent = parent;
    });
    // The template keyword is required here: the type of dialog depends on Settings, and without
    // it the compiler would parse the angle bracket as less-than.
    auto* repeat = dialog.template findChild<QCheckBox*>(QStringLiteral("1422"));
    auto* save = dialog.template findChild<QCheckBox*>(QStringLiteral("1423"));
    auto* details = dialog.template findChild<QPushButton*>(QStringLiteral("1424"));
    ASSERT_NE(repeat, nullptr);
    ASSERT_NE(save, nullptr);
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(repeat->text(), QStringLiteral("アニメーションの繰り返し"));
    EXPECT_EQ(save->text(), QStringLiteral("動画の保存"));
    EXPECT_EQ(details->text(), QStringLiteral("詳細..."));
    EXPECT_FALSE(details->autoDefault());
    EXPECT_TRUE(repeat->isEnabled());
    EXPECT_FALSE(details->isEnabled());

    // Only the second click reads: the count is 1 after both, yet repeat is 1 as well, because the
    // read caused by the save box takes in all the boxes. Saving then disables repeat and enables
    // the details button.
    repeat->click();
    save->click();
    // The click read the dialog's values before the enables followed them.
    EXPECT_EQ(dialog.reads, 1);
    EXPECT_EQ(dialog.settings.repeat, 1);
    EXPECT_EQ(dialog.settings.saveMovie, 1);
    EXPECT_FALSE(repeat->isEnabled());
    EXPECT_TRUE(details->isEnabled());
    // The details button causes a read of its own, which takes the count to 2, and calls the
    // runner once with the host dialog as parent.
    details->click();
    EXPECT_EQ(dialog.reads, 2);
    EXPECT_EQ(savedAtDetails, std::vector<bool>{true});
    EXPECT_EQ(detailsParent, &dialog);

    // Changing settings directly does not touch the boxes; show is what carries the two zeros over
    // and unchecks them.
    dialog.settings.repeat = 0;
    dialog.settings.saveMovie = 0;
    dialog.checks->show(dialog.settings);
    EXPECT_FALSE(repeat->isChecked());
    EXPECT_FALSE(save->isChecked());
}

TEST(SharedDialogPartsTest, AnimationRunChecksFollowIntegerFlags) {
    checkRunChecks<IntSettings>();
}

TEST(SharedDialogPartsTest, AnimationRunChecksFollowBooleanFlags) {
    checkRunChecks<BoolSettings>();
}

TEST(SharedDialogPartsTest, AnimationRunChecksWithoutDetailsRunnerOnlyRead) {
    // The braces give an empty std::function. Calling one throws std::bad_function_call, so the
    // details button has to do without the call and still read.
    RunChecksDialog<BoolSettings> dialog({});
    // Saving must be switched on first, since details starts disabled and click on a disabled
    // button does nothing. The two reads expected below are one for this click and one for the
    // details button.
    dialog.findChild<QCheckBox*>(QStringLiteral("1423"))->click();
    auto* details = dialog.findChild<QPushButton*>(QStringLiteral("1424"));
    ASSERT_TRUE(details->isEnabled());
    details->click();
    EXPECT_EQ(dialog.reads, 2);
}

TEST(SharedDialogPartsTest, RadioButtonRowNamesItsButtonsAndReportsTheIndex) {
    QWidget parent;
    auto* row = new QHBoxLayout(&parent);
    // Static storage keeps the ids alive for longer than any button or callback of the row.
    static constexpr int ids[3] = {2218, 2294, 2295};
    std::vector<int> clicked;
    const QxRadioButtonTriple buttons = addRadioButtonRow(
        &parent, row, {QStringLiteral("大きさ"), QStringLiteral("回転"), QStringLiteral("高さ")},
        ids, [&clicked](int index) { clicked.push_back(index); });
    const QString texts[3] = {QStringLiteral("大きさ"), QStringLiteral("回転"),
                              QStringLiteral("高さ")};
    // One index runs through everything: position in the returned triple, id, text and place in
    // the layout all agree, and the parent widget owns the buttons.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(buttons[size_t(i)], nullptr);
        EXPECT_EQ(buttons[size_t(i)]->parent(), &parent);
        EXPECT_EQ(buttons[size_t(i)]->objectName(), QString::number(ids[i]));
        EXPECT_EQ(buttons[size_t(i)]->text(), texts[i]);
        EXPECT_EQ(row->itemAt(i)->widget(), buttons[size_t(i)]);
    }
    // The order 2, 0, 1 differs from the layout order, so a running counter could not pass for the
    // index. Each click adds one entry although another button may go off with it, and the last
    // one leaves only button 1 checked of the two compared.
    buttons[2]->click();
    buttons[0]->click();
    buttons[1]->click();
    EXPECT_EQ(clicked, (std::vector<int>{2, 0, 1}));
    EXPECT_TRUE(buttons[1]->isChecked());
    EXPECT_FALSE(buttons[0]->isChecked());
}

struct PressCounter {
    int presses = 0;
};

// Counts a press only while form_ is set; after detach the pointer is null and the same press does
// nothing. The base accept is not called, so the dialog can be pressed again.
class CountingOptionDialog : public QxFormOptionDialog<PressCounter> {
public:
    CountingOptionDialog(PressCounter& form)
        : QxFormOptionDialog(QStringLiteral("窓"), form, nullptr) {}
    void accept() override {
        if (form_ != nullptr)
            ++form_->presses;
    }
    void showFormValues() override {}
};

TEST(SharedDialogPartsTest, FormOptionDialogForgetsItsFormOnDetach) {
    PressCounter form;
    CountingOptionDialog dialog(form);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("窓"));
    // pressOk leads to the override of accept, raising the count to 1. The second press after
    // detach leaves it there.
    dialog.pressOk();
    EXPECT_EQ(form.presses, 1);
    dialog.detach();
    dialog.pressOk();
    EXPECT_EQ(form.presses, 1);
}

TEST(SharedDialogPartsTest, ListWindowPlacesTheListAndTheButtonColumnAndKeepsThemAnchored) {
    QWidget window;
    QListWidget* list = nullptr;
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    // The third value of a button is its top edge and the optional last one its height. The first
    // button is given 40 for its two lines of text, and the second falls back to 24. Its top of 53
    // follows from 7 + 40 and a gap of 6.
    const std::unique_ptr<QxCtrlLayout> layout =
        layOutListWindow(&window, {"2095", QAbstractItemView::SingleSelection, &list},
                         {{"2096", QStringLiteral("座標系\n変更"), 7, &first, 40},
                          {"1221", QStringLiteral("削除"), 53, &second}});
    ASSERT_NE(layout, nullptr);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The numbers fit together across the width: margin 7, list 130, gap 6, buttons 70, margin 7
    // make 220. Down the window, 7 + 226 + 7 make 240.
    EXPECT_EQ(window.size(), QSize(220, 240));
    EXPECT_EQ(list->objectName(), QStringLiteral("2095"));
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list->geometry(), QRect(7, 7, 130, 226));
    EXPECT_EQ(first->objectName(), QStringLiteral("2096"));
    EXPECT_EQ(first->text(), QStringLiteral("座標系\n変更"));
    EXPECT_EQ(first->geometry(), QRect(143, 7, 70, 40));
    EXPECT_EQ(second->objectName(), QStringLiteral("1221"));
    EXPECT_EQ(second->geometry(), QRect(143, 53, 70, 24));
    // Wider and taller: the list grows, the buttons keep to the right edge.
    window.resize(320, 300);
    // The window is not shown, so Qt holds back its resize event and the layout has to be run by
    // hand. With 100 more in width and 60 in height the list becomes 230 by 286, and the buttons
    // move from x 143 to 243 with top and size unchanged.
    layout->layout();
    EXPECT_EQ(list->geometry(), QRect(7, 7, 230, 286));
    EXPECT_EQ(first->geometry(), QRect(243, 7, 70, 40));
    EXPECT_EQ(second->geometry(), QRect(243, 53, 70, 24));
}

struct GroupFormA {
    QWidget* shownOver = nullptr;
};
struct GroupFormB {
    int runs = 0;
};

// Inherits the constructors so that the group can pass the parent in. The parent is asked for at
// each run and not stored in the form beforehand, which is what lets a later run notice that it
// has gone.
class GroupRunnerA : public QxParentedFormDialog<GroupFormA> {
public:
    using QxParentedFormDialog::QxParentedFormDialog;
    bool run(GroupFormA& form) override {
        form.shownOver = dialogParent();
        return true;
    }
};

// Made without a parent.
class GroupRunnerB : public QxFormDialog<GroupFormB> {
public:
    bool run(GroupFormB& form) override {
        ++form.runs;
        return false;
    }
};

using TestFormDialogGroup = QxFormDialogGroup<GroupRunnerA, GroupRunnerB>;

TEST(SharedDialogPartsTest, FormDialogGroupInstallsEveryRunnerOverTheParentAndRemovesThemAll) {
    // The installed dialogs are global state, so the test first makes sure that none are left over
    // from elsewhere.
    ASSERT_FALSE(TestFormDialogGroup::installed());
    auto parent = std::make_unique<QWidget>();
    TestFormDialogGroup::install(parent.get());
    ASSERT_TRUE(TestFormDialogGroup::installed());
    GroupFormA a;
    GroupFormB b;
    ASSERT_NE(installedFormDialog<GroupFormA>(), nullptr);
    ASSERT_NE(installedFormDialog<GroupFormB>(), nullptr);
    // Each runner is found by its form type alone. The different return values, true for A and
    // false for B, show that the result comes back from the runner that belongs to the form.
    EXPECT_TRUE(installedFormDialog<GroupFormA>()->run(a));
    EXPECT_EQ(a.shownOver, parent.get());
    EXPECT_FALSE(installedFormDialog<GroupFormB>()->run(b));
    EXPECT_EQ(b.runs, 1);
    // A parent that is gone is not used.
    parent.reset();
    // The runner stays installed after its parent is deleted and still works. shownOver held the
    // old address from the first run, so the null must have been written by this one.
    EXPECT_TRUE(installedFormDialog<GroupFormA>()->run(a));
    EXPECT_EQ(a.shownOver, nullptr);

    TestFormDialogGroup::remove();
    EXPECT_FALSE(TestFormDialogGroup::installed());
    EXPECT_EQ(installedFormDialog<GroupFormA>(), nullptr);
    EXPECT_EQ(installedFormDialog<GroupFormB>(), nullptr);
    // One form without its dialog is not the group installed.
    TestFormDialogGroup::install(nullptr);
    // Replaces just one of the two entries with null. installed() needs every form of the group to
    // have its dialog, so it turns false, and the last remove clears the entry of A that is still
    // there.
    installFormDialog<GroupFormB>(nullptr);
    EXPECT_FALSE(TestFormDialogGroup::installed());
    TestFormDialogGroup::remove();
}

} // namespace
