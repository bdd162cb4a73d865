/*
 * Builds the gradient dialog's controls and keeps them in step with form_, which holds the real
 * state. A user action first changes form_, by reading the controls or through a list operation;
 * the controls are refreshed where needed and preview() sends the result. List rows and
 * form_.colors share the same indices, so each handler must change both. accept() reads the
 * controls once more and closes the dialog only when the form's checks pass.
 */
#include "FuncMaterials/gradient/dialog/QxSetupDlg.h"

#include "FuncMaterials/frame/QxDialogRules.h"
#include "FuncMaterials/frame/qt/QxSetupDialogFrame.h"
#include "app/controls/QxInputEdit.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace gradient {

namespace {

// The role under which a row carries its QColor. Rows have no text, so the delegate finds the
// colour only if fillList and editSelected write to this same role.
constexpr int gradientColorRole = Qt::UserRole + 1;

// Red is the low byte: 0x0080FF gives red 255, green 128, blue 0. The top byte is ignored.
QColor gradientDialogColor(std::uint32_t value) {
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}

// Inverse of gradientDialogColor; alpha is dropped and the top byte stays 0.
std::uint32_t gradientDialogColorValue(const QColor& color) {
    return static_cast<std::uint32_t>(color.red()) |
           static_cast<std::uint32_t>(color.green()) << 8 |
           static_cast<std::uint32_t>(color.blue()) << 16;
}

// One colour per row: the highlight when selected, the swatch inset by one
// pixel and framed in 3D (light top and left, dark bottom and right).
class GradientSwatchDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the whole row without calling the base class, so no text or focus frame appears.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QRect r = option.rect;
        if (option.state & QStyle::State_Selected) {
            painter->fillRect(r, option.palette.highlight());
        }
        // The pixel left free on each side is where the selection highlight stays visible, since
        // the swatch covers the rest.
        const QRect inner = r.adjusted(1, 1, -1, -1);
        painter->fillRect(inner, index.data(gradientColorRole).value<QColor>());
        const QColor light = option.palette.color(QPalette::Light);
        const QColor dark = option.palette.color(QPalette::Dark);
        painter->setPen(light);
        painter->drawLine(inner.topLeft(), inner.topRight());
        painter->drawLine(inner.topLeft(), inner.bottomLeft());
        // The dark lines come second and so own the two corners they share with the light ones,
        // top right and bottom left.
        painter->setPen(dark);
        painter->drawLine(inner.bottomLeft(), inner.bottomRight());
        painter->drawLine(inner.topRight(), inner.bottomRight());
    }

    // The height comes from the font because the items are empty: a font 16 pixels high gives rows
    // of 20, with a swatch of 18 inside.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(),
                     option.fontMetrics.height() + 4);
    }
};

// The range matches the form's bar positions of 0 to 100. One single step is 0.01 of mix or
// turbulence, but 0.02 of shown size.
QScrollBar* gradientDialogBar(QWidget* parent, const char* id) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(QString::fromLatin1(id));
    bar->setRange(0, 100);
    bar->setSingleStep(1);
    bar->setPageStep(10);
    return bar;
}

QxInputEdit* gradientDialogEdit(QWidget* parent, const char* id, QxInputEdit::ValueKind kind) {
    auto* edit = new QxInputEdit(parent);
    edit->setObjectName(QString::fromLatin1(id));
    edit->valueKind = kind;
    return edit;
}

QPushButton* gradientDialogButton(QWidget* parent, const QString& text, const char* id) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(id));
    // Buttons in a QDialog are auto-default unless told otherwise, and a focused one would then
    // take the Enter key from OK.
    button->setAutoDefault(false);
    return button;
}

// Opens Qt's colour dialog on `initial`; true with the choice on OK.
bool gradientPickColor(QWidget* parent, const QColor& initial, QColor& chosen) {
    QColorDialog dialog(initial, parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // On cancel `chosen` is left untouched, so callers must test the result before using it.
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    chosen = dialog.selectedColor();
    return chosen.isValid();
}

} // namespace

