/*
 * Drives a Database against real files: what lies in the folder during and after a write, what
 * each open mode permits, and which kind of Error a failure carries. The fixture gives each test
 * an empty folder, and File() builds paths inside it. Several tests open a database in an inner
 * block, so that its destructor closes the file before a second Database opens it. Failures are
 * checked through Error's kind and text rather than just by the fact that something was thrown.
 */
#include "engine/sql/Database.h"
#include "engine/sql/SqlFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace engine::sql {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Columns() ties column names to members, and Database uses it to create the table and to move
// rows in and out. An empty optional in text stands for NULL.
struct Variable {
    int id = 0;
    std::string name;
    float number = 0;
    std::optional<std::string> text;
    static constexpr auto Columns() {
        return std::tuple{Column("id", &Variable::id), Column("name", &Variable::name),
                          Column("number", &Variable::number), Column("text", &Variable::text)};
    }
};

using DatabaseFileTest = testing::SqlFixture;

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator promises no order, while ElementsAre compares position by position.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(DatabaseFileTest, CommittedSaveIsOneSelfContainedFile) {
    {
        Database db(File(), OpenMode::Create);
        db.CreateTable<Variable>("Variables");
        Transaction transaction = db.Begin();
        // The journal appears with the first change inside the transaction, so the insert has to
        // come before the folder is listed.
        db.Insert("Variables", Variable{1, "money", 250, std::nullopt});
        // The rollback journal lives beside the file only while a write is open.
        EXPECT_THAT(FilesIn(folder), ElementsAre("save.db", "save.db-journal"));
        transaction.Commit();
        EXPECT_THAT(FilesIn(folder), ElementsAre("save.db"));
        EXPECT_EQ(db.Scalar<std::string>("PRAGMA journal_mode"), "delete");
        // In SQLite 2 means FULL, which syncs to disk at the critical moments of a commit.
        EXPECT_EQ(db.Scalar<int>("PRAGMA synchronous"), 2);

        // Copied while still open, the file alone holds the save.
        std::filesystem::copy_file(File(), File("copy.db"));
    }
    Database copy(File("copy.db"), OpenMode::ReadOnly);
    auto money = copy.Find<Variable>("Variables", 1);
    // Stops the test here if the row is absent, since the next line dereferences the optional.
    ASSERT_TRUE(money);
    EXPECT_EQ(money->number, 250);
}

TEST_F(DatabaseFileTest, WriteAheadLogFileIsTurnedBackIntoOneFile) {
    {
        Database db(File(), OpenMode::Create);
        // SQLite records WAL mode in the file itself, so it would outlast this connection and
        // still hold on the next open.
        db.ExecuteScript("PRAGMA journal_mode = WAL; CREATE TABLE t (id INTEGER PRIMARY KEY)");
    }
    Database db(File(), OpenMode::ReadWrite);
    EXPECT_EQ(db.Scalar<std::string>("PRAGMA journal_mode"), "delete");
    db.Execute("INSERT INTO t VALUES (1)");
    // Listed while db is still open and after a write, when a WAL database would show its -wal and
    // -shm files as well.
    EXPECT_THAT(FilesIn(folder), ElementsAre("save.db"));
}

TEST_F(DatabaseFileTest, ReadOnlyDatabaseReadsButRefusesEveryWrite) {
    {
        Database db(File(), OpenMode::Create);
        db.CreateTable<Variable>("Variables");
        db.Insert("Variables", Variable{1, "money", 5, "abc"});
    }
    Database db(File(), OpenMode::ReadOnly);
    EXPECT_TRUE(db.IsReadOnly());
    EXPECT_EQ(db.All<Variable>("Variables").size(), 1u);
    // A transaction that just reads is permitted in this mode, and InTransaction hands back the
    // value the lambda returned.
    EXPECT_EQ(db.InTransaction([&] { return db.Scalar<std::string>("SELECT text FROM Variables"); }), "abc");

    // Runs one write and demands a ReadOnly error. ADD_FAILURE records the miss without throwing,
    // so the catch below can't swallow it and the remaining writes are still tried.
    auto expectRefused = [](auto write) {
        try {
            write();
            ADD_FAILURE() << "a write went through";
        } catch (const Error& error) {
            EXPECT_EQ(error.Kind(), ErrorKind::ReadOnly) << error.what();
        }
    };
    expectRefused([&] { db.Insert("Variables", Variable{2, "energy", 1, std::nullopt}); });
    expectRefused([&] { db.Update("Variables", Variable{1, "money", 6, std::nullopt}); });
    expectRefused([&] { db.DeleteById("Variables", 1); });
    expectRefused([&] { db.Execute("UPDATE Variables SET number = ?", 1); });
    expectRefused([&] { db.CreateTable<Variable>("More"); });
    // Here the error leaves through an open transaction, which is why the depth is checked for 0
    // at the end.
    expectRefused([&] { db.InTransaction([&] { db.InsertOrReplace("Variables", Variable{}); }); });
    EXPECT_EQ(db.Scalar<float>("SELECT number FROM Variables WHERE id = 1"), 5);
    EXPECT_EQ(db.TransactionDepth(), 0);
}

