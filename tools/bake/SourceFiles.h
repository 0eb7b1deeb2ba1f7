// Reading the content folder: a source file's whole text, and the sources of one kind under a folder
// in a stable order, so that every step of the bake sees the same inputs the same way.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bake {

/// The file's bytes as text; throws BakeError when it cannot be read.
std::string ReadText(const std::filesystem::path& path);

/// Regular files under `folder` ending in `extension` (".json"), sorted; none when the folder is
/// missing. With `recursive`, also those in its subfolders.
std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& folder,
                                              const std::string& extension, bool recursive);

}  // namespace bake