// The block is read only while form_ is built and no pointer to it is kept, so it need not outlive
// the constructor.
QxSetupDlg::QxSetupDlg(const void* block, std::int32_t size, int entryIndex, int left, int top,
                       int width, int height)
    : form_(block, size), entryIndex_(entryIndex), left_(left), top_(top), width_(width),
      height_(height) {
    setWindowTitle(QStringLiteral("グラデーションの設定"));
    prepareSetupDialog(*this);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("4003"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view does not take ownership of a delegate; the list as parent is what deletes it.
    list_->setItemDelegate(new GradientSwatchDelegate(list_));
    auto* add = gradientDialogButton(this, QStringLiteral("追加"), "4001");
    auto* up = gradientDialogButton(this, QStringLiteral("上"), "6008");
    auto* down = gradientDialogButton(this, QStringLiteral("下"), "6009");
    auto* remove = gradientDialogButton(this, QStringLiteral("削除"), "4002");
    // Angles can be negative, the default start being −90, so these two edits use Real and the
    // others NonNegativeReal.
    startEdit_ = gradientDialogEdit(this, "6006", QxInputEdit::Real);
    endEdit_ = gradientDialogEdit(this, "6007", QxInputEdit::Real);
    upperCheck_ = new QCheckBox(QStringLiteral("上半球"), this);
    upperCheck_->setObjectName(QStringLiteral("2000"));
    lowerCheck_ = new QCheckBox(QStringLiteral("下半球"), this);
    lowerCheck_->setObjectName(QStringLiteral("2001"));
    repeatCheck_ = new QCheckBox(QStringLiteral("繰り返し"), this);
    repeatCheck_->setObjectName(QStringLiteral("6003"));
    mixEdit_ = gradientDialogEdit(this, "2004", QxInputEdit::NonNegativeReal);
    mixBar_ = gradientDialogBar(this, "2003");
    turbulenceEdit_ = gradientDialogEdit(this, "2014", QxInputEdit::NonNegativeReal);
    turbulenceBar_ = gradientDialogBar(this, "2015");
    sizeEdit_ = gradientDialogEdit(this, "2010", QxInputEdit::NonNegativeReal);
    sizeBar_ = gradientDialogBar(this, "2011");
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = gradientDialogButton(this, QStringLiteral("ｷｬﾝｾﾙ"), "2");

    auto* listButtons = new QVBoxLayout;
    for (QPushButton* button : {add, up, down, remove}) {
        listButtons->addWidget(button);
    }
    listButtons->addStretch();
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(list_, 1);
    listRow->addLayout(listButtons);
    auto* angles = new QGroupBox(QStringLiteral("角度"), this);
    auto* angleGrid = new QGridLayout(angles);
    angleGrid->addWidget(new QLabel(QStringLiteral("始め："), angles), 0, 0);
    angleGrid->addWidget(startEdit_, 0, 1);
    angleGrid->addWidget(new QLabel(QStringLiteral("終わり："), angles), 1, 0);
    angleGrid->addWidget(endEdit_, 1, 1);
    auto* checks = new QHBoxLayout;
    checks->addWidget(upperCheck_);
    checks->addWidget(lowerCheck_);
    checks->addWidget(repeatCheck_);
    auto* values = new QGridLayout;
    int row = 0;
    // Each call fills two grid rows, label and edit above, the bar across both columns below.
    // `row` is captured by reference and advances by 2, so mix takes rows 0 and 1, turbulence 2
    // and 3, size 4 and 5.
    const auto addValue = [&](const QString& label, QxInputEdit* edit, QScrollBar* bar) {
        values->addWidget(new QLabel(label, this), row, 0);
        values->addWidget(edit, row, 1);
        values->addWidget(bar, row + 1, 0, 1, 2);
        row += 2;
    };
    addValue(QStringLiteral("混合："), mixEdit_, mixBar_);
    addValue(QStringLiteral("乱れ："), turbulenceEdit_, turbulenceBar_);
    addValue(QStringLiteral("乱れの大きさ："), sizeEdit_, sizeBar_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("色を２つ以上追加して下さい。"), this));
    layout->addWidget(new QLabel(QStringLiteral("色："), this));
    layout->addLayout(listRow);
    layout->addWidget(angles);
    layout->addLayout(checks);
    layout->addLayout(values);
    layout->addLayout(buttons);

    // Controls take their first values before any signal is connected, so opening the dialog sends
    // no preview. The −1 leaves the list without a selection.
    showFields();
    mixBar_->setValue(form_.mixBarPosition());
    turbulenceBar_->setValue(form_.turbulenceBarPosition());
    sizeBar_->setValue(form_.sizeBarPosition());
    fillList(-1);

    connect(ok, &QPushButton::clicked, this, &QxSetupDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QxSetupDlg::reject);
    connect(add, &QPushButton::clicked, this, &QxSetupDlg::addColor);
    connect(up, &QPushButton::clicked, this, [this] { moveSelected(true); });
    connect(down, &QPushButton::clicked, this, [this] { moveSelected(false); });
    connect(remove, &QPushButton::clicked, this, &QxSetupDlg::deleteSelected);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { editSelected(); });
    for (QCheckBox* check : {upperCheck_, lowerCheck_, repeatCheck_}) {
        // clicked comes from the user and not from setChecked, so showFields can set the boxes
        // without running this handler.
        connect(check, &QCheckBox::clicked, this, [this] {
            if (readControls()) {
                preview();
            }
        });
    }
    for (QScrollBar* bar : {mixBar_, turbulenceBar_, sizeBar_}) {
        // actionTriggered is not emitted by setValue. It arrives before the bar's value() is
        // updated, which is why the handler gets the action and works out the position itself.
        connect(bar, &QScrollBar::actionTriggered, this,
                [this, bar](int action) { scrolled(bar, action); });
    }
    for (QxInputEdit* edit : {startEdit_, endEdit_, mixEdit_, turbulenceEdit_, sizeEdit_}) {
        edit->installEventFilter(this);
    }
    placeSetupDialog(*this, left_, top_);
}

