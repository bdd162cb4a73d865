/*
 * Runs the tool window of 3D painting over the settings held by a QxPaintSessionHandler. Controls
 * write into those settings, and showFormValues copies them back with updating set, so that the
 * copy is not taken for input. The handler reaches the window through hooks installed by the
 * constructor. The palette, texture list and paint frame are separate windows whose onClosed
 * clears the matching setting and refreshes the check boxes. detach cuts the window off from the
 * handler, after which a null handler marks the operation as over. openPaintToolDlg creates,
 * places and shows the windows.
 */
#include "app/dialogs/QxPaintToolDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxDialogButtons.h"
#include "app/dialogs/Qx3DPaintBitmapPaintFrame.h"
#include "app/dialogs/QxPaintPaletteDlg.h"
#include "app/materials/QxPopupScreenPlacement.h"
#include "app/dialogs/QxPaintTextureListDlg.h"
#include "document/CMy3DViewDoc.h"
#include "figures/materials/QxTexture.h"
#include "view/Qx3DViewManager.h"
#include "document/QxViewManagerServices.h"
#include "interaction/QxInteractionView.h"
#include "materials/paint/QxPaintSessionHandler.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace {

QCheckBox* paintToolCheck(const QString& text, int id, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::number(id));
    return box;
}

QToolButton* paintToolRadio(const QString& text, const QString& tip, int id, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::number(id));
    button->setText(text);
    button->setToolTip(tip);
    button->setCheckable(true);
    button->setAutoExclusive(true);
    return button;
}

