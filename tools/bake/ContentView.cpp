/*
 * Gathers the content folder into one in-memory ContentView: tables and texts are parsed, car
 * descriptions are built into models, while pictures and sounds are recorded by name alone.
 * Failures surface as exceptions, so a caller never receives a half-filled view.
 */
#include "bake/ContentView.h"

#include <algorithm>

#include "bake/Art.h"
#include "bake/BakeError.h"
#include "bake/SourceFiles.h"
#include "bake/cars/CarDesc.h"
#include "bake/cars/CarModel.h"

namespace bake {
namespace fs = std::filesystem;

ContentView ReadContent(const fs::path& content) {
    ContentView view;
    view.folder = content;
    for (const fs::path& file : FilesUnder(content / "tables", ".csv", false)) {
        Table table = ReadTable(file.string());
        // The map copies the name into its key before the table itself is moved into the value.
        view.tables.emplace(table.name, std::move(table));
    }
    for (const fs::path& file : FilesUnder(content / "texts", ".csv", false)) {
        view.texts.push_back(ReadTable(file.string()));
    }
    for (const fs::path& file : FilesUnder(content / "cars", ".json", false)) {
        cars::CarDesc desc = cars::ParseCarDesc(ReadText(file), file.string());
        // Checked first because emplace would silently keep the earlier model and drop this one.
        if (view.models.contains(desc.prefabName)) {
            throw BakeError(file.string(), "names the model " + desc.prefabName + " as " +
                                               view.models.at(desc.prefabName).file + " does");
        }
        view.models.emplace(desc.prefabName, CarModelSource{file.string(), cars::BuildCarModel(desc)});
    }
    const fs::path art = content / "art";
    for (const fs::path& svg : FilesUnder(art, ".svg", true)) {
        // A name the art step refuses is reported there.
        if (auto output = ArtOutput(svg.filename().string())) {
            // A picture directly in art/ has the relative folder ".", which lexically_normal
            // removes, so "./x" becomes "x".
            fs::path name = fs::relative(svg.parent_path(), art) / output->first;
            view.pictures.insert(name.replace_extension().lexically_normal().generic_string());
        }
    }
    const fs::path sounds = content / "sounds";
    for (const fs::path& source : FilesUnder(sounds, ".json", true)) {
        view.sounds.insert(fs::relative(source, sounds).replace_extension().generic_string());
    }
    return view;
}

}  // namespace bake
