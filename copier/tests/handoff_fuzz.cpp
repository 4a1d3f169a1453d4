// libFuzzer target: the hand-off parser on arbitrary bytes, fed whole and in pieces, with and without a
// byte-order mark.
#include "core/handoff.hpp"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Counted in bytes by the byte rule and in UTF-16 units for decoded text. At 300, short inputs can
// already go past it.
constexpr std::size_t kMax = 300;

// Aborts instead of using assert, so the checks also hold in builds with NDEBUG; libFuzzer takes
// the abort as a crash and saves the input.
void Check(bool condition) {
    if (!condition) std::abort();
}

void FuzzByteRule(std::string_view text, std::size_t cut) {
    tessil::ParsedItem whole = tessil::ReadFirstItem(text, kMax);
    Check(whole.bytes.size() <= kMax);
    Check(whole.error == tessil::ItemError::None || whole.bytes.empty());

    tessil::FirstItemReader split(kMax);
    // Feed returns true once the item has ended, and the rest is then not fed. cut must not exceed
    // text.size(), or substr throws.
    if (!split.Feed(text.substr(0, cut))) split.Feed(text.substr(cut));
    Check(split.item() == whole.bytes && split.error() == whole.error);
}

struct Outcome {
    tessil::Encoding encoding;
    tessil::ItemError error;
    std::string ansi;
    std::u16string unicode;
    bool operator==(const Outcome&) const = default;
};

// Needs cut1 <= cut2 <= text.size(). Passing the size for both puts the whole text in the first
// chunk and leaves nothing for the others.
Outcome Read(std::string_view text, std::size_t cut1, std::size_t cut2) {
    tessil::HandoffReader reader(kMax);
    if (!reader.Feed(text.substr(0, cut1)) && !reader.Feed(text.substr(cut1, cut2 - cut1)))
        reader.Feed(text.substr(cut2));
    reader.End();
    return {reader.encoding(), reader.error(), reader.ansi_item(), reader.unicode_item()};
}

void FuzzHandoff(std::string_view text, std::size_t cut1, std::size_t cut2) {
    const Outcome whole = Read(text, text.size(), text.size());
    Check(Read(text, cut1, cut2) == whole);  // chunks may be cut anywhere, inside the mark too
    if (whole.error != tessil::ItemError::None) Check(whole.ansi.empty() && whole.unicode.empty());

    switch (whole.encoding) {
        case tessil::Encoding::Ansi: {
            // Without a mark, exactly the byte rule of before.
            tessil::ParsedItem bytes = tessil::ReadFirstItem(text, 2 * kMax);
            Check(whole.ansi == bytes.bytes && whole.error == bytes.error);
            Check(whole.unicode.empty());
            break;
        }
        case tessil::Encoding::Utf8: {
            Check(text.substr(0, 3) == "\xEF\xBB\xBF");
            Check(whole.ansi.empty());
            // The byte rule on what follows the mark, then decoded.
            const tessil::ParsedItem bytes = tessil::ReadFirstItem(text.substr(3), 3 * kMax);
            // Success of the byte rule does not settle the result: 301 letters 'a' fit in 900
            // bytes but make 301 units, over the limit of 300, and malformed UTF-8 shows only on
            // decoding. So the errors are compared only where the byte rule fails too.
            if (whole.error == tessil::ItemError::None) {
                Check(bytes.error == tessil::ItemError::None &&
                      tessil::DecodeUtf8(bytes.bytes) == whole.unicode);
            } else if (bytes.error != tessil::ItemError::None) {
                Check(whole.error == bytes.error);
            }
            [[fallthrough]];
        }
        case tessil::Encoding::Utf16Le:
        case tessil::Encoding::Utf16Be:
            Check(whole.ansi.empty());
            Check(whole.unicode.size() <= kMax);
            Check(tessil::IsValidUtf16(whole.unicode));
            for (char16_t c : whole.unicode) Check(c != 0 && c != '\r' && c != '\n');
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // The remainders keep 0 <= cut1 <= cut2 <= size. With size 10, first byte 25 and last byte 20,
    // cut1 = 25 % 11 = 3 and cut2 = 3 + 20 % 8 = 7. An empty input has no byte to take a cut from.
    const std::size_t cut1 = size == 0 ? 0 : data[0] % (size + 1);
    const std::size_t cut2 = size == 0 ? 0 : cut1 + data[size - 1] % (size - cut1 + 1);
    FuzzByteRule(text, cut1);
    FuzzHandoff(text, cut1, cut2);
    // The same bytes behind each mark, so the fuzzer need not find the marks itself.
    for (std::string_view mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
        const std::string marked = std::string(mark) + std::string(text);
        // The cuts still fit, since the marked text is longer; a cut of 1 now falls inside the
        // mark.
        FuzzHandoff(marked, cut1, cut2);
    }
    return 0;
}
