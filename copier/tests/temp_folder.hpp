// A fresh folder under the system's temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <string>
#include <string_view>

namespace tessil::test {

class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::wstring& path() const { return path_; }
    std::wstring operator/(std::wstring_view name) const { return path_ + L"\\" + std::wstring(name); }

private:
    std::wstring path_;
};

void WriteBytes(const std::wstring& path, std::string_view bytes);
// The whole content; "<missing>" when the file cannot be opened.
std::string ReadBytes(const std::wstring& path);
bool Exists(const std::wstring& path);
void SetReadOnly(const std::wstring& path, bool read_only);
// Names of the entries of a folder, "." and ".." left out.
std::wstring ListNames(const std::wstring& folder);
// Removes a folder and everything in it, read-only files included.
void RemoveTree(const std::wstring& path);

}  // namespace tessil::test
