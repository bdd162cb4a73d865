/*
 * Computes a hidden-line image as bytes and chooses a file format from a path.
 * computeHiddenLineImage runs its stages in a fixed order: figures are collected, cut against each
 * other and split at crossings before visibility is resolved into a DXF writer or a segment
 * collector.
 */
#include "view/QxHiddenLineImage.h"

#include "view/QxHiddenLineOutput.h"
#include "view/QxHiddenLineRun.h"

#include <cctype>

int& hiddenLineRememberedDestination() {
    // Static, so a value written through the returned reference lasts until the program ends.
    static int destination = 0;
    return destination;
}

QxHiddenLineOutput hiddenLineOutputForPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Searching the name alone ignores dots in folders: v1.emf/plan has no extension and becomes
    // DXF, while out/plan.Emf becomes a metafile.
    const std::size_t dot = name.find_last_of('.');
    if (path.size() <= 4 || dot == std::string::npos)
        return QxHiddenLineOutput::dxfFile;
    const std::string extension = name.substr(dot + 1);
    if (extension.size() != 3)
        return QxHiddenLineOutput::dxfFile;
    const char* emf = "EMF";
    for (std::size_t k = 0; k < 3; ++k) {
        if (std::toupper(static_cast<unsigned char>(extension[k])) != emf[k])
            return QxHiddenLineOutput::dxfFile;
    }
    return QxHiddenLineOutput::metafileFile;
}

std::vector<std::uint8_t> computeHiddenLineImage(const QxHiddenLineRequest& request) {
    QxHiddenLineProgress progress(request.progress, request.clock);
    progress.start(hiddenLineTaskText);

    QxHiddenLineRun run;
    if (request.camera != nullptr)
        run.setUpFromCamera(*request.camera, request.width, request.height);
    static const std::vector<QxModelFigure*> none;
    run.collect(request.figures != nullptr ? *request.figures : none, progress);
    run.cutFiguresAgainstEachOther(progress);
    run.splitAtCrossings(progress);

    if (request.output == QxHiddenLineOutput::dxfFile) {
        QxHiddenLineDxfWriter dxf(request.height);
        run.resolveVisibility(dxf, progress);
        const std::string text = dxf.finish();
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }
    // Every output other than dxfFile ends here as metafile bytes.
    QxHiddenLineSegmentCollector collector;
    run.resolveVisibility(collector, progress);
    return writeHiddenLineMetafile(request.width, request.height, request.device,
                                   hiddenLineFacePolylines(collector.segments));
}
