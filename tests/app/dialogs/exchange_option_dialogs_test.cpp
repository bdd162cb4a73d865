// The exchange formats' option dialogs over their forms: ids, captions and
// texts; OK writes the controls into the values, Cancel leaves them; the
// output dialog shows the values again at every opening; dialog 749 lists
// the names in order.

#include "app/dialogs/QxExchangeOptionDlgs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `dialog` modally with `script`, which ends it; whether it ended with OK.
bool runExchangeDialog(QDialog& dialog, const std::function<void(QDialog&)>& script) {
    // Queued before exec(), because that call blocks until the dialog ends. The references
    // captured here stay valid for the same reason: this function can't return before the modal
    // loop does.
    QTimer::singleShot(0, &dialog, [&] {
        script(dialog);
        // A script may leave the dialog open, for instance when OK refuses the input. Rejecting it
        // here lets exec() return, and the result is then false.
        if (dialog.isVisible())
            dialog.reject();
    });
    return dialog.exec() == QDialog::Accepted;
}

// Looks a control up by its id, which is its object name. A miss is reported with that id through
// EXPECT, as ASSERT can't be used in a function that returns a value.
template <typename Widget> Widget* exchangeChild(QDialog& dialog, const char* id) {
    auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(id));
    EXPECT_NE(widget, nullptr) << id;
    return widget;
}

void exchangeClickOk(QDialog& dialog) {
    exchangeChild<QPushButton>(dialog, "1")->click();
}
void exchangeClickCancel(QDialog& dialog) {
    exchangeChild<QPushButton>(dialog, "2")->click();
}

TEST(ExchangeOptionDialogsTest, DxfInputTakesAnyAngle) {
    QxReadDxfSetupForm form;
    QxReadDXFSetupDlg dialog(form);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("743"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("DXF読み込みの設定"));
    EXPECT_EQ(exchangeChild<QRadioButton>(dialog, "1768")->text(),
              QStringLiteral("直線で分割して近似"));
    EXPECT_EQ(exchangeChild<QRadioButton>(dialog, "1767")->text(),
              QStringLiteral("円弧図形を作成"));
    EXPECT_EQ(exchangeChild<QCheckBox>(dialog, "2348")->text(),
              QStringLiteral("上方向をＹ軸からＺ軸に変更"));
    EXPECT_EQ(exchangeChild<QLineEdit>(dialog, "1309")->text(), QStringLiteral("10"));
    ASSERT_NE(dialog.findChild<QGroupBox*>(), nullptr);
    EXPECT_EQ(dialog.findChild<QGroupBox*>()->title(), QStringLiteral("円弧の読み取り方法"));

    // All three settings are changed in one run, so the checks on the form afterwards show that OK
    // writes each of them.
    EXPECT_TRUE(runExchangeDialog(dialog, [](QDialog& d) {
        exchangeChild<QRadioButton>(d, "1767")->setChecked(true);
        exchangeChild<QLineEdit>(d, "1309")->setText(QStringLiteral("500"));
        exchangeChild<QCheckBox>(d, "2348")->setChecked(true);
        exchangeClickOk(d);
    }));
    EXPECT_EQ(form.arcType, 1);
    // An angle beyond a full turn is kept as typed; 500 is neither reduced to 140 nor cut to 360.
    EXPECT_EQ(form.arcSegmentationAngle, 500.0f);
    EXPECT_TRUE(form.topYtoZ);

    // Not a number: OK keeps the dialog open and the values.
    QxReadDXFSetupDlg again(form);
    EXPECT_FALSE(runExchangeDialog(again, [](QDialog& d) {
        exchangeChild<QLineEdit>(d, "1309")->setText(QStringLiteral("abc"));
        exchangeClickOk(d);
        // Checked inside the script, since the helper rejects a dialog that is still open as soon
        // as the script returns. That rejection is also why the run gives false here.
        EXPECT_TRUE(d.isVisible());
    }));
    EXPECT_EQ(form.arcSegmentationAngle, 500.0f);
}

