/*
 * Builds two independent radio choices, where figures go and how they are fitted, and reports them
 * as small numbers. The constructor sets the starting choices, and updateHowEnabled then ties the
 * second group to the first. No value is stored apart from the radios themselves: where() and
 * how() read their checked state when called.
 */
#include "app/dialogs/QxCursorPlacementPanel.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Adds one radio to its box, layout and button group. `value` becomes the radio's id in the group
// and matches the number that where() or how() returns for it, although those methods look at the
// radios directly.
QRadioButton* addRadio(QWidget* parent, QButtonGroup* group, QVBoxLayout* layout, const char* id,
                       const QString& text, int value) {
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(QString::fromLatin1(id));
    group->addButton(radio, value);
    layout->addWidget(radio);
    return radio;
}

} // namespace

QxCursorPlacementPanel::QxCursorPlacementPanel(const QString& keepText, int where, int how,
                                               QWidget* parent)
    : QWidget(parent) {
    auto* whereBox = new QWidget(this);
    auto* whereLayout = new QVBoxLayout(whereBox);
    // The separate button groups keep the choices apart, so checking a fitting radio does not
    // clear the placement.
    auto* whereGroup = new QButtonGroup(this);
    atCursor_ = addRadio(whereBox, whereGroup, whereLayout, "1260",
                         QStringLiteral("三次元カーソルの位置にあわせる"), 0);
    keep_ = addRadio(whereBox, whereGroup, whereLayout, "1261", keepText, 1);

    auto* howBox = new QGroupBox(this);
    auto* howLayout = new QVBoxLayout(howBox);
    auto* howGroup = new QButtonGroup(this);
    fitSize_ = addRadio(howBox, howGroup, howLayout, "1263",
                        QStringLiteral("カーソルのサイズに合わせる"), 0);
    positionOnly_ =
        addRadio(howBox, howGroup, howLayout, "1265", QStringLiteral("位置のみを合わせる"), 1);
    keepRatio_ =
        addRadio(howBox, howGroup, howLayout, "1267", QStringLiteral("比率を変更しない"), 2);

    (where == 1 ? keep_ : atCursor_)->setChecked(true);
    (how == 2 ? keepRatio_ : how == 1 ? positionOnly_ : fitSize_)->setChecked(true);
    // Watching this one radio is enough: the pair is exclusive, so choosing keep_ unchecks
    // atCursor_ and toggled fires for that change too. The starting choice was set before the
    // connection, hence the direct call that follows.
    connect(atCursor_, &QRadioButton::toggled, this, [this] { updateHowEnabled(); });
    updateHowEnabled();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(whereBox);
    layout->addWidget(howBox);
}

QxCursorPlacementPanel::~QxCursorPlacementPanel() = default;

int QxCursorPlacementPanel::where() const {
    return keep_->isChecked() ? 1 : 0;
}

// Gives the checked fitting even while those radios are disabled, so a caller has to look at
// where() first. With where() at 1 the result can still be 2.
int QxCursorPlacementPanel::how() const {
    return keepRatio_->isChecked() ? 2 : positionOnly_->isChecked() ? 1 : 0;
}

// Disabling leaves the checked state alone, so the earlier fitting comes back when the cursor is
// chosen again.
void QxCursorPlacementPanel::updateHowEnabled() {
    const bool enabled = atCursor_->isChecked();
    fitSize_->setEnabled(enabled);
    positionOnly_->setEnabled(enabled);
    keepRatio_->setEnabled(enabled);
}
