/*
 * Supplies Japanese wording for Qt's own widgets in two ways. Two translators answer Qt's text
 * lookups, first a small built-in table and then Qt's catalogue. Separately, a proxy model over
 * the file system model rewrites the size, type and date columns of a file dialog as they are
 * displayed.
 */
#include "app/dialogs/QxQtJapaneseTexts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>

namespace {

// Texts of Qt's widgets that the shipped Japanese catalogue does not hold
// (the file icon provider's type names, new in Qt 6).
class QxQtTextSupplement : public QTranslator {
public:
    // No catalogue is loaded into this object, so the base class would report it as empty although
    // translate has texts to give.
    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override {
        if (context == nullptr || sourceText == nullptr ||
            std::strcmp(context, "QAbstractFileIconProvider") != 0) {
            // A null string means "not known here": Qt then asks the next translator and in the
            // end shows the source text. Returning the source text itself would stop that search.
            return {};
        }
        static const struct {
            const char* source;
            const char16_t* text;
        } texts[] = {
            {"Folder", u"フォルダ"},
            {"Drive", u"ドライブ"},
            {"Shortcut", u"ショートカット"},
            {"Alias", u"エイリアス"},
            {"Unknown", u"不明"},
        };
        for (const auto& entry : texts) {
            if (std::strcmp(sourceText, entry.source) == 0) {
                return QString::fromUtf16(entry.text);
            }
        }
        return {};
    }
};

// Column numbers of QFileSystemModel.
constexpr int sizeColumn = 1;
constexpr int typeColumn = 2;
constexpr int dateColumn = 3;

} // namespace

bool QxQtJapaneseTexts::install() {
    // The pointer, not the result, marks the attempt. A second call installs nothing twice, and a
    // catalogue that failed to load is not tried again: the call returns false once more.
    if (!qtCatalogue) {
        qtCatalogue = std::make_unique<QTranslator>();
        qtCatalogueLoaded = qtCatalogue->load(QStringLiteral("qtbase_ja"),
                                              QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        if (qtCatalogueLoaded) {
            QCoreApplication::installTranslator(qtCatalogue.get());
        }
    }
    // Installed whether or not the catalogue was found. Qt asks the translator installed last
    // first, so this table comes before the catalogue and passes on what it lacks.
    if (!supplement) {
        supplement = std::make_unique<QxQtTextSupplement>();
        QCoreApplication::installTranslator(supplement.get());
    }
    return qtCatalogueLoaded;
}

QxQtJapaneseTexts::QxQtJapaneseTexts() = default;

// The translators leave the application as they are destroyed.
QxQtJapaneseTexts::~QxQtJapaneseTexts() = default;

QLocale japaneseLocale() {
    return QLocale(QLocale::Japanese, QLocale::Japan);
}

QVariant QxJapaneseFileViewModel::data(const QModelIndex& index, int role) const {
    // Null when there is no source model or it is of another class; the base class then answers
    // for every column.
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || files == nullptr || !index.isValid()) {
        return QIdentityProxyModel::data(index, role);
    }
    // The incoming index belongs to the proxy. The file system model understands only its own
    // indexes, so each query below uses the mapped one.
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
    case dateColumn:
        return japaneseLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    case sizeColumn:
        if (files->isDir(source)) {
            return QString();
        }
        return japaneseLocale().formattedDataSize(files->size(source));
    case typeColumn: {
        const QFileInfo info = files->fileInfo(source);
        if (info.isDir()) {
            return QIdentityProxyModel::data(index, role); // "フォルダ" by translation
        }
        // A file's kind by its extension, as the desktop names it.
        const QString suffix = info.suffix().toUpper();
        // Only the part after the last dot counts: "notes.txt" gives "TXT ファイル", "data.tar.gz"
        // gives "GZ ファイル", and "README", having no dot, gives plain "ファイル".
        return suffix.isEmpty() ? QStringLiteral("ファイル") : suffix + QStringLiteral(" ファイル");
    }
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

void useJapaneseFileView(QFileDialog& dialog) {
    // The dialog sets its own file system model as the source of this proxy, which is what the
    // cast in data relies on.
    dialog.setProxyModel(new QxJapaneseFileViewModel(&dialog));
}
