/*
 * Runs the job in order: the source path is read first because the target name is built from it
 * and the stem. When no name can be made, the Failure is thrown before CopyWhole runs, so nothing
 * is written.
 */
#include "win/job.hpp"

#include "core/handoff.hpp"
#include "win/handoff_file.hpp"
#include "win/tessil_failure.hpp"

namespace tessil {

CopyOutcome RunJob(const std::wstring& handoff_file, const std::wstring& target_stem, CopyOptions options) {
    const std::wstring source = ReadSourcePath(handoff_file);
    std::optional<std::wstring> target = TargetPath(target_stem, source);
    if (!target) {
        ThrowFailure(Exit::kHandoffBad,
                     L"Le chemin écrit dans le fichier de transfert ne donne pas de nom de copie.",
                     handoff_file,
                     L"Les quatre derniers caractères de « " + source +
                         L" » contiennent « : », qui n'entre pas "
                         L"dans un nom de fichier.");
    }
    return CopyWhole(source, *target, options);
}

}  // namespace tessil
