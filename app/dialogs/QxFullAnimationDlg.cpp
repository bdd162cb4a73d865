/*
 * Hosts the animation editor: it builds the tree, curve frame, edits, buttons and frame bar,
 * passes what the user does to the editor model, and copies the model's state back to the widgets
 * in updateControls. The model reaches the tree through an adapter and the window through a host
 * interface, so controls, adapter and editor are made in that order. Playback exists only while a
 * view manager is attached, and moves the frame through the host methods at the end. The window is
 * either full, placed by Qt layouts, or a compact bar placed on the rectangles of a hidden
 * template.
 */
#include "app/dialogs/QxFullAnimationDlg.h"

#include "animation/QxAnimationCameraPath.h"
#include "animation/QxAnimationCurveDialogs.h"
#include "animation/QxAnimationCurveShapeForm.h"
#include "animation/QxAnimationEditorCurveSource.h"
#include "animation/QxAnimationKnotOperations.h"
#include "animation/QxAnimationPlayback.h"
#include "animation/QxAnimationSetUpForm.h"
#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxFullAnimationPositionsDummyDlg.h"
#include "app/controls/QxColorFrameCtrl.h"
#include "app/controls/QxCtrlLayout.h"
#include "app/controls/QxMultiSelectTreeCtrl.h"
#include "document/CMy3DViewDoc.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxGLViewEngine.h"
#include "view/QxAnimationEditorIcons.h"
#include "app/dialogs/QxFullAnimationDlg_DrawFrame.h"

#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Kept on each item: the editor's number for it, its animated mark, and its image index, from
// which the icon is made again when the mark changes.
constexpr int fullAnimationDataRole = Qt::UserRole;
constexpr int fullAnimationMarkRole = Qt::UserRole + 1;
constexpr int fullAnimationImageRole = Qt::UserRole + 2;

// A handle is a tree item passed as an opaque pointer. A null handle stands for the top level,
// which insertItem and childItems test for.
QTreeWidgetItem* fullAnimationItem(QxAnimationTreeHandle handle) {
    return static_cast<QTreeWidgetItem*>(handle);
}

// The editor's tree over the multi-selection tree control.
class FullAnimationTreeAdapter : public QxAnimationTreeView {
public:
    // Only a reference is kept. The control is a child widget, destroyed after the window's
    // members, so it outlives the adapter.
    explicit FullAnimationTreeAdapter(QxMultiSelectTreeCtrl& control) : tree(control) {}

