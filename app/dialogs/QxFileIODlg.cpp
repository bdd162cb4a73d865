/*
 * Extends Qt's own file dialog with a side panel and keeps it in step with the selection. A
 * selected path goes to updatePreview, which stores thumbnail, flag and memo and repaints the
 * frame; the event filter then paints from that stored state. A changed file type goes to
 * updateSettingsButton, which asks a process-wide table, filled through registerFileOptionDialog,
 * whether that type has an option dialog. File types are counted from 1 throughout, in filter
 * order, so the order of the filter string decides which option dialog runs.
 */
#include "app/dialogs/QxFileIODlg.h"

#include "app/dialogs/Qx3DViewFileDialog.h"
#include "app/controls/QxDibPreview.h"
#include "document/QxExchangeOptions.h"
#include "document/QxNativeDocumentName.h"
#include "document/QxWqzFileIO.h"

#include <QComboBox>
#include <QEvent>
#include <QFileSystemModel>
#include <QFrame>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace {

// File types of the open filter that may carry an option dialog.
constexpr int firstOptionType = 3;
// Also sizes the table below, so raising it adds the slot the new type needs.
constexpr int lastOptionType = 9;

// Inner size of the square preview frame, in pixels.
constexpr int previewSide = 100;

// Indexed by the file type itself, so slots 0 to 2 exist but stay empty. The function-local static
// is built on the first call, which lets start-up code in another source file register before this
// one's globals are set up.
std::array<QxFileOptionDialog, lastOptionType + 1>& optionDialogs() {
    static std::array<QxFileOptionDialog, lastOptionType + 1> dialogs;
    return dialogs;
}

bool isOptionType(int typeIndex) {
    return typeIndex >= firstOptionType && typeIndex <= lastOptionType;
}

// The names of a "name|patterns|...||" filter, unchanged.
QStringList filterNames(const QString& filter) {
    QStringList names;
    // Must split in the same mode and order as fileIOFilterList: the constructor pairs names[i]
    // with entry i of the type list.
    for (const QxFileFilterPair& pair : splitFileDialogFilter(filter, QxFilterNames::asWritten)) {
        names << pair.name;
    }
    return names;
}

// Only a regular file is read on a mere selection: a FIFO or a device named
// "*.kme" would block the dialog in the read.
bool isRegularFile(const QString& path) {
    std::error_code error;
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    // Symbolic links are followed, so a link to a regular file passes.
    return std::filesystem::is_regular_file(std::filesystem::path(path.toStdString()), error) &&
           !error;
}

} // namespace

void registerFileOptionDialog(int typeIndex, QxFileOptionDialog dialog) {
    // A type outside 3 to 9 is ignored without a message, which also keeps the index inside the
    // table.
    if (isOptionType(typeIndex)) {
        optionDialogs()[static_cast<std::size_t>(typeIndex)] = std::move(dialog);
    }
}

bool hasFileOptionDialog(int typeIndex) {
    // The range test has to come first, as it guards the index; type 0, meaning no type selected,
    // ends here as false.
    return isOptionType(typeIndex) &&
           static_cast<bool>(optionDialogs()[static_cast<std::size_t>(typeIndex)]);
}

QStringList fileIOFilterList(const QString& filter) {
    // Qt takes the patterns from the last parentheses, so a pattern list
    // written into the name itself stays part of the name.
    QStringList nameFilters;
    for (const QxFileFilterPair& pair : splitFileDialogFilter(filter, QxFilterNames::asWritten)) {
        // Name "A" with patterns *.x and *.y becomes "A (*.x *.y)"; a name "A (*.x)" with pattern
        // *.x becomes "A (*.x) (*.x)", and Qt uses the last group.
        nameFilters << pair.name + QStringLiteral(" (") + pair.patterns.join(u' ') + u')';
    }
    return nameFilters;
}

