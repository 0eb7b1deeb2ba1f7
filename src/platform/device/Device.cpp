/*
 * Gives the application its folder, installation id, language, memory size, vibration and link
 * opening, mostly through SDL. Construction does the file work: it settles the data folder, then
 * reads the id stored there or writes a new one, so the folder has to exist first. Haptics are
 * left until someone asks to vibrate, and what that first attempt found is kept for the object's
 * lifetime. Links pass a strict check before the system's handler sees them.
 */
#include "platform/device/Device.h"

#include <SDL.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr const char* kApplication = "Torvane";
constexpr const char* kDeviceIdFile = "device_id";
constexpr std::size_t kDeviceIdLength = 32;

fs::path FindDataFolder(const fs::path& override) {
    fs::path folder;
    if (!override.empty()) {
        folder = fs::absolute(override);
    } else {
        // SDL creates this folder itself; an empty organisation keeps it one level deep.
        char* pref = SDL_GetPrefPath("", kApplication);
        // SDL reports failure with null, which must be caught here because building a std::string
        // from null is undefined.
        if (pref == nullptr) {
            throw std::runtime_error(fmt::format("no user data folder: {}", SDL_GetError()));
        }
        std::string text = pref;
        SDL_free(pref);
        // SDL ends the path with a separator, so ".../Torvane/" becomes ".../Torvane". Stopping at
        // one character keeps a bare root "/" from turning into an empty path.
        while (text.size() > 1 && (text.back() == '/' || text.back() == '\\')) {
            text.pop_back();
        }
        folder = text;
    }
    std::error_code error;
    fs::create_directories(folder, error);
    // The outcome is judged by whether the folder exists, not by the error code, which only serves
    // the message.
    if (!fs::is_directory(folder)) {
        throw std::runtime_error(
            fmt::format("cannot create the data folder {}: {}", folder.string(), error.message()));
    }
    return folder;
}

bool IsDeviceId(const std::string& text) {
    return text.size() == kDeviceIdLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string NewDeviceId() {
    std::random_device entropy;
    std::string id;
    // Each draw adds eight zero-padded hex digits, so four draws give exactly the 32 that
    // IsDeviceId demands. Without the padding a small value would shift the length.
    while (id.size() < kDeviceIdLength) {
        id += fmt::format("{:08x}", static_cast<std::uint32_t>(entropy()));
    }
    return id;
}

std::string LoadOrCreateDeviceId(const fs::path& folder) {
    fs::path path = folder / kDeviceIdFile;
    std::string stored;
    // A missing or empty file leaves the text empty, which fails the check below and leads to a
    // new id just as a damaged one does. Extraction stops at whitespace, so the trailing newline
    // is not part of the id.
    std::ifstream(path) >> stored;
    if (IsDeviceId(stored)) {
        return stored;
    }
    std::string id = NewDeviceId();
    // Written aside and renamed, so that a crash never leaves half an id to be read next time.
    fs::path temporary = path;
    temporary += ".new";
    std::error_code error;
    {
        // The inner scope closes the stream before the rename, since Windows refuses to rename a
        // file that is still open.
        std::ofstream out(temporary, std::ios::trunc);
        out << id << '\n';
        if (!out.flush()) {
            error = std::make_error_code(std::errc::io_error);
        }
    }
    if (!error) {
        fs::rename(temporary, path, error);
    }
    // Log before removing: the removal reuses the error variable and would overwrite the reason.
    if (error) {
        spdlog::warn("cannot keep the device id in {}: {}", path.string(), error.message());
        fs::remove(temporary, error);
    }
    return id;
}

bool IsSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

}  // namespace

bool IsAllowedLink(std::string_view url) {
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        // Refuses control bytes, space and DEL. The cast matters where char is signed: bytes above
        // 0x7F would otherwise be negative and be refused as well.
        if (byte <= 0x20 || byte == 0x7F) {
            return false;
        }
    }
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])) ||
        !std::all_of(url.begin(), url.begin() + colon, IsSchemeChar)) {
        return false;
    }
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        return rest.size() > 2 && rest.substr(0, 2) == "//" && rest.find_first_of("/?#", 2) != 2;
    }
    return (scheme == "mailto" || scheme == "market") && !rest.empty();
}

std::string LanguageCode(std::string_view language) {
    if (language.size() != 2 || !std::all_of(language.begin(), language.end(), [](char c) {
            return std::isalpha(static_cast<unsigned char>(c));
        })) {
        return {};
    }
    return {static_cast<char>(std::tolower(static_cast<unsigned char>(language[0]))),
            static_cast<char>(std::tolower(static_cast<unsigned char>(language[1])))};
}

Device::Device(const std::filesystem::path& dataFolderOverride)
    : dataFolder(FindDataFolder(dataFolderOverride)), deviceId(LoadOrCreateDeviceId(dataFolder)) {}

// The device is closed before its subsystem. The subsystem has its own flag because it can be
// running with no device opened.
Device::~Device() {
    if (haptic != nullptr) {
        SDL_HapticClose(haptic);
    }
    if (hapticSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
}

std::string Device::SystemLanguage() const {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string code;
    // The list ends with an entry whose language is null. Entries without a two-letter code are
    // passed over, so the next preference gets its chance.
    for (SDL_Locale* locale = locales; locale != nullptr && locale->language != nullptr; ++locale) {
        code = LanguageCode(locale->language);
        if (!code.empty()) {
            break;
        }
    }
    SDL_free(locales);
    return code;
}

int Device::MemoryMegabytes() const {
    return SDL_GetSystemRAM();
}

void Device::OpenHaptic() {
    // Set before anything can fail, so a machine without haptics is probed once and not on every
    // call.
    hapticTried = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        spdlog::debug("no haptics: {}", SDL_GetError());
        return;
    }
    hapticSubsystem = true;
    if (SDL_NumHaptics() < 1) {
        return;
    }
    haptic = SDL_HapticOpen(0);
    // A device that opens but cannot rumble is closed and forgotten, so a non-null pointer means
    // rumble is ready to play.
    if (haptic != nullptr && SDL_HapticRumbleInit(haptic) != 0) {
        spdlog::debug("haptic device cannot rumble: {}", SDL_GetError());
        SDL_HapticClose(haptic);
        haptic = nullptr;
    }
}

bool Device::CanVibrate() {
    if (!hapticTried) {
        OpenHaptic();
    }
    return haptic != nullptr;
}

void Device::Vibrate(float seconds, float strength) {
    if (seconds <= 0 || !CanVibrate()) {
        return;
    }
    // Capped before the conversion: 0.25 s gives 250 ms, and 60 s gives 10000 ms.
    auto milliseconds = static_cast<Uint32>(std::min(seconds, 10.f) * 1000);
    SDL_HapticRumblePlay(haptic, std::clamp(strength, 0.f, 1.f), milliseconds);
}

bool Device::OpenLink(std::string_view url) {
    if (!IsAllowedLink(url)) {
        spdlog::warn("refused to open link {:?}", url);
        return false;
    }
    // A string_view need not end in a null, which the C call needs. The check above has already
    // refused embedded nulls, so the copy is not cut short.
    std::string text(url);
    if (SDL_OpenURL(text.c_str()) != 0) {
        spdlog::warn("cannot open link '{}': {}", text, SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace platform
