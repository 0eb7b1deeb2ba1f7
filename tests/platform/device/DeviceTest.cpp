/*
 * Exercises a device object on real folders and environment variables: where its data folder ends
 * up, how its id is stored, which language it reports and which links it agrees to open. Each test
 * works in a temporary folder, so nothing touches the user's own data. Persistence is tested by
 * constructing several short-lived devices on one folder, each standing for a separate run of the
 * program.
 */
#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/TestEnvironment.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using fixtures::ScopedEnv;
using fixtures::TempFolder;

// Reads up to the first white space, so a trailing newline would not matter; a file that cannot be
// opened gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::string text;
    std::ifstream(path) >> text;
    return text;
}

TEST(Device, DataFolderOverrideIsCreatedAndMadeAbsolute) {
    TempFolder temp;
    // Two levels are missing, so creating only the last one would not be enough.
    fs::path wanted = temp.Path() / "a" / "b";
    Device device(wanted);
    EXPECT_EQ(device.DataFolder(), wanted);
    EXPECT_TRUE(fs::is_directory(wanted));

    fs::path previous = fs::current_path();
    // The working directory is changed only while the device is constructed. The path must
    // therefore be resolved in the constructor; resolved later, it would point below the previous
    // directory.
    fs::current_path(temp.Path());
    Device relative(fs::path("rel"));
    fs::current_path(previous);
    EXPECT_EQ(relative.DataFolder(), temp.Path() / "rel");
    EXPECT_TRUE(fs::is_directory(temp.Path() / "rel"));
}

TEST(Device, DefaultDataFolderIsTheUsersApplicationFolder) {
    TempFolder temp;
    ScopedEnv env("XDG_DATA_HOME", temp.Path().string());
    Device device;
    EXPECT_EQ(device.DataFolder(), temp.Path() / "Torvane");
    EXPECT_TRUE(fs::is_directory(device.DataFolder()));
}

TEST(Device, DataFolderThatCannotBeMadeThrows) {
    TempFolder temp;
    std::ofstream(temp.Path() / "file") << "x";
    // First a plain file stands where the folder should be, then where its parent should be.
    EXPECT_THROW(Device(temp.Path() / "file"), std::runtime_error);
    EXPECT_THROW(Device(temp.Path() / "file" / "below"), std::runtime_error);
}

TEST(Device, DeviceIdIsKeptAcrossRunsAndDiffersBetweenInstallations) {
    TempFolder first, second;
    // The temporary device is gone at the end of the statement, so the id must already be on disk
    // for the checks that follow.
    std::string id = Device(first.Path()).DeviceId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(ReadFile(first.Path() / "device_id"), id);

    EXPECT_EQ(Device(first.Path()).DeviceId(), id);
    EXPECT_NE(Device(second.Path()).DeviceId(), id);
}

TEST(Device, DamagedDeviceIdFileIsReplaced) {
    // The uppercase entry has the right length and fails only by its letter case; the last has the
    // right characters but 16 of them instead of 32.
    for (const char* content : {"", "not-an-id", "0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef"}) {
        TempFolder temp;
        std::ofstream(temp.Path() / "device_id") << content;
        std::string id = Device(temp.Path()).DeviceId();
        EXPECT_EQ(id.size(), 32u) << content;
        EXPECT_NE(id, content);
        EXPECT_EQ(ReadFile(temp.Path() / "device_id"), id) << content;
        // A second run must find the replacement acceptable and keep it, not make yet another.
        EXPECT_EQ(Device(temp.Path()).DeviceId(), id) << content;
    }
}

TEST(Device, SystemLanguageIsTheFirstPreferredTwoLetterCode) {
    struct Case {
        const char* lang;
        const char* language;
        const char* expected;
    };
    const Case cases[] = {
        {"ru_RU.UTF-8", nullptr, "ru"}, {"en_GB", nullptr, "en"}, {"de", nullptr, "de"}, {"C", nullptr, ""},
        {"C.UTF-8", "ru:en", "ru"},     {"", nullptr, ""},
    };
    TempFolder temp;
    Device device(temp.Path());
    // One device serves all the cases, so the language must be looked up at each call and not
    // remembered from construction.
    for (const Case& c : cases) {
        ScopedEnv env;
        // Both of these take precedence over LANG in the POSIX locale rules, so a value set on the
        // test machine would hide the case.
        env.Set("LC_ALL", std::nullopt);
        env.Set("LC_MESSAGES", std::nullopt);
        env.Set("LANG", c.lang);
        env.Set("LANGUAGE", c.language ? std::optional<std::string>(c.language) : std::nullopt);
        EXPECT_EQ(device.SystemLanguage(), c.expected) << c.lang;
    }
    EXPECT_EQ(LanguageCode("EN"), "en");
    EXPECT_EQ(LanguageCode("POSIX"), "");
    EXPECT_EQ(LanguageCode("e1"), "");
}

// The scheme is compared without regard to case, a web link needs a host right after the two
// slashes, and spaces and control characters are refused anywhere.
TEST(Device, OnlyWebMailAndStoreLinksWithoutControlCharactersMayOpen) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://game.example/page?x=1", true},
        {"HTTP://game.example", true},
        {"mailto:support@game.example?subject=Hi%20there", true},
        {"market://details?id=com.example.game", true},
        {"", false},
        {"https:", false},
        {"https://", false},
        {"https:///path", false},
        {"https:game.example", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://game.example", false},
        {"sh:rm", false},
        {":http://x", false},
        {"mailto:", false},
        {"https://game.example/a\nb", false},
        {"https://game.example/\x7F", false},
        {"https://game.example/\t", false},
        {"https://game.example/a b", false},
        {"https://game.example/a;$(reboot)", true},  // no shell ever sees it
    };
    TempFolder temp;
    Device device(temp.Path());
    for (const Case& c : cases) {
        EXPECT_EQ(IsAllowedLink(c.url), c.allowed) << c.url;
        // Only refused links are passed to OpenLink, so running the test does not open anything.
        if (!c.allowed) {
            EXPECT_FALSE(device.OpenLink(c.url)) << c.url;
        }
    }
    EXPECT_FALSE(IsAllowedLink(std::string_view("https://a\0b", 11)));
}

TEST(Device, VibrationWithoutAMotorIsSilentAndMemoryIsReported) {
    TempFolder temp;
    Device device(temp.Path());
    // There is no result to inspect: these calls, two of them with values outside the usual range,
    // only have to return normally.
    device.Vibrate(0.2f, 0.5f);
    device.Vibrate(-1);
    device.Vibrate(0.1f, 7);
    EXPECT_GT(device.MemoryMegabytes(), 0);
}

}  // namespace
}  // namespace platform
