/*
 * Loads bake inputs from disk: one function returns a file's bytes unchanged as a string, the
 * other lists matching files. A file that cannot be opened throws, whereas a missing folder just
 * gives an empty list.
 */
#include "bake/SourceFiles.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "bake/BakeError.h"

namespace bake {
namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw BakeError(path.string(), "cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> FilesUnder(const fs::path& folder, const std::string& extension, bool recursive) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) {
        return files;
    }
    auto take = [&](const fs::directory_entry& entry) {
        if (entry.is_regular_file() && entry.path().extension() == extension) {
            files.push_back(entry.path());
        }
    };
    if (recursive) {
        std::for_each(fs::recursive_directory_iterator(folder), fs::recursive_directory_iterator(), take);
    } else {
        std::for_each(fs::directory_iterator(folder), fs::directory_iterator(), take);
    }
    // Directory iterators promise no order, so without this sort the list could differ between
    // machines.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace bake
