/*
 * Lists the jobs of the car bake without making any output itself. Car files are parsed while the
 * list is built, so a bad description or a model name used twice throws before a job has run; a
 * prop's file is read when its own job runs. The closures hold copies of the paths and drawing
 * functions they need, so they can run after this function has returned.
 */
#include "bake/cars/CarBake.h"

#include <algorithm>
#include <map>

#include "bake/BakeError.h"
#include "bake/Glb.h"
#include "bake/SourceFiles.h"
#include "bake/cars/CarModel.h"
#include "bake/cars/Props.h"
#include "bake/cars/Textures.h"

namespace bake::cars {
namespace fs = std::filesystem;
std::vector<CarBakeJob> CarBakeJobs(const fs::path& content) {
    std::vector<CarBakeJob> jobs;
    std::map<std::string, fs::path> names;
    for (const fs::path& source : FilesUnder(content / "cars", ".json", false)) {
        // Read now for the model's name; read again when the job runs, so the job stands alone.
        const std::string name = ParseCarDesc(ReadText(source), source.string()).prefabName;
        // `emplace` leaves the map unchanged when the name is taken, so `it` still points to the
        // first file and the error can name both.
        if (auto [it, fresh] = names.emplace(name, source); !fresh) {
            throw BakeError(source.string(),
                            "names the model " + name + " as " + it->second.string() + " does");
        }
        jobs.push_back({"models/" + name + ".glb", {source}, [source](const fs::path& target) {
                            WriteGlb(BuildCarModel(ParseCarDesc(ReadText(source), source.string())),
                                     target.string());
                        }});
    }
    for (const fs::path& source : FilesUnder(content / "models", ".json", false)) {
        jobs.push_back(
            {"models/" + source.stem().string() + ".glb", {source}, [source](const fs::path& target) {
                 WriteGlb(BuildProp(ReadText(source), source.string()), target.string());
             }});
    }
    if (jobs.empty()) {
        return jobs;  // the pictures serve the cars and props, and there are none
    }
    for (const TextureSpec& texture : CarTextures()) {
        jobs.push_back({texture.output, {}, [draw = texture.draw](const fs::path& target) {
                            WritePng(draw(), target.string());
                        }});
    }
    return jobs;
}

}  // namespace bake::cars
