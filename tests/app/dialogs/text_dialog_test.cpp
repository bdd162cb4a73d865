// The text attribute dialog ("文字列の属性") driven as a user would, through
// the text figure's attribute command.
#include "app/controls/Qx3DViewInputEdit.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxTextFigurePropertyDlg.h"
#include "app/dialogs/QxTriangleMeshPropertyDlg.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "figures/basic/QxTextFigure.h"
#include "tests/figures/figure_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Finds a control of the dialog by object name and type. A miss is recorded as a failure and null
// is returned, so the caller goes on.
template <typename T> T* textChild(QWidget* dialog, const char* id) {
    T* found = dialog->findChild<T*>(QString::fromLatin1(id));
    EXPECT_NE(found, nullptr) << id;
    return found;
}

// Collects the messages for as long as the object lives and then puts the former handler back. The
// handler points at this object, so it has to stay where it was built.
class TextMessageCatcher {
public:
    TextMessageCatcher() {
        previous_ = setDialogMessageHandler(
            [this](QWidget*, const QString& text) { messages.push_back(text); });
    }
    ~TextMessageCatcher() { setDialogMessageHandler(previous_); }
    std::vector<QString> messages;

private:
    QxDialogMessageHandler previous_;
};

// Builds text figures in a test document and runs the attribute command on them with a scripted
// dialog.
class TextDialogTest : public ::testing::Test {
protected:
    QxTextFigure* addText(const std::u16string& text, const Qx3DPoint& origin,
                          QxMaterial* material) {
        auto* figure = new QxTextFigure();
        auto* shape = new QxTextShape();
        shape->text = text;
        shape->setOrigin(origin);
        shape->updateSize();
        figure->setShape(shape);
        figure->setMaterial(material);
        document.figures.push_back(figure);
        // The same figure goes into the document and into the list the command edits, so a test
        // can change the selection without touching the document.
        texts.push_back(figure);
        return figure;
    }

    // Queues the script, then starts the command, whose dialog runs the script from its event
    // loop. The script has to close the dialog, or the command does not return. The result is true
    // after OK and false after a rejection.
    bool editWith(std::function<void(QxTextFigurePropertyDlg&)> script) {
        QxTextFigurePropertyDlg dialog;
        QTimer::singleShot(0, qApp, [&dialog, script] { script(dialog); });
        return QxTextFigure::editAttributes(&undo, texts, &document, dialog);
    }

    CoreTestDocument document;
    std::vector<QxTextFigure*> texts;
    // Shared by all edits of one test, so the record count adds up over several calls.
    QxCompoundUndoRecord undo;
    QxMaterial red{u"red"};
    QxMaterial blue{u"blue"};
};

TEST_F(TextDialogTest, DifferingOriginIsEmptyAndNotApplied) {
    addText(u"a", Qx3DPoint(1.0, 0.0, 0.0), &red);
    addText(u"a", Qx3DPoint(3.0, 0.0, 0.0), &red);
    ASSERT_TRUE(editWith([](QxTextFigurePropertyDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("文字列の属性"));
        // The two x values, 1 and 3, differ and leave the field empty; both y values are 0, so
        // that field shows 0.
        EXPECT_EQ(textChild<Qx3DViewInputEdit>(&d, "1740")->text(), QString());
        EXPECT_EQ(textChild<Qx3DViewInputEdit>(&d, "1741")->text(), QStringLiteral("0"));
        EXPECT_EQ(textChild<QPlainTextEdit>(&d, "1307")->toPlainText(), QStringLiteral("a"));
        textChild<QPushButton>(&d, "1")->click();
    }));
    // An empty field means leave as it is: after OK each figure still has its own x.
    EXPECT_DOUBLE_EQ(texts[0]->getTextShape()->origin.x, 1.0);
    EXPECT_DOUBLE_EQ(texts[1]->getTextShape()->origin.x, 3.0);
    EXPECT_EQ(undo.getRecordCount(), 2u);

    // Typing a value applies it to both.
    ASSERT_TRUE(editWith([](QxTextFigurePropertyDlg& d) {
        auto* x = textChild<Qx3DViewInputEdit>(&d, "1740");
        x->setFocus();
        // The field is empty because the values differ, so 5 is the whole text.
        QTest::keyClicks(x, QStringLiteral("5"));
        textChild<QPushButton>(&d, "1")->click();
    }));
    EXPECT_DOUBLE_EQ(texts[0]->getTextShape()->origin.x, 5.0);
    EXPECT_DOUBLE_EQ(texts[1]->getTextShape()->origin.x, 5.0);
}

