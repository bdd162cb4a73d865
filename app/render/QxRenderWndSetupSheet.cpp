/*
 * Runs the render setup dialog on a working copy: the current settings are loaded into a local
 * QxRenderSetupValues, the pages edit it, and it is stored back only after the dialog is accepted.
 * Leaving a tab reads that page back, and a refusal returns the user to it; OK reads all pages
 * again before the dialog closes. One index links the page list, the captions, currentPage_ and
 * the page remembered between runs, so their order must match. While the dialog runs, the
 * environment page is registered for plug-in previews.
 */
#include "app/render/QxRenderWndSetupSheet.h"

#include "app/render/QxRenderWndSetupBkGroundPage.h"
#include "app/render/QxRenderWndSetupPages.h"
#include "materials/plugins/QxPluginHostState.h"
#include "render/window/QxRenderViewSource.h"
#include "render/window/QxRenderWnd.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxGLViewEngine.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The main editing view's background, each component × 255 truncated.
std::uint32_t setupEditViewColour(QxRenderWnd& window) {
    // The cast gives null when the view source is null or of another kind. That case, a missing
    // main view and a missing engine all end in 0, the same value as black.
    auto* manager = dynamic_cast<Qx3DViewManager*>(window.getViewSource());
    Qx3DView* main = manager != nullptr ? manager->getMainView() : nullptr;
    if (main == nullptr || main->engine == nullptr)
        return 0;
    const float* clear = main->engine->getClearColour();
    std::uint32_t packed = 0;
    for (int c = 0; c < 3; ++c) {
        const double scaled = std::trunc(static_cast<double>(clear[c]) * 255.0);
        // Clamped before the shift so that a component outside 0 to 1 cannot spill into the
        // neighbouring byte. The first component takes the lowest byte: (1.0, 0.5, 0.0) gives 255,
        // 127 and 0, packed as 0x007FFF.
        const auto channel =
            static_cast<std::uint32_t>(scaled < 0.0 ? 0.0 : (scaled > 255.0 ? 255.0 : scaled));
        packed |= channel << (8 * c);
    }
    return packed;
}

// The open environment page for the plug-ins' preview hook while a sheet runs.
struct OpenEnvironmentPageScope {
    explicit OpenEnvironmentPageScope(QxPluginPreviewTarget* page) { setOpenEnvironmentPage(page); }
    // Clears the hook on every way out of the scope, exceptions included. It sets null and not the
    // previous page, so these scopes must not be nested.
    ~OpenEnvironmentPageScope() { setOpenEnvironmentPage(nullptr); }
    // A copy's destructor would clear the hook while the original scope is still open.
    OpenEnvironmentPageScope(const OpenEnvironmentPageScope&) = delete;
    OpenEnvironmentPageScope& operator=(const OpenEnvironmentPageScope&) = delete;
};

} // namespace