    void deleteAllItems() override { tree.clear(); }
    QxAnimationTreeHandle insertItem(QxAnimationTreeHandle parent, const std::u16string& text,
                                     int image, int data, bool sortedByName) override {
        auto* item = new QTreeWidgetItem;
        item->setText(0, QString::fromStdU16String(text));
        item->setData(0, fullAnimationDataRole, data);
        item->setData(0, fullAnimationMarkRole, false);
        item->setData(0, fullAnimationImageRole, image);
        item->setIcon(0, animationTreeIcon(image, false));
        QTreeWidgetItem* owner = fullAnimationItem(parent);
        const int count = owner != nullptr ? owner->childCount() : tree.topLevelItemCount();
        int at = count;
        // Unsorted items go last. A sorted one goes before the first sibling with a greater name:
        // "B" among "A", "B", "C" lands at 2, after its equal. Names compare by code unit, so
        // capital Latin letters come before small ones.
        if (sortedByName) {
            for (int i = 0; i < count; ++i) {
                QTreeWidgetItem* sibling =
                    owner != nullptr ? owner->child(i) : tree.topLevelItem(i);
                if (text < sibling->text(0).toStdU16String()) {
                    at = i;
                    break;
                }
            }
        }
        if (owner != nullptr) {
            owner->insertChild(at, item);
        } else {
            tree.insertTopLevelItem(at, item);
        }
        return item;
    }
    void setAnimatedMark(QxAnimationTreeHandle item, bool animated) override {
        QTreeWidgetItem* i = fullAnimationItem(item);
        i->setData(0, fullAnimationMarkRole, animated);
        // The icon depends on image and mark together, so it is made again from the image stored
        // at insertion.
        i->setIcon(0, animationTreeIcon(i->data(0, fullAnimationImageRole).toInt(), animated));
    }
    bool hasAnimatedMark(QxAnimationTreeHandle item) const override {
        return fullAnimationItem(item)->data(0, fullAnimationMarkRole).toBool();
    }
    int itemData(QxAnimationTreeHandle item) const override {
        return fullAnimationItem(item)->data(0, fullAnimationDataRole).toInt();
    }
    std::u16string itemText(QxAnimationTreeHandle item) const override {
        return fullAnimationItem(item)->text(0).toStdU16String();
    }
    std::vector<QxAnimationTreeHandle> childItems(QxAnimationTreeHandle parent) const override {
        std::vector<QxAnimationTreeHandle> out;
        QTreeWidgetItem* owner = fullAnimationItem(parent);
        const int count = owner != nullptr ? owner->childCount() : tree.topLevelItemCount();
        for (int i = 0; i < count; ++i) {
            out.push_back(owner != nullptr ? owner->child(i) : tree.topLevelItem(i));
        }
        return out;
    }
    bool isSelected(QxAnimationTreeHandle item) const override {
        return fullAnimationItem(item)->isSelected();
    }
    void setSelected(QxAnimationTreeHandle item, bool selected) override {
        fullAnimationItem(item)->setSelected(selected);
    }
    void setCaret(QxAnimationTreeHandle item) override {
        // NoUpdate moves the current item without touching the selection; the item is then
        // selected in addition to those already selected.
        tree.setCurrentItem(fullAnimationItem(item), 0, QItemSelectionModel::NoUpdate);
        fullAnimationItem(item)->setSelected(true);
    }
    bool isExpanded(QxAnimationTreeHandle item) const override {
        return fullAnimationItem(item)->isExpanded();
    }
    void setExpanded(QxAnimationTreeHandle item, bool expanded) override {
        fullAnimationItem(item)->setExpanded(expanded);
    }
    // Looks up the item at a point just inside the top left corner of the viewport; with no item
    // there the handle is null.
    QxAnimationTreeHandle firstVisibleItem() const override { return tree.itemAt(QPoint(4, 4)); }
    void setFirstVisibleItem(QxAnimationTreeHandle item) override {
        tree.scrollToItem(fullAnimationItem(item), QAbstractItemView::PositionAtTop);
    }

private:
    QxMultiSelectTreeCtrl& tree;
};

} // namespace

// The render window is looked up by a lambda at the time of need, because the view manager comes
// only with attach and can change later.
QxFullAnimationDlg::QxFullAnimationDlg(QWidget* parent)
    : QWidget(parent), QxAnimationPlaybackWindowHost(this, [this]() -> QxRenderWindow* {
          return views_ ? views_->toolWindows().render : nullptr;
      }) {
    setObjectName(QStringLiteral("474"));
    setWindowTitle(QString::fromUtf16(u"アニメーションの設定・実行"));
    buildControls();
    treeAdapter_ = std::make_unique<FullAnimationTreeAdapter>(*tree_);
    QxAnimationEditorHost& host = *this;
    editor_ = std::make_unique<QxAnimationEditor>(*treeAdapter_, host);
    curveFrame_->setEditor(&editor_->curveSource());
    // Taken while the full layout is in place; showExpanded uses it as the height to unfold to.
    fullHeight_ = sizeHint().height();
    updateControls();
}

QxFullAnimationDlg::~QxFullAnimationDlg() {
    // A run ends with its window; without the view manager only its file is
    // closed.
    if (playback_) {
        if (views_) {
            playback_->stopPlayback();
        } else {
            playback_->releaseAviOutput();
            playback_->playing = false;
        }
        // The base holds a plain pointer to the playback, so it is cleared before the object is
        // destroyed.
        setPlayback(nullptr);
        playback_.reset();
    }
    // The frame is a child widget and outlives the editor, whose curve source it would otherwise
    // still point at.
    curveFrame_->setEditor(nullptr);
    // The model refers to the tree adapter; it goes first.
    editor_.reset();
}

// The order matters: the old run is stopped while views_ still names its view manager, the base's
// pointer is cleared, and only then is the playback destroyed. Null detaches: the editor gets no
// document, and there is no playback until the next attach.
void QxFullAnimationDlg::attach(Qx3DViewManager* views) {
    if (playback_) {
        playback_->stopPlayback();
        setPlayback(nullptr);
        playback_.reset();
    }
    views_ = views;
    editor_->attach(views, views != nullptr ? views->document() : nullptr);
    if (views != nullptr) {
        QxAnimationPlaybackHost& host = *this;
        playback_ =
            std::make_unique<QxAnimationPlayback>(*views, host, animationMovieDesktopFolder());
        setPlayback(playback_.get());
    }
    updateControls();
}

