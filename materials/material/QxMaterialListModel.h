#pragma once
// What the material list shows, apart from its widgets: one entry text per
// material ("u " before the name of a material some figure uses, two blanks
// otherwise), one cached preview per material, the selection, the button
// states and the list's mode. The chooser and the pane each keep one.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxImageBuffer;
class QxMaterial;

// Which buttons a selection of `selectedCount` entries enables.
struct QxMaterialListButtons {
    bool ok = false;
    bool erase = false;
    bool edit = false;
    bool copy = false;
    bool selectFigures = false; // pane only
    bool giveToFigures = false; // pane only
    bool operator==(const QxMaterialListButtons&) const = default;
};
QxMaterialListButtons materialListButtons(std::size_t selectedCount);

class QxMaterialListModel {
public:
    // The pane starts in preview mode; a chooser in the remembered mode.
    explicit QxMaterialListModel(bool pane);
    ~QxMaterialListModel();
    QxMaterialListModel(const QxMaterialListModel&) = delete;
    QxMaterialListModel& operator=(const QxMaterialListModel&) = delete;

    bool isPane() const noexcept { return pane_; }
    void attach(CMy3DViewDoc* document);
    CMy3DViewDoc* document() const noexcept { return document_; }

    // Recomputes the in-use marks and every entry text; frees every preview.
    // The selection is kept where it is still inside the list.
    void rebuildList();
    // Recomputes the marks; the positions whose text changed (entries
    // missing at the end are appended and reported too).
    std::vector<int> markUsedMaterials();
    // After a material's name or parameters changed: its text takes the new
    // name behind the old mark and its preview is freed. Its position, or -1
    // when the document does not hold it (or the list is out of step).
    int updateItem(const QxMaterial* material);
    const std::vector<std::u16string>& entryTexts() const noexcept { return texts_; }
    // The material the figures of the document or of a part definition use.
    bool isUsed(int position) const;

    // Selection (positions in ascending order); positions outside are dropped.
    void setSelection(std::vector<int> positions);
    const std::vector<int>& selection() const noexcept { return selection_; }
    // The single selected position after the last change, -1 when none yet.
    int currentPosition() const noexcept { return current_; }
    // The text the read-only entry box shows: the single selection's, else "".
    std::u16string entryText() const;
    QxMaterialListButtons buttons() const { return materialListButtons(selection_.size()); }
    // The chooser's result on OK: the single selected position, else 0.
    int okPosition() const;

    // Previews: one slot per material; none while the document's material
    // list is changing or the cache is out of step.
    bool canShowPreviews() const;
    const QxImageBuffer* preview(int position) const;
    void setPreview(int position, std::unique_ptr<QxImageBuffer> image);
    void freePreviews();

    bool previewMode() const noexcept { return previewMode_; }
    // Stores the mode as the remembered mode as well.
    void setPreviewMode(bool on);
    static bool rememberedPreviewMode();
    static void setRememberedPreviewMode(bool on);

private:
    std::vector<std::uint8_t> computeMarks() const;
    std::u16string textFor(int position, bool used) const;

    bool pane_;
    bool previewMode_;
    CMy3DViewDoc* document_ = nullptr;
    std::vector<std::u16string> texts_;
    std::vector<std::uint8_t> used_;
    std::vector<std::unique_ptr<QxImageBuffer>> previews_;
    std::vector<int> selection_;
    int current_ = -1;
};
