// The rows whose states the list window asked of its worker and was not told yet. A batch is sent each time
// rows are drawn; a row stays asked until its answer is taken or it is no longer shown, so that a batch never
// loses the questions, nor the answers, of an earlier one whose rows are still on screen.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orvane {

class StateQuestions {
public:
    struct Question {
        std::size_t row;
        std::wstring path;
        bool fresh;  // drawn since the last batch: looked at again, even if it was looked at already
        bool operator==(const Question&) const = default;
    };
    // A row drawn, holding path: asked in the next batch.
    void Want(std::size_t row, std::wstring path);
    // The batch for the worker: every row still asked and still shown, in the order of the rows, those drawn
    // since the last batch fresh. Those no longer shown are asked no more.
    std::vector<Question> Ask(const std::function<bool(std::size_t row)>& shown);
    // The worker's answer for path: the rows asked about it, asked no more.
    std::vector<std::size_t> Answer(const std::wstring& path);
    bool empty() const { return asked_.empty(); }

private:
    struct Asked {
        std::wstring path;
        bool fresh;
    };
    std::map<std::size_t, Asked> asked_;
};

}  // namespace orvane