QString paintToolQString(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// Builds the controls first, then the companion windows and hooks, and fills in the values last,
// because showFormValues touches nearly every control made here. The handler's settings, hooks and
// palette must already exist.
QxPaintToolDlg::QxPaintToolDlg(QxPaintSessionHandler& owner, QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("三次元ペイント"), parent), handler(&owner) {
    setObjectName(QString::number(dialogId));
    auto* layout = new QHBoxLayout(this);

    auto* shows = new QVBoxLayout;
    showTextureList = paintToolCheck(QStringLiteral("テクスチャ一覧表示"), showTextureListId, this);
    showFrame = paintToolCheck(QStringLiteral("ペイント画面表示"), showFrameId, this);
    showPalette = paintToolCheck(QStringLiteral("パレット表示"), showPaletteId, this);
    shows->addWidget(showTextureList);
    shows->addWidget(showFrame);
    shows->addWidget(showPalette);
    layout->addLayout(shows);

    auto* toolPart = new QGridLayout;
    tools = new QButtonGroup(this);
    const struct {
        const char16_t* text;
        const char16_t* tip;
        int id;
        int tool;
    } toolButtons[] = {{u"ペン", u"ペン", penId, kPaintPen},
                       {u"スプレー", u"スプレー", sprayId, kPaintSpray},
                       {u"スポイト", u"色の選択", colourPickId, kPaintColourPick},
                       {u"移動", u"テクスチャの移動", moveId, kPaintTextureMove}};
    auto* toolRow = new QHBoxLayout;
    for (const auto& b : toolButtons) {
        QToolButton* button = paintToolRadio(QString::fromUtf16(b.text), QString::fromUtf16(b.tip), b.id, this);
        // The group id is the tool number, not the control id. idClicked can therefore pass its
        // argument straight to chooseTool, and showFormValues can look up the button from
        // settings().tool.
        tools->addButton(button, b.tool);
        toolRow->addWidget(button);
    }
    // Read once, at construction; a later change in the handler's answer does not reach the
    // button.
    tools->button(kPaintTextureMove)->setEnabled(handler->isMoveToolEnabled());
    toolPart->addLayout(toolRow, 0, 0, 1, 4);
    sizeLabel = new QLabel(QStringLiteral("太さ："), this);
    sizeLabel->setObjectName(QStringLiteral("1437"));
    size = new Qx3DViewInputEdit(this);
    size->setObjectName(QString::number(sizeId));
    size->valueKind = QxInputEdit::Integer;
    size->hasMinimum = true;
    size->intMinimum = 1;
    sizeSpin = new QSpinBox(this);
    sizeSpin->setObjectName(QString::number(sizeSpinId));
    // Starting at 0 leaves the control a step down from 1, so that valueChanged still fires there
    // and its handler shows the size the settings hold.
    sizeSpin->setRange(0, 100000000);
    // A width equal to the height leaves little more than the arrows. The number itself is typed
    // in the size field beside it, which is why the spin box's own text is read-only.
    sizeSpin->setFixedWidth(sizeSpin->sizeHint().height());
    if (auto* spinText = sizeSpin->findChild<QLineEdit*>())
        spinText->setReadOnly(true);
    blend = paintToolCheck(QStringLiteral("混合"), blendId, this);
    radiusLabel = new QLabel(QStringLiteral("移動半径："), this);
    radiusLabel->setObjectName(QStringLiteral("1448"));
    radius = new Qx3DViewInputEdit(this);
    radius->setObjectName(QString::number(radiusId));
    radius->valueKind = QxInputEdit::NonNegativeReal;
    range = paintToolCheck(QStringLiteral("範囲の指定"), rangeId, this);
    toolPart->addWidget(sizeLabel, 1, 0);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(0);
    sizeRow->addWidget(size);
    sizeRow->addWidget(sizeSpin);
    toolPart->addLayout(sizeRow, 1, 1);
    toolPart->addWidget(blend, 1, 2);
    toolPart->addWidget(radiusLabel, 2, 0);
    toolPart->addWidget(radius, 2, 1);
    toolPart->addWidget(range, 2, 2);
    layout->addLayout(toolPart);

    auto* expandButton = makeSideButton(QStringLiteral(">>"), expandId, this);
    expand = expandButton;
    layout->addWidget(expand, 0, Qt::AlignTop);
    expandedPart = new QWidget(this);
    auto* texts = new QGridLayout(expandedPart);
    textureName = new QLineEdit(expandedPart);
    textureName->setObjectName(QString::number(textureNameId));
    textureName->setReadOnly(true);
    pixel = new QLineEdit(expandedPart);
    pixel->setObjectName(QString::number(pixelId));
    pixel->setReadOnly(true);
    texts->addWidget(new QLabel(QStringLiteral("テクスチャ名："), expandedPart), 0, 0);
    texts->addWidget(textureName, 0, 1);
    texts->addWidget(new QLabel(QStringLiteral("ピクセル："), expandedPart), 1, 0);
    texts->addWidget(pixel, 1, 1);
    layout->addWidget(expandedPart);

    // Ticks every 50 ms, about 20 times a second, while running. The handler starts and stops it
    // through hooks.sprayTimer, and each tick goes back to the handler's sprayTick.
    sprayTimer = new QTimer(this);
    sprayTimer->setInterval(50);
    connect(sprayTimer, &QTimer::timeout, this, [this] {
        if (handler != nullptr)
            handler->sprayTick();
    });

    // The palette is a child of the dialog's parent, not of the dialog, so hiding or deleting the
    // dialog does not carry it along; detach and the destructor do that.
    palette = new QxPaintPaletteDlg(handler->palette(), parentWidget());
    palette->onClosed = [this] {
        if (handler == nullptr)
            return;
        handler->settings().showPalette = false;
        showFormValues();
    };

    // A reference, so the assignments below land in the handler itself.
    QxPaintWindowHooks& hooks = handler->hooks();
    hooks.showSettings = [this] { showFormValues(); };
    hooks.sprayTimer = [this](bool on) {
        if (on)
            sprayTimer->start();
        else
            sprayTimer->stop();
    };
    hooks.paletteChanged = [this] { palette->update(); };
    // At most one circle is shown at a time: the previous band is taken off the view that drew it,
    // which may differ from the view passed now. A negative radius just removes the circle.
    hooks.radiusCircle = [this](QxInteractionView& view, int cx, int cy, int r) {
        if (circleBand != nullptr && circleView != nullptr)
            circleView->removeRubberBand(circleBand);
        circleBand = nullptr;
        circleView = nullptr;
        if (r < 0)
            return;
        constexpr int segments = 64;
        std::vector<std::pair<int, int>> points;
        points.reserve(segments + 1);
        // Runs to k = segments inclusive, giving 65 points whose last one repeats the first and
        // closes the outline. With r = 10, k = 8 is 45 degrees and adds 7 to both cx and cy; k =
        // 16 adds 0 and 10.
        for (int k = 0; k <= segments; ++k) {
            const double angle = 2.0 * M_PI * k / segments;
            points.emplace_back(cx + static_cast<int>(std::lround(r * std::cos(angle))),
                                cy + static_cast<int>(std::lround(r * std::sin(angle))));
        }
        circleBand = view.addRubberBand(points);
        circleView = &view;
    };

    connect(tools, &QButtonGroup::idClicked, this, [this](int tool) { chooseTool(tool); });
    // A text the field takes is the size as it is typed; the up-down control
    // steps the size by one (never below 1).
    connect(size, &QLineEdit::textChanged, this, [this] {
        if (!updating && handler != nullptr && size->checkValue(nullptr)) {
            handler->settings().setSize(size->text().trimmed().toInt());
            // Without the blocker the spin box would run its own handler, and showFormValues would
            // rewrite the text being typed, for example turning "05" into "5".
            const QSignalBlocker quiet(sizeSpin);
            sizeSpin->setValue(handler->settings().size);
        }
    });
    connect(sizeSpin, &QSpinBox::valueChanged, this, [this](int stepped) {
        if (updating || handler == nullptr)
            return;
        handler->settings().setSize(stepped);
        // Shows the stored size rather than the stepped one, so both size controls agree with
        // whatever setSize kept.
        showFormValues();
    });
    connect(blend, &QCheckBox::toggled, this, [this](bool on) {
        if (!updating && handler != nullptr)
            handler->settings().blend = on;
    });
    connect(radius, &QLineEdit::textChanged, this, [this] {
        if (!updating && handler != nullptr && radius->checkValue(nullptr))
            handler->settings().moveRadius = static_cast<float>(radius->text().trimmed().toDouble());
    });
    hooks.readFields = [this] { return readFields(); };
    connect(range, &QCheckBox::toggled, this, [this](bool on) {
        if (updating || handler == nullptr)
            return;
        handler->settings().rangeMode = on;
        showStatusHelp();
    });
    // A repaint is requested when the frame is visible and shows this very texture; the frame is
    // made on demand and may still be null.
    hooks.invalidateFrame = [this](QxTexture* texture, const QxPaintPixelBox& box) {
        if (frame != nullptr && frame->isVisible() && frame->form().texture() == texture)
            frame->invalidateTextureRect(box.minX, box.minY, box.maxX, box.maxY);
    };
    // The names are taken once, in the order of getTextureList, so a row of the list can serve as
    // an index into it. onTextureChosen is connected after the filling.
    textureList = new QxPaintTextureListDlg(parentWidget());
    {
        std::vector<std::u16string> names;
        for (const QxTexture* texture : handler->targetDocument().getTextureList())
            names.push_back(texture->name);
        textureList->setTextureNames(names);
    }
    textureList->onTextureChosen = [this](int index) { showTextureInFrame(index); };
    textureList->onClosed = [this] {
        if (handler == nullptr)
            return;
        handler->settings().showTextureList = false;
        showFormValues();
    };
    // toggled also fires when showFormValues calls setChecked, so the updating test keeps a
    // refresh from writing settings or showing and hiding windows. The same holds for the two
    // check boxes below.
    connect(showTextureList, &QCheckBox::toggled, this, [this](bool on) {
        if (updating || handler == nullptr)
            return;
        handler->settings().showTextureList = on;
        textureList->setVisible(on);
    });
    connect(showFrame, &QCheckBox::toggled, this, [this](bool on) {
        if (updating || handler == nullptr)
            return;
        handler->settings().showFrame = on;
        showPaintFrame(on);
    });
    connect(showPalette, &QCheckBox::toggled, this, [this](bool on) {
        if (updating || handler == nullptr)
            return;
        handler->settings().showPalette = on;
        palette->setVisible(on);
    });
    connect(expandButton, &QPushButton::clicked, this, [this] {
        if (handler == nullptr)
            return;
        handler->settings().expanded = !handler->settings().expanded;
        textureName->clear();
        pixel->clear();
        showFormValues();
    });
    showFormValues();
}

// The view manager's callback captures this and uses frame, so it is removed before the frame is
// deleted. The palette and texture list are not children of this dialog and have to be deleted
// here; deleting a frame that was never made is harmless.
QxPaintToolDlg::~QxPaintToolDlg() {
    stopFrameUpdates();
    delete frame;
    delete textureList;
    delete palette;
}

// Makes the paint frame on first use and returns the same one afterwards. The result is null when
// the document has no textures, or when the handler is gone and no frame was made, so callers have
// to test it.
Qx3DPaintBitmapPaintFrame* QxPaintToolDlg::makePaintFrame() {
    if (frame != nullptr || handler == nullptr)
        return frame;
    const auto& textures = handler->targetDocument().getTextureList();
    if (textures.empty())
        return nullptr;
    auto* views = dynamic_cast<Qx3DViewManager*>(&handler->viewServices());
    QWidget* owner = parentWidget();
    // The area is in global coordinates: the view manager if the services are one, else the parent
    // widget, else a fixed 640 by 480. A view manager at (100, 50) sized 800 by 600 gives the
    // rectangle (100, 50, 800, 600).
    const QRect area = views != nullptr ? QRect(views->mapToGlobal(QPoint(0, 0)), views->size())
                       : owner != nullptr ? QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size())
                                          : QRect(0, 0, 640, 480);
    frame = new Qx3DPaintBitmapPaintFrame(*handler, textures.front(), width(), area, owner);
    frame->onClosed = [this] {
        if (handler == nullptr)
            return;
        handler->settings().showFrame = false;
        showFormValues();
    };
    // Remembered so that stopFrameUpdates can clear the callback; it stays null when the services
    // are not a Qx3DViewManager.
    frameViews = views;
    if (views != nullptr)
        views->textureInvalidated = [this](QxTexture* texture) {
            if (frame != nullptr && frame->isVisible() && frame->form().texture() == texture)
                frame->canvas()->viewport()->update();
        };
    return frame;
}

