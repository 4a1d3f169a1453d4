// The bytes of one append, completed once the file's last bytes are known.
#include "core/list/appended_lines.hpp"

namespace orvane {

std::string_view LineEndToComplete(std::string_view file_tail) {
    if (file_tail.empty() || file_tail.back() == '\n') return {};
    if (file_tail.back() == '\r') return "\n";
    return kLineEnd;
}

std::string_view AppendedLines::Completed(std::string_view file_tail) {
    if (lines_ == 0) return {};
    const std::string_view lead = LineEndToComplete(file_tail);
    const std::size_t at = kLineEnd.size() - lead.size();
    bytes_.replace(at, lead.size(), lead);
    return std::string_view(bytes_).substr(at);
}

}  // namespace orvane
