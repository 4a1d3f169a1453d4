#include "driver.hpp"

#include <thread>
#include <vector>

namespace e2e {

std::wstring WinPath(const char* unix_path) {
    std::wstring path = L"Z:";
    for (const char* p = unix_path; *p != '\0'; ++p) path += *p == '/' ? L'\\' : static_cast<wchar_t>(*p);
    return path;
}

bool WaitUntil(const std::function<bool()>& cond, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!cond()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

Process Process::Start(const std::wstring& exe, const std::wstring& command_line) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::vector<wchar_t> line(command_line.begin(), command_line.end());
    line.push_back(L'\0');
    if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        return Process(nullptr, 0);
    }
    CloseHandle(pi.hThread);
    return Process(pi.hProcess, pi.dwProcessId);
}

Process::Process(Process&& other) noexcept : process_(other.process_), id_(other.id_) {
    other.process_ = nullptr;
}

Process::~Process() {
    if (process_ == nullptr) return;
    if (Running()) {
        TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
}

bool Process::Running() const {
    return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

DWORD Process::WaitExit(std::chrono::milliseconds limit) const {
    if (process_ == nullptr) return STILL_ACTIVE;
    if (WaitForSingleObject(process_, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0)
        return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_, &code);
    return code;
}

namespace {

struct FindQuery {
    DWORD pid;
    const wchar_t* class_name;
    const wchar_t* caption;
    HWND found = nullptr;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM param) {
    auto* query = reinterpret_cast<FindQuery*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != query->pid || !IsWindowVisible(window)) return TRUE;
    wchar_t name[256];
    if (query->class_name != nullptr &&
        (GetClassNameW(window, name, 256) == 0 || wcscmp(name, query->class_name) != 0)) {
        return TRUE;
    }
    if (query->caption != nullptr && TextOf(window) != query->caption) return TRUE;
    query->found = window;
    return FALSE;
}

}  // namespace

HWND WaitForWindow(DWORD pid, const wchar_t* class_name, const wchar_t* caption,
                   std::chrono::milliseconds limit) {
    FindQuery query{pid, class_name, caption};
    WaitUntil(
        [&] {
            EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&query));
            return query.found != nullptr;
        },
        limit);
    return query.found;
}

std::wstring TextOf(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return L"";
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 2000, &copied);
    text.resize(copied);
    return text;
}

namespace {

struct ChildQuery {
    const wchar_t* class_name;
    std::wstring texts;
};

BOOL CALLBACK CollectChild(HWND window, LPARAM param) {
    auto* query = reinterpret_cast<ChildQuery*>(param);
    wchar_t name[256];
    if (GetClassNameW(window, name, 256) != 0 && _wcsicmp(name, query->class_name) == 0) {
        if (!query->texts.empty()) query->texts += L'\n';
        query->texts += TextOf(window);
    }
    return TRUE;
}

}  // namespace

std::wstring ChildTexts(HWND parent, const wchar_t* class_name) {
    ChildQuery query{class_name, L""};
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&query));
    return query.texts;
}

}  // namespace e2e