QxRenderWndSetupSheet::QxRenderWndSetupSheet(QxRenderWnd& window, QxRenderSetupValues& values,
                                             QWidget* parent)
    : QDialog(parent), window_(window), values_(values) {
    setWindowTitle(QStringLiteral("レンダリングの設定"));
    tabs_ = new QTabWidget(this);
    // Built in the order light, other, environment, shadow, reflection, global
    // illumination, eye position, toon rendering; shown in tab order.
    auto* light = new QxRenderWndSetupLightPage(*this);
    // The pages receive a sheet whose constructor is still running, so they may rely only on what
    // is already set, such as window_ and values_.
    other_ = new QxRenderWndSetupOtherPage(*this);
    environment_ = new QxRenderWndSetupBkGroundPage(*this);
    auto* shadow = new QxRenderWndSetupShadowPage(*this);
    auto* reflection = new QxRenderWndSetupRefPage(*this);
    gi_ = new QxRenderWndSetupGIllumPage(*this);
    auto* eye = new QxRenderWndSetupEPosPage(*this);
    toon_ = new QxRenderWndSetupToonRenderingPage(*this);
    // Tab order. A new page needs its caption at the same position in the array below, and
    // inserting one in the middle shifts the meaning of a remembered index.
    pages_ = {eye, light, environment_, shadow, reflection, gi_, toon_, other_};
    const char* captions[] = {"視点", "光源", "環境", "影", "反射/透過",
                              "グローバルイルミネーション", "トゥーンレンダリング", "その他"};
    for (std::size_t i = 0; i < pages_.size(); ++i)
        tabs_->addTab(pages_[i], QString::fromUtf8(captions[i]));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QxRenderWndSetupSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QxRenderWndSetupSheet::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);

    for (QxRenderWndSetupPage* page : pages_)
        page->showValues();
    const int remembered = rememberedRenderSetupPage();
    // A remembered index that no longer fits falls back to the first tab: with eight pages, both
    // -1 and 8 give 0.
    currentPage_ = remembered >= 0 && remembered < static_cast<int>(pages_.size()) ? remembered : 0;
    tabs_->setCurrentIndex(currentPage_);
    // Connected last, so that adding tabs and selecting the remembered one do not trigger a
    // read-back.
    connect(tabs_, &QTabWidget::currentChanged, this, &QxRenderWndSetupSheet::onPageChanged);
}

// Runs after OK and cancel alike. The tab widget is a child object and is still alive here, as Qt
// deletes children later, in the QObject destructor.
QxRenderWndSetupSheet::~QxRenderWndSetupSheet() { rememberRenderSetupPage(tabs_->currentIndex()); }

// The signal arrives after the tab has changed, so currentPage_ is the record of the page being
// left. Going from 1 to 3 with page 1 refusing, the tab is set back to 1 and currentPage_ stays 1.
void QxRenderWndSetupSheet::onPageChanged(int index) {
    if (switchingBack_)
        return;
    if (!pages_[static_cast<std::size_t>(currentPage_)]->readValues()) {
        // Setting the tab back emits currentChanged again; the flag makes that nested call return
        // at once instead of reading the refusing page a second time.
        switchingBack_ = true;
        tabs_->setCurrentIndex(currentPage_);
        switchingBack_ = false;
        return;
    }
    currentPage_ = index;
}

bool QxRenderWndSetupSheet::readAllPages() {
    // The current page first: its refusal keeps the sheet where the user is.
    if (!pages_[static_cast<std::size_t>(tabs_->currentIndex())]->readValues())
        return false;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (static_cast<int>(i) == tabs_->currentIndex())
            continue;
        if (!pages_[i]->readValues()) {
            // Brings the refusing page to the front. This also runs onPageChanged, which reads the
            // page being left once more and then moves currentPage_ along.
            tabs_->setCurrentIndex(static_cast<int>(i));
            return false;
        }
    }
    return true;
}

void QxRenderWndSetupSheet::accept() {
    if (!readAllPages())
        return;
    // The base call closes the dialog with the Accepted result; without it the dialog stays open
    // for correction.
    QDialog::accept();
}

bool runRenderWndSetupSheet(QxRenderWnd& window, QWidget* parent) {
    QxRenderViewSource* views = window.getViewSource();
    // Declared before the sheet so that it outlives the pages that refer to it. Pages write into
    // it before OK, so cancelling simply drops it.
    QxRenderSetupValues values;
    loadRenderSetup(window.settings(), window.getDocument(),
                    views != nullptr ? views->cameraFrameCount() : 0, setupEditViewColour(window),
                    values);
    QxRenderWndSetupSheet sheet(window, values, parent);
    int result = QDialog::Rejected;
    {
        const OpenEnvironmentPageScope open(sheet.environmentPage());
        // The caller disables the main window; the sheet stays usable.
        sheet.setEnabled(true);
        result = sheet.exec();
    }
    if (result != QDialog::Accepted)
        return false;
    storeRenderSetup(values, window.settings(), window.getDocument());
    return true;
}