QToolButton* QxFullAnimationDlg::makeButton(int id, const QString& text, const QString& tip) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::number(id));
    button->setText(text);
    // A tool button shows its icon alone by default, so the text appears only for ids without one.
    // The object name set above is what updateControls finds the button by.
    const QIcon icon = animationEditorButtonIcon(animationEditorIconOfControl(id));
    if (!icon.isNull()) {
        button->setIcon(icon);
    }
    if (!tip.isEmpty()) {
        button->setToolTip(tip);
    }
    return button;
}

void QxFullAnimationDlg::buildControls() {
    tree_ = new QxMultiSelectTreeCtrl(this);
    tree_->setObjectName(QStringLiteral("1848"));
    tree_->setHeaderHidden(true);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    // These handlers read editor_ when the signal arrives. They must not use it while connecting,
    // since the editor is made after buildControls returns.
    connect(tree_, &QxMultiSelectTreeCtrl::userSelectionChanged, this,
            [this] { editor_->refreshCurveWindow(); });
    connect(tree_, &QTreeWidget::itemExpanded, this, [this] { editor_->refreshCurveWindow(); });
    connect(tree_, &QTreeWidget::itemCollapsed, this, [this] { editor_->refreshCurveWindow(); });
    connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QTreeWidgetItem* item = tree_->itemAt(at);
        // The menu gets -1 for a click on empty space, where there is no item.
        editor_->onTreeContextMenu(item != nullptr ? item->data(0, fullAnimationDataRole).toInt()
                                                   : -1);
    });

    curveFrame_ = new QxFullAnimationDlg_DrawFrame(this);
    curveFrame_->setObjectName(QStringLiteral("1851"));
    curveFrame_->setMinimumSize(200, 150);

    auto* edits = new QGridLayout;
    // Three edits to a row: indexes 0 to 2 are the upper limits, 3 to 5 the lower limits and 6 to
    // 8 the values. readEdits and updateControls rely on this order through i, i + 3 and i + 6.
    const std::array<int, 9> editIds{1886, 1888, 1887, 1894, 1898, 1896, 1889, 1892, 1891};
    // Each row of edits is named on its left: the display range's top and
    // bottom, then the value at the current frame.
    const std::array<const char16_t*, 3> rowNames{u"上限：", u"下限：", u"値："};
    for (std::size_t row = 0; row < editLabels_.size(); ++row) {
        auto* label = new QLabel(QString::fromUtf16(rowNames[row]), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edits->addWidget(label, static_cast<int>(row), 0);
        editLabels_[row] = label;
    }
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        auto* edit = new Qx3DViewInputEdit(this);
        edit->setObjectName(QString::number(editIds[i]));
        edit->valueKind = QxInputEdit::Real;
        // Index 7 gives row 2 and column 1, the green edit of the value row; in the grid it stands
        // one column further right, as column 0 holds the row names.
        const std::size_t column = i % 3;
        if (column == 1) {
            edit->setTextColor(QColor(0, 100, 0));
        } else if (column == 2) {
            edit->setTextColor(QColor(0, 0, 180));
        }
        edits->addWidget(edit, static_cast<int>(i / 3), static_cast<int>(column) + 1);
        edits_[i] = edit;
        if (column == 0) {
            editLabels_[i / 3]->setBuddy(edit);
        }
        const bool isValue = i >= 6;
        connect(edit, &QLineEdit::editingFinished, this, [this, isValue] {
            // updateControls hides and fills the edits with updating_ set. An edit that loses the
            // focus by being hidden also ends its editing, and must not be read back into the
            // editor half way through.
            if (updating_) {
                return;
            }
            readEdits();
            // All nine edits have been read, but only the part that this edit belongs to is
            // applied: the value at the current frame, or the display range.
            if (isValue) {
                editor_->applyValueEdits();
                editor_->showRangeOfSelection();
            } else {
                editor_->applyDisplayRange();
            }
        });
    }
    swatch_ = new QxColorFrameCtrl(this);
    swatch_->setObjectName(QStringLiteral("2196"));
    swatch_->setMinimumSize(24, 20);
    edits->addWidget(swatch_, 2, 4);
    connect(swatch_, &QxColorFrameCtrl::colorAccepted, this, [this] {
        const QColor c = swatch_->color();
        // Red goes into the low byte, then green, then blue: (255, 128, 0) becomes 0x000080FF.
        // updateControls unpacks it in the same order.
        editor_->swatchColor = static_cast<std::uint32_t>(c.red()) |
                               static_cast<std::uint32_t>(c.green()) << 8 |
                               static_cast<std::uint32_t>(c.blue()) << 16;
        editor_->applyValueEdits();
        editor_->showRangeOfSelection();
    });

    auto* buttons = new QHBoxLayout;
    // A box's position here is the editMode it stands for, 0, 1 or 2, as updateControls compares
    // the two; reordering the list would show the wrong box as checked.
    const std::array<std::pair<int, const char16_t*>, 3> modes{
        {{1872, u"区切りを選択します。"},
         {1858, u"制御点を移動します。"},
         {1873, u"アニメーション曲線に、区切りを入れます。"}}};
    for (std::size_t m = 0; m < modes.size(); ++m) {
        QToolButton* box = makeButton(modes[m].first, QString::number(modes[m].first),
                                      QString::fromUtf16(modes[m].second));
        // The boxes are not in an exclusive group; updateControls sets which one is checked from
        // the editor's mode.
        box->setCheckable(true);
        const int id = modes[m].first;
        connect(box, &QToolButton::clicked, this,
                [this, id](bool checked) { editor_->onModeBox(id, checked); });
        modeBoxes_[m] = box;
        buttons->addWidget(box);
    }
    struct FullAnimationButtonRow {
        int id;
        const char16_t* tip;
        std::function<void()> action;
    };
    // Makes the click action for one knot operation. The curve source is fetched on the click, as
    // there is no editor yet when the button is built.
    auto knot = [this](QxKnotOperation operation) -> std::function<void()> {
        return [this, operation] { runKnotOperation(editor_->curveSource(), operation); };
    };
    const std::vector<FullAnimationButtonRow> rows{
        {1773, u"新しいグループ/関節を追加します。", [this] { editor_->addGroupOrJoint(); }},
        {1860, u"関節にアニメーションを追加します。", [this] { editor_->addAnimationData(); }},
        {1863, u"関節のアニメーションを削除します。", [this] { editor_->deleteAnimationData(); }},
        {1884, u"選択した区切りを削除します。", knot(QxKnotOperation::deleteKnot)},
        {1870, u"選択した区切りの間を平らにします。", knot(QxKnotOperation::flatten)},
        {1867, u"選択した区切りを折り目にします。", knot(QxKnotOperation::crease)},
        {1868, u"選択した折り目を普通の区切りに戻します。", knot(QxKnotOperation::uncrease)},
        {1871, u"", knot(QxKnotOperation::smooth)},
        {1865, u"アニメーション曲線の一部を全体まで伸ばすか、全体を選択した一部に縮めます。",
         [this] { runExpandShrinkAnimationCurveDialog(editor_->curveSource()); }},
        {1864, u"アニメーション曲線の一部を切り取り、その前後を一定にしたり繰り返したりします。",
         [this] { runCutRepeatAnimationCurveDialog(editor_->curveSource()); }},
    };
    for (const FullAnimationButtonRow& row : rows) {
        QToolButton* button =
            makeButton(row.id, QString::number(row.id), QString::fromUtf16(row.tip));
        if (row.action) {
            connect(button, &QToolButton::clicked, this, row.action);
        }
        buttons->addWidget(button);
    }
    buttons->addStretch(1);

    // What only the full shape shows goes under this one widget, so showExpanded can hide or show
    // it in a single call.
    fullPart_ = new QWidget(this);
    auto* fullLayout = new QHBoxLayout(fullPart_);
    fullLayout->setContentsMargins(0, 0, 0, 0);
    auto* right = new QVBoxLayout;
    right->addWidget(curveFrame_, 1);
    right->addLayout(edits);
    right->addLayout(buttons);
    fullLayout->addWidget(tree_, 1);
    // Adding a layout to one installed on a widget makes its widgets children of that widget,
    // which brings the tool buttons under fullPart_ as well.
    fullLayout->addLayout(right, 2);
    tree_->setParent(fullPart_);
    curveFrame_->setParent(fullPart_);
    for (Qx3DViewInputEdit* edit : edits_) {
        edit->setParent(fullPart_);
    }
    for (QLabel* label : editLabels_) {
        label->setParent(fullPart_);
    }
    swatch_->setParent(fullPart_);

    auto* bar = new QHBoxLayout;
    bar_ = bar;
    frameText_ = new QLabel(this);
    frameText_->setObjectName(QStringLiteral("1850"));
    frameText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    frameText_->setMinimumWidth(40);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("1859"));
    slider_->setRange(1, 100);
    slider_->setSingleStep(1);
    slider_->setPageStep(10);
    // actionTriggered comes from drags, keys and page steps but not from setValue, so a frame
    // written by updateControls does not come back as a move.
    connect(slider_, &QSlider::actionTriggered, this, &QxFullAnimationDlg::onSliderAction);
    connect(slider_, &QSlider::sliderReleased, this,
            [this] { editor_->onSliderReleased(slider_->sliderPosition()); });
    QToolButton* settings = makeButton(1861, QString::fromUtf16(u"設定..."), {});
    settingsButton_ = settings;
    connect(settings, &QToolButton::clicked, this, [this] {
        if (playback_ && views_) {
            QxAnimationPlaybackHost& host = *this;
            runAnimationSetUp(*playback_, *views_, host);
        }
    });
    QToolButton* run = makeButton(1418, QString::fromUtf16(u"実行"), {});
    runButton_ = run;
    connect(run, &QToolButton::clicked, this, [this] {
        if (playback_) {
            playback_->OnRun();
        }
    });
    expandButton_ = makeButton(1061, QStringLiteral("<<"), {});
    connect(expandButton_, &QToolButton::clicked, this,
            [this] { editor_->setExpanded(!editor_->expanded, true); });
    // The compact bar's controls go onto the rectangles of the hidden
    // layout 479.
    positions_ = new QxFullAnimationPositionsDummyDlg(this);
    putBarIntoFullLayout();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(fullPart_, 1);
    layout->addLayout(bar);
    // Comes last because it measures the finished bar on the template's rectangles; it then puts
    // the bar back into the full layout.
    registerCompactLayout();
}

