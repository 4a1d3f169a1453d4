// libFuzzer target: what another process hands over, as UTF-16 units, read back and planned as a drop.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/paths/dropped.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::wstring text;
    for (std::size_t i = 0; i + 1 < size; i += 2) text += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    const std::optional<std::vector<std::wstring>> paths = orvane::SplitHandOver(text);
    if (!paths) return 0;
    // What was taken is exactly what was sent.
    if (orvane::JoinHandOver(*paths) != text) std::abort();

    // Each path, as a file, a folder or missing, becomes one step or one skip; the steps keep the paths.
    std::vector<orvane::DroppedItem> items;
    for (std::size_t i = 0; i < paths->size(); ++i)
        items.push_back({(*paths)[i], static_cast<orvane::PathKind>((*paths)[i].size() % 3)});
    const orvane::DropPlan plan = orvane::PlanDrop(items);
    if (plan.steps.size() + plan.skipped.Count() != paths->size()) std::abort();
    if (plan.skipped.Named().size() > orvane::SkipReport::kNamed) std::abort();
    for (const orvane::DropStep& step : plan.steps) {
        if (step.path.empty() || orvane::ShapeProblem(step.path)) std::abort();
    }
    return 0;
}
