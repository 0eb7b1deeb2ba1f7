// The asset cache: every file the game reads from `build/assets/`, loaded once and shared.
//
// Assets are asked for by a path without extension, the way game code names them ("icons/tools/3",
// "CarSkyboxes/garage"); each asset type registers a loader with the extensions it reads. Assets made
// in code (materials, animation controllers) are registered under a path of their own and found the
// same way. A missing asset is a `MissingAsset` error naming the path; `TryLoad` yields null instead,
// for callers whose rule is "keep what was there".
#pragma once

#include "engine/scene/World.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class MissingAsset : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Assets final : public WorldSystem {
public:
    explicit Assets(std::filesystem::path root);

    /// `assets/` next to the running executable; `TORVANE_ASSETS` overrides it (tests).
    static std::filesystem::path DefaultRoot();
    const std::filesystem::path& root() const { return root_; }

    /// The file for a path with or without extension, trying the given extensions in order.
    std::filesystem::path Resolve(const std::string& path,
                                  const std::vector<std::string>& extensions = {}) const;
    bool Exists(const std::string& path, const std::vector<std::string>& extensions = {}) const;

    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::filesystem::path& file)>;

    /// Registers how to read T from files with these extensions (".png", ".glb", ...).
    template <class T>
    void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader) {
        loaders_[typeid(T)] = {std::move(extensions), [loader](const std::filesystem::path& f) {
                                   return std::static_pointer_cast<void>(loader(f));
                               }};
    }
    /// Adds an asset made in code.
    template <class T>
    void Register(const std::string& path, std::shared_ptr<T> asset) {
        cache_[{typeid(T), path}] = std::move(asset);
        pinned_.insert({typeid(T), path});
    }

    /// Loads (once) and returns the asset; throws `MissingAsset`.
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        auto found = TryLoad<T>(path);
        if (!found) {
            throw MissingAsset("missing asset: " + path);
        }
        return found;
    }
    /// The same, or null when there is no such asset. A damaged file still throws.
    template <class T>
    std::shared_ptr<T> TryLoad(const std::string& path) {
        return std::static_pointer_cast<T>(TryLoadErased(typeid(T), path));
    }
    /// Every asset path of type T under a folder (files with T's extensions), sorted.
    template <class T>
    std::vector<std::string> List(const std::string& folder) const {
        return ListErased(typeid(T), folder);
    }

    /// Forgets cached assets that nobody else holds any more.
    void ReleaseUnused();

private:
    struct ErasedLoader {
        std::vector<std::string> extensions;
        std::function<std::shared_ptr<void>(const std::filesystem::path&)> load;
    };
    std::shared_ptr<void> TryLoadErased(std::type_index type, const std::string& path);
    std::vector<std::string> ListErased(std::type_index type, const std::string& folder) const;

    std::filesystem::path root_;
    std::map<std::type_index, ErasedLoader> loaders_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
    std::set<std::pair<std::type_index, std::string>> pinned_;  // made in code: never released
};

}  // namespace engine