// putBarOnPositions pairs these controls by index with its list of template ids, so both lists
// must keep the same order.
std::array<QWidget*, 5> QxFullAnimationDlg::barControls() const {
    return {frameText_, slider_, settingsButton_, runButton_, expandButton_};
}

void QxFullAnimationDlg::putBarIntoFullLayout() {
    for (QWidget* control : barControls()) {
        // Taken out first so that no control stands in the bar twice. On the first call none is in
        // it yet, and removing an absent widget does nothing.
        bar_->removeWidget(control);
    }
    frameText_->setMinimumWidth(40);
    bar_->addWidget(frameText_);
    bar_->addWidget(slider_, 1);
    bar_->addWidget(settingsButton_);
    bar_->addWidget(runButton_);
    bar_->addWidget(expandButton_);
}

void QxFullAnimationDlg::putBarOnPositions() {
    // 1850, 1859, 1861, 1418 and 1061 onto 1880, 1878, 1876, 1877 and 1875.
    constexpr std::array<int, 5> places{1880, 1878, 1876, 1877, 1875};
    const std::array<QWidget*, 5> controls = barControls();
    // The full bar's minimum of 40 would keep the label from taking a narrower rectangle of the
    // template.
    frameText_->setMinimumWidth(0);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // A control still in the layout would be moved away from its rectangle the next time the
        // layout runs.
        bar_->removeWidget(controls[i]);
        controls[i]->setGeometry(positions_->controlRect(places[i]));
        controls[i]->show();
    }
}

