// A fresh folder per test for database files, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

namespace engine::sql::testing {

class SqlFixture : public ::testing::Test {
protected:
    // A fixture that overrides this has to call it before using File().
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps parallel runs apart, the suite and test names keep tests apart.
        folder = std::filesystem::temp_directory_path() / ("torvane-sql-" + std::to_string(getpid()) + "-" +
                                                           info->test_suite_name() + "-" + info->name());
        // Clears what an aborted run with the same process id left behind.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Just builds the path; nothing is created.
    std::filesystem::path File(const std::string& name = "save.db") const { return folder / name; }

    std::filesystem::path folder;
};

}  // namespace engine::sql::testing
