/*
 * Turns the hand-off file into one wide source path, or throws a Failure. Chunks of the file go to
 * a HandoffReader until it asks for no more or the file ends, and the handle is then closed. The
 * reader's error is checked before its item is taken, and an item in the ANSI code page is decoded
 * here. An empty or overlong path is refused last, whatever the encoding.
 */
#include "win/handoff_file.hpp"

#include <windows.h>

#include <vector>

#include "core/handoff.hpp"
#include "win/file_handle.hpp"
#include "win/tessil_failure.hpp"

namespace tessil {

namespace {

constexpr DWORD kChunk = 64 * 1024;

const wchar_t kBadText[] = L"Le chemin écrit dans le fichier de transfert n'est pas un texte valide.";

// Asks for the length first, then converts into a string of that size. The byte count is passed
// explicitly, so no terminating null is counted. MB_ERR_INVALID_CHARS makes an undecodable byte
// fail instead of being replaced.
std::wstring DecodeAnsi(const std::string& bytes, const std::wstring& handoff_path) {
    // MultiByteToWideChar fails on a zero size, which would report a blank item as bad text; the
    // caller has its own message for an empty path.
    if (bytes.empty()) return L"";
    const int size = static_cast<int>(bytes.size());
    int length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length == 0) ThrowLastError(Exit::kHandoffBad, kBadText, handoff_path);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, text.data(), length);
    return text;
}

}  // namespace

std::wstring ReadSourcePath(const std::wstring& handoff_path) {
    HandoffReader reader(kMaxPathChars);
    {
        UniqueHandle file(CreateFileW(handoff_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!file)
            ThrowLastError(Exit::kHandoffUnread, L"Impossible d'ouvrir le fichier de transfert.",
                           handoff_path);
        std::vector<char> chunk(kChunk);
        for (;;) {
            DWORD got = 0;
            if (!ReadFile(file.get(), chunk.data(), kChunk, &got, nullptr)) {
                ThrowLastError(Exit::kHandoffUnread, L"Impossible de lire le fichier de transfert.",
                               handoff_path);
            }
            if (got == 0 || reader.Feed(std::string_view(chunk.data(), got))) break;
        }
        reader.End();
    }  // closed before anything is copied

    // ThrowFailure never returns, so the cases that call it need no break.
    switch (reader.error()) {
        case ItemError::TooLong:
            ThrowFailure(Exit::kHandoffBad, L"Le chemin écrit dans le fichier de transfert est trop long.",
                         handoff_path, L"Il dépasse la longueur maximale d'un chemin Windows.");
        case ItemError::HasNul:
            ThrowFailure(Exit::kHandoffBad, L"Le chemin écrit dans le fichier de transfert n'est pas valide.",
                         handoff_path, L"Il contient un caractère nul.");
        case ItemError::BadText:
            ThrowFailure(Exit::kHandoffBad, kBadText, handoff_path,
                         L"Le fichier commence par une marque d'ordre des octets Unicode, mais son texte "
                         L"n'est pas de l'Unicode valide dans ce codage.");
        case ItemError::None:
            break;
    }
    // wchar_t is a UTF-16 unit on Windows.
    std::wstring path = reader.encoding() == Encoding::Ansi
                            ? DecodeAnsi(reader.ansi_item(), handoff_path)
                            : std::wstring(reader.unicode_item().begin(), reader.unicode_item().end());
    if (path.empty()) {
        ThrowFailure(Exit::kHandoffBad, L"Le fichier de transfert ne donne aucun chemin de fichier à copier.",
                     handoff_path, L"Il est vide, ou sa première ligne est blanche.");
    }
    // Counted after decoding, in UTF-16 units: 32767 passes, 32768 is refused.
    if (path.size() > kMaxPathChars) {
        ThrowFailure(Exit::kHandoffBad, L"Le chemin écrit dans le fichier de transfert est trop long.",
                     handoff_path, L"Il dépasse la longueur maximale d'un chemin Windows.");
    }
    return path;
}

}  // namespace tessil