void QxFullAnimationDlg::registerCompactLayout() {
    // The anchors are taken with the editor at the size of the template, the
    // bar's controls on their rectangles.
    compactLayout_ = std::make_unique<QxCtrlLayout>(this);
    const QSize kept = size();
    resize(positions_->size());
    putBarOnPositions();
    compactLayout_->addControl(1850, true, true, false, false);
    compactLayout_->addControl(1859, true, true, true, false);
    for (int id : {1861, 1418, 1061}) {
        compactLayout_->addControl(id, false, true, true, false);
    }
    compactLayout_->hasMinimumWidth = true;
    // The slider is the part that gives way: with a template 300 wide and a slider of 180, the
    // minimum is 300 - 180 + 2 = 122. The width must be read before the bar goes back, while the
    // slider still has its template size.
    compactLayout_->minimumWidth = positions_->width() - slider_->width() + 2;
    compactLayout_->hasMinimumHeight = true;
    compactLayout_->minimumHeight = positions_->height();
    putBarIntoFullLayout();
    resize(kept);
}

void QxFullAnimationDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The editor may not exist yet when a resize arrives. In the full shape the Qt layouts place
    // the controls, and the anchors must stay out of their way.
    if (editor_ && !editor_->expanded && compactLayout_) {
        compactLayout_->layout();
    }
}

