/*
 * Translates "name|patterns" filter strings for Qt and prepares file dialogs built from Qt's own
 * widgets. setUpProgramFileDialog comes first and sets the mode, suffix and default folder;
 * applyFilterAndInitialPath then adds the filters and may replace that folder. A save dialog with
 * a settings dialog also gets an extra strip holding a button, which an event filter keeps lined
 * up with the OK button.
 */
#include "app/dialogs/Qx3DViewFileDialog.h"

#include "app/dialogs/QxQtJapaneseTexts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeView>

QList<QxFileFilterPair> splitFileDialogFilter(const QString& filter, QxFilterNames names) {
    QList<QxFileFilterPair> pairs;
    const QStringList parts = filter.split(u'|');
    // Takes two parts at a time and leaves out a last part without a partner. "A|*.a;*.b||" splits
    // into "A", "*.a;*.b" and two empty parts: one pair with two patterns, then the end.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QxFileFilterPair pair;
        pair.name = names == QxFilterNames::trimmed ? parts[i].trimmed() : parts[i];
        const QString patternText = parts[i + 1].trimmed();
        if (pair.name.isEmpty() && patternText.isEmpty()) {
            break; // the closing "||"
        }
        for (const QString& piece : patternText.split(u';', Qt::SkipEmptyParts)) {
            const QString pattern = piece.trimmed();
            if (!pattern.isEmpty()) {
                // To Qt "*.*" matches only names with a dot, so "*" is needed to list files
                // without an extension.
                pair.patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
            }
        }
        if (pair.patterns.isEmpty()) {
            pair.patterns << QStringLiteral("*");
        }
        pairs << pair;
    }
    return pairs;
}

QStringList convertFileDialogFilter(const QString& filter) {
    QStringList nameFilters;
    for (QxFileFilterPair& pair : splitFileDialogFilter(filter, QxFilterNames::trimmed)) {
        QString& name = pair.name;
        // Qt reads the patterns from the last parentheses of the name, so a
        // list written into the name gives way to the real one.
        const qsizetype open = name.lastIndexOf(u'(');
        // The star is required so that ordinary parentheses survive: "Data (old)" with *.dat
        // becomes "Data (old) (*.dat)", while "Data (*.x)" becomes "Data (*.dat)".
        if (name.endsWith(u')') && open >= 0 && name.indexOf(u'*', open) >= 0) {
            name = name.left(open).trimmed();
        }
        const QString list = pair.patterns.join(u' ');
        nameFilters << (name.isEmpty() ? list : name + QStringLiteral(" (") + list + u')');
    }
    return nameFilters;
}