QxFileIODlg::QxFileIODlg(const QString& defaultExtension, QxExchangeOptions* settingsHolder,
                         bool open, const QString& initialPath, const QString& filter,
                         QWidget* parent)
    : QFileDialog(parent), open_(open), settingsHolder_(settingsHolder) {
    // Comes first because the lookups by object name below find these widgets only in Qt's own
    // dialog.
    setUpProgramFileDialog(*this, open, QFileDialog::ExistingFiles, defaultExtension);
    setOption(QFileDialog::HideNameFilterDetails, true);

    const QStringList nameFilters = fileIOFilterList(filter);
    if (!nameFilters.isEmpty()) {
        setNameFilters(nameFilters);
        // Qt shows each name trimmed of blanks at its ends; the list shows
        // the names exactly as written.
        const QStringList names = filterNames(filter);
        if (auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
            // Both limits are checked so that names[i] stays valid even if Qt's list and the split
            // filter differ in length.
            for (int i = 0; i < types->count() && i < names.size(); ++i) {
                types->setItemText(i, names[i]);
            }
        }
    }

    if (!initialPath.isEmpty()) {
        // "/a/b/" opens the folder b, while "/a/b" opens /a with b selected.
        if (initialPath.endsWith(u'/')) {
            setDirectory(initialPath);
        } else {
            selectFile(initialPath);
        }
    }

    // Before updateSettingsButton, which does nothing while there is no button.
    buildPanel();
    // A placeholder, not drawn while previewOn_ is false. updatePreview replaces it only by
    // another image, so previewImage() is not null after construction.
    previewImage_ = std::make_unique<QxImageBuffer>(previewSide, previewSide);
    updateSettingsButton();

    if (auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        connect(types, &QComboBox::currentIndexChanged, this, [this] { updateSettingsButton(); });
    }
    connect(this, &QFileDialog::filterSelected, this, [this] { updateSettingsButton(); });
    connect(this, &QFileDialog::currentChanged, this,
            [this](const QString& path) { updatePreview(path); });
    // A name typed into the name field selects its file without making it
    // the current one; the preview follows that selection too.
    if (auto* list = findChild<QListView*>(QStringLiteral("listView"));
        list != nullptr && list->selectionModel() != nullptr) {
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this](const QItemSelection& selected) {
                    // `selected` holds just the newly selected items, with an index for each
                    // column. The first one in column 0 decides the preview and the rest are
                    // skipped; a pure deselection leaves the preview as it is.
                    for (const QModelIndex& index : selected.indexes()) {
                        if (index.column() == 0) {
                            const QString path =
                                index.data(QFileSystemModel::FilePathRole).toString();
                            if (!path.isEmpty()) {
                                updatePreview(path);
                            }
                            return;
                        }
                    }
                });
    }
}

QxFileIODlg::~QxFileIODlg() = default;

void QxFileIODlg::buildPanel() {
    auto* grid = qobject_cast<QGridLayout*>(layout());
    // Without a grid there is no panel and its widget pointers stay null, which is why the other
    // methods test them.
    if (grid == nullptr) {
        return;
    }
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("681"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    column->addWidget(new QLabel(QStringLiteral("プレビュー："), panel));
    previewFrame_ = new QFrame(panel);
    previewFrame_->setObjectName(QStringLiteral("1118"));
    previewFrame_->setFrameStyle(QFrame::Box | QFrame::Plain);
    previewFrame_->setLineWidth(1);
    // Read after the style and line width are set, since both determine it. With a border of 1 the
    // frame becomes 102 × 102 and leaves exactly 100 × 100 inside.
    const int border = previewFrame_->frameWidth();
    previewFrame_->setFixedSize(previewSide + 2 * border, previewSide + 2 * border);
    previewFrame_->installEventFilter(this);
    column->addWidget(previewFrame_);

    column->addWidget(new QLabel(QStringLiteral("メモ："), panel));
    memo_ = new QPlainTextEdit(panel);
    memo_->setObjectName(QStringLiteral("2137"));
    memo_->setReadOnly(true);
    // setFixedSize has already resized the frame, so its width is valid here before any layout has
    // run.
    memo_->setFixedWidth(previewFrame_->width());
    column->addWidget(memo_, 1);

    settingsButton_ = new QPushButton(QStringLiteral("設定..."), panel);
    settingsButton_->setObjectName(QStringLiteral("1861"));
    column->addWidget(settingsButton_);
    connect(settingsButton_, &QPushButton::clicked, this, [this] { runSettingsDialog(); });

    // columnCount() is the first free column, so the panel lands right of everything Qt placed and
    // spans all its rows.
    grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1);
}

void QxFileIODlg::selectFileType(int typeIndex) {
    auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (types == nullptr || typeIndex < 1 || typeIndex > types->count()) {
        return;
    }
    // This emits currentIndexChanged, which updates the settings button, but not the activated
    // signals.
    types->setCurrentIndex(typeIndex - 1);
    // Qt applies a filter when the user activates its entry; a choice made
    // here goes the same way, so that the file list follows it.
    Q_EMIT types->activated(typeIndex - 1);
    Q_EMIT types->textActivated(types->currentText());
}

int QxFileIODlg::fileTypeIndex() const {
    // The position in the type list: Qt's selectedNameFilter() gives the
    // shown name, which cannot be told from the filter list.
    const auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    return types != nullptr && types->currentIndex() >= 0 ? types->currentIndex() + 1 : 0;
}

