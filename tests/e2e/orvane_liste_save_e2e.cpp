// "Enregistrer" of the window "Liste du diaporama", pressed by its access key while other programs write the
// list: an appender on the Unix side that ignores every share mode, a writer that makes the list with no
// sharing or holds it, a program that writes it in Unicode. The list ends as the old one or the new one, with
// each line others appended in it once, and nothing is left beside it.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/list/slideshow_list.hpp"
#include "list_test_files.hpp"
#include "orvane_liste_window.hpp"
#include "orvane_open_dialog.hpp"
#include "win/base/unique_handle.hpp"

namespace orvane_e2e {
namespace {

// The files beside the list that bear its name and more: a save's temporaries and what it left.
std::vector<std::wstring> BesideTheList() {
    std::vector<std::wstring> names;
    const std::wstring folder = kListFile.substr(0, kListFile.find_last_of(L'\\') + 1);
    const std::wstring prefix = L"diaporama.ima.";
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name.size() > prefix.size() &&
            CompareStringOrdinal(name.c_str(), static_cast<int>(prefix.size()), prefix.c_str(),
                                 static_cast<int>(prefix.size()), TRUE) == CSTR_EQUAL)
            names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

std::string Names(const std::vector<std::wstring>& names) {
    std::string text;
    for (const std::wstring& name : names) text += " [" + Utf8(name) + "]";
    return text;
}

class OrvaneListeSave : public OrvaneListeWindow {
protected:
    void Prepare() override {
        for (const wchar_t* name : {L"a.jpg", L"b.gif", L"c.jpg"}) {
            MakeFile(folder_ / name);
            lines_.push_back(e2e::InCodePage(folder_ / name, CP_ACP));
        }
    }
    // "Enregistrer" by its access key; the box that follows (lines kept, a failure, a question), if one comes
    // within limit.
    HWND Save(std::chrono::milliseconds limit) {
        if (!BackInFront()) return nullptr;
        PressAltKey('E');
        return WaitForBoxOwnedBy(process_->id(), liste_, limit);
    }
    // What the window's note says once a save told it, the note emptied first so that an earlier save's words
    // are not taken for it; nothing when the save told nothing there in time.
    std::optional<std::wstring> SaveTold(std::chrono::milliseconds limit) {
        const HWND note = Control(liste_, IDC_LISTE_NOTE);
        SendMessageW(note, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        if (!BackInFront()) return std::nullopt;
        PressAltKey('E');
        std::wstring said = Said(IDS_LISTE_SAVED_LINES, {L""});
        said = said.substr(0, said.find(L'\u00a0'));
        std::wstring text;
        if (!WaitUntil([&] { return (text = TextOf(note)).find(said) != std::wstring::npos; }, limit))
            return std::nullopt;
        return text;
    }
    static bool Says(const std::optional<std::wstring>& text, UINT id) {
        std::wstring said = Said(id, {L""});
        said.erase(0, said.find_first_not_of(L' '));
        return text && text->find(said.substr(0, 20)) != std::wstring::npos;
    }
    static std::wstring TextOfBox(HWND box) { return ChildTexts(box, L"Static"); }
    // Whether the box says the text of id, its inserts aside.
    static bool Tells(HWND box, UINT id) {
        std::wstring said = Said(id, {L""});
        said.erase(0, said.find_first_not_of(L' '));
        return box != nullptr && TextOfBox(box).find(said.substr(0, 20)) != std::wstring::npos;
    }
    static testing::AssertionResult Close(HWND box) {
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        if (WaitUntil([&] { return !IsWindow(box); })) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the box stayed";
    }

    std::vector<std::string> lines_;  // the window's three lines, as the list holds them
};

std::wstring NameOfLine(const std::string& line) {
    std::wstring text(line.begin(), line.end());
    return std::wstring(orvane::FileNameOf(text));
}

// The appender, on the Unix side: printf >> in a shell loop, which no share mode keeps out, until a
// stop file is made; then it writes how many lines it appended.
TEST_F(OrvaneListeSave, TenSavesBesideAnAppenderThatIgnoresSharingLoseNoLine) {
    const std::string read = lines_[0] + "\r\n" + lines_[1] + "\r\n" + lines_[2] + "\r\n";
    ASSERT_TRUE(orvane::test::WriteBytes(kListFile, read));
    Open();
    if (HasFatalFailure()) return;
    const std::wstring list = UnixPathOf(kListFile);
    const std::wstring unix_folder = UnixPathOf(folder_.path());
    if (list.empty() || unix_folder.empty()) GTEST_SKIP() << "no Unix side: Windows itself";
    const std::wstring stop = unix_folder + L"/stop";
    const std::wstring done = folder_ / L"done";
    ASSERT_EQ(RunUnix(L"i=0; while [ ! -e '" + stop +
                      L"' ] && [ $i -lt 20000 ]; do printf 'c:\\\\unix\\\\%d.jpg\\r\\n' $i >> '" + list +
                      L"'; i=$((i+1)); sleep 0.003; done; echo $i > '" + unix_folder + L"/done'"),
              0u);
    ASSERT_TRUE(WaitUntil([&] { return ListBytes().size() > read.size() + 100; }))
        << "the appender never ran";

    int kept = 0;
    for (int round = 0; round < 10; ++round) {
        const std::optional<std::wstring> told = SaveTold(5s);
        ASSERT_TRUE(told) << "round " << round << ": the save told nothing";
        if (!Says(told, IDS_LIST_APPENDED_KEPT) && !Says(told, IDS_LIST_APPENDED_KEPT_ONE)) continue;
        ++kept;
        EXPECT_TRUE(BesideTheList().empty()) << "round " << round << ":" << Names(BesideTheList());
    }
    EXPECT_GT(kept, 5) << "the saves met no appends";
    ASSERT_TRUE(orvane::test::WriteBytes(folder_ / L"stop", ""));
    ASSERT_TRUE(WaitUntil([&] { return orvane::test::ReadBytes(done).has_value(); }))
        << "the appender went on";
    const int appended = std::stoi(orvane::test::ReadBytes(done).value_or("0"));
    // The last lines came after the last save: one more takes them in.
    if (const HWND box = Save(3s)) {
        ASSERT_TRUE(Close(box));
    }
    ASSERT_TRUE(BackInFront());

    const std::string bytes = ListBytes();
    ASSERT_TRUE(bytes.starts_with(read)) << "the window's lines are not where they were";
    const std::vector<std::string> lines = orvane::test::LinesOf(bytes);
    std::map<std::string, int> seen;
    for (const std::string& line : lines) ++seen[line];
    for (const std::string& line : lines_) EXPECT_EQ(seen[line], 1) << line;
    for (int i = 0; i < appended; ++i) EXPECT_EQ(seen["c:\\unix\\" + std::to_string(i) + ".jpg"], 1) << i;
    EXPECT_EQ(lines.size(), 3u + appended);
    EXPECT_TRUE(BesideTheList().empty()) << Names(BesideTheList());
    // The window shows what the list holds, row for line.
    std::vector<std::wstring> names;
    for (const std::string& line : lines) names.push_back(NameOfLine(line));
    EXPECT_TRUE(WaitUntil([&] { return Shown() == names; }))
        << Shown().size() << " rows for " << names.size();
}

struct Writer {
    std::atomic<bool> stop{false};
    std::atomic<int> made{0};
    std::atomic<int> tries{0};
};

// Makes the list anew whenever its name is free, with no sharing and one line, and holds it 5 s.
DWORD WINAPI MakeListWhenFree(void* parameter) {
    auto* writer = static_cast<Writer*>(parameter);
    while (!writer->stop) {
        ++writer->tries;
        HANDLE file = CreateFileW(kListFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            ++writer->made;
            DWORD written = 0;
            WriteFile(file, "c:\\nouvelle.jpg\r\n", 17, &written, nullptr);
            Sleep(5000);
            CloseHandle(file);
        }
        Sleep(1);
    }
    return 0;
}

struct Holding {
    HANDLE held;
};

// Opens the list with no sharing, appends one line, and holds it 5 s.
DWORD WINAPI HoldList(void* parameter) {
    auto* holding = static_cast<Holding*>(parameter);
    HANDLE file = CreateFileW(kListFile.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    LARGE_INTEGER end{};
    SetFilePointerEx(file, end, nullptr, FILE_END);
    DWORD written = 0;
    WriteFile(file, "c:\\tenue.jpg\r\n", 14, &written, nullptr);
    SetEvent(holding->held);
    Sleep(5000);
    CloseHandle(file);
    return 0;
}

// A writer that makes the list with CREATE_NEW and no sharing never finds its name free during ten saves; one
// that holds the list 5 s makes the save fail, saying so, with its line in the list; the save after keeps it.
TEST_F(OrvaneListeSave, AWriterWithoutSharingNeverFindsTheNameFreeAndAHolderIsWaitedFor) {
    std::vector<std::string> order = lines_;
    const auto bytes_of = [](const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        return bytes;
    };
    ASSERT_TRUE(orvane::test::WriteBytes(kListFile, bytes_of(order)));
    Open();
    if (HasFatalFailure()) return;
    Writer writer;
    HANDLE thread = CreateThread(nullptr, 0, MakeListWhenFree, &writer, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(BackInFront());
        // The first row goes down one, and back up at the next round: each save writes another order.
        const bool down = round % 2 == 0;
        PressWith(VK_MENU, down ? VK_DOWN : VK_UP, true);
        std::swap(order[down ? 0 : 1], order[down ? 1 : 0]);
        std::vector<std::wstring> names;
        for (const std::string& line : order) names.push_back(NameOfLine(line));
        ASSERT_TRUE(WaitUntil([&] { return Shown() == names; }))
            << "round " << round << ": the move was lost";
        const HWND box = Save(0ms);
        EXPECT_EQ(box, nullptr) << Utf8(TextOfBox(box));
        EXPECT_TRUE(WaitUntil([&] { return ListBytes() == bytes_of(order); }))
            << "round " << round << ": " << ListBytes();
    }
    writer.stop = true;
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
    EXPECT_GT(writer.tries.load(), 10);
    EXPECT_EQ(writer.made.load(), 0) << "a save left the list's name free";
    EXPECT_TRUE(BesideTheList().empty()) << Names(BesideTheList());

    orvane::UniqueHandle held(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    Holding holding{held.get()};
    thread = CreateThread(nullptr, 0, HoldList, &holding, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(WaitForSingleObject(held.get(), 5000), WAIT_OBJECT_0);
    ASSERT_TRUE(BackInFront());
    PressWith(VK_MENU, VK_DOWN, true);
    std::swap(order[0], order[1]);
    HWND box = Save(4s);
    ASSERT_TRUE(Tells(box, IDS_LIST_SAVE_FAILED)) << "a held list was not told: " << Utf8(TextOfBox(box));
    ASSERT_TRUE(Close(box));
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    CloseHandle(thread);
    std::vector<std::string> before = order;
    std::swap(before[0], before[1]);
    EXPECT_EQ(ListBytes(), bytes_of(before) + "c:\\tenue.jpg\r\n")
        << "the list is not as the other program left it";
    EXPECT_TRUE(BesideTheList().empty()) << Names(BesideTheList());
    const std::optional<std::wstring> told = SaveTold(5s);
    ASSERT_TRUE(Says(told, IDS_LIST_APPENDED_KEPT_ONE)) << Utf8(told.value_or(L"nothing"));
    EXPECT_EQ(ListBytes(), bytes_of(order) + "c:\\tenue.jpg\r\n");
    EXPECT_TRUE(BesideTheList().empty()) << Names(BesideTheList());
}

// The window opened on no list; meanwhile another program writes one in UTF-16 with its mark: "Enregistrer"
// asks, and going on editing leaves that program's list as it wrote it.
TEST_F(OrvaneListeSave, AUnicodeListWrittenWhileTheWindowIsOpenIsAChangeAsked) {
    Open();
    if (HasFatalFailure()) return;
    const std::wstring text = folder_ / L"a.jpg\r\n" + folder_ / L"b.gif\r\n";
    std::string unicode = "\xff\xfe";
    for (wchar_t unit : text) {
        unicode += static_cast<char>(unit & 0xff);
        unicode += static_cast<char>(unit >> 8);
    }
    ASSERT_TRUE(orvane::test::WriteBytes(kListFile, unicode));
    const HWND box = Save(5s);
    ASSERT_NE(box, nullptr) << "saved without a word: " << ListBytes();
    const HWND go_on = ButtonOf(box, IDS_LISTE_ANSWER_GO_ON);
    ASSERT_NE(go_on, nullptr) << "not the question of a list changed on disk: " << Utf8(TextOfBox(box));
    ASSERT_TRUE(ClickAt(CentreOf(go_on)));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_EQ(ListBytes(), unicode);
    EXPECT_TRUE(BesideTheList().empty()) << Names(BesideTheList());
    EXPECT_TRUE(IsWindow(liste_));
}

}  // namespace
}  // namespace orvane_e2e
