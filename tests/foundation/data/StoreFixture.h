// A fresh folder per test and a world in which record stores are built the way the persistent scene
// builds them: a DatabaseFile and a DataManager on one object, woken together.
#pragma once

#include "engine/scene/World.h"
#include "engine/sql/Database.h"
#include "foundation/data/DataManager.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace testing_data {

// Two versions of a small schema, as an older and a newer build of the game declare it: the newer
// car drops `retired`, gains `doors` and orders its columns otherwise.
namespace V1 {
struct Car : DataType {
    static constexpr std::string_view kTableName = "Car";
    std::string name;
    int price = 0;
    int retired = 0;
    static constexpr auto Columns() {
        using engine::sql::Column;
        return std::tuple{Column("id", &Car::id), Column("name", &Car::name), Column("price", &Car::price),
                          Column("retired", &Car::retired)};
    }
};
}  // namespace V1
namespace V2 {
struct Car : DataType {
    static constexpr std::string_view kTableName = "Car";
    int price = 0;
    std::string name;
    int doors = 4;
    static constexpr auto Columns() {
        using engine::sql::Column;
        return std::tuple{Column("id", &Car::id), Column("price", &Car::price), Column("name", &Car::name),
                          Column("doors", &Car::doors)};
    }
};
}  // namespace V2

struct StoreOptions {
    std::string nameSpace = "MetricsTypes";
    int version = 1;
    bool readOnly = false;
    bool caching = false;
    std::vector<DataVariableInitializer> variables = {};
    std::filesystem::path shipped = {};
    std::function<void(std::string_view)> beforeWrite = {};
};

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() / ("torvane-data-" + std::to_string(getpid()) + "-" +
                                                           info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        world.SetErrorHook([this](const std::string& message) { errors.push_back(message); });
    }
    void TearDown() override {
        for (auto& handle : objects) {
            if (auto* object = handle.Get()) {
                world.DestroyImmediate(*object);
            }
        }
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path File(const std::string& name = "metrics.bytes") const { return folder / name; }

    /// Builds and wakes a store on `file`; throws what stopped its opening.
    DataManager& Open(const std::filesystem::path& file, const StoreOptions& options = {}) {
        DataManager* store = nullptr;
        world.Build([&] {
            engine::Object& object = world.CreateObject("Store " + file.filename().string());
            objects.push_back(object.handle());
            auto& database = object.AddComponent<DatabaseFile>();
            database.workingFile = file;
            database.shippedFile = options.shipped;
            database.readOnly = options.readOnly;
            store = &object.AddComponent<DataManager>();
            store->dataTypesNamespace = options.nameSpace;
            store->dataBaseVersion = options.version;
            store->isReadOnly = options.readOnly;
            store->enableDataCaching = options.caching;
            store->dataVariablesDeclaration = options.variables;
            store->beforeWrite = options.beforeWrite;
        });
        store->CheckOpened();
        return *store;
    }
    DataManager& Open(const StoreOptions& options = {}) { return Open(File(), options); }

    /// Destroys the store's object, which closes its file.
    void Close(DataManager& store) { world.DestroyImmediate(store.object()); }

    static std::string Bytes(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    std::filesystem::path folder;
    engine::ManualClock clock;
    engine::World world{&clock};
    std::vector<std::string> errors;
    std::vector<engine::Handle<engine::Object>> objects;
};

}  // namespace testing_data
