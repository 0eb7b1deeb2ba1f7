#include "bake/ContentView.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "bake/Art.h"
#include "bake/BakeError.h"
#include "bake/cars/CarDesc.h"
#include "bake/cars/CarModel.h"

namespace bake {
namespace fs = std::filesystem;
namespace {

std::vector<fs::path> Files(const fs::path& folder, const std::string& extension, bool recursive) {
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
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw BakeError(path.string(), "cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

ContentView ReadContent(const fs::path& content) {
    ContentView view;
    view.folder = content;
    for (const fs::path& file : Files(content / "tables", ".csv", false)) {
        Table table = ReadTable(file.string());
        view.tables.emplace(table.name, std::move(table));
    }
    for (const fs::path& file : Files(content / "texts", ".csv", false)) {
        view.texts.push_back(ReadTable(file.string()));
    }
    for (const fs::path& file : Files(content / "cars", ".json", false)) {
        cars::CarDesc desc = cars::ParseCarDesc(ReadText(file), file.string());
        if (view.models.contains(desc.prefabName)) {
            throw BakeError(file.string(), "names the model " + desc.prefabName + " as " +
                                               view.models.at(desc.prefabName).file + " does");
        }
        view.models.emplace(desc.prefabName, CarModelSource{file.string(), cars::BuildCarModel(desc)});
    }
    const fs::path art = content / "art";
    for (const fs::path& svg : Files(art, ".svg", true)) {
        // A name the art step refuses is reported there.
        if (auto output = ArtOutput(svg.filename().string())) {
            fs::path name = fs::relative(svg.parent_path(), art) / output->first;
            view.pictures.insert(name.replace_extension().lexically_normal().generic_string());
        }
    }
    const fs::path sounds = content / "sounds";
    for (const fs::path& source : Files(sounds, ".json", true)) {
        view.sounds.insert(fs::relative(source, sounds).replace_extension().generic_string());
    }
    return view;
}

}  // namespace bake
