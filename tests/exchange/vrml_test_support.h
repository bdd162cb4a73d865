#pragma once
// Helpers of the VRML reader tests: a parse context over a text held in
// memory, and a parse of a whole text into file-level records.

#include "exchange/vrml/QxVrmlNodeParser.h"
#include "exchange/vrml/QxVrmlParseContext.h"
#include "exchange/vrml/QxVrmlTokenizer.h"
#include "geometry/QxException.h"

#include <memory>
#include <string>
#include <vector>

struct VrmlTextContext {
    explicit VrmlTextContext(const std::string& text) { context.file.openText(text); }
    QxVrmlParseContext context;
};

// Every word of the text, parsed at file level as the reader does; the
// syntax error propagates.
inline std::vector<std::unique_ptr<QxVrmlNode>> parseVrmlText(QxVrmlParseContext& context) {
    std::vector<std::unique_ptr<QxVrmlNode>> nodes;
    std::string word;
    while (scanVrmlToken(context, word))
        if (auto node = parseVrmlNode(nullptr, word, context))
            nodes.push_back(std::move(node));
    return nodes;
}

inline bool isVrmlSyntaxError(const QxException<int>& e) {
    return e.code() == vrmlSyntaxErrorCode && e.message().empty();
}
