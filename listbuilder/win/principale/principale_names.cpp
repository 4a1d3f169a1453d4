// What a screen reader hears for each of Principale's working controls that takes the focus, and for the
// status bar. Drive1 and Dir1 stand under Label2 but after it in the tab order, so the platform would not
// take their name from it: they carry it themselves.
#include <oleacc.h>

#include "core/window/spoken.hpp"
#include "win/controls/accessible.hpp"
#include "win/principale/principale.hpp"

namespace orvane {

namespace {

std::wstring WindowText(HWND control) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)), L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()) + 1)));
    return text;
}

}  // namespace

void Principale::NameControls() {
    // A control that could not be named (short of memory) reads as the platform names it: nothing to report,
    // and the others are named all the same.
    const auto name = [](HWND control, long role, std::function<std::wstring()> spoken) {
        static_cast<void>(GiveAccessibleName(control, role, std::move(spoken)));
    };
    name(text1_, ROLE_SYSTEM_TEXT, [this] { return SpokenText(WindowText(text1_)); });
    name(text2_, ROLE_SYSTEM_TEXT, [this] { return SpokenText(WindowText(text2_)); });
    name(command1_, ROLE_SYSTEM_PUSHBUTTON, [this] { return WithoutAccessKeys(WindowText(command1_)); });
    const auto label2 = [this] { return SpokenText(WindowText(label2_)); };
    name(drive1_.hwnd(), ROLE_SYSTEM_COMBOBOX, label2);
    name(dir1_.hwnd(), ROLE_SYSTEM_LIST, label2);
    // Read as the news it shows, as a status bar's single part is.
    name(status_, ROLE_SYSTEM_STATUSBAR, [this] { return WindowText(status_); });
    // A column reads the names it shows, one per line, and nothing when it shows none.
    for (const PictureBox* column : {&picture1_, &picture2_, &picture3_, &picture4_}) {
        name(column->hwnd(), ROLE_SYSTEM_STATICTEXT, [column] {
            std::vector<std::wstring_view> lines;
            for (const PictureBox::Line& line : column->Lines()) lines.push_back(line.text);
            return SpokenLines(lines);
        });
    }
}

}  // namespace orvane
