// The append on a disk that really fills up: the file is cut back to what it held, or removed if it was new.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/list_test_files.hpp"
#include "win/files/list_file.hpp"

namespace orvane {
namespace {

using test::Exists;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// The small tmpfs the test fixture mounted, as Wine sees it through drive Z:.
std::wstring SmallDisk() {
    std::string unix_path = LIST_SMALL_DISK;
    std::wstring path = L"Z:";
    for (char c : unix_path) path.push_back(c == '/' ? L'\\' : static_cast<wchar_t>(c));
    return path;
}

// Writes to a new file until the disk takes no more. Returns the bytes written.
std::size_t FillDisk(const std::wstring& path) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    std::string chunk(4096, 'x');
    std::size_t total = 0;
    for (DWORD size : {4096u, 1u}) {
        DWORD written = 0;
        while (WriteFile(file, chunk.data(), size, &written, nullptr) && written == size) total += written;
        total += written;
    }
    CloseHandle(file);
    return total;
}

class DiskFull : public testing::Test {
protected:
    void SetUp() override {
        if (!Exists(SmallDisk() + L"\\mounted")) {
            GTEST_SKIP() << "no small tmpfs mounted (mounting needs root or CAP_SYS_ADMIN)";
        }
        folder_.emplace(SmallDisk());
        ASSERT_TRUE(folder_->ok());
    }

    std::vector<std::wstring> ManyLines() {
        std::vector<std::wstring> lines;
        for (int i = 0; i < 200; ++i)
            lines.push_back(L"c:\\images\\" + std::wstring(180, L'a') + std::to_wstring(i));
        return lines;
    }

    std::optional<TempFolder> folder_;
};

TEST_F(DiskFull, ExistingFileCutBackAndUsableAfter) {
    std::wstring list = *folder_ / L"diaporama.ima";
    const std::string before = "c:\\a.jpg\r\nc:\\b.jpg";  // unended: the CR LF put first goes as well
    ASSERT_TRUE(WriteBytes(list, before));
    std::wstring filler = *folder_ / L"filler";
    ASSERT_GT(FillDisk(filler), 0u);

    // Far more than the slack in the list file's last page: the disk fills in the middle of the write. The
    // real WriteFile, watched, to be sure part of the operation did reach the file before the failure.
    std::size_t reached = 0;
    AppendResult result =
        AppendLines(list, ManyLines(), [&reached](HANDLE file, const char* data, DWORD size, DWORD* written) {
            BOOL ok = WriteFile(file, data, size, written, nullptr);
            reached += *written;
            return ok;
        });
    ASSERT_TRUE(result.failure);
    EXPECT_GT(reached, 0u);
    EXPECT_EQ(result.failure->code, static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(ReadBytes(list), before);

    ASSERT_TRUE(DeleteFileW(filler.c_str()));
    ASSERT_FALSE(AppendLines(list, std::vector<std::wstring>{L"c:\\c.jpg"}).failure);
    EXPECT_EQ(ReadBytes(list), before + "\r\nc:\\c.jpg\r\n");
}

TEST_F(DiskFull, NewFileNotLeftBehind) {
    std::wstring list = *folder_ / L"diaporama.ima";
    std::wstring filler = *folder_ / L"filler";
    ASSERT_GT(FillDisk(filler), 0u);
    AppendResult result = AppendLines(list, ManyLines());
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->code, static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_FALSE(Exists(list));
}

}  // namespace
}  // namespace orvane
