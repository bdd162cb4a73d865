#pragma once
// Qt's own texts in Japanese: the translation catalogue Qt ships
// (qtbase_ja), a few texts that catalogue lacks, and the file dialogs'
// folder view with Japanese type names and dates. Texts the program gives
// itself are never translated.

#include <QIdentityProxyModel>
#include <QLocale>

#include <memory>

class QFileDialog;
class QTranslator;

// The translators of Qt's texts, installed for as long as they live.
class QxQtJapaneseTexts {
public:
    QxQtJapaneseTexts();
    ~QxQtJapaneseTexts();
    QxQtJapaneseTexts(const QxQtJapaneseTexts&) = delete;
    QxQtJapaneseTexts& operator=(const QxQtJapaneseTexts&) = delete;

    // Loads and installs both translators; false when Qt's catalogue is
    // missing (Qt's texts then stay English, the program's texts are
    // unaffected).
    bool install();

    bool hasQtCatalogue() const noexcept { return qtCatalogueLoaded; }

private:
    std::unique_ptr<QTranslator> qtCatalogue;
    std::unique_ptr<QTranslator> supplement;
    bool qtCatalogueLoaded = false;
};

// The locale of dates and sizes in Qt's widgets.
QLocale japaneseLocale();

// The folder view of a program file dialog: type names and modification
// dates in Japanese, everything else as the file system model gives it.
class QxJapaneseFileViewModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override;
};

// Gives the dialog the Japanese folder view (the dialog owns it).
void useJapaneseFileView(QFileDialog& dialog);