void QxFullAnimationDlg::onSliderAction(int action) {
    // The signal comes before value() changes, so the new place is read from sliderPosition().
    const int position = slider_->sliderPosition();
    // A drag reports only its movement here; its end comes through sliderReleased.
    if (action == QAbstractSlider::SliderMove) {
        editor_->onSliderMoved(position);
        return;
    }
    if (action == QAbstractSlider::SliderNoAction) {
        return;
    }
    // A key or page step is a drag of its own.
    editor_->onSliderMoved(position);
    editor_->onSliderReleased(position);
}

void QxFullAnimationDlg::readEdits() {
    // The C locale reads a point as the decimal sign whatever the system uses, matching the text
    // that updateControls writes. Text that is not a number, or an empty edit, leaves the editor's
    // own value as it was.
    const QLocale c = QLocale::c();
    auto read = [&](Qx3DViewInputEdit* edit, float& out) {
        bool ok = false;
        const double v = c.toDouble(edit->text().trimmed(), &ok);
        if (ok) {
            out = static_cast<float>(v);
        }
    };
    for (std::size_t i = 0; i < 3; ++i) {
        read(edits_[i], editor_->rangeMax[i]);
        read(edits_[i + 3], editor_->rangeMin[i]);
        read(edits_[i + 6], editor_->values[i]);
    }
}

// ---- host ------------------------------------------------------------------------

void QxFullAnimationDlg::updateControls() {
    // The editor is still null while it is being constructed, and a host call at that time has
    // nothing to show.
    if (!editor_) {
        return;
    }
    updating_ = true;
    const QxAnimationEditor& e = *editor_;
    const QxAnimationEditVisibility& shown = e.edits;
    const QLocale c = QLocale::c();
    for (std::size_t i = 0; i < 3; ++i) {
        edits_[i]->setVisible(shown.rangeMax[i]);
        edits_[i + 3]->setVisible(shown.rangeMin[i]);
        edits_[i + 6]->setVisible(shown.value[i]);
        // With 8 significant digits the float 0.1 reads as 0.1 rather than 0.10000000149.
        edits_[i]->setText(c.toString(e.rangeMax[i], 'g', 8));
        edits_[i + 3]->setText(c.toString(e.rangeMin[i], 'g', 8));
        edits_[i + 6]->setText(c.toString(e.values[i], 'g', 8));
    }
    swatch_->setVisible(shown.swatch);
    editLabels_[0]->setVisible(shown.rangeMax[0] || shown.rangeMax[1] || shown.rangeMax[2]);
    editLabels_[1]->setVisible(shown.rangeMin[0] || shown.rangeMin[1] || shown.rangeMin[2]);
    // The colour swatch stands in the value row, so that row's name stays visible for a colour
    // without number edits.
    editLabels_[2]->setVisible(shown.value[0] || shown.value[1] || shown.value[2] ||
                               shown.swatch);
    swatch_->setColor(QColor(static_cast<int>(e.swatchColor & 0xFFu),
                             static_cast<int>((e.swatchColor >> 8) & 0xFFu),
                             static_cast<int>((e.swatchColor >> 16) & 0xFFu)));
    for (std::size_t m = 0; m < modeBoxes_.size(); ++m) {
        modeBoxes_[m]->setChecked(static_cast<int>(m) == e.editMode);
        modeBoxes_[m]->setEnabled(e.buttons.editModes);
    }
    // These buttons are found by object name, as they are not kept in members. The button 1773 is
    // not listed, so adding a group or joint stays enabled.
    const std::array<std::pair<const char*, bool>, 9> enabled{{
        {"1860", e.buttons.addData},
        {"1863", e.buttons.deleteData},
        {"1864", e.buttons.cutRepeat},
        {"1865", e.buttons.expandShrink},
        {"1884", e.buttons.deleteKnot},
        {"1867", e.buttons.crease},
        {"1868", e.buttons.uncrease},
        {"1871", e.buttons.smooth},
        {"1870", e.buttons.flatten},
    }};
    for (const auto& [name, on] : enabled) {
        if (auto* button = findChild<QToolButton*>(QString::fromLatin1(name))) {
            button->setEnabled(on);
        }
    }
    // The handle is not moved while the user holds it, and a frame below 1 lies outside the
    // slider's range and is passed over. The blocker keeps setValue from sending the change on as
    // a signal.
    if (!slider_->isSliderDown() && e.sliderFrame >= 1) {
        const QSignalBlocker block(slider_);
        slider_->setValue(e.sliderFrame);
    }
    frameText_->setText(QString::number(e.currentFrame));
    if (playback_) {
        runButton_->setText(QString::fromUtf16(playback_->runButtonText()));
        settingsButton_->setEnabled(playback_->isSettingsEnabled());
    }
    updating_ = false;
}

