/*
 * Answers whether commands are enabled by looking up visible-figure counts in the document's
 * statistics array. Most rules go through visibleFigureCount, which maps a type code to its slot;
 * the rule for any shown figure reads the total slot instead. Nothing is counted here, so an
 * answer is as fresh as the statistics.
 */
#include "commands/document/QxCommandEnableRules.h"

#include "document/CMy3DViewDoc.h"

unsigned visibleFigureCount(const CMy3DViewDoc& document, int type) {
    // The range check comes before the offset is added: type -1 would otherwise read the slot just
    // before the first visible count. An out-of-range type counts as 0.
    if (type < 0 || type >= CMy3DViewDoc::statisticsTypeCount)
        return 0;
    return document.figureStatistics()[static_cast<std::size_t>(CMy3DViewDoc::statVisible + type)];
}

bool onUpdateFiguresShown(const CMy3DViewDoc& document) {
    return document.figureStatistics()[CMy3DViewDoc::statVisibleTotal] != 0;
}

bool onUpdateMeshesShown(const CMy3DViewDoc& document) {
    return visibleFigureCount(document, 3) != 0;
}

bool onUpdateMaterialFiguresShown(const CMy3DViewDoc& document) {
    for (int type = 0; type < CMy3DViewDoc::statisticsTypeCount; ++type) {
        // Skipped types do not enable the rule on their own: with two figures of type 5 and none
        // else visible the result is false, and one figure of type 0 makes it true.
        if (type == 5 || type == 9 || type == 17)
            continue;
        if (visibleFigureCount(document, type) != 0)
            return true;
    }
    return false;
}

bool onUpdateExportPoints(const CMy3DViewDoc& document) {
    return visibleFigureCount(document, 0) != 0;
}

bool onUpdateExportLines(const CMy3DViewDoc& document) {
    // Types 1 and 4 both count as lines here, so either one alone is enough.
    return visibleFigureCount(document, 1) != 0 || visibleFigureCount(document, 4) != 0;
}

bool onUpdateExportFaces(const CMy3DViewDoc& document) {
    return visibleFigureCount(document, 2) != 0 || visibleFigureCount(document, 3) != 0;
}

bool onUpdateSDivSurfacesShown(const CMy3DViewDoc& document) {
    return visibleFigureCount(document, 15) != 0;
}

bool onUpdateTwoSDivSurfacesShown(const CMy3DViewDoc& document) {
    return visibleFigureCount(document, 15) >= 2;
}

bool onUpdateMeshesOrSDivSurfacesShown(const CMy3DViewDoc& document) {
    return visibleFigureCount(document, 3) != 0 || visibleFigureCount(document, 15) != 0;
}

bool onUpdateHeightFieldsShown(const CMy3DViewDoc& document) {
    return visibleFigureCount(document, 16) != 0;
}

bool onUpdateTexturedFiguresShown(const CMy3DViewDoc& document) {
    if (document.getTextureList().empty())
        return false;
    return visibleFigureCount(document, 2) != 0 || visibleFigureCount(document, 3) != 0 ||
           visibleFigureCount(document, 15) != 0;
}
