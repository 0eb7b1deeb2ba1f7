#include "foundation/data/DatabaseFile.h"

#include "foundation/data/DataFolderLock.h"
#include "foundation/data/DataType.h"

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

bool SameContents(const fs::path& a, const fs::path& b) {
    std::error_code error;
    if (fs::file_size(a, error) != fs::file_size(b, error) || error) {
        return false;
    }
    std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
    return std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(second));
}

// Through a file beside the target and a rename, so that a stop half way leaves the old file or the
// new one and never a part of one.
void CopyInto(const fs::path& from, const fs::path& to) {
    fs::path partial = to;
    partial += ".partial";
    std::error_code error;
    fs::copy_file(from, partial, fs::copy_options::overwrite_existing, error);
    if (!error) {
        fs::rename(partial, to, error);
    }
    if (error) {
        fs::remove(partial);
        throw DataFileError(to, "cannot copy " + from.string() + ": " + error.message());
    }
    fs::remove(fs::path(to).concat("-journal"), error);
}

// Only reads: opening read-only and checking every page never writes to the file.
void CheckReadOnly(const fs::path& file) {
    try {
        engine::sql::Database db(file, engine::sql::OpenMode::ReadOnly);
        auto verdict = db.Scalar<std::string>("PRAGMA integrity_check(1)");
        if (verdict != "ok") {
            throw DataFileError(file, "the database is damaged (" + verdict + ")");
        }
    } catch (const engine::sql::Error& error) {
        throw DataFileError(file, "not a readable database (" + error.Message() + ")");
    }
}

}  // namespace

DatabaseFile::~DatabaseFile() = default;

engine::sql::Database& DatabaseFile::Database() {
    if (!database) {
        throw DataFileError(workingFile, "the database is not open");
    }
    return *database;
}

void DatabaseFile::Open() {
    if (database) {
        return;
    }
    if (workingFile.empty()) {
        throw DataFileError(shippedFile, "no working file given for the database");
    }
    lock = DataFolderLock::Acquire(workingFile.parent_path());
    PrepareWorkingCopy();

    fs::path journal = fs::path(workingFile).concat("-journal");
    bool existed = fs::exists(workingFile);
    // A journal left by a run that stopped mid-write must be played back before the file can be
    // judged, and playing it back writes: that case is checked after opening.
    bool interrupted = !readOnly && existed && fs::exists(journal) && fs::file_size(journal) > 0;
    if (existed && !interrupted) {
        CheckReadOnly(workingFile);
    }
    try {
        database.emplace(workingFile,
                         readOnly ? engine::sql::OpenMode::ReadOnly : engine::sql::OpenMode::Create);
        if (interrupted) {
            auto verdict = database->Scalar<std::string>("PRAGMA integrity_check(1)");
            if (verdict != "ok") {
                database.reset();
                throw DataFileError(workingFile, "the database is damaged (" + verdict + ")");
            }
        }
    } catch (const engine::sql::Error& error) {
        database.reset();
        throw DataFileError(workingFile, "cannot open the database (" + error.Message() + ")");
    }
}

void DatabaseFile::PrepareWorkingCopy() {
    if (shippedFile.empty()) {
        if (readOnly && !fs::exists(workingFile)) {
            throw DataFileError(workingFile, "the database is missing");
        }
        return;
    }
    if (readOnly) {
        if (!fs::exists(shippedFile)) {
            throw DataFileError(shippedFile, "the shipped database is missing");
        }
        if (!fs::exists(workingFile) || !SameContents(shippedFile, workingFile)) {
            CheckReadOnly(shippedFile);
            CopyInto(shippedFile, workingFile);
        }
    } else if (!fs::exists(workingFile) && fs::exists(shippedFile)) {
        CopyInto(shippedFile, workingFile);
    }
}