// Hiding does not create a frame, and showing does nothing when makePaintFrame has no texture to
// open.
void QxPaintToolDlg::showPaintFrame(bool on) {
    if (!on) {
        if (frame != nullptr)
            frame->hide();
        return;
    }
    if (makePaintFrame() != nullptr)
        frame->show();
}

void QxPaintToolDlg::showTextureInFrame(int index) {
    if (handler == nullptr || makePaintFrame() == nullptr)
        return;
    const auto& textures = handler->targetDocument().getTextureList();
    // The index comes from names read at construction, while the textures are read now, so it is
    // checked against the present count.
    if (index >= 0 && static_cast<std::size_t>(index) < textures.size())
        frame->setTexture(textures[static_cast<std::size_t>(index)]);
}

// Can be called repeatedly: detach runs it and the destructor runs it again, and the second call
// finds frameViews null.
void QxPaintToolDlg::stopFrameUpdates() {
    if (frameViews != nullptr)
        frameViews->textureInvalidated = nullptr;
    frameViews = nullptr;
}

// Ends every route back into the operation while the dialog still waits to be deleted. The drag is
// cancelled before the handler is dropped, and the onClosed callbacks are cleared so that no late
// close writes settings. The palette draws from the handler's form, so it is hidden now and not
// left until deletion.
void QxPaintToolDlg::detach() {
    if (frame != nullptr) {
        frame->form().cancelDrag();
        frame->onClosed = nullptr;
        frame->hide();
    }
    stopFrameUpdates();
    textureList->onTextureChosen = nullptr;
    textureList->onClosed = nullptr;
    textureList->hide();
    handler = nullptr;
    sprayTimer->stop();
    palette->onClosed = nullptr;
    palette->hide();
}

