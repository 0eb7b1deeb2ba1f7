/*
 * Bakes small CSV tables into SQLite files with WriteDatabase and reads them back with plain SQL,
 * so the checks do not depend on the toolkit's own reading code. Reader turns each cell into a
 * "type:value" string, which lets a test compare storage type and content in one go. The first two
 * tests cover what reference and text databases contain. The other two cover refusals, including
 * that a failed bake leaves no file. Files go into a TempFolder, and WriteDatabase has to return
 * before a Reader opens its result.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

#include "TempFolder.h"
#include "bake/BakeError.h"
#include "bake/Database.h"

namespace bake {
namespace {

// Reads a baked database back through SQLite itself.
class Reader {
public:
    explicit Reader(const std::filesystem::path& path) {
        sqlite3* db = nullptr;
        // Without the create flag a missing file is an error here, not a new empty database.
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        // SQLite usually hands back a handle even when opening fails, and that one must be closed
        // too, so it is stored whatever the result.
        db_.reset(db);
    }

    // Every row of `sql`, each cell as "type:value" (types as SQLite's typeof() names them).
    std::vector<std::vector<std::string>> Rows(const std::string& sql) {
        sqlite3_stmt* raw = nullptr;
        // A fatal ASSERT needs a function that returns void, so a bad query is recorded as a
        // failure and the method goes on.
        EXPECT_EQ(sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &raw, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db_.get());
        // Finalizes the statement on every way out. sqlite3_close refuses to close a connection
        // that still has open statements.
        std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, sqlite3_finalize);
        std::vector<std::vector<std::string>> rows;
        while (sqlite3_step(raw) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(raw); ++c) {
                // SQLite numbers its storage types from 1 to 5, so slot 0 is a filler. The prefix
                // keeps a missing value, "null:", apart from an empty text, "text:".
                static const char* kTypes[] = {"", "integer", "real", "text", "blob", "null"};
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, c));
                row.push_back(std::string(kTypes[sqlite3_column_type(raw, c)]) + ":" + (text ? text : ""));
            }
            rows.push_back(row);
        }
        return rows;
    }

private:
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db_{nullptr, sqlite3_close};
};

using Rows = std::vector<std::vector<std::string>>;

TEST(Database, ReferenceTablesReadBackWithTheirTypes) {
    testing::TempFolder folder;
    // The rows are given with id 2 first to show that file order does not matter. 1999.25 is exact
    // in binary, but 0.1 is not: it passes through a 32-bit float, so SQLite prints
    // 0.100000001490116.
    std::vector<Table> tables{ParseTable("id:int,name:text,price:float,date:int64,group:int\n"
                                         "2,\"Лада, \"\"семёрка\"\"\",1999.25,1700000000123,\n"
                                         "1,Volga,0.1,-1,3\n",
                                         "sellers", "sellers.csv"),
                              ParseTable("id:int,exp_number:int\n", "Levels", "Levels.csv")};
    WriteDatabase(tables, DatabaseKind::Reference, 3, folder.path() / "dictionary.bytes");

    Reader db(folder.path() / "dictionary.bytes");
    // Plain table order is ascending id; a column named like an SQL keyword still works.
    EXPECT_EQ(
        db.Rows("SELECT * FROM sellers"),
        (Rows{{"integer:1", "text:Volga", "real:0.100000001490116", "integer:-1", "integer:3"},
              {"integer:2", "text:Лада, \"семёрка\"", "real:1999.25", "integer:1700000000123", "null:"}}));
    // A sole primary key of type INTEGER is SQLite's own rowid, which is why the plain scan above
    // came back in id order.
    EXPECT_EQ(db.Rows("SELECT name, pk FROM pragma_table_info('sellers') WHERE pk = 1"),
              (Rows{{"text:id", "integer:1"}}));
    EXPECT_EQ(db.Rows("SELECT name, type FROM pragma_table_info('sellers')"),
              (Rows{{"text:id", "text:INTEGER"},
                    {"text:name", "text:TEXT"},
                    {"text:price", "text:REAL"},
                    {"text:date", "text:INTEGER"},
                    {"text:group", "text:INTEGER"}}));
    EXPECT_EQ(db.Rows("SELECT count(*) FROM Levels"), (Rows{{"integer:0"}}));  // a header alone is a table
    // The third argument of WriteDatabase comes back as the one row of this table.
    EXPECT_EQ(db.Rows("SELECT * FROM _db_info"), (Rows{{"text:db_version", "integer:3", "null:"}}));
}

TEST(Database, TextTablesHaveAColumnForEveryLanguage) {
    testing::TempFolder folder;
    // The second table has no key column, which a text table may leave out.
    std::vector<Table> tables{
        ParseTable("id:int,key:text,Russian:text,English:text\n"
                   "1,sold,Продано,Sold\n"
                   "2,from,от,\n",
                   "Generic", "Generic.csv"),
        ParseTable("id:int,English:text\n1,Shed\n", "Garage_names", "Garage_names.csv")};
    WriteDatabase(tables, DatabaseKind::Texts, 1, folder.path() / "l10n.bytes");

    Reader db(folder.path() / "l10n.bytes");
    auto columns = db.Rows("SELECT name FROM pragma_table_info('Generic')");
    // The id, one column per language, and the key, which moves to the end although the CSV has it
    // second.
    ASSERT_EQ(columns.size(), 2 + Languages().size());
    EXPECT_EQ(columns.front()[0], "text:id");
    // The id takes column 0, so language number n is found at 1 + n.
    EXPECT_EQ(columns[1][0], "text:Afrikaans");
    EXPECT_EQ(columns[1 + 10][0], "text:English");  // enumeration order, not the CSV's
    EXPECT_EQ(columns[1 + 30][0], "text:Russian");
    EXPECT_EQ(columns.back()[0], "text:key");
    // A language the CSV lacks reads as NULL, as German does. An empty cell under a language it
    // does have stays an empty text.
    EXPECT_EQ(db.Rows("SELECT key, English, Russian, German FROM Generic"),
              (Rows{{"text:sold", "text:Sold", "text:Продано", "null:"},
                    {"text:from", "text:", "text:от", "null:"}}));
    EXPECT_EQ(db.Rows("SELECT count(*) FROM pragma_table_info('Garage_names')"),
              (Rows{{"integer:" + std::to_string(1 + Languages().size())}}));
}

TEST(Database, RejectsTextTablesThatCannotBeRead) {
    struct Case {
        const char* csv;
        int row;
        const char* reason;
    };
    const Case cases[] = {
        {"\nid:int,Englsh:text\n1,Hi\n", 2, "'Englsh' is neither a language"},  // the header on line 2
        {"id:int,English:int\n1,2\n", 1, "'English' must be text"},
        {"id:int,key:text,English:text\n1,sold,Sold\n2,sold,Sold again\n", 3, "key 'sold' is used twice"},
        {"id:int,key:text,English:text\n1,,Sold\n", 2, "key is empty"},
    };
    testing::TempFolder folder;
    for (const Case& c : cases) {
        try {
            // The table is parsed inside the try, so an error from either step lands in the catch,
            // and the reason tells which rule was broken.
            WriteDatabase({ParseTable(c.csv, "Generic", "texts/Generic.csv")}, DatabaseKind::Texts, 1,
                          folder.path() / "l10n.bytes");
            // ADD_FAILURE does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.csv;
        } catch (const BakeError& error) {
            EXPECT_EQ(error.file(), "texts/Generic.csv");
            EXPECT_EQ(error.row(), c.row) << error.what();
            EXPECT_NE(error.reason().find(c.reason), std::string::npos) << error.what();
        }
        // A failed bake leaves nothing behind for the game to load.
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "l10n.bytes"));
        // The cases share one target path, so this has to be checked after each of them.
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "l10n.bytes.partial"));
    }
}

TEST(Database, ReservedTableNamesAreRefused) {
    testing::TempFolder folder;
    // A header without rows is accepted for Levels above, so the table name is what gets refused
    // here.
    EXPECT_THROW(WriteDatabase({ParseTable("id:int,name:text\n", "Variables", "Variables.csv")},
                               DatabaseKind::Reference, 1, folder.path() / "d.bytes"),
                 BakeError);
}

}  // namespace
}  // namespace bake