// Copies the controls into form_ and shows the refusal if a text is not a number. The check boxes
// are copied first, so after a refusal their new states are already in form_ while all five
// numbers keep their former values.
bool QxSetupDlg::readControls() {
    form_.upper = upperCheck_->checkState() == Qt::Checked;
    form_.lower = lowerCheck_->checkState() == Qt::Checked;
    form_.repeat = repeatCheck_->checkState() == Qt::Checked;
    const std::u16string refusal =
        form_.readTexts(startEdit_->text().toStdString(), endEdit_->text().toStdString(),
                        mixEdit_->text().toStdString(), turbulenceEdit_->text().toStdString(),
                        sizeEdit_->text().toStdString());
    if (!refusal.empty()) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdU16String(refusal));
        return false;
    }
    return true;
}

// Rewrites every edit in the form's own notation, so a typed "0.50" becomes "0.5". The bars are
// not touched here.
void QxSetupDlg::showFields() {
    upperCheck_->setChecked(form_.upper);
    lowerCheck_->setChecked(form_.lower);
    repeatCheck_->setChecked(form_.repeat);
    startEdit_->setText(QString::fromStdString(form_.startText()));
    endEdit_->setText(QString::fromStdString(form_.endText()));
    mixEdit_->setText(QString::fromStdString(form_.mixText()));
    turbulenceEdit_->setText(QString::fromStdString(form_.turbulenceText()));
    sizeEdit_->setText(QString::fromStdString(form_.sizeText()));
}

// Uses the limited preview block, so it may be called with numbers that accept() would still
// refuse.
void QxSetupDlg::preview() {
    std::vector<std::uint8_t> bytes = form_.previewBlock();
    sendPreviewBlock(bytes, entryIndex_);
}

