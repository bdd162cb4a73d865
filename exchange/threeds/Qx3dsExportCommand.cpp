/*
 * Runs the 3DS export command and decides when it is enabled. The visible meshes are checked
 * first, so the user learns what will be left out before the save dialog opens; the shared export
 * frame then calls back into write3dsFile with the output and the path.
 */
#include "exchange/threeds/Qx3dsExportCommand.h"

#include "commands/document/QxCommandDialogs.h"
#include "document/CMy3DViewDoc.h"
#include "exchange/common/QxExportFrame.h"
#include "exchange/threeds/Qx3dsFileWriter.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"

namespace {

inline constexpr char16_t k3dsTooLargeMessage[] =
    u"三角形数が65535を超える三角形メッシュがありました。これらの三角形メッシュは出力されません。";

// Returns at the first mesh over the limits, so several of them still give one message. The
// command dialogs are preferred and the document's prompts are the fallback; with neither, the
// export goes on silently. Figures that only become meshes while writing are not checked here.
void warnAboutLargeMeshes3ds(CMy3DViewDoc& document) {
    for (const QxModelFigure* figure : document.getFigureList()) {
        if (!figure->isVisible() || figure->getType() != kFigureTriangleMesh ||
            !exceeds3dsLimits(static_cast<const QxTriangleMeshFigure&>(*figure)))
            continue;
        if (QxCommandDialogs* dialogs = commandDialogs())
            dialogs->showMessageList(u"メッセージ", k3dsTooLargeMessage);
        else if (QxDocumentPrompts* prompts = document.prompts())
            prompts->showMessage(k3dsTooLargeMessage);
        return;
    }
}

} // namespace

void OnFileExport3ds(CMy3DViewDoc& document) {
    warnAboutLargeMeshes3ds(document);
    const QxExportRequest request{u"3DSファイル (*.3ds)|*.3ds||", u"3ds",
                                  QxExportOptionDialog::threeDs, true};
    runExportFrameWithImages(document, request, [&](QxExportOutput& out, const std::string& path) {
        write3dsFile(document, out, path);
    });
}

// Unlike the STL test, an eye position alone is enough, because it is written as a camera.
bool canExport3ds(CMy3DViewDoc& document) {
    const auto& counts = document.figureStatistics();
    for (const int type : {kFigureTriangle, kFigureTriangleMesh, kFigureNurbsSurface,
                           kFigureSDivSurface, kFigureHeightField})
        if (counts[static_cast<std::size_t>(CMy3DViewDoc::statVisible + type)] != 0)
            return true;
    return document.hasMetaElements() || !document.getEyePositions().empty();
}
