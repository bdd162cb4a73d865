// CP932 conversions over one iconv converter per thread and direction.

#include "exchange/common/QxCodePageText.h"

#include "geometry/QxTextConversion.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>

namespace {

constexpr char16_t kReplacementCharacter = u'\uFFFD';

// One iconv descriptor, closed with its owner.
class QxIconvHandle {
public:
    // A failed iconv_open is not reported here; callers ask valid() and fall back to ASCII.
    QxIconvHandle(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    QxIconvHandle(const QxIconvHandle&) = delete;
    QxIconvHandle& operator=(const QxIconvHandle&) = delete;
    ~QxIconvHandle() {
        if (valid())
            iconv_close(handle_);
    }
    // iconv_open signals failure with -1 cast to the handle type, not with null.
    bool valid() const {
        return handle_ != reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1));
    }
    iconv_t get() const { return handle_; }
    // Back to the initial shift state.
    void reset() const {
        if (valid())
            iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    }

private:
    iconv_t handle_;
};

// A descriptor carries conversion state, so threads cannot share one. It is opened on a thread's
// first call and closed when the thread ends; a failed opening is remembered for that thread too.
const QxIconvHandle& codePageToWide() {
    thread_local QxIconvHandle handle("UTF-16LE", "CP932");
    return handle;
}

const QxIconvHandle& wideToCodePage() {
    // Naming the byte order keeps iconv from treating a leading byte order mark as a signal.
    thread_local QxIconvHandle handle("CP932", "UTF-16LE");
    return handle;
}

// Joins byte pairs low byte first, so 0x42 0x30 becomes U+3042. The casts to unsigned char stop
// bytes from 0x80 up from spreading their sign into the high half.
void appendLittleEndianUnits(std::u16string& out, const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i + 1 < count; i += 2)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            (static_cast<unsigned char>(bytes[i + 1]) << 8)));
}

} // namespace

std::u16string multiByteToWide(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    const QxIconvHandle& converter = codePageToWide();
    if (!converter.valid()) {
        // No CP932 table: ASCII passes, anything else is unknown.
        for (char c : bytes)
            out.push_back(static_cast<unsigned char>(c) < 0x80 ? static_cast<char16_t>(c)
                                                               : kReplacementCharacter);
        return out;
    }
    // The converter outlives the call, so state left by an earlier text must go first.
    converter.reset();
    char buffer[1024];
    std::size_t position = 0;
    while (position < bytes.size()) {
        char* in = const_cast<char*>(bytes.data() + position);
        std::size_t inLeft = bytes.size() - position;
        char* outPointer = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter.get(), &in, &inLeft, &outPointer, &outLeft);
        // errno is saved at once, because appending below may allocate and change it.
        const int error = errno;
        appendLittleEndianUnits(out, buffer, static_cast<std::size_t>(outPointer - buffer));
        // iconv stops at the byte it cannot take and lowers inLeft by what it used. For the bytes
        // 0x41 0x81, "A" is written and position becomes 1; the lone lead byte then gives U+FFFD
        // and position 2 ends the loop.
        position = bytes.size() - inLeft;
        if (result != static_cast<std::size_t>(-1))
            continue;
        // A full buffer is no error: its content is already appended, and the next round resumes
        // at position.
        if (error == E2BIG)
            continue;
        // EILSEQ (no character starts here) or EINVAL (a lead byte cut off by
        // the end): the byte is replaced and the conversion goes on after it.
        out.push_back(kReplacementCharacter);
        ++position;
        converter.reset();
    }
    return out;
}

std::optional<std::string> wideToMultiByte(std::u16string_view text) {
    // Unpaired surrogates have no form in any code page.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return std::nullopt;
            // Steps over the low half of a valid pair, which would otherwise be refused as
            // unpaired.
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return std::nullopt;
        }
    }
    std::string units;
    units.reserve(text.size() * 2);
    for (char16_t c : text) {
        // Bytes are split low first to match UTF-16LE whatever the machine's own order.
        units.push_back(static_cast<char>(c & 0xFF));
        units.push_back(static_cast<char>(c >> 8));
    }
    std::string out;
    out.reserve(text.size() * 2);
    const QxIconvHandle& converter = wideToCodePage();
    if (!converter.valid()) {
        for (char16_t c : text) {
            // Without a table the text is refused rather than filled with replacements, as the
            // reading direction does.
            if (c >= 0x80)
                return std::nullopt;
            out.push_back(static_cast<char>(c));
        }
        return out;
    }
    converter.reset();
    char buffer[1024];
    char* in = units.data();
    std::size_t inLeft = units.size();
    while (inLeft > 0) {
        // in and inLeft carry over between rounds, so after E2BIG only the output buffer starts
        // afresh.
        char* outPointer = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter.get(), &in, &inLeft, &outPointer, &outLeft);
        const int error = errno;
        out.append(buffer, static_cast<std::size_t>(outPointer - buffer));
        // Any other error drops the whole text, including the part already converted; the caller
        // never gets a partial result.
        if (result == static_cast<std::size_t>(-1) && error != E2BIG) {
            converter.reset();
            return std::nullopt;
        }
        if (result != static_cast<std::size_t>(-1) && result > 0) {
            // glibc counts irreversible (substituted) conversions here.
            converter.reset();
            return std::nullopt;
        }
    }
    // Flush any shift state (CP932 has none; kept for completeness).
    char* outPointer = buffer;
    std::size_t outLeft = sizeof buffer;
    iconv(converter.get(), nullptr, nullptr, &outPointer, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPointer - buffer));
    return out;
}

// UTF-8 has to be tried first: its multi-byte sequences often also decode as CP932, into wrong
// characters, while the strict form of UTF-8 seldom fits CP932 text.
std::u16string decodeUtf8OrCodePage(std::string_view bytes) {
    if (std::optional<std::u16string> wide = convertToWide(bytes))
        return std::move(*wide);
    return multiByteToWide(bytes);
}
