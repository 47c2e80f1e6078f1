/*
 * Keeps one file under a data folder and leaves its content to callbacks. Saving writes the layout
 * version and the callback's output to memory, wraps both in a SecureFile container and then
 * replaces the file; loading undoes these steps and hands the reader to the load callback. The
 * path fields are derived together in Place, for the constructor and Move alike. Load, Save and
 * Reset need the callbacks and therefore refuse to run after Dispose.
 */
#include "game/save/StorageFile.h"

#include <stdexcept>

#include "game/save/BinaryStream.h"
#include "game/save/SaveErrors.h"
#include "game/save/SecureFile.h"
#include "game/save/StoragePath.h"

namespace game {
namespace {

// An empty sub path is accepted, an empty file name is not. Nothing is changed here, so Move can
// call it before touching its state.
void CheckLocation(const std::string& aSubPath, const std::string& aFileName) {
    if (PathExt::ContainsInvalidPathChars(aSubPath))
        throw ArgumentError("Argument contains illegal characters.", "aSubPath");
    if (aFileName.empty()) throw ArgumentError("Argument cannot be null or empty.", "aFileName");
    if (PathExt::ContainsInvalidFileNameChars(aFileName))
        throw ArgumentError("Argument contains illegal characters.", "aFileName");
}

}  // namespace

StorageFile::StorageFile(std::string aPersistentDataPath, const std::string& aSubPath, const std::string& aFileName,
                         std::int32_t aDataLayoutVersion, LoadMethod aLoadMethod, SaveMethod aSaveMethod,
                         SaveMethod aResetMethod, eng::FileSystem& aFileSystem)
    : m_PersistentDataPath(std::move(aPersistentDataPath)),
      m_DataLayoutVersion(aDataLayoutVersion),
      m_OnLoad(std::move(aLoadMethod)),
      m_OnSave(std::move(aSaveMethod)),
      m_OnReset(std::move(aResetMethod)),
      mFileSystem(aFileSystem) {
    CheckLocation(aSubPath, aFileName);
    if (aDataLayoutVersion < 0)
        throw ArgumentError("Argument must be greater than or equal to 0. (value " +
                                std::to_string(aDataLayoutVersion) + ")",
                            "aDataLayoutVersion");
    // Load and save callbacks are required. The reset callback may be missing, which matters only
    // when Reset is called.
    if (!m_OnLoad) throw ArgumentError("Value cannot be null.", "aLoadMethod");
    if (!m_OnSave) throw ArgumentError("Value cannot be null.", "aSaveMethod");
    Place(aSubPath, aFileName);
}

void StorageFile::Place(const std::string& aSubPath, const std::string& aFileName) {
    m_SubPath = PathExt::Sanitize(aSubPath);
    // An empty sub path means the data folder itself (a bare "/" would point at the root).
    m_FullPath = Path::Combine(m_PersistentDataPath, m_SubPath == "/" ? "" : m_SubPath);
    // The closing slash marks the last segment as a folder before the directory name is taken from
    // the path.
    if (m_FullPath.empty() || m_FullPath.back() != '/') m_FullPath += '/';
    m_FullPathDir = Path::GetDirectoryName(m_FullPath);
    m_FileName = aFileName;
    m_FullPathFile = Path::Combine(m_FullPath, aFileName);
}

void StorageFile::CheckNotDisposed() const {
    if (m_disposedValue) throw std::logic_error("the storage file has been disposed");
}

std::size_t StorageFile::Load() {
    CheckNotDisposed();
    if (!mFileSystem.Exists(m_FullPathFile)) throw SerializationException("File not found (" + m_FullPathFile + ").");
    const std::vector<std::uint8_t> file = mFileSystem.ReadAll(m_FullPathFile);
    // Errors from the container, such as a wrong pass key, reach the caller as they are; only
    // failures in the callback are wrapped below.
    const std::vector<std::uint8_t> plain = SecureFile::ReadSecureFile(mPasskey, file);
    BinaryReader reader(plain, mRecordTypes);
    const std::int32_t version = reader.ReadInt32();
    // The file's version replaces the one given at construction, before the callback runs and even
    // if it then fails. A later Save writes this version.
    m_DataLayoutVersion = version;
    try {
        m_OnLoad(*this, reader, version);
    } catch (const std::exception&) {
        throw SerializationException("Error in OnLoad(StorageFile, BinaryReader, int) delegate.",
                                     std::current_exception());
    }
    // The size of the stored container, not of the plain content.
    return file.size();
}

std::size_t StorageFile::Save() {
    CheckNotDisposed();
    return InternalSave(m_OnSave, "OnSave");
}

std::size_t StorageFile::Reset() {
    CheckNotDisposed();
    // Checked before anything is written, so the existing file survives a call without a reset
    // method.
    if (!m_OnReset)
        throw ArgumentError("No reset method was given at construction of StorageFile object.", "aResetMethod");
    InternalSave(m_OnReset, "OnReset");
    // Reading the new file back brings the owner's state in line with it through the load
    // callback.
    return Load();
}

std::size_t StorageFile::InternalSave(const SaveMethod& aWriteMethod, const char* aWriteMethodName) {
    if (!mFileSystem.IsDirectory(m_FullPathDir)) mFileSystem.CreateDirectories(m_FullPathDir);
    const std::int32_t capacity = m_GetSaveSizeInBytes ? m_GetSaveSizeInBytes(*this) : 1024;
    // A negative size would turn into a huge number in the cast, so anything below 1 becomes 0.
    BinaryWriter writer(capacity > 0 ? static_cast<std::size_t>(capacity) : 0);
    // Comes ahead of the callback's data because Load reads it first to tell the load callback
    // which layout follows.
    writer.WriteInt32(m_DataLayoutVersion);
    try {
        aWriteMethod(*this, writer);
    } catch (const std::exception&) {
        throw SerializationException(std::string("Error in ") + aWriteMethodName +
                                         "(StorageFile, BinaryWriter) delegate.",
                                     std::current_exception());
    }
    // The whole container is built before the file is touched: a failure here
    // (such as encryption without a pass key) leaves the previous file as it was.
    const std::vector<std::uint8_t> container = SecureFile::WriteSecureFile(m_Encrypted, mPasskey, writer.Data());
    mFileSystem.WriteAtomic(m_FullPathFile, container);
    return container.size();
}

bool StorageFile::Exists() const { return mFileSystem.Exists(m_FullPathFile); }

void StorageFile::Delete() { mFileSystem.Delete(m_FullPathFile); }

void StorageFile::Move(const std::string& aNewSubPath, const std::string& aNewFileName) {
    CheckLocation(aNewSubPath, aNewFileName);
    // Copies are needed because Place overwrites these fields.
    const std::string oldSubPath = m_SubPath, oldFileName = m_FileName, oldFile = m_FullPathFile;
    Place(aNewSubPath, aNewFileName);
    const std::string destination = m_FullPathFile;
    // With no file yet, the move just redirects the handle, and the next Save writes to the new
    // place.
    if (!mFileSystem.Exists(oldFile)) return;
    try {
        mFileSystem.Move(oldFile, destination);
    } catch (...) {
        Place(oldSubPath, oldFileName);  // the handle stays where the file is
        throw;
    }
}

// May be called repeatedly. It drops the callbacks, and with them whatever they hold, but neither
// saves nor deletes the file.
void StorageFile::Dispose() {
    if (m_disposedValue) return;
    m_OnLoad = nullptr;
    m_OnSave = nullptr;
    m_OnReset = nullptr;
    m_GetSaveSizeInBytes = nullptr;
    m_disposedValue = true;
}

}  // namespace game
