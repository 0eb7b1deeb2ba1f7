// The files under the stores: bad saves are refused and left alone, a second copy of the game is
// refused, shipped databases are refreshed, the save never is, and a first start makes a whole save.
#include "StoreFixture.h"
#include "foundation/data/MetricsTypes.h"
#include "foundation/data/SaveVariables.h"

#include <gmock/gmock.h>

#include <sys/wait.h>

namespace {

using namespace testing_data;
using ::testing::AllOf;
using ::testing::HasSubstr;

// Stores are opened, closed and reopened over real files in one folder, and the results are judged
// by bytes, row counts and error messages. A store is closed before its file is damaged or its
// shipped source is replaced, so each new Open() meets the changed file afresh. The test for a
// second copy does the opposite and keeps its store open while a child process tries the same
// folder. Opening leaves a lock file behind, which the folder comparison has to leave out.
class DataFileTest : public StoreTest {
protected:
    /// A save with enough rows to span several pages.
    void MakeSave() {
        DataManager& store = Open();
        // The colours alone come to 200 * 200 = 40,000 bytes, more than the 32,768 that the damage
        // test requires.
        std::vector<MetricsTypes::Garage> cars(200);
        for (auto& car : cars) {
            car.color = std::string(200, 'c');
        }
        store.AddTableData(cars);
        Close(store);
    }
    /// Opens the save and expects it refused, naming the file, with the file and folder untouched.
    void ExpectRefusedAndUntouched(const std::string& why) {
        std::string before = Bytes(File());
        // Removed before both counts, so a lock left by an earlier open or made by this one cannot
        // change the comparison.
        std::filesystem::remove(folder / "torvane.lock");
        // The empty braces make a default directory iterator, which is the end of the range.
        auto entriesBefore = std::distance(std::filesystem::directory_iterator(folder), {});
        EXPECT_THAT([&] { Open(); }, ::testing::ThrowsMessage<DataFileError>(HasSubstr(File().string())))
            << why;
        EXPECT_EQ(Bytes(File()), before) << why;
        // Nothing beside it either (no journal), but the data folder's lock.
        std::filesystem::remove(folder / "torvane.lock");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), entriesBefore) << why;
    }
};

TEST_F(DataFileTest, ASaveThatIsNotADatabaseOrIsDamagedIsLeftByteForByte) {
    std::string text;
    for (int i = 0; i < 400; ++i) {
        text += "not a database ";
    }
    WriteBytes(File(), text);
    ExpectRefusedAndUntouched("text");

    std::filesystem::remove(File());
    MakeSave();
    std::string bytes = Bytes(File());
    // Makes sure that the range overwritten below lies well inside the file.
    ASSERT_GT(bytes.size(), 8 * 4096u);
    std::string damaged = bytes;
    // Overwrites bytes 12,288 to 20,479, the fourth and fifth blocks of 4096. The start of the
    // file stays intact, so it still looks like a database and the damage has to be found further
    // in.
    for (std::size_t i = std::size_t{3} * 4096; i < std::size_t{5} * 4096; ++i) {
        damaged[i] = static_cast<char>(0xA5);
    }
    WriteBytes(File(), damaged);
    ExpectRefusedAndUntouched("damaged pages");

    // The half that is kept includes the intact header, so again the start of the file alone does
    // not give the fault away.
    WriteBytes(File(), bytes.substr(0, bytes.size() / 2));
    ExpectRefusedAndUntouched("cut short");
}

