// What the game asks of the machine it runs on, the way a phone answers it: where to keep its files, the
// user's language, how much memory there is, a stable id for this installation, vibration and opening
// links in the browser or mail program. The desktop build answers through SDL.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The device library's own name for a haptic device, declared here so that no caller sees its header.
struct _SDL_Haptic;  // NOLINT(clang-diagnostic-reserved-identifier)

namespace platform {

/// One per process, owned by the application and shared by reference.
class Device {
public:
    /// Finds and creates the data folder: `dataFolderOverride` when given (the --data-dir option), else
    /// the user's per-application folder for "Torvane". Reads the device id from that folder,
    /// creating it on the first run. Throws std::runtime_error when no data folder can be had.
    explicit Device(const std::filesystem::path& dataFolderOverride = {});
    ~Device();

    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    /// Absolute path of an existing folder that survives restarts and updates.
    const std::filesystem::path& DataFolder() const { return dataFolder; }

    /// 32 lower-case hex digits, drawn at random on the first run and kept in the data folder. If the
    /// folder cannot be written the id still holds for this run.
    const std::string& DeviceId() const { return deviceId; }

    /// Two-letter lower-case code of the user's first preferred language ("en", "ru"), or empty when
    /// the system names none.
    std::string SystemLanguage() const;

    /// Installed memory in megabytes.
    int MemoryMegabytes() const;

    /// Rumbles the device, for at most 10 s, when it has a vibration motor; otherwise does nothing.
    /// Strength is 0..1.
    void Vibrate(float seconds, float strength = 1);
    bool CanVibrate();

    /// Opens an http, https, mailto or market link with the system's handler, without a shell. Returns
    /// false for a refused link (see IsAllowedLink) or when the system could not open it.
    bool OpenLink(std::string_view url);

private:
    void OpenHaptic();

    std::filesystem::path dataFolder;
    std::string deviceId;
    bool hapticTried = false;
    bool hapticSubsystem = false;
    _SDL_Haptic* haptic = nullptr;
};

/// True for a link the game may hand to the system: scheme http or https with a host, mailto or
/// market with something after the colon, and no control characters or spaces anywhere.
bool IsAllowedLink(std::string_view url);

/// A locale's language part as a lower-case two-letter code ("EN" gives "en"); empty for anything that
/// is not two letters ("C", "POSIX", "").
std::string LanguageCode(std::string_view language);

}  // namespace platform
