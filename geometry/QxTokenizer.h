#pragma once
// Splits wide texts into tokens at any of a set of delimiter characters. The
// text readers use it to split lines into fields. It keeps no state between
// calls, so tokenizations may interleave and run on any thread.

#include <string>
#include <string_view>
#include <vector>

class QxStringTokenizer {
public:
    // The delimiter set ends at the first zero character, if any.
    explicit QxStringTokenizer(std::u16string_view delimiters);
    virtual ~QxStringTokenizer() = default;

    const std::u16string& delimiters() const noexcept { return delimiters_; }
    bool isDelimiter(char16_t c) const noexcept;

private:
    std::u16string delimiters_;
};

// Appends every maximal run of non-delimiter characters of text, in order;
// runs of delimiters give no empty tokens. The text ends at its first zero
// character, as a zero-terminated line would. An empty text adds nothing.
void splitString(std::u16string_view text, const QxStringTokenizer& tokenizer,
                 std::vector<std::u16string>& tokens);

// The same on a zero-terminated buffer, which is left unchanged.
void tokenizeString(const char16_t* buffer, std::vector<std::u16string>& tokens,
                    const QxStringTokenizer& tokenizer);