void QxFullAnimationDlg::repaintCurveWindow() {
    // Knots and control points in the main view's colours.
    if (views_) {
        Qx3DView* main = views_->getMainView();
        // Without a main view or its engine the curve source keeps the colours it had.
        if (main != nullptr && main->engine != nullptr) {
            QxAnimationEditorCurveSource& source = editor_->curveSource();
            source.knotColour = main->engine->getSelectedControlPointColor();
            source.pointColour = main->engine->getControlPointColor();
        }
    }
    curveFrame_->refresh();
}

void QxFullAnimationDlg::showFrameRange() {
    // The range is set before the frame, because a slider cuts its value to the range: with 1 to
    // 100 still set, frame 150 of 200 would be shown as 100.
    setSliderRange(editor_->frameCount());
    updateControls();
}

void QxFullAnimationDlg::setSliderRange(int last) {
    // A narrower range can change the slider's value, so its signals are held back. The end is at
    // least 1, which keeps the range valid for a frame count of 0.
    const QSignalBlocker block(slider_);
    slider_->setRange(1, std::max(1, last));
}

void QxFullAnimationDlg::showExpanded(bool expanded, bool resizePane) {
    if (!expanded) {
        // Keeps the greater height, so folding an already compact window does not lose the full
        // one: 60 now and 420 kept gives 420.
        fullHeight_ = std::max(height(), fullHeight_);
    }
    expandButton_->setText(expanded ? QStringLiteral("<<") : QStringLiteral(">>"));
    const QIcon icon(QStringLiteral(":/icons/%1").arg(expanded ? 377 : 378));
    if (!icon.isNull()) {
        expandButton_->setIcon(icon);
    }
    if (expanded) {
        putBarIntoFullLayout();
        fullPart_->setVisible(true);
        // Laid out at once, since the bar's controls have just come off their fixed rectangles.
        layout()->invalidate();
        layout()->activate();
    } else {
        // The bar's controls sit on the rectangles of 479, kept in place by
        // the compact anchors.
        fullPart_->setVisible(false);
        putBarOnPositions();
        // The controls now have the template's own places; the anchors then fit them to the
        // window's present size.
        compactLayout_->layout();
    }
    if (resizePane && views_ != nullptr) {
        // The width stays as it is. Only the height changes, to the remembered full one or to that
        // of the template's rectangle 1787.
        const int wanted = expanded ? fullHeight_ : positions_->controlRect(1787).height();
        views_->placeFramePane(7, width(), wanted);
    }
}

// The arguments are both preset and result: they fill the form and change only when the dialog is
// accepted, so a false return leaves all three as they were. The start and end values pass through
// float on the way.
bool QxFullAnimationDlg::runAddCurveDialog(double& startValue, double& endValue, int& shape) {
    if (!animationCurveDialogs().addCurve) {
        // Without the dialog the joint gets a flat curve at its current value.
        shape = 0;
        return true;
    }
    QxAddAnimationCurveForm form;
    form.startValue = static_cast<float>(startValue);
    form.endValue = static_cast<float>(endValue);
    if (!runAddAnimationCurveDialog(form)) {
        return false;
    }
    startValue = form.startValue;
    endValue = form.endValue;
    shape = form.curveShape;
    return true;
}

void QxFullAnimationDlg::moveCameraAlongPath(QxModelFigure* path, int frame) {
    // The settings' path is checked against the document before it is used.
    (void)path;
    // The leading :: names the free function; without it the call would look up this method
    // itself.
    if (views_) {
        ::moveCameraAlongPath(*views_, frame);
    }
}

