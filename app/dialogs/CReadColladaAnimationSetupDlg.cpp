// Dialog 723: the animation clip the Collada reader takes.

#include "app/dialogs/CReadColladaAnimationSetupDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Entries are added in the order of clipIds, so a position in the combo box is also an index into
// that vector.
CReadColladaAnimationSetupDlg::CReadColladaAnimationSetupDlg(
    const std::vector<std::u16string>& clipIds, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("723"));
    setWindowTitle(QStringLiteral("読み込むアニメーションの指定"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(
        QStringLiteral("複数のアニメーションデータがあります。\n読み込むものを指定して下さい。"), this);
    text->setObjectName(QStringLiteral("2249"));
    layout->addWidget(text);
    clips_ = new QComboBox(this);
    clips_->setObjectName(QStringLiteral("2250"));
    for (const std::u16string& id : clipIds)
        clips_->addItem(QString::fromStdU16String(id));
    // An empty list has no entry to select, hence -1; accept() turns that into 0.
    clips_->setCurrentIndex(clipIds.empty() ? -1 : 0);
    layout->addWidget(clips_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    // Only acceptance is connected. Escape or the close button goes through QDialog's own
    // reject(), which leaves index_ at 0.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void CReadColladaAnimationSetupDlg::accept() {
    // Stored before the base class ends the modal loop, as choose() reads it right after exec().
    index_ = clips_->currentIndex() < 0 ? 0 : clips_->currentIndex();
    QDialog::accept();
}

int CReadColladaAnimationSetupDlg::choose(const std::vector<std::u16string>& clipIds,
                                          QWidget* parent) {
    CReadColladaAnimationSetupDlg dialog(clipIds, parent);
    // The result of exec() is not needed: a dismissed dialog yields 0 just like the first clip.
    // With an empty clipIds the result is 0 too, so the caller must check before indexing.
    dialog.exec();
    return dialog.chosenIndex();
}
