#pragma once
// One save file below the persistent data folder: a layout version in front of
// a payload that the owner's callbacks read and write, inside a secure container.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/FileSystem.h"

namespace game {

class BinaryReader;
class BinaryWriter;
class RecordTypeRegistry;

class StorageFile {
public:
    using LoadMethod = std::function<void(StorageFile&, BinaryReader&, std::int32_t)>;
    using SaveMethod = std::function<void(StorageFile&, BinaryWriter&)>;
    using SizeMethod = std::function<std::int32_t(StorageFile&)>;

    // Checks the arguments (ArgumentError) and touches nothing on disk.
    StorageFile(std::string aPersistentDataPath, const std::string& aSubPath, const std::string& aFileName,
                std::int32_t aDataLayoutVersion, LoadMethod aLoadMethod, SaveMethod aSaveMethod,
                SaveMethod aResetMethod = {}, eng::FileSystem& aFileSystem = eng::FileSystem::Native());
    StorageFile(const StorageFile&) = delete;
    StorageFile& operator=(const StorageFile&) = delete;
    ~StorageFile() { Dispose(); }

    // Each returns the size of the file read or written. Failures of the file,
    // the container and the stream pass through; those of the callbacks come
    // wrapped in a SerializationException.
    std::size_t Load();
    std::size_t Save();
    std::size_t Reset();  // writes through the reset callback, then loads
    bool Exists() const;
    void Delete();
    void Move(const std::string& aNewSubPath, const std::string& aNewFileName);
    void Dispose();

    const std::string& SubPath() const { return m_SubPath; }
    const std::string& FileName() const { return m_FileName; }
    const std::string& FullPath() const { return m_FullPath; }
    const std::string& FullPathDir() const { return m_FullPathDir; }
    const std::string& FullPathFile() const { return m_FullPathFile; }
    std::int32_t DataLayoutVersion() const { return m_DataLayoutVersion; }
    void SetDataLayoutVersion(std::int32_t aVersion) { m_DataLayoutVersion = aVersion; }
    bool Encrypted() const { return m_Encrypted; }
    void SetEncrypted(bool aEncrypted) { m_Encrypted = aEncrypted; }
    bool CloudStored() const { return m_CloudStored; }
    void SetCloudStored(bool aCloudStored) { m_CloudStored = aCloudStored; }
    void SetPasskey(std::string aPasskey) { mPasskey = std::move(aPasskey); }
    void SetGetSaveSizeInBytes(SizeMethod aMethod) { m_GetSaveSizeInBytes = std::move(aMethod); }
    // The record types the load callback's reader can create.
    void SetRecordTypes(const RecordTypeRegistry* aRegistry) { mRecordTypes = aRegistry; }

private:
    std::size_t InternalSave(const SaveMethod& aWriteMethod, const char* aWriteMethodName);
    void CheckNotDisposed() const;
    void Place(const std::string& aSubPath, const std::string& aFileName);

    std::string m_PersistentDataPath;
    std::string m_SubPath;
    std::string m_FileName;
    std::string m_FullPath;
    std::string m_FullPathDir;
    std::string m_FullPathFile;
    std::int32_t m_DataLayoutVersion;
    bool m_Encrypted = true;
    bool m_CloudStored = true;
    LoadMethod m_OnLoad;
    SaveMethod m_OnSave;
    SaveMethod m_OnReset;
    SizeMethod m_GetSaveSizeInBytes;
    std::string mPasskey;  // never logged
    bool m_disposedValue = false;
    eng::FileSystem& mFileSystem;
    const RecordTypeRegistry* mRecordTypes = nullptr;
};

}  // namespace game
