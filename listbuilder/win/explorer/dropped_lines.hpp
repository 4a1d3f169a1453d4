// Paths from Explorer made into the list's lines by the rules of a drop on the main window (PlanDrop, a
// folder read as folder mode reads it with "Toutes les images"), and the reports of what was left out.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/paths/dropped.hpp"
#include "win/base/failure.hpp"
#include "win/files/list_append.hpp"

namespace orvane {

struct DroppedLines {
    std::vector<ListEntry> lines;
    // Refused for a name as given, by the append's own check; the file system was not asked of them.
    std::vector<RefusedPath> refused;
    SkipReport skipped;
    // The folders the lines name: a line's folder is a view of its step's path, so these live as long as the
    // lines do (a move of the vector keeps its elements in place).
    std::vector<DropStep> steps;
    // The reading was stopped: nothing else here is to be used.
    bool stopped = false;
};
// Called as the lines grow, with their count so far; an answer of false stops the reading.
using DropProgress = std::function<bool(std::size_t lines)>;
DroppedLines LinesOfDrop(std::vector<std::wstring> paths, const DropProgress& going_on = {},
                         DropOrder order = DropOrder::kByFolder);

// The subfolders of folder a folder added with its subfolders goes down into: those Explorer shows (hidden
// and system ones left out, as a folder's files are) that are no link elsewhere, which could lead back up;
// none when it cannot be listed.
std::vector<std::wstring> SubfoldersToAdd(const std::wstring& folder);

// Each line as one full path.
std::vector<std::wstring> FullPaths(const std::vector<ListEntry>& lines);

// How many were skipped, the first few by name and why, and how many more.
std::wstring SkippedText(const SkipReport& skipped);
// The modes' report of refused paths, naming only the first few of each reason in a large drop.
[[nodiscard]] Failure RefusedReport(const std::vector<RefusedPath>& refused, UINT code_page);

}  // namespace orvane