// The edits are read before the bar's value is applied; the other way round, the old text would
// overwrite it. With "0.3" in the mix edit and the bar moved to 40, form_.mix becomes 0.3, then
// 0.4, and showFields writes "0.4". A refusal does not stop the move: showFields then replaces the
// faulty text with the form's value.
void QxSetupDlg::scrolled(QScrollBar* bar, int action) {
    const int position = steppedScrollPosition(*bar, action);
    readControls();
    if (bar == mixBar_) {
        form_.mixBarMoved(position);
    } else if (bar == turbulenceBar_) {
        form_.turbulenceBarMoved(position);
    } else {
        form_.sizeBarMoved(position);
    }
    showFields();
    preview();
}

// Rebuilds all rows in the order of form_.colors, so that a row number is also a colour index.
// Clearing loses the selection, hence the row to select afterwards; −1 or a row past the end
// selects none.
void QxSetupDlg::fillList(int selected) {
    list_->clear();
    for (std::uint32_t color : form_.colors) {
        // Giving the list as parent both appends the item and hands over its ownership.
        auto* item = new QListWidgetItem(QString(), list_);
        item->setData(gradientColorRole, gradientDialogColor(color));
    }
    if (selected >= 0 && selected < list_->count()) {
        list_->setCurrentRow(selected);
        list_->item(selected)->setSelected(true);
    }
}

// Single selection means at most one item, and −1 stands for none.
int QxSetupDlg::selectedRow() const {
    const QList<QListWidgetItem*> items = list_->selectedItems();
    return items.isEmpty() ? -1 : list_->row(items.front());
}

void QxSetupDlg::addColor() {
    QColor chosen;
    if (!gradientPickColor(this, Qt::white, chosen)) {
        return;
    }
    // The form returns the new colour's index, which becomes the selected row.
    fillList(form_.addColor(gradientDialogColorValue(chosen)));
    list_->setFocus();
    preview();
}

void QxSetupDlg::moveSelected(bool up) {
    const int row = selectedRow();
    if (row < 0) {
        return;
    }
    const bool moved = up ? form_.moveUp(row) : form_.moveDown(row);
    if (moved) {
        // The selection follows the colour, so repeated clicks carry it further: row 2 moved up is
        // selected again as row 1. At either end nothing moves, and no preview is sent.
        fillList(up ? row - 1 : row + 1);
    }
    list_->setFocus();
    if (moved) {
        preview();
    }
}

void QxSetupDlg::deleteSelected() {
    const int row = selectedRow();
    if (row < 0 || !form_.removeColor(row)) {
        return;
    }
    // takeItem releases the item from the list without destroying it, so it must be deleted here.
    // Removing the same row from form_ and list_ keeps their indices aligned.
    delete list_->takeItem(row);
    preview();
}

void QxSetupDlg::editSelected() {
    const int row = selectedRow();
    if (row < 0) {
        return;
    }
    QColor chosen;
    // The row can index form_.colors directly, as it is not negative and the list mirrors the
    // colours.
    if (!gradientPickColor(this, gradientDialogColor(form_.colors[static_cast<std::size_t>(row)]),
                           chosen)) {
        return;
    }
    form_.replaceColor(row, gradientDialogColorValue(chosen));
    // Changing the item's data repaints that row alone and keeps the selection, so no fillList is
    // needed.
    list_->item(row)->setData(gradientColorRole, chosen);
    preview();
}

// Reads the edits again because Enter can trigger OK while an edit still has the focus, before its
// text has reached form_. Either refusal returns early and leaves the dialog open with the input
// intact.
void QxSetupDlg::accept() {
    if (!readControls()) {
        return;
    }
    const std::u16string refusal = form_.acceptMessage();
    if (!refusal.empty()) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdU16String(refusal));
        return;
    }
    QDialog::accept();
}

// Leaving one of the five edits, even by switching to another window, takes over its text and
// previews it.
bool QxSetupDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut &&
        (watched == startEdit_ || watched == endEdit_ || watched == mixEdit_ ||
         watched == turbulenceEdit_ || watched == sizeEdit_)) {
        // The edit handles its own focus loss first, so its text is read afterwards. Returning
        // true then stops Qt from delivering the same event a second time.
        watched->event(event);
        if (readControls()) {
            preview();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace gradient