TEST_F(TextDialogTest, ClearingBothAutomaticBoxesTicksTheFirstAgain) {
    addText(u"ab", Qx3DPoint(), &red);
    ASSERT_FALSE(editWith([](QxTextFigurePropertyDlg& d) {
        auto* autoWidth = textChild<QCheckBox>(&d, "2154");
        auto* autoHeight = textChild<QCheckBox>(&d, "2155");
        auto* width = textChild<Qx3DViewInputEdit>(&d, "1119");
        auto* height = textChild<Qx3DViewInputEdit>(&d, "1121");
        EXPECT_TRUE(autoWidth->isChecked());
        EXPECT_TRUE(autoHeight->isChecked());
        EXPECT_FALSE(width->isEnabled());
        EXPECT_FALSE(height->isEnabled());
        autoWidth->click();
        EXPECT_FALSE(autoWidth->isChecked());
        EXPECT_TRUE(width->isEnabled());
        // Width is already manual, so clearing this box would leave no automatic size. The dialog
        // ticks the width box again, and each field is enabled exactly when its box is clear.
        autoHeight->click();
        EXPECT_TRUE(autoWidth->isChecked());
        EXPECT_FALSE(autoHeight->isChecked());
        EXPECT_FALSE(width->isEnabled());
        EXPECT_TRUE(height->isEnabled());
        d.reject();
    }));
    // The clicks changed only the dialog; after the rejection nothing is recorded for undo.
    EXPECT_EQ(undo.getRecordCount(), 0u);
}

TEST_F(TextDialogTest, ZeroWidthIsRefusedAndTheSmallestWidthAccepted) {
    addText(u"ab\r\ncd", Qx3DPoint(), &red);
    TextMessageCatcher catcher;
    ASSERT_TRUE(editWith([&catcher](QxTextFigurePropertyDlg& d) {
        // Clears the automatic width, since the width field takes part only when its box is off.
        textChild<QCheckBox>(&d, "2154")->click();
        auto* width = textChild<Qx3DViewInputEdit>(&d, "1119");
        width->setText(QStringLiteral("0"));
        textChild<QPushButton>(&d, "1")->click();
        // A refused OK leaves the dialog open, which lets the same script correct the value and
        // press OK again.
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(catcher.messages.size(), 1u);
        EXPECT_EQ(catcher.messages[0],
                  QStringLiteral("幅や高さは、0より大きな値を指定して下さい。"));
        width->setText(QStringLiteral("1e-6"));
        textChild<QPushButton>(&d, "1")->click();
    }));
    EXPECT_EQ(catcher.messages.size(), 1u);
    // The tolerance is a millionth of the width itself, so a result of 0 or one rounded to fewer
    // places would fail.
    EXPECT_NEAR(texts[0]->getTextShape()->width, 1e-6, 1e-12);
    // The two lines came back with their CR LF.
    EXPECT_EQ(texts[0]->getTextShape()->text, u"ab\r\ncd");
}

TEST_F(TextDialogTest, DifferingMaterialsShowAQuestionMark) {
    addText(u"a", Qx3DPoint(), &red);
    addText(u"a", Qx3DPoint(), &blue);
    ASSERT_FALSE(editWith([](QxTextFigurePropertyDlg& d) {
        auto* swatch = textChild<QxMaterialSwatch>(&d, "1034");
        EXPECT_TRUE(swatch->isUnknown());
        d.reject();
    }));
    // Takes the blue figure out of the edited list only. One material is left, so the swatch can
    // show it.
    texts.pop_back();
    ASSERT_FALSE(editWith([](QxTextFigurePropertyDlg& d) {
        EXPECT_FALSE(textChild<QxMaterialSwatch>(&d, "1034")->isUnknown());
        d.reject();
    }));
}

TEST_F(TextDialogTest, TextAlignmentAndFontAreApplied) {
    addText(u"old", Qx3DPoint(), &red);
    const QxTextFontPicker saved = textDialogFontPicker();
    // Stands in for the font dialog, which would wait for a user. Returning true counts as a
    // confirmed choice, and -20 is the value looked for afterwards.
    textDialogFontPicker() = [](QWidget*, QxFontRecord& font) {
        font.height = -20;
        return true;
    };
    ASSERT_TRUE(editWith([](QxTextFigurePropertyDlg& d) {
        textChild<QPlainTextEdit>(&d, "1307")->setPlainText(QStringLiteral("new\nline"));
        auto* vertical = textChild<QComboBox>(&d, "2150");
        EXPECT_EQ(vertical->count(), 3);
        EXPECT_EQ(vertical->itemText(2), QStringLiteral("上"));
        vertical->setCurrentIndex(2);
        // Qt sends activated only when a user picks an entry, not for setCurrentIndex, so the
        // signal is raised by hand.
        emit vertical->activated(2);
        textChild<QPushButton>(&d, "1308")->click();
        textChild<QPushButton>(&d, "1")->click();
    }));
    textDialogFontPicker() = saved;
    const QxTextShape& s = *texts[0]->getTextShape();
    // The editor separates lines with a bare LF, while the shape stores CR LF, so the text is
    // converted on the way back.
    EXPECT_EQ(s.text, u"new\r\nline");
    EXPECT_EQ(s.verticalAlign, 2);
    EXPECT_EQ(s.font.height, -20);
    // At least one notice that textures changed is required; how many there are is left open.
    EXPECT_GE(document.texturesChanged, 1);
}

} // namespace