QString QxFileIODlg::memoText() const {
    return memo_ != nullptr ? memo_->toPlainText() : QString();
}

QRect QxFileIODlg::previewTarget(const QSize& frame, int imageWidth, int imageHeight) {
    // Guards the divisions below; the empty rectangle tells paintPreview to draw nothing.
    if (imageWidth <= 0 || imageHeight <= 0) {
        return {};
    }
    const double width = frame.width();
    const double height = frame.height();
    const double gx = width / imageWidth;
    const double gy = height / imageHeight;
    // The smaller scale wins, so the whole image fits. For 200 × 100 in a 100 × 100 frame, gx =
    // 0.5 and gy = 1, the margin is (100 - 50) / 2 = 25 and the result is (0, 25, 100, 50).
    // Truncating the margin gives the odd pixel to the image: 100 × 33 has margin 33 and height
    // 34.
    if (gx < gy) {
        const int margin = static_cast<int>((height - gx * imageHeight) / 2);
        return QRect(0, margin, frame.width(), frame.height() - 2 * margin);
    }
    const int margin = static_cast<int>((width - imageWidth * gy) / 2);
    return QRect(margin, 0, frame.width() - 2 * margin, frame.height());
}

void QxFileIODlg::updatePreview(const QString& path) {
    // The name is tested before the disk is touched, and the file is opened only when both tests
    // pass.
    if (path.isEmpty() || !hasNativeDocumentExtension(path.toStdString()) || !isRegularFile(path)) {
        previewOn_ = false;
        if (memo_ != nullptr) {
            memo_->clear();
        }
    } else {
        std::unique_ptr<QxImageBuffer> image;
        std::unique_ptr<std::u16string> memo;
        bool read = false;
        try {
            read = QxWqzFileIO(false).readPreview(path.toStdString(), image, memo);
        } catch (...) {
            // A file the preview cannot read is only not previewed.
            read = false;
        }
        // A read that failed midway may already have filled one of the two results, so both are
        // dropped.
        if (!read) {
            image.reset();
            memo.reset();
        }
        // Image and memo are judged separately: a file without a usable thumbnail still shows its
        // memo. The old image then stays stored, and previewOn_ alone keeps it from being drawn.
        if (image && image->width() > 0 && image->height() > 0) {
            previewImage_ = std::move(image);
            previewOn_ = true;
        } else {
            previewOn_ = false;
        }
        if (memo_ != nullptr) {
            if (memo) {
                memo_->setPlainText(QString::fromStdU16String(*memo));
            } else {
                memo_->clear();
            }
        }
    }
    if (previewFrame_ != nullptr) {
        previewFrame_->repaint();
    }
}

void QxFileIODlg::updateSettingsButton() {
    if (settingsButton_ == nullptr) {
        return;
    }
    settingsButton_->setVisible(open_);
    settingsButton_->setEnabled(open_ && hasFileOptionDialog(fileTypeIndex()));
}

void QxFileIODlg::runSettingsDialog() {
    const int type = fileTypeIndex();
    // Tested again because the table can change after the button was last updated, and calling an
    // empty std::function throws.
    if (!open_ || settingsHolder_ == nullptr || !hasFileOptionDialog(type)) {
        return;
    }
    // A copy: the dialog may register another one while it runs.
    const QxFileOptionDialog dialog = optionDialogs()[static_cast<std::size_t>(type)];
    dialog(this, *settingsHolder_);
}

bool QxFileIODlg::eventFilter(QObject* watched, QEvent* event) {
    // Qt allows painting on a widget only during its paint event, so the thumbnail is drawn here,
    // ahead of the frame's own handler.
    if (watched == previewFrame_ && event->type() == QEvent::Paint) {
        paintPreview();
        return false; // the frame still draws its border
    }
    return QFileDialog::eventFilter(watched, event);
}

void QxFileIODlg::paintPreview() {
    if (!previewOn_ || !previewImage_ || previewImage_->isEmpty()) {
        return;
    }
    const QRect contents = previewFrame_->contentsRect();
    // previewTarget counts from the corner of the contents, so the border is added back: with a 1
    // pixel border, (0, 25, 100, 50) becomes (1, 26, 100, 50).
    const QRect target =
        previewTarget(contents.size(), previewImage_->width(), previewImage_->height())
            .translated(contents.topLeft());
    if (target.isEmpty()) {
        return;
    }
    QPainter painter(previewFrame_);
    paintDibPreview(painter, target.x(), target.y(), target.width(), target.height(),
                    *previewImage_, target);
}