QString programFileDialogDefaultFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void setUpProgramFileDialog(QFileDialog& dialog, bool open, QFileDialog::FileMode openMode,
                            const QString& defaultExtension) {
    // The column setup below and addSettingsButton search for Qt's own child widgets, which a
    // native dialog would not offer.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Saving needs AnyFile so that a name that does not exist yet can be entered; openMode has no
    // effect then.
    dialog.setFileMode(open ? openMode : QFileDialog::AnyFile);
    QString suffix = defaultExtension;
    while (suffix.startsWith(u'.')) {
        suffix.remove(0, 1);
    }
    dialog.setDefaultSuffix(suffix);
    // Not the process's working folder: a dialog given no folder of its own
    // (no last folder yet) starts in the user's documents.
    dialog.setDirectory(programFileDialogDefaultFolder());
    useJapaneseFileView(dialog);
    // The detail view's size, type and date columns as wide as their texts
    // ("203 KiB", not "203…KiB"); the name column takes the rest.
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = details->header();
        // Otherwise the last column would take up spare width too, instead of leaving it all to
        // the name column.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

QString applyFilterAndInitialPath(QFileDialog& dialog, const QString& filter,
                                  const QString& initialPath) {
    const QStringList nameFilters = convertFileDialogFilter(filter);
    if (!nameFilters.isEmpty()) {
        dialog.setNameFilters(nameFilters);
    }
    if (initialPath.isEmpty()) {
        return {};
    }
    // Only a forward slash at the end marks a folder: "/data/" is opened as one, "/data" is
    // preselected as a file.
    if (initialPath.endsWith(u'/')) {
        dialog.setDirectory(initialPath);
        return initialPath;
    }
    // An absolute path also moves the dialog to the file's folder; a bare name stays in the folder
    // already set.
    dialog.selectFile(initialPath);
    return {};
}

Qx3DViewFileDialog::Qx3DViewFileDialog(bool open, const QString& defaultExtension,
                                       const QString& initialPath, const QString& filter,
                                       QDialog* settingsDialog, QWidget* parent)
    : QFileDialog(parent) {
    // Must run before the initial path is applied, because it sets the default folder and would
    // overwrite the one asked for.
    setUpProgramFileDialog(*this, open, QFileDialog::ExistingFile, defaultExtension);
    initialFolder_ = applyFilterAndInitialPath(*this, filter, initialPath);

    if (!open && settingsDialog != nullptr) {
        // Kept as a plain pointer, so the settings dialog has to outlive this one.
        settingsDialog_ = settingsDialog;
        addSettingsButton();
    }
}

void Qx3DViewFileDialog::addSettingsButton() {
    auto* grid = qobject_cast<QGridLayout*>(layout());
    auto* buttonBox = findChild<QDialogButtonBox*>();
    // Without the expected layout, button box or accept button the dialog works on, just without
    // the settings button.
    if (grid == nullptr || buttonBox == nullptr) {
        return;
    }
    for (QAbstractButton* button : buttonBox->buttons()) {
        if (buttonBox->buttonRole(button) == QDialogButtonBox::AcceptRole) {
            okButton_ = qobject_cast<QPushButton*>(button);
            break;
        }
    }
    if (okButton_ == nullptr) {
        return;
    }

    // A strip across the whole dialog under its controls; the button keeps
    // its top and height and takes the OK button's left edge and width.
    settingsStrip_ = new QWidget(this);
    settingsStrip_->setObjectName(QStringLiteral("745"));
    settingsButton_ = new QPushButton(QStringLiteral("設定..."), settingsStrip_);
    settingsButton_->setObjectName(QStringLiteral("1861"));
    const int buttonHeight = settingsButton_->sizeHint().height();
    const int top = 4;
    // The left edge of 0 and the hinted width are provisional; alignSettingsButton replaces both
    // once events arrive.
    settingsButton_->setGeometry(0, top, settingsButton_->sizeHint().width(), buttonHeight);
    // The strip has no layout to give it a height, so it is fixed here: a button 24 high makes it
    // 32.
    settingsStrip_->setFixedHeight(buttonHeight + 2 * top);
    // The current row count is the index of a new row below the existing ones, spanning all
    // columns.
    grid->addWidget(settingsStrip_, grid->rowCount(), 0, 1, grid->columnCount());

    connect(settingsButton_, &QPushButton::clicked, this, [this] {
        if (settingsDialog_ != nullptr) {
            settingsDialog_->exec();
        }
    });
    // Move events tell of a position within the parent only. The button, its box and the strip are
    // all watched because a shift of any one changes the alignment.
    okButton_->installEventFilter(this);
    buttonBox->installEventFilter(this);
    settingsStrip_->installEventFilter(this);
}

void Qx3DViewFileDialog::alignSettingsButton() {
    if (settingsButton_ == nullptr || okButton_ == nullptr) {
        return;
    }
    // Both positions are taken in dialog coordinates, and their difference is the left edge within
    // the strip: OK at 420 and the strip at 9 give 411.
    const int left =
        okButton_->mapTo(this, QPoint(0, 0)).x() - settingsStrip_->mapTo(this, QPoint(0, 0)).x();
    settingsButton_->setGeometry(left, settingsButton_->y(), okButton_->width(),
                                 settingsButton_->height());
}

bool Qx3DViewFileDialog::eventFilter(QObject* watched, QEvent* event) {
    const bool placesButton =
        okButton_ != nullptr &&
        (watched == okButton_ || watched == okButton_->parentWidget() || watched == settingsStrip_);
    // Qt sends Move and Resize after the geometry has changed, so the new values can be read here.
    // Moving the settings button starts no loop, since it is not watched.
    if (placesButton && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                         event->type() == QEvent::Show)) {
        alignSettingsButton();
    }
    // The event is passed on in every case, so the watched widgets still get their own handling.
    return QFileDialog::eventFilter(watched, event);
}
