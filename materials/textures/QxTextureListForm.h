#pragma once
// The texture list ("テクスチャ一覧" pane, "テクスチャの選択" chooser) without
// its window: the items with their use masks, the selection and current
// position, the size text, the buttons' enabling and the bodies of "作成...",
// "読み込み...", "属性...", "削除", "図形選択" and the chooser's OK. Each
// change of the document is one history entry made under the view manager's
// drawing lock. The window shows the items and reports the user's selection.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CMy3DViewDoc;

struct QxTextureListItem {
    std::u16string name;
    // Bit k: some figure of the figure list uses the texture as kind k.
    int useMask = 0;
    bool selected = false;
};

// Which buttons are enabled.
struct QxTextureListButtons {
    bool ok = false;
    bool del = false;
    bool attributes = false;
    bool selectFigures = false;
    bool putOnFigures = false;
};

class QxTextureListForm {
public:
    static constexpr int chooserDialogId = 208;
    static constexpr int paneDialogId = 499;
    static constexpr int newId = 1391;
    static constexpr int attributesId = 1092;
    static constexpr int loadId = 1220;
    static constexpr int deleteId = 1221;
    static constexpr int previewId = 1351;
    static constexpr int sizeTextId = 1735;
    static constexpr int listId = 1219;
    static constexpr int selectFiguresId = 2210;
    static constexpr int putOnFiguresId = 2209;

    // The chooser works on `document` from the start; the pane is bound
    // later (bind).
    explicit QxTextureListForm(bool chooser, CMy3DViewDoc* document = nullptr);

    void bind(CMy3DViewDoc* document);
    CMy3DViewDoc* document() const noexcept { return document_; }
    bool isChooser() const noexcept { return chooser_; }

    const std::vector<QxTextureListItem>& items() const noexcept { return items_; }
    std::vector<int> selectedPositions() const;
    // -1 for none; in the chooser, after OK, the chosen texture.
    int currentPosition() const noexcept { return current_; }
    void setCurrentPosition(int position) { current_ = position; }
    // "幅 x 高さ" of the single selected texture, else empty.
    const std::u16string& sizeText() const noexcept { return sizeText_; }
    QxTextureListButtons buttons() const;

    // Refills the items from the document's list, keeping the selection.
    void rebuildList();
    // Makes `position` current (-1 or outside the list: none); with
    // `select` it alone is selected (every item deselected for none).
    void selectItem(int position, bool select);
    // Exactly these are selected; the first becomes current. Empty: none.
    void selectTextures(const std::vector<int>& positions);
    // The window's report of the user's selection and focused item.
    void selectionChanged(const std::vector<int>& selected, int focused);

    // ---- "作成..." ----
    // "テクスチャ" and the number of textures plus one.
    std::u16string suggestedNewName() const;
    // A width x height texture filled with `colour` (0x00BBGGRR) named
    // `name`: history "新規テクスチャ". False when the texture cannot be
    // made (nothing changed).
    bool createTexture(const std::u16string& name, int width, int height, std::uint32_t colour);

    // ---- "読み込み..." ----
    // Reads the image file into a new texture: history "テクスチャの読み込み".
    // On a read failure the reader's message is returned and nothing changed.
    std::optional<std::u16string> loadTexture(const std::string& path);
    // The name a loaded file gives: the file name up to its first dot.
    static std::u16string textureNameFromPath(const std::string& path);

    // ---- "属性..." ----
    // Runs the installed texture attribute dialog on the single selected
    // texture; after OK the texture takes the dialog's copy with its own
    // history entry "テクスチャの変更". False when nothing changed.
    bool editAttributes();

    // ---- "削除" (pane) ----
    // Asks first; one entry "テクスチャの削除" restores the textures at their
    // positions and every figure (part definitions' too) that used them.
    bool deleteSelected();

    // ---- "図形選択" (pane) ----
    // Selects the figures of the figure list that use a selected texture:
    // whole figures, or the triangles of a mesh that use it when not all
    // do. Entry "テクスチャから図形選択"; nothing is ever deselected.
    bool selectFiguresByTexture();

    // ---- OK (chooser) ----
    // The first selected entry becomes the current position; with none
    // "テクスチャを選択してください。" is shown and false returned.
    bool accept();

private:
    void updateSizeText();
    void showMessage(const std::u16string& text) const;
    int singleSelected() const;

    bool chooser_;
    CMy3DViewDoc* document_;
    std::vector<QxTextureListItem> items_;
    int current_ = -1;
    std::u16string sizeText_;
};
