#include "foundation/data/DataFolderLock.h"

#include "foundation/data/DataType.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

namespace {

struct Held {
    pid_t owner = 0;
    std::weak_ptr<DataFolderLock> lock;
};

// Record locks belong to the process and vanish when any descriptor of the file closes, so the
// process opens each lock file once and shares it. A forked child holds no lock of its parent's, so
// entries it inherited are not its own.
std::map<std::filesystem::path, Held>& HeldLocks() {
    static std::map<std::filesystem::path, Held> held;
    return held;
}

}  // namespace

std::shared_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::path file = std::filesystem::absolute(folder / "torvane.lock").lexically_normal();
    Held& held = HeldLocks()[file];
    if (held.owner == getpid()) {
        if (auto lock = held.lock.lock()) {
            return lock;
        }
    }
    int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        throw DataFileError(file, std::string("cannot create the lock file: ") + std::strerror(errno));
    }
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (fcntl(descriptor, F_SETLK, &whole) != 0) {
        int reason = errno;
        close(descriptor);
        if (reason == EACCES || reason == EAGAIN) {
            throw DataFileError(file, "another copy of the game is using the data folder " + folder.string());
        }
        throw DataFileError(file, std::string("cannot lock the data folder: ") + std::strerror(reason));
    }
    auto lock = std::shared_ptr<DataFolderLock>(new DataFolderLock(file, descriptor));
    held = {getpid(), lock};
    return lock;
}

DataFolderLock::DataFolderLock(std::filesystem::path file_, int descriptor_)
    : file(std::move(file_)), descriptor(descriptor_) {}

DataFolderLock::~DataFolderLock() {
    close(descriptor);
}