void QxFullAnimationDlg::showJointMenu() {
    QMenu menu(this);
    const std::array<std::pair<int, const char16_t*>, 5> entries{{{33224, u"関節の移動"},
                                                                  {33225, u"姿勢の初期化"},
                                                                  {33228, u"姿勢の保存..."},
                                                                  {33226, u"姿勢の読み込み..."},
                                                                  {33227, u"属性..."}}};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QAction* action = menu.addAction(QString::fromUtf16(entries[i].second));
        const int id = entries[i].first;
        connect(action, &QAction::triggered, this, [this, id] { sendFrameCommand(id); });
        // Lines after entries 0, 1 and 3 divide the menu into groups of 1, 1, 2 and 1.
        if (i == 0 || i == 1 || i == 3) {
            menu.addSeparator();
        }
    }
    // exec returns only when the menu has closed, so the local menu and its actions live until the
    // choice is made.
    menu.exec(QCursor::pos());
}

void QxFullAnimationDlg::sendFrameCommand(int commandId) {
    if (views_ != nullptr) {
        views_->postCommand(commandId);
    }
}

// ---- QxAnimationWindow -----------------------------------------------------------------

void QxFullAnimationDlg::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A hidden editor is not kept up to date: catch up when shown.
    editor_->rebuildTree();
}

void QxFullAnimationDlg::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Its pane closed or hidden (not minimised with the main window): the
    // "中止" button is gone with it, and a repeating run would hold the
    // frame's commands off for good.
    if (!event->spontaneous())
        stopPlayback();
    // Hidden, the editor hears of no group or material change.
    editor_->markTreeStale();
}

// This and the following notifications go straight to the editor, which holds the tree and
// selection state.
void QxFullAnimationDlg::rebuildTree() {
    editor_->rebuildTree();
}

void QxFullAnimationDlg::clear() {
    editor_->clearTree();
}

void QxFullAnimationDlg::animationPositionChanged() {
    editor_->animationPositionChanged();
}

void QxFullAnimationDlg::moveCameraToCurrentFrame() {
    editor_->moveCameraToCurrentFrame();
}

void QxFullAnimationDlg::selectItemsOfSelection(QxGroupNode* node, bool selected) {
    editor_->selectItemsOfSelection(node, selected);
}

void QxFullAnimationDlg::clearItemSelection() {
    editor_->clearItemSelection();
}

void QxFullAnimationDlg::redrawIfShowing(const std::vector<QxGroupNode*>& nodes) {
    editor_->redrawIfShowing(nodes);
}

void QxFullAnimationDlg::syncToAnimationPosition() {
    editor_->syncToAnimationPosition();
}

void QxFullAnimationDlg::updateGroupItemMark(QxGroupNode* node) {
    editor_->updateGroupItemMark(node);
}

void QxFullAnimationDlg::updateMaterialItemMarks(QxMaterial* material) {
    editor_->updateMaterialItemMarks(material);
}

void QxFullAnimationDlg::repaintIfVisible() {
    // A hidden window skips the repaint; showEvent rebuilds the tree when it appears again.
    if (isVisible()) {
        repaintCurveWindow();
    }
}

void QxFullAnimationDlg::stopPlayback() {
    // hideEvent calls this whether or not a view manager is attached, so a missing playback has to
    // be accepted.
    if (playback_) {
        playback_->stopPlayback();
    }
}

// ---- QxAnimationPlaybackHost ------------------------------------------------------------

int QxFullAnimationDlg::currentFrame() const {
    return editor_->currentFrame;
}

void QxFullAnimationDlg::setCurrentFrame(int frame) {
    // Both are set together: currentFrame feeds the number label and sliderFrame the slider. While
    // the user holds the handle, only the number follows.
    editor_->currentFrame = editor_->sliderFrame = frame;
    updateControls();
}

void QxFullAnimationDlg::setStartPosition(float position) {
    editor_->startPosition = position;
}

void QxFullAnimationDlg::restoreAnimationPosition() {
    editor_->restoreAnimationPosition();
}

void QxFullAnimationDlg::updateValueDisplay() {
    // The editor goes first, because updateControls only copies the values that the editor holds
    // at that moment.
    editor_->updateValueDisplay();
    updateControls();
}

void QxFullAnimationDlg::refreshControls() {
    // The settings window may have changed the frame count.
    setSliderRange(editor_->frameCount());
    // Besides the frame and edits, this renews the run button's text and whether the settings
    // button is enabled, both taken from the playback.
    updateControls();
}