TEST(ExchangeOptionDialogsTest, InputDialogsIdsCaptionsAndChecks) {
    {
        QxReadColladaSetupForm form;
        QxReadColladaSetupDlg dialog(form);
        EXPECT_EQ(dialog.objectName(), QStringLiteral("751"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Collada読み込みの設定"));
        EXPECT_EQ(exchangeChild<QCheckBox>(dialog, "2355")->text(),
                  QStringLiteral("多角形を三角形に分割"));
        EXPECT_EQ(exchangeChild<QCheckBox>(dialog, "2339")->text(),
                  QStringLiteral("パーツの読み込み"));
        EXPECT_TRUE(runExchangeDialog(dialog, [](QDialog& d) {
            exchangeChild<QCheckBox>(d, "2339")->setChecked(true);
            exchangeClickOk(d);
        }));
        // Only the ticked option changes; the other check box was left alone and its value stays
        // false.
        EXPECT_TRUE(form.makeBlock);
        EXPECT_FALSE(form.topYtoZ);
    }
    {
        QxReadPolygonSetupForm form;
        // Set before the dialogs are built, so the check box has to start ticked, which shows that
        // the controls are filled from the form.
        form.topYtoZ = true;
        QxReadWRLFileSetupDlg vrml(form);
        EXPECT_EQ(vrml.objectName(), QStringLiteral("748"));
        EXPECT_EQ(vrml.windowTitle(), QStringLiteral("VRML読み込みの設定"));
        EXPECT_TRUE(exchangeChild<QCheckBox>(vrml, "2354")->isChecked());
        // Works on the same form as the VRML dialog above. That one is never run, so the values
        // checked below depend on this dialog's Cancel.
        QxReadOBJFileSetupDlg obj(form);
        EXPECT_EQ(obj.objectName(), QStringLiteral("752"));
        EXPECT_EQ(obj.windowTitle(), QStringLiteral("OBJ読み込みの設定"));
        // Both boxes are set to the opposite of what the form holds, so a Cancel that stored
        // either of them would show up in the checks below.
        EXPECT_FALSE(runExchangeDialog(obj, [](QDialog& d) {
            exchangeChild<QCheckBox>(d, "2354")->setChecked(false);
            exchangeChild<QCheckBox>(d, "2355")->setChecked(true);
            exchangeClickCancel(d);
        }));
        EXPECT_TRUE(form.topYtoZ);
        EXPECT_FALSE(form.polygonsByTMesh);
    }
    // These three formats share dialog 744. The title is taken from the form's caption, so the
    // format is chosen through the form and not through a dialog class of its own.
    for (const auto format :
         {QxReadFileCommonSetupForm::Format::threeDs, QxReadFileCommonSetupForm::Format::stl,
          QxReadFileCommonSetupForm::Format::iges}) {
        QxReadFileCommonSetupForm form(format);
        QxReadFileCommonSetupDlg dialog(form);
        EXPECT_EQ(dialog.objectName(), QStringLiteral("744"));
        EXPECT_EQ(dialog.windowTitle(), QString::fromStdU16String(form.caption));
        EXPECT_TRUE(runExchangeDialog(dialog, [](QDialog& d) {
            exchangeChild<QCheckBox>(d, "2354")->setChecked(true);
            exchangeClickOk(d);
        }));
        EXPECT_TRUE(form.topYtoZ);
    }
}

TEST(ExchangeOptionDialogsTest, StlOutputCancelAfterAChangeKeepsTheValues) {
    QxWriteFileSetupForm form(QxExportOptionDialog::stl);
    // One dialog object serves both runs below. Its controls survive the cancelled run, so the
    // second opening has to fill them from the form again.
    QxWriteFileSetupDlg dialog(form);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("747"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("STL書き出しの設定"));
    EXPECT_FALSE(runExchangeDialog(dialog, [](QDialog& d) {
        EXPECT_TRUE(exchangeChild<QRadioButton>(d, "1540")->isChecked());
        exchangeChild<QRadioButton>(d, "1541")->setChecked(true);
        exchangeChild<QCheckBox>(d, "2353")->setChecked(true);
        exchangeClickCancel(d);
    }));
    // Format 0 goes with radio button 1540 and format 1 with 1541; after Cancel the form still
    // holds 0 although 1541 was picked.
    EXPECT_EQ(form.stlFormat, 0);
    EXPECT_FALSE(form.topZtoY);
    // Opened again (as the save dialog's button does), it shows the values
    // it keeps, not the cancelled change; OK takes the new ones.
    EXPECT_TRUE(runExchangeDialog(dialog, [](QDialog& d) {
        EXPECT_TRUE(exchangeChild<QRadioButton>(d, "1540")->isChecked());
        EXPECT_FALSE(exchangeChild<QCheckBox>(d, "2353")->isChecked());
        exchangeChild<QRadioButton>(d, "1541")->setChecked(true);
        exchangeChild<QCheckBox>(d, "2356")->setChecked(true);
        exchangeClickOk(d);
    }));
    EXPECT_EQ(form.stlFormat, 1);
    EXPECT_TRUE(form.writeSDivSurfaceByLattice);
    // Passes the form's choice on to the export options: the format 1 chosen above turns into
    // outputBinary = false.
    QxExchangeOptions options;
    form.store(options);
    EXPECT_FALSE(options.stl.outputBinary);
}

TEST(ExchangeOptionDialogsTest, CommonAndIgesOutputDialogs) {
    // The format given to the form decides which dialog appears: 746 for this one, 747 for STL and
    // 741 for IGES, all from the same dialog class.
    QxWriteFileSetupForm common(QxExportOptionDialog::threeDs);
    QxWriteFileSetupDlg commonDialog(common);
    EXPECT_EQ(commonDialog.objectName(), QStringLiteral("746"));
    EXPECT_EQ(commonDialog.windowTitle(), QStringLiteral("ファイル書き出しの設定"));
    EXPECT_EQ(exchangeChild<QCheckBox>(commonDialog, "2353")->text(),
              QStringLiteral("上方向をZ軸からY軸に変更"));
    EXPECT_EQ(exchangeChild<QCheckBox>(commonDialog, "2356")->text(),
              QStringLiteral("細分割曲面の格子の書き出し"));
    // The common dialog has no radio buttons at all, unlike the STL one with its pair for the
    // format.
    EXPECT_EQ(commonDialog.findChild<QRadioButton*>(), nullptr);

    QxWriteFileSetupForm iges(QxExportOptionDialog::iges);
    QxWriteFileSetupDlg igesDialog(iges);
    EXPECT_EQ(igesDialog.objectName(), QStringLiteral("741"));
    EXPECT_EQ(igesDialog.windowTitle(), QStringLiteral("IGES書き出しの設定"));
    EXPECT_TRUE(runExchangeDialog(igesDialog, [](QDialog& d) {
        auto* unit = exchangeChild<QComboBox>(d, "2333");
        EXPECT_EQ(unit->count(), 3);
        EXPECT_EQ(unit->itemText(2), QStringLiteral("inch"));
        // The unit is stored as the position in the list, so choosing "inch", the third entry,
        // gives 2 in the form.
        unit->setCurrentIndex(2);
        exchangeClickOk(d);
    }));
    EXPECT_EQ(iges.igesUnit, 2);
}

TEST(ExchangeOptionDialogsTest, ReadErrorImageNamesListsTheNamesInOrder) {
    // The middle name is not plain ASCII, so comparing that entry checks the conversion from
    // UTF-16 along with its place in the list.
    QxReadErrorImageNamesForm form{{u"wood.png", u"石.jpg", u"tex/a.bmp"}};
    QxReadErrorImageNamesDlg dialog(form);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("749"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("画像の読み取りエラー"));
    auto* list = exchangeChild<QListWidget>(dialog, "2357");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("石.jpg"));
    EXPECT_NE(dialog.findChild<QLabel*>(), nullptr);
    EXPECT_EQ(dialog.findChild<QLabel*>()->text(),
              QStringLiteral("読み込めない画像ファイルがありました。"));
    // The only way out used here is button 1. It is labelled as a close button, yet the dialog
    // still ends as accepted.
    EXPECT_EQ(exchangeChild<QPushButton>(dialog, "1")->text(), QStringLiteral("閉じる"));
    EXPECT_TRUE(
        runExchangeDialog(dialog, [](QDialog& d) { exchangeChild<QPushButton>(d, "1")->click(); }));
}

} // namespace
