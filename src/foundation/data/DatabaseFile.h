// The database file under a record store: a component beside (or referenced by) a DataManager, which
// opens it when the store wakes; it owns the open engine::sql::Database for the run.
//
// A writable file (the save) lives in the data folder and is never replaced: when it is missing it is
// copied from `shippedFile` if one is given, else created empty. A read-only file is a working copy of
// a database shipped with the game, replaced whenever the shipped file differs from it. Before a file
// is used it is checked while only reading it, so that a file that is not a database, or is damaged,
// fails with a DataFileError and is left byte for byte as it was. Every file takes the lock of its data
// folder first, which refuses a second copy of the game.
#pragma once

#include "engine/scene/Component.h"
#include "engine/sql/Database.h"

#include <filesystem>
#include <memory>
#include <optional>

class DataFolderLock;

class DatabaseFile final : public engine::Component {
public:
    /// The database as shipped in the assets; may be empty for the save.
    std::filesystem::path shippedFile;
    /// The file opened, in the data folder.
    std::filesystem::path workingFile;
    bool readOnly = false;

    ~DatabaseFile() override;

    /// Prepares and opens the file; does nothing when it is open. Throws DataFileError.
    void Open();
    bool IsOpen() const { return database.has_value(); }
    /// The open database; throws when it is not open.
    engine::sql::Database& Database();

private:
    void PrepareWorkingCopy();

    std::shared_ptr<DataFolderLock> lock;
    std::optional<engine::sql::Database> database;
};