TEST_F(DataFileTest, ASecondCopyOfTheGameOnTheSameDataFolderIsRefused) {
    DataManager& running = Open();
    // The child reports through its exit code, because a test failure recorded in its copy of
    // memory would never reach the parent.
    pid_t child = fork();
    if (child == 0) {
        // Stays 1 if Open() returns without throwing.
        int code = 1;
        try {
            Open();
        } catch (const DataFileError& error) {
            std::string message = error.what();
            code = message.find("another copy of the game") != std::string::npos &&
                           message.find("torvane.lock") != std::string::npos
                       ? 0
                       : 2;
        } catch (...) {
            code = 3;
        }
        // Ends the child without running destructors or exit handlers, so it does not tear down
        // the store and fixture it inherited from the parent.
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened anyway, 2: another message, 3: another error";

    // The same process may open its own folder's files as often as it likes.
    EXPECT_NO_THROW(Open(File("other.bytes")));
    Close(running);
}

TEST_F(DataFileTest, AShippedDatabaseReplacesItsWorkingCopyWhenItDiffersTheSaveNeverIs) {
    std::filesystem::create_directories(folder / "assets");
    auto shipped = folder / "assets" / "dictionary.bytes";
    auto working = File("dictionary.bytes");
    // Builds the shipped file from nothing each time, so the number of rows tells one release from
    // the next.
    auto ship = [&](int garageRows) {
        std::filesystem::remove(shipped);
        engine::sql::Database db(shipped, engine::sql::OpenMode::Create);
        db.CreateTable<MetricsTypes::Garage>("Garage");
        for (int i = 1; i <= garageRows; ++i) {
            db.Insert("Garage", MetricsTypes::Garage{});
            // Each row goes in with id 0 and is renumbered at once, which frees 0 for the next
            // one.
            db.Execute("UPDATE Garage SET id = ? WHERE id = 0", i);
        }
    };
    StoreOptions readOnly{.readOnly = true, .caching = true, .shipped = shipped};

    ship(1);
    DataManager& first = Open(working, readOnly);
    EXPECT_EQ(first.GetTableData<MetricsTypes::Garage>().size(), 1u);
    Close(first);
    ship(3);
    DataManager& second = Open(working, readOnly);
    EXPECT_EQ(second.GetTableData<MetricsTypes::Garage>().size(), 3u);
    EXPECT_EQ(Bytes(working), Bytes(shipped));
    Close(second);

    // A save made from a shipped start is the player's from then on.
    StoreOptions save{.shipped = shipped};
    // This save starts from the three shipped rows, and the purchase makes four. The shipped file
    // then shrinks to one row, so finding four again shows that the save was not replaced.
    DataManager& game = Open(File(), save);
    MetricsTypes::Garage bought;
    game.AddRowData(bought);
    Close(game);
    ship(1);
    EXPECT_EQ(Open(File(), save).GetTableData<MetricsTypes::Garage>().size(), 4u);
}

TEST_F(DataFileTest, AMissingShippedDatabaseIsAClearError) {
    // Nothing creates the assets folder in this test, so there is no file to copy from.
    StoreOptions readOnly{.readOnly = true, .shipped = folder / "assets" / "l10n.bytes"};
    EXPECT_THAT(
        [&] { Open(File("l10n.bytes"), readOnly); },
        ::testing::ThrowsMessage<DataFileError>(AllOf(HasSubstr("l10n.bytes"), HasSubstr("missing"))));
}

TEST_F(DataFileTest, AFirstStartMakesEveryTableAndEveryVariableOfTheSave) {
    DataManager& store = Open({.nameSpace = "MetricsTypes",
                               .version = SaveVariables::kSchemaVersion,
                               .caching = true,
                               .variables = SaveVariables::Declarations()});
    // Goes through the registered types, so a table type added to the namespace later is checked
    // without a change here.
    for (const DataTypeInfo& type : DataTypes::InNamespace("MetricsTypes")) {
        EXPECT_TRUE(store.Tables().contains(type.name)) << type.name;
    }
    for (const DataVariableInitializer& declared : SaveVariables::Declarations()) {
        DataVariable stored = store.GetVariable(declared.name);
        EXPECT_EQ(stored.number, declared.number) << declared.name;
        EXPECT_EQ(stored.text, declared.text) << declared.name;
    }
    // The loop compares the store only with the declarations and would accept any start level;
    // this pins the value itself.
    EXPECT_EQ(store.GetVariable("level").number, 1);
}

}  // namespace
