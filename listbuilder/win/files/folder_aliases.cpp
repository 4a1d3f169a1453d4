// The listing of a folder with aliases and ids, and the lines of paths the code page cannot hold.
#include "win/files/folder_aliases.hpp"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "core/paths/folder_listing.hpp"
#include "win/base/unique_handle.hpp"
#include "win/files/list_file.hpp"

namespace orvane {

namespace {

// Large enough that a folder of thousands of entries comes in a few calls.
constexpr std::size_t kListingBuffer = 64 * 1024;

struct FileId {
    DWORD volume;
    std::uint64_t index;
    bool operator==(const FileId&) const = default;
};

std::optional<FileId> IdOf(const std::wstring& path) {
    // No access asked and every sharing allowed: a file that others hold open can still be told apart.
    UniqueHandle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file || !GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
    return FileId{info.dwVolumeSerialNumber,
                  (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::optional<std::wstring> ShortPath(const std::wstring& path) {
    DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::wstring short_path(size, L'\0');
    DWORD length = GetShortPathNameW(path.c_str(), short_path.data(), size);
    if (length == 0 || length >= size) return std::nullopt;
    short_path.resize(length);
    return short_path;
}

bool Holds(std::wstring_view text, UINT code_page) {
    return InCodePageExact(text, code_page).has_value();
}

// The folder's short path, when the code page holds it and it opens the same folder.
std::optional<std::wstring> ShortFolder(const std::wstring& folder, UINT code_page) {
    std::optional<std::wstring> short_folder = ShortPath(folder);
    if (!short_folder || !Holds(*short_folder, code_page) || !SameFile(folder, *short_folder))
        return std::nullopt;
    return short_folder;
}

// A path's folder ("c:\" for a drive's root) and its last name, as they are split from the full path.
std::pair<std::wstring_view, std::wstring_view> Split(const PathParts& path) {
    if (path.folder.empty()) {
        const std::wstring_view full = path.name;
        const std::size_t slash = full.rfind(L'\\');
        if (slash == std::wstring_view::npos) return {std::wstring_view(), full};
        const bool root = slash == 2 && full[1] == L':';
        return {full.substr(0, root ? slash + 1 : slash), full.substr(slash + 1)};
    }
    // A name checked as a name holds no backslash: the last one of the full path is the one before it.
    const std::wstring_view folder = path.folder;
    const std::size_t slash = folder.back() == L'\\' ? folder.size() - 1 : folder.size();
    const bool root = slash == 2 && folder[1] == L':';
    return {folder.substr(0, root ? slash + 1 : slash), path.name};
}

std::wstring FullPath(const PathParts& path) {
    return path.folder.empty() ? std::wstring(path.name) : PathIn(path.folder, path.name);
}

struct FolderPaths {
    std::wstring folder;
    std::vector<std::size_t> paths;  // indexes into the paths given
};

// The lines of the paths of one folder that the code page cannot hold as they are: each the path's short
// name, as GetShortPathNameW gives it (the folder's short path, the file's short name), where that opens the
// very same file.
// False when progress asked to stop.
bool FolderLines(const FolderPaths& group, const std::function<PathParts(std::size_t)>& paths, UINT code_page,
                 PathLines& lines, const CheckProgress& progress, std::size_t& checked, std::size_t of) {
    const std::optional<std::wstring> folder = ShortFolder(group.folder, code_page);
    std::optional<std::string> folder_bytes;
    if (folder) folder_bytes = InCodePageExact(PathIn(*folder, L""), code_page);
    if (!folder_bytes) {
        checked += group.paths.size();
        return !progress || progress(checked, of);
    }
    lines.AddFolder(std::move(*folder_bytes));
    std::vector<WantedName> wanted;
    wanted.reserve(group.paths.size());
    for (const std::size_t i : group.paths) wanted.push_back({Split(paths(i)).second, false});
    // Without a listing no short name can be told safe: an empty one refuses them all.
    FolderListing listing;
    // The entries of a dropped folder are mostly the names asked, with "." and "..": room for them at once
    // rather than grown by doubling.
    listing.entries.reserve(group.paths.size() + 2);
    bool stopped = false;
    const DWORD listed = ListFolder(group.folder, listing, [&] {
        stopped = progress && !progress(checked, of);
        return !stopped;
    });
    if (stopped) return false;
    if (listed != 0) listing.entries.clear();
    const AliasPlan plan = ChooseAliases(
        listing.entries, wanted, [code_page](std::wstring_view alias) { return Holds(alias, code_page); });
    std::vector<WantedName>().swap(wanted);

    // Each shared alias opened once: the file it names, or nothing.
    std::vector<std::optional<FileId>> opened(plan.groups.size());
    std::vector<bool> done(plan.groups.size(), false);
    for (std::size_t k = 0; k < group.paths.size(); ++k) {
        // Asked at each: an open under Wine scans the folder, and a big one takes minutes.
        if (progress && !progress(++checked, of)) return false;
        const AliasChoice& choice = plan.choices[k];
        std::wstring_view name;
        switch (choice.way) {
            case AliasChoice::Way::kAsIs:
                name = listing.entries[choice.entry].name;
                break;
            case AliasChoice::Way::kAlias:
                name = listing.entries[choice.entry].alias;
                break;
            case AliasChoice::Way::kOpen: {
                const FolderEntry& entry = listing.entries[choice.entry];
                const std::wstring alias_path = PathIn(*folder, entry.alias);
                if (!done[choice.group]) {
                    opened[choice.group] = IdOf(alias_path);
                    done[choice.group] = true;
                }
                // A file system that gives no ids in its listings: this file's own open tells.
                const bool same = entry.id != 0 ? opened[choice.group] == FileId{listing.volume, entry.id}
                                                : SameFile(FullPath(paths(group.paths[k])), alias_path);
                if (same) name = entry.alias;
                break;
            }
            case AliasChoice::Way::kRefused:
                break;
        }
        if (name.empty()) continue;
        if (const std::optional<std::string> bytes = InCodePageExact(name, code_page))
            lines.Set(group.paths[k], true, *bytes);
    }
    return !progress || progress(checked, of);
}

// Room for names in the listing's blocks of text.
constexpr std::size_t kTextBlock = 16 * 1024;

}  // namespace

bool SameFile(const std::wstring& a, const std::wstring& b) {
    const std::optional<FileId> id_a = IdOf(a);
    return id_a && id_a == IdOf(b);
}

DWORD ListFolder(const std::wstring& folder, FolderListing& listing, const std::function<bool()>& going_on) {
    // Emptied, its room kept: a caller may have made room for the entries it expects.
    listing.entries.clear();
    listing.text.clear();
    listing.volume = 0;
    UniqueHandle handle(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!handle || !GetFileInformationByHandle(handle.get(), &info)) return GetLastError();
    listing.volume = info.dwVolumeSerialNumber;
    // FILE_ID_BOTH_DIR_INFO holds 64-bit fields: the buffer is aligned for them.
    std::vector<std::uint64_t> buffer(kListingBuffer / sizeof(std::uint64_t));
    FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
    wchar_t* free = nullptr;
    std::size_t room = 0;
    while (GetFileInformationByHandleEx(handle.get(), kind, buffer.data(),
                                        static_cast<DWORD>(buffer.size() * sizeof(std::uint64_t)))) {
        kind = FileIdBothDirectoryInfo;
        if (going_on && !going_on()) return ERROR_CANCELLED;
        const auto* at = reinterpret_cast<const unsigned char*>(buffer.data());
        for (;;) {
            const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
            const std::wstring_view name(entry->FileName, entry->FileNameLength / sizeof(WCHAR));
            const std::wstring_view alias(entry->ShortName,
                                          static_cast<std::size_t>(entry->ShortNameLength) / sizeof(WCHAR));
            if (name.size() + alias.size() > room) {
                room = std::max(kTextBlock, name.size() + alias.size());
                listing.text.push_back(std::make_unique<wchar_t[]>(room));
                free = listing.text.back().get();
            }
            std::copy(name.begin(), name.end(), free);
            std::copy(alias.begin(), alias.end(), free + name.size());
            listing.entries.push_back({std::wstring_view(free, name.size()),
                                       std::wstring_view(free + name.size(), alias.size()),
                                       static_cast<std::uint64_t>(entry->FileId.QuadPart)});
            free += name.size() + alias.size();
            room -= name.size() + alias.size();
            if (entry->NextEntryOffset == 0) break;
            at += entry->NextEntryOffset;
        }
    }
    const DWORD error = GetLastError();
    return error == ERROR_NO_MORE_FILES ? 0 : error;
}

std::optional<PathLines::Pieces> PathLines::Of(std::size_t path) const {
    const Line& line = lines_[path];
    if (line.folder == kNoLine) return std::nullopt;
    return Pieces{line.folder == kWhole ? std::string_view() : std::string_view(folders_[line.folder]),
                  std::string_view(names_).substr(line.at, line.size)};
}

void PathLines::Set(std::size_t path, bool in_folder, std::string_view name) {
    lines_[path] = {in_folder ? static_cast<std::uint32_t>(folders_.size() - 1) : kWhole,
                    static_cast<std::uint32_t>(names_.size()), static_cast<std::uint32_t>(name.size())};
    names_.append(name);
}

PathLines LinesFor(std::size_t count, const std::function<PathParts(std::size_t)>& paths, UINT code_page,
                   const CheckProgress& progress) {
    PathLines lines(count);
    std::vector<FolderPaths> folders;
    std::unordered_map<std::wstring, std::size_t> folder_of;
    for (std::size_t i = 0; i < count; ++i) {
        const PathParts path = paths(i);
        if (const std::optional<std::string> bytes = InCodePageExact(FullPath(path), code_page)) {
            lines.Set(i, false, *bytes);
            continue;
        }
        std::wstring folder(Split(path).first);
        if (folder.empty()) continue;
        auto [it, fresh] = folder_of.emplace(folder, folders.size());
        if (fresh) folders.push_back({std::move(folder), {}});
        folders[it->second].paths.push_back(i);
    }
    std::size_t of = 0;
    for (const FolderPaths& group : folders) of += group.paths.size();
    std::size_t checked = 0;
    for (const FolderPaths& group : folders) {
        if (!FolderLines(group, paths, code_page, lines, progress, checked, of)) break;
    }
    return lines;
}

}  // namespace orvane
