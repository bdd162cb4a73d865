// The work words a subdivision step saves: every word reads back as it was
// appended, whether all are equal (kept as one value), the first differing
// one comes second, in the middle or last; reset empties the words.
#include "figures/sdiv/QxSDivSavedMarks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void expectWords(const std::vector<std::int32_t>& words, bool listed) {
    QxSDivSavedMarks saved;
    saved.expect(words.size());
    for (const std::int32_t w : words) {
        saved.push_back(w);
    }
    ASSERT_EQ(saved.size(), words.size());
    EXPECT_EQ(saved.listed(), listed);
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(saved[i], words[i]) << "word " << i;
    }
}

TEST(SDivSavedMarks, EqualWordsReadBackWithoutAList) {
    expectWords(std::vector<std::int32_t>(1000, 0), false);
    expectWords(std::vector<std::int32_t>(1000, -7), false);
    expectWords({42}, false);
}

TEST(SDivSavedMarks, AWordThatDiffersKeepsEveryWordBeforeAndAfterIt) {
    for (const std::size_t at : {std::size_t{1}, std::size_t{500}, std::size_t{999}}) {
        SCOPED_TRACE(at);
        std::vector<std::int32_t> words(1000, 3);
        words[at] = 4;
        expectWords(words, true);
        for (std::size_t i = at; i < words.size(); ++i) {
            words[i] = static_cast<std::int32_t>(i) - 20;
        }
        expectWords(words, true);
    }
}

TEST(SDivSavedMarks, MoreWordsThanExpectedAndResetStartOver) {
    QxSDivSavedMarks saved;
    saved.expect(2);
    for (std::int32_t w = 0; w < 100; ++w) {
        saved.push_back(w);
    }
    for (std::size_t i = 0; i < 100; ++i) {
        EXPECT_EQ(saved[i], static_cast<std::int32_t>(i));
    }
    saved.reset();
    EXPECT_EQ(saved.size(), 0u);
    EXPECT_FALSE(saved.listed());
    saved.push_back(9);
    saved.push_back(9);
    EXPECT_FALSE(saved.listed());
    EXPECT_EQ(saved[1], 9);
}

} // namespace
