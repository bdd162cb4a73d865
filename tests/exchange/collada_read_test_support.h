#pragma once
// Helpers of the Collada reader tests: documents written into a private
// folder, a read through the ".dae" row's reader into a batch of its own,
// and what the read left in that batch.

#include "document/QxDocumentPrompts.h"
#include "document/QxFileProgressSink.h"
#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "document/QxReadBudget.h"
#include "document/QxViewpoint.h"
#include "exchange/collada/QxColladaImport.h"
#include "exchange/collada/QxColladaParseContext.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxImageBuffer.h"
#include "materials/textures/QxImageFile.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/document/wqz_test_support.h"
#include "tests/exchange/exchange_test_support.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// A whole Collada document around `body` (the root's children).
inline std::string colladaTestDocument(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n" +
           body + "\n</COLLADA>\n";
}

// A float source of `params` ("X Y Z") over `values`.
inline std::string colladaTestSource(const std::string& id, const std::string& params,
                                     const std::vector<double>& values) {
    std::string text;
    for (const double v : values)
        text += (text.empty() ? "" : " ") + std::to_string(v);
    std::size_t width = 0;
    std::string paramXml;
    for (std::size_t at = 0; at < params.size();) {
        const std::size_t end = std::min(params.find(' ', at), params.size());
        paramXml += "<param name=\"" + params.substr(at, end - at) + "\" type=\"float\"/>";
        ++width;
        at = end + 1;
    }
    return "<source id=\"" + id + "\"><float_array id=\"" + id + "-a\" count=\"" +
           std::to_string(values.size()) + "\">" + text +
           "</float_array><technique_common><accessor source=\"#" + id + "-a\" count=\"" +
           std::to_string(width == 0 ? 0 : values.size() / width) + "\" stride=\"" +
           std::to_string(width) + "\">" + paramXml + "</accessor></technique_common></source>";
}

// A geometry "g" with the positions and the primitive groups `groups`
// (whose inputs name "#g-v" for VERTEX and "#g-uv" for TEXCOORD).
inline std::string colladaTestGeometry(const std::vector<double>& positions,
                                       const std::string& groups,
                                       const std::vector<double>& uv = {},
                                       const std::string& id = "g") {
    std::string mesh = colladaTestSource(id + "-p", "X Y Z", positions);
    if (!uv.empty())
        mesh += colladaTestSource(id + "-uv", "S T", uv);
    mesh += "<vertices id=\"" + id + "-v\"><input semantic=\"POSITION\" source=\"#" + id +
            "-p\"/></vertices>" + groups;
    return "<geometry id=\"" + id + "\"><mesh>" + mesh + "</mesh></geometry>";
}

// A scene of one node instancing geometry "g" with the material binding of
// symbol "m" to material `material` (none when empty).
inline std::string colladaTestScene(const std::string& nodeContent, const std::string& material = "") {
    std::string bind;
    if (!material.empty())
        bind = "<bind_material><technique_common><instance_material symbol=\"m\" target=\"#" +
               material + "\"/></technique_common></bind_material>";
    return "<library_visual_scenes><visual_scene id=\"s\"><node id=\"n\" name=\"node\">" +
           nodeContent + "<instance_geometry url=\"#g\">" + bind +
           "</instance_geometry></node></visual_scene></library_visual_scenes>"
           "<scene><instance_visual_scene url=\"#s\"/></scene>";
}

// A small PNG picture.
inline void writeColladaTestPng(const std::string& path) {
    QxImageBuffer image(4, 2);
    image.fillRect(0, 0, 3, 1, 200, 100, 50);
    writeImageFile(path, image, QxGrayImage(), false);
}

// A progress window's session that answers the clip choice.
class ColladaTestSession : public QxProgressSession {
public:
    explicit ColladaTestSession(int answer) : answer_(answer) {}
    QxFileProgressSink& sink() override { return sink_; }
    void run(std::function<void()> start, std::function<void()>) override { start(); }
    void finish() override {}
    int chooseAnimationClip(const std::vector<std::u16string>& clipIds) override {
        asked.push_back(clipIds);
        return answer_;
    }
    std::vector<std::vector<std::u16string>> asked;

private:
    struct NullSink : QxFileProgressSink {
        void setText(const std::u16string&) override {}
        void setProgress(int) override {}
    } sink_;
    int answer_;
};

// One read of a document in the folder, into a batch of its own.
class ColladaReadRun : public ExchangeReadRun {
public:
    bool read(const std::string& document, const std::string& name = "scene.dae") {
        write(name, document);
        return readFile(name);
    }

    bool readFile(const std::string& name) {
        clearBatch();
        batch.hasDocumentBox = hasDocumentBox;
        std::copy(std::begin(documentBox), std::end(documentBox), batch.documentBox);
        QxFileReadContext context = this->context(folder.file(name), progress, reportErrors);
        context.session = session;
        return colladaImportScene(context);
    }

    void write(const std::string& name, const std::string& text) const {
        std::ofstream out(folder.file(name), std::ios::binary | std::ios::trunc);
        out << text;
    }

    // The read error, with or without its cause.
    bool failedWithMessage() const {
        return messages.size() == 1 && messages[0].text.starts_with(colladaReadErrorMessage);
    }
    // The budget's refusal.
    bool refusedByBudget() const {
        return messages.size() == 1 && messages[0].text == readBudgetMessage(batch.budget) &&
               messages[0].warning;
    }

    template <class T>
    std::vector<T*> figuresOf() const {
        std::vector<T*> out;
        for (const auto& f : batch.figures)
            if (auto* t = dynamic_cast<T*>(f.get()))
                out.push_back(t);
        return out;
    }
    std::vector<Qx3DPoint> points(QxModelFigure* f) const {
        std::vector<Qx3DPoint> out;
        f->getVertices(out);
        return out;
    }

    QxFileProgressSink* progress = nullptr;
    QxProgressSession* session = nullptr;
    bool reportErrors = true;
    bool hasDocumentBox = false;
    double documentBox[6] = {0, 0, 0, 0, 0, 0};
};