bool QxPaintToolDlg::isSprayTimerRunning() const { return sprayTimer->isActive(); }

// Does not call QDialog::accept, so nothing is hidden here and no result is set; leaving the tool
// is requested from the view services instead. After detach it does nothing.
void QxPaintToolDlg::accept() {
    if (handler != nullptr)
        handler->viewServices().resetToDefaultInteraction();
}

// QDialog sends Escape and the window's close button here, so they leave the tool just as accept
// does.
void QxPaintToolDlg::reject() { accept(); }

void QxPaintToolDlg::keyPressEvent(QKeyEvent* event) {
    // Taken before QDialog sees the key, since it would look for a default button to click.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QxOptionDialogBase::keyPressEvent(event);
}

// Stores the tool first, because both calls below read the settings. The field texts are left as
// they are, unlike with showFormValues.
void QxPaintToolDlg::chooseTool(int tool) {
    if (handler == nullptr)
        return;
    handler->settings().tool = tool;
    showToolControls();
    showStatusHelp();
}

// Checks just the fields in view: the size for pen and spray, the radius for the move tool, none
// for the colour pick, which therefore passes. It stops at the first field that refuses its text,
// so at most one is reported.
bool QxPaintToolDlg::readFields() {
    for (Qx3DViewInputEdit* field : {size, radius})
        if (field->isVisible() && field->refuseIfInvalid())
            return false;
    return true;
}

// Needs a non-null handler; both callers test it first.
void QxPaintToolDlg::showStatusHelp() {
    std::u16string help;
    handler->getHelpText(help);
    handler->viewServices().setStatusMessage(help);
}

