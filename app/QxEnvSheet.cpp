/*
 * Runs the modal settings dialog: runEnvSheet collects the current settings into one struct, gives
 * it to the sheet and applies the edited struct only after OK. The sheet hands the struct to its
 * pages, which load it into their controls and later store the controls back into a copy. Tabs and
 * the pages vector share one index, and currentPage trails the tab widget so that the page being
 * left can be checked. setValues has to come before exec, because the pages start without
 * settings.
 */
#include "app/QxEnvSheet.h"

#include "app/CMy3DViewApp.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxGLViewEngine.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

int QxEnvSheet::activePage = 0;

QxEnvSheet::QxEnvSheet(const QxEnvInitPage::Sources& sources, bool multiSampleAvailable,
                       QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("編集画面の環境設定"));
    tabs = new QTabWidget(this);
    // Adding to pages and tabs together keeps pages[i] the page of tab i, which onPageChanged and
    // accept rely on.
    auto add = [this](QxEnvPage* page, int id, const char16_t* caption) {
        page->setObjectName(QString::number(id));
        pages.push_back(page);
        tabs->addTab(page, QString::fromUtf16(caption));
    };
    add(new QxEnvSavePage(this), 385, u"保存");
    add(new QxEnvEditPage(this), 494, u"編集履歴");
    add(new QxEnvDrawPage(multiSampleAvailable, this), 386, u"表示");
    add(new QxEnvInitPage(sources, this), 463, u"初期状態");
    add(new QxEnvColorPage(this), 384, u"色");
    add(new QxEnvWndPage(this), 428, u"ウインドウ");
    add(new QxEnvMousePage(this), 701, u"マウス");

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("1"));
    cancel->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QxEnvSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QxEnvSheet::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);

    const int count = static_cast<int>(pages.size());
    currentPage = activePage >= 0 && activePage < count ? activePage : 0;
    tabs->setCurrentIndex(currentPage);
    // Connected last, so the tab changes made while building the sheet do not run the leave check.
    connect(tabs, &QTabWidget::currentChanged, this, &QxEnvSheet::onPageChanged);
}

// The active page is remembered however the sheet closes.
QxEnvSheet::~QxEnvSheet() {
    // The tab widget is a child that the base destructor frees later, so it can still be read
    // here.
    activePage = tabs->currentIndex();
}

void QxEnvSheet::setValues(const QxEnvSettingsValues& values) {
    edited = values;
    for (QxEnvPage* page : pages)
        page->load(values);
}

QxEnvSettingsValues QxEnvSheet::values() const {
    // Starting from edited keeps the old value where a page writes nothing, as for a cursor
    // coordinate that does not parse.
    QxEnvSettingsValues v = edited;
    for (const QxEnvPage* page : pages)
        page->store(v);
    return v;
}

// A page that refuses its values keeps the sheet on it.
void QxEnvSheet::onPageChanged(int index) {
    if (switchingBack)
        return;
    // The tab has already changed when the signal arrives: going from 2 to 4, pages[2] is checked
    // and a refusal returns to 2. That return emits currentChanged again, which switchingBack
    // swallows.
    QxEnvPage* left = pages[static_cast<std::size_t>(currentPage)];
    if (!left->validate()) {
        switchingBack = true;
        tabs->setCurrentIndex(currentPage);
        switchingBack = false;
        return;
    }
    currentPage = index;
}

void QxEnvSheet::accept() {
    // Pages visited earlier passed their check when they were left, so the shown one is enough.
    if (!pages[static_cast<std::size_t>(tabs->currentIndex())]->validate())
        return;
    edited = values();
    QDialog::accept();
}

bool runEnvSheet(CMy3DViewApp& app, CMy3DViewDoc& document, Qx3DViewManager& manager,
                 bool multiSampleAvailable, QWidget* parent) {
    QxEnvInitPage::Sources sources;
    sources.drawingArea = [&manager](double box[6]) {
        Qx3DView* main = manager.getMainView();
        if (main != nullptr && main->engine != nullptr)
            main->engine->getViewBounds(box[0], box[1], box[2], box[3], box[4], box[5]);
    };
    sources.cursor = [&manager](double centre[3], double size[3]) {
        double angles[3] = {0, 0, 0};
        manager.get3DCursor(centre, angles, size);
    };
    QxEnvSheet sheet(sources, multiSampleAvailable, parent);
    sheet.setValues(collectEnvSettings(app, document, manager));
    if (sheet.exec() != QDialog::Accepted)
        return false;
    applyEnvSettings(sheet.values(), app, document, manager);
    return true;
}
