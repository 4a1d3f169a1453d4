// libFuzzer target: any bytes read as a list file (its lines checked against a plain split), saved, read
// again, placed as saved, changed and undone.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/list/list_lines.hpp"
#include "core/list/slideshow_list.hpp"
#include "tests/latin1_list.hpp"

namespace {

using orvane::test::Latin1;
using orvane::test::Texts;

// The lines of an ANSI file split a byte at a time, each byte the Latin-1 letter of its value.
std::vector<std::wstring> PlainLines(const std::string& file) {
    std::vector<std::wstring> lines;
    std::wstring line;
    for (std::size_t i = 0; i < file.size(); ++i) {
        const char c = file[i];
        if (c != '\r' && c != '\n') {
            line.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
            continue;
        }
        lines.push_back(line);
        line.clear();
        if (c == '\r' && i + 1 < file.size() && file[i + 1] == '\n') ++i;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// A list placed as saved (Saved) is the list its bytes read.
void PlacedAsRead(orvane::SlideshowList list) {
    orvane::SerializedList written = orvane::Serialize(list, Latin1);
    const std::string bytes = written.bytes;
    list.Saved(std::move(written));
    const orvane::SlideshowList read = orvane::ReadList(bytes, nullptr);
    if (list.file_bytes() != bytes || Texts(list) != Texts(read) || list.encoding() != read.encoding() ||
        list.line_ends_repaired() != read.line_ends_repaired() || list.modified())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    orvane::SlideshowList list = orvane::ReadList(file, nullptr);
    const std::vector<std::wstring> texts = Texts(list);
    if (list.encoding() == orvane::ListEncoding::kAnsi && texts != PlainLines(file)) std::abort();
    PlacedAsRead(list);

    // Every state can be told, and a duplicate points up the list.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const orvane::LineCheck check = list.StateOf(i);
        if (check.state == orvane::LineState::kDuplicateOf && check.duplicate_of >= i) std::abort();
    }

    // What a save writes reads back as the same lines, needing no repair, and saves again to the same bytes;
    // an ANSI file that needed none is written back byte for byte.
    const orvane::SerializedList saved = orvane::Serialize(list, Latin1);
    orvane::SlideshowList again = orvane::ReadList(saved.bytes, nullptr);
    // Only a Unicode list's first line, written in ANSI, can start with what reads as a byte-order mark.
    if (again.encoding() != orvane::ListEncoding::kAnsi) {
        if (list.encoding() == orvane::ListEncoding::kAnsi) std::abort();
    } else {
        if (again.line_ends_repaired()) std::abort();
        std::vector<std::wstring> kept;
        for (std::size_t i = 0, next = 0; i < texts.size(); ++i) {
            if (next < saved.unwritable.size() && saved.unwritable[next] == i) {
                ++next;
                continue;
            }
            kept.push_back(texts[i]);
        }
        if (Texts(again) != kept) std::abort();
        if (orvane::Serialize(again, Latin1).bytes != saved.bytes) std::abort();
    }
    if (list.encoding() == orvane::ListEncoding::kAnsi && !list.line_ends_repaired() && saved.bytes != file)
        std::abort();

    // Lines appended are found as appended, whatever the last line's end.
    const std::string grown = file + std::string(orvane::LineEndToComplete(file)) + "c:\\x.jpg\r\n";
    const std::optional<std::string_view> appended = orvane::AppendedSince(file, grown);
    if (!appended || *appended != "c:\\x.jpg\r\n") std::abort();

    // Changes chosen by the bytes themselves, each undone back to the list read.
    if (list.size() > 0) {
        const std::size_t a = data[0] % list.size();
        const std::size_t b = data[size - 1] % (list.size() + 1);
        (void)list.MoveUp({a, b});
        (void)list.MoveDown({b});
        (void)list.MoveTo({a}, b);
        (void)list.Remove({b, a});
        (void)list.RemoveDuplicates();
        PlacedAsRead(list);
        while (list.CanUndo()) (void)list.Undo();
        if (Texts(list) != texts || list.modified()) std::abort();
    }
    return 0;
}