// Needs a non-null handler. Pen and spray share one set of controls and the move tool has another;
// with the colour pick both sets are hidden.
void QxPaintToolDlg::showToolControls() {
    const int tool = handler->settings().tool;
    const bool brush = tool == kPaintPen || tool == kPaintSpray;
    const bool move = tool == kPaintTextureMove;
    // The casts give the list a single element type, as the controls belong to different classes.
    for (QWidget* w : {static_cast<QWidget*>(sizeLabel), static_cast<QWidget*>(size),
                       static_cast<QWidget*>(sizeSpin), static_cast<QWidget*>(blend)})
        w->setVisible(brush);
    for (QWidget* w : {static_cast<QWidget*>(radiusLabel), static_cast<QWidget*>(radius),
                       static_cast<QWidget*>(range)})
        w->setVisible(move);
}

void QxPaintToolDlg::showFormValues() {
    if (handler == nullptr)
        return;
    // Every setter up to the reset may emit a change signal, and the handlers return early while
    // this is set. An early return added in between would leave the controls ignoring the user.
    updating = true;
    const QxPaintToolSettings& s = handler->settings();
    // A tool number without a button yields null and leaves the checked button unchanged.
    if (QAbstractButton* button = tools->button(s.tool))
        button->setChecked(true);
    size->setText(QString::number(s.size));
    sizeSpin->setValue(s.size);
    blend->setChecked(s.blend);
    char shown[32];
    // Writes the shortest text that reads back as the same float, independent of locale: 0.1f
    // becomes 0.1 and not 0.10000000149. No terminating zero is written, so the length comes from
    // written.ptr; 32 characters are ample for a float.
    const auto written = std::to_chars(shown, shown + sizeof shown, s.moveRadius);
    radius->setText(QString::fromLatin1(shown, static_cast<int>(written.ptr - shown)));
    range->setChecked(s.rangeMode);
    showTextureList->setChecked(s.showTextureList);
    showFrame->setChecked(s.showFrame);
    showPalette->setChecked(s.showPalette);
    expand->setText(s.expanded ? QStringLiteral("<<") : QStringLiteral(">>"));
    expandedPart->setVisible(s.expanded);
    textureName->setText(paintToolQString(handler->hoverTextureName()));
    pixel->setText(paintToolQString(handler->hoverPixelText()));
    showToolControls();
    updating = false;
    // Runs after the visibility changes above, so the window shrinks or grows to the controls now
    // shown.
    adjustSize();
}

// The constructor ticks the check boxes with updating set, which opens nothing, so each companion
// window is shown here according to its setting. The tool window comes first because the texture
// list is aligned to its frame. The caller owns the returned handle.
std::unique_ptr<QxOptionWindow> openPaintToolDlg(QxPaintSessionHandler& handler, QWidget* parent) {
    auto* dialog = new QxPaintToolDlg(handler, parent);
    std::unique_ptr<QxOptionWindow> window =
        showOptionDialog(dialog, optionWindowOrigin(handler.viewServices()));
    // The palette: centred on the view manager's width, at its bottom.
    QxPaintPaletteDlg* palette = dialog->paletteWindow();
    const QPoint origin = optionWindowOrigin(handler.viewServices());
    // Without a parent the palette starts from the view manager's corner.
    QPoint place = origin;
    if (QWidget* owner = parent) {
        const QRect area(owner->mapToGlobal(QPoint(0, 0)), owner->size());
        place = QPoint(area.right() / 2 - palette->width() / 2, area.bottom() - palette->height());
    }
    // An owner near or past the screen's edge would put the palette off it.
    const QScreen* screen = parent != nullptr ? parent->screen() : palette->screen();
    if (screen != nullptr) {
        // The frame size may not yet include the window borders before the first show, so each
        // dimension is at least the widget's own: a frame of 200 by 150 and a widget of 180 by 160
        // give 200 by 160.
        const QSize frame = palette->frameGeometry().size().expandedTo(palette->size());
        place = keepFrameOnScreen(QRect(place, frame), screen->availableGeometry());
    }
    palette->move(place);
    palette->setVisible(handler.settings().showPalette);
    if (handler.settings().showFrame)
        dialog->showPaintFrame(true);
    // The texture list: right edge on the views' right edge, top at the tool
    // window's top.
    QxPaintTextureListDlg* list = dialog->textureListWindow();
    if (auto* views = dynamic_cast<Qx3DViewManager*>(&handler.viewServices())) {
        const QPoint viewsRight = views->mapToGlobal(QPoint(views->width(), 0));
        // With the views' right edge at x = 900 and a list frame 180 wide, the list starts at x =
        // 720. When the services are not a Qx3DViewManager, the list is not moved.
        list->move(viewsRight.x() - list->frameGeometry().width(), dialog->frameGeometry().top());
    }
    list->setVisible(handler.settings().showTextureList);
    return window;
}
