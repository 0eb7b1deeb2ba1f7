/*
 * Turns asset names into files below one root and caches what the loaders make of them. The cache
 * is keyed by type and path, so one picture can be held as several types. Lookup tries the cache,
 * then the type's loader, then the disk; only a successful load is stored, so a failed one is
 * tried again on the next request.
 */
#include "engine/assets/Assets.h"

#include <spdlog/spdlog.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <system_error>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

namespace fs = std::filesystem;

Assets::Assets(fs::path root) : root_(std::move(root)) {}

fs::path Assets::DefaultRoot() {
    // An empty variable counts as unset.
    if (const char* env = std::getenv("TORVANE_ASSETS"); env && *env) {
        return env;
    }
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return fs::current_path() / "assets";
    }
    return exe.parent_path() / "assets";
}

fs::path Assets::Resolve(const std::string& path, const std::vector<std::string>& extensions) const {
    // Asset paths never leave the asset folder.
    fs::path relative = fs::path(path).lexically_normal();
    // Normalising first lets "a/../b" pass as "b", while "a/../../b" becomes "../b" and is
    // refused.
    if (relative.is_absolute() || (!relative.empty() && *relative.begin() == "..")) {
        return {};
    }
    fs::path full = root_ / relative;
    std::error_code ec;
    if (fs::is_regular_file(full, ec)) {
        return full;
    }
    for (auto& ext : extensions) {
        fs::path candidate = full;
        // Appends rather than replaces, so a name with a dot such as "v1.2" becomes "v1.2.png".
        candidate += ext;
        if (fs::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    return {};
}

bool Assets::Exists(const std::string& path, const std::vector<std::string>& extensions) const {
    return !Resolve(path, extensions).empty();
}

std::shared_ptr<void> Assets::TryLoadErased(std::type_index type, const std::string& path) {
    auto key = std::make_pair(type, path);
    // Assets registered in code are found here and need no loader.
    if (auto it = cache_.find(key); it != cache_.end()) {
        return it->second;
    }
    auto loader = loaders_.find(type);
    if (loader == loaders_.end()) {
        return nullptr;
    }
    fs::path file = Resolve(path, loader->second.extensions);
    if (file.empty()) {
        return nullptr;
    }
    std::shared_ptr<void> asset;
    try {
        // A loader may load other assets through this same cache; map iterators stay valid when
        // entries are added.
        asset = loader->second.load(file);
    } catch (const std::exception& e) {
        throw MissingAsset("damaged asset " + file.string() + ": " + e.what());
    }
    if (!asset) {
        throw MissingAsset("damaged asset: " + file.string());
    }
    cache_[key] = asset;
    return asset;
}

std::vector<std::string> Assets::ListErased(std::type_index type, const std::string& folder) const {
    std::vector<std::string> out;
    auto loader = loaders_.find(type);
    std::error_code ec;
    fs::path dir = root_ / folder;
    if (loader == loaders_.end() || !fs::is_directory(dir, ec)) {
        return out;
    }
    for (auto& entry : fs::directory_iterator(dir, ec)) {
        auto ext = entry.path().extension().string();
        auto& exts = loader->second.extensions;
        if (entry.is_regular_file() && std::find(exts.begin(), exts.end(), ext) != exts.end()) {
            // Drops the extension so that the result can go straight to Load: "3.png" in
            // "icons/tools" gives "icons/tools/3".
            out.push_back((fs::path(folder) / entry.path().stem()).generic_string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

void Assets::ReleaseUnused() {
    std::erase_if(cache_, [this](auto& entry) {
        // A count of one means only the cache holds it. A texture visited before the sprite that
        // uses it survives until the next call.
        return entry.second.use_count() == 1 && !pinned_.contains(entry.first);
    });
#if defined(__GLIBC__)
    // A scene that goes frees its memory in scattered pieces, which the allocator would otherwise
    // keep for itself: the free pages go back, so that a long session's footprint stays flat.
    malloc_trim(0);
#endif
}

}  // namespace engine
