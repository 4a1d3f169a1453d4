// libFuzzer target: the hand-off parser on arbitrary bytes, fed whole and in two pieces.
#include "core/handoff.hpp"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr std::size_t kMax = 300;
    tessil::ParsedItem whole = tessil::ReadFirstItem(text, kMax);
    if (whole.bytes.size() > kMax) std::abort();
    if (whole.error != tessil::FirstItemReader::Error::None && !whole.bytes.empty()) std::abort();

    tessil::FirstItemReader split(kMax);
    std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    if (!split.Feed(text.substr(0, cut))) split.Feed(text.substr(cut));
    if (split.item() != whole.bytes || split.error() != whole.error) std::abort();
    return 0;
}