TEST_F(DatabaseFileTest, OpeningFailsClearlyForMissingFilesAndNonDatabases) {
    try {
        Database db(File("missing.db"), OpenMode::ReadWrite);
        FAIL() << "a missing file was opened";
    } catch (const Error& error) {
        EXPECT_EQ(error.Kind(), ErrorKind::CantOpen);
        EXPECT_THAT(error.what(), HasSubstr("missing.db"));
    }
    EXPECT_THROW(Database(File("missing.db"), OpenMode::ReadOnly), Error);
    // Neither of the two failed opens may leave an empty file behind; Create is the mode that
    // makes one.
    EXPECT_FALSE(std::filesystem::exists(File("missing.db")));

    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is opened as a database.
    std::ofstream(File("text.db")) << "this is not a database, only some text that is long enough to read";
    for (OpenMode mode : {OpenMode::ReadOnly, OpenMode::ReadWrite}) {
        try {
            // SQLite itself doesn't read the file until it is first needed, so for the constructor
            // to throw it has to touch the content while opening.
            Database db(File("text.db"), mode);
            ADD_FAILURE() << "a text file was opened";
        } catch (const Error& error) {
            EXPECT_EQ(error.Kind(), ErrorKind::Corrupt);
            EXPECT_THAT(error.what(), HasSubstr("text.db"));
        }
    }

    Database created(File("new.db"), OpenMode::Create);
    EXPECT_FALSE(created.IsReadOnly());
    EXPECT_TRUE(std::filesystem::exists(File("new.db")));
}

TEST_F(DatabaseFileTest, ErrorsCarryTheDatabaseMessageAndTheStatement) {
    Database db(File(), OpenMode::Create);
    try {
        db.Execute("SELECT * FROM nowhere WHERE id = ?", 1);
        FAIL();
    } catch (const Error& error) {
        EXPECT_EQ(error.Kind(), ErrorKind::Failed);
        // Message() is checked for the database's own text and Statement() for the SQL with its
        // placeholder unfilled; what() has to contain both.
        EXPECT_THAT(error.Message(), HasSubstr("no such table: nowhere"));
        EXPECT_EQ(error.Statement(), "SELECT * FROM nowhere WHERE id = ?");
        EXPECT_THAT(error.what(), HasSubstr("no such table: nowhere"));
        EXPECT_THAT(error.what(), HasSubstr("SELECT * FROM nowhere"));
    }

    auto expectUsage = [](auto call) {
        try {
            call();
            ADD_FAILURE() << "misuse went through";
        } catch (const Error& error) {
            EXPECT_EQ(error.Kind(), ErrorKind::Usage) << error.what();
        }
    };
    db.ExecuteScript("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)");
    // Four kinds of misuse follow: one value too few, one too many, a second statement after the
    // first, and text with no statement in it.
    expectUsage([&] { db.Execute("INSERT INTO t VALUES (?, ?)", 1); });
    expectUsage([&] { db.Execute("INSERT INTO t VALUES (?, ?)", 1, "a", "b"); });
    expectUsage([&] { db.Execute("INSERT INTO t VALUES (1, 'a'); DROP TABLE t"); });
    expectUsage([&] { db.Execute("  -- nothing"); });
    // A comment after the semicolon doesn't count as a second statement. The result is the number
    // of rows changed.
    EXPECT_EQ(db.Execute("INSERT INTO t VALUES (?, ?); -- a note", 1, "a"), 1);
    // The table is still there because the text containing DROP TABLE was refused.
    EXPECT_TRUE(db.HasTable("t"));
}

TEST_F(DatabaseFileTest, IntrospectionListsTablesAndDescribesColumns) {
    Database db(File(), OpenMode::Create);
    db.ExecuteScript(
        "CREATE TABLE Variables (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, number INTEGER, text TEXT);"
        "CREATE TABLE _db_info (name TEXT NOT NULL DEFAULT 'db_version', number INTEGER DEFAULT 0, text);"
        "CREATE TABLE Pairs (a INTEGER, b TEXT, PRIMARY KEY (b, a));"
        "INSERT INTO Variables (name) VALUES ('money');");
    // Tables come in order of creation. AUTOINCREMENT makes SQLite add its internal
    // sqlite_sequence table, which must not show up in the list.
    EXPECT_THAT(db.TableNames(), ElementsAre("Variables", "_db_info", "Pairs"));
    // The default is given as SQL source text, so the string keeps its quotes: 'db_version', not
    // db_version. A column declared without a type reports an empty one.
    EXPECT_THAT(db.TableInfo("_db_info"), ElementsAre(ColumnInfo{"name", "TEXT", true, "'db_version'", 0},
                                                      ColumnInfo{"number", "INTEGER", false, "0", 0},
                                                      ColumnInfo{"text", "", false, std::nullopt, 0}));
    // The last number is the column's place in the primary key, counted from 1, with 0 for columns
    // outside it. PRIMARY KEY (b, a) gives b 1 and a 2, although a is declared first.
    EXPECT_THAT(db.TableInfo("Pairs"), ElementsAre(ColumnInfo{"a", "INTEGER", false, std::nullopt, 2},
                                                   ColumnInfo{"b", "TEXT", false, std::nullopt, 1}));
    // An unknown table yields an empty list, not an error.
    EXPECT_TRUE(db.TableInfo("nowhere").empty());
    EXPECT_FALSE(db.HasTable("nowhere"));

    // A renamed table keeps its rows and is found under the new name, as a rebuild of the schema needs.
    db.ExecuteScript("ALTER TABLE Variables RENAME TO Old_Variables");
    EXPECT_THAT(db.TableNames(), ElementsAre("Old_Variables", "_db_info", "Pairs"));
    EXPECT_EQ(db.All<Variable>("Old_Variables").size(), 1u);
}

}  // namespace
}  // namespace engine::sql
