// Keeps a second copy of the game off a data folder that one copy is using: a lock on the file
// "torvane.lock" in the folder, held for as long as anything of this process holds the lock object.
// Every database file of the folder takes it before it is read or replaced.
#pragma once

#include <filesystem>
#include <memory>

class DataFolderLock {
public:
    /// The folder's lock, shared with whatever else of this process holds it. Throws DataFileError
    /// naming the lock file when another process holds it or it cannot be made.
    static std::shared_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder);

    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    const std::filesystem::path& File() const { return file; }

private:
    DataFolderLock(std::filesystem::path file, int descriptor);

    std::filesystem::path file;
    int descriptor;
};
