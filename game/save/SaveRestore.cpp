/*
 * Replaces the current save in three stages: read the chosen file, decode its bytes with the given
 * pass key, then move the current save aside and write the new one. The first two stages change
 * nothing on disk, so a file that fails them leaves the current save as it was.
 */
#include "game/save/SaveRestore.h"

#include <ostream>

#include "engine/core/FileSystem.h"
#include "game/save/SaveDump.h"
#include "game/save/SaveStore.h"

namespace game {

int RestoreSaveFile(const std::string& aFile, const std::string& aSaveFile, const std::optional<std::string>& aPassKey,
                    std::ostream& aOut, std::ostream& aErr) {
    eng::FileSystem& fs = eng::FileSystem::Native();
    std::vector<std::uint8_t> bytes;
    try {
        bytes = fs.ReadAll(aFile);
    } catch (const eng::FileError& e) {
        aErr << "error: " << aFile << " cannot be restored: " << e.what() << "\n";
        return RESTORE_UNREADABLE;
    }
    try {
        (void)ReadSaveBytes(bytes, aPassKey.value_or(""));
    } catch (const std::exception& e) {
        aErr << "error: " << aFile << " cannot be restored: it does not read with this install's pass key ("
             << SaveFailureKind(std::current_exception()) << ": " << DescribeFailure(e) << ")\n";
        return RESTORE_UNREADABLE;
    }
    try {
        std::string kept;
        // With no current save, kept stays empty, which skips both the move back and the message
        // about a kept copy.
        if (fs.Exists(aSaveFile)) kept = SaveStore::KeepAside(fs, aSaveFile, SaveStore::REPLACED_TAG);
        try {
            fs.CreateDirectories(eng::ParentPath(aSaveFile));
            fs.WriteAtomic(aSaveFile, bytes);
        } catch (...) {
            // The rethrow takes the write error to the outer handler, which reports it and returns
            // RESTORE_NOT_WRITTEN.
            if (!kept.empty()) (void)fs.MoveNew(kept, aSaveFile);  // the old save back where it was
            throw;
        }
        aOut << "restored " << aFile << " as " << aSaveFile;
        if (!kept.empty()) aOut << "; the previous save is kept as " << kept;
        aOut << "\n";
    } catch (const std::exception& e) {
        aErr << "error: the save could not be restored: " << e.what() << "\n";
        return RESTORE_NOT_WRITTEN;
    }
    return 0;
}

}  // namespace game
