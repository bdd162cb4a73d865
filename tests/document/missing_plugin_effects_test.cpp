// A document whose materials use plug-ins that are not installed: the open
// names them in one message and keeps their effects, so that the next save
// writes them back and they work again once the plug-ins are there.

#include "document/QxDocumentLoader.h"
#include "document/QxMaterialsChunk.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginRegistry.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace missing_plugin_effects_test {

// Builds materials whose effects carry just an identifier and raw bytes, writes them to a file and
// opens it while the plug-in registry is empty. The open must give a single message and keep each
// effect's bytes; a second save and open must then give the same effects again. Both rounds are
// compared with the same hand-written lists, so a loss in either one shows. The fixture empties
// the registry around each test, and without that an identifier registered elsewhere could be
// bound and the message would change.
std::unique_ptr<QxFunctionalMaterial> unboundEffect(const std::u16string& identifier,
                                                     std::vector<std::uint8_t> block) {
    auto effect = std::make_unique<QxFunctionalMaterial>();
    effect->identifier = identifier;
    effect->setParameterBlock(block.data(), static_cast<int>(block.size()));
    return effect;
}

// The identifiers and blocks of every effect of every material named `name`.
std::vector<std::pair<std::u16string, std::vector<std::uint8_t>>>
effectsOf(CMy3DViewDoc& document, const std::u16string& name) {
    std::vector<std::pair<std::u16string, std::vector<std::uint8_t>>> out;
    for (const QxMaterial* m : document.getMaterialList()) {
        // Matching by name lets the document hold further materials without disturbing the result.
        // If a name occurred twice, the effects of both would run together and the comparison
        // would fail.
        if (m->name != name)
            continue;
        for (int e = 0; e < m->getEffectCount(); ++e) {
            const QxFunctionalMaterial* effect = m->getEffect(e);
            // The bytes are copied out, so the result stays valid after the document is gone. An
            // effect of size 0 gives an empty vector.
            out.emplace_back(effect->identifier,
                             std::vector<std::uint8_t>(effect->data.get(),
                                                       effect->data.get() + effect->size));
        }
    }
    return out;
}

class MissingPluginEffectsTest : public DocumentFixture {
protected:
    void SetUp() override { QxPluginRegistry::instance().clear(); }
    void TearDown() override { QxPluginRegistry::instance().clear(); }
};

TEST_F(MissingPluginEffectsTest, OpenNamesThemOnceAndASaveWritesThemBack) {
    const std::string written = root.file("written.kme");
    {
        // This document lives in its own block and is destroyed before the open, so what is found
        // later can come from the file alone.
        CMy3DViewDoc source(root.file("other-autosave"));
        auto* glass = new QxMaterial(u"glass");
        glass->addEffect(unboundEffect(u"km.caustics", {1, 2, 3}));
        glass->addEffect(unboundEffect(u"km.frost", {4}));
        auto* metal = new QxMaterial(u"metal");
        // The identifier km.caustics is used a second time with a different block. The message
        // must still name it once, while each material keeps its own bytes.
        metal->addEffect(unboundEffect(u"km.caustics", {5, 6}));
        source.getMaterialList().push_back(glass);
        source.getMaterialList().push_back(metal);
        source.writeWholeDocument(written);
    }
    ASSERT_TRUE(openDocumentWithProgress(written, *document, true));
    // Fatal on a mismatch, because the next line indexes the first message.
    ASSERT_EQ(prompts.messages.size(), 1u);
    // Three effects but two distinct identifiers, listed in the order in which the materials first
    // use them.
    EXPECT_EQ(prompts.messages[0], missingPluginsMessage({u"km.caustics", u"km.frost"}));
    using Effects = std::vector<std::pair<std::u16string, std::vector<std::uint8_t>>>;
    const Effects glass{{u"km.caustics", {1, 2, 3}}, {u"km.frost", {4}}};
    const Effects metal{{u"km.caustics", {5, 6}}};
    EXPECT_EQ(effectsOf(*document, u"glass"), glass);
    EXPECT_EQ(effectsOf(*document, u"metal"), metal);

    // Saved without the plug-ins and opened again: nothing lost.
    const std::string saved = root.file("saved.kme");
    document->writeWholeDocument(saved);
    CMy3DViewDoc reopened(root.file("third-autosave"));
    ASSERT_TRUE(openDocumentWithProgress(saved, reopened, false));
    EXPECT_EQ(effectsOf(reopened, u"glass"), glass);
    EXPECT_EQ(effectsOf(reopened, u"metal"), metal);
}

} // namespace missing_plugin_effects_test
