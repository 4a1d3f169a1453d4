/*
 * Keeps one pending question per row, by row number: Want adds or replaces it, Ask copies those
 * still shown into a batch without removing them, and Answer removes those whose path matches.
 */
#include "core/list/state_questions.hpp"

#include <utility>

namespace orvane {

void StateQuestions::Want(std::size_t row, std::wstring path) {
    // A row that now holds another line is asked about that one.
    asked_.insert_or_assign(row, Asked{std::move(path), true});
}

std::vector<StateQuestions::Question> StateQuestions::Ask(const std::function<bool(std::size_t row)>& shown) {
    std::vector<Question> batch;
    for (auto it = asked_.begin(); it != asked_.end();) {
        if (!shown(it->first)) {
            it = asked_.erase(it);
            continue;
        }
        // Reading the flag clears it: a row sent again without a new Want goes out not fresh.
        batch.push_back({it->first, it->second.path, std::exchange(it->second.fresh, false)});
        ++it;
    }
    return batch;
}

std::vector<std::size_t> StateQuestions::Answer(const std::wstring& path) {
    std::vector<std::size_t> rows;
    for (auto it = asked_.begin(); it != asked_.end();) {
        if (it->second.path != path) {
            ++it;
            continue;
        }
        rows.push_back(it->first);
        it = asked_.erase(it);
    }
    return rows;
}

}  // namespace orvane
