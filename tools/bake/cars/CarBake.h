// The car part of the bake: every content/cars/*.json becomes models/<prefab_name>.glb, every
// content/models/*.json prop models/<file name>.glb, and, when there are any, the car and studio
// pictures are drawn.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bake::cars {

/// One output of the car bake, made from its inputs by `make` at the path it is given.
struct CarBakeJob {
    std::string output;  // relative to the assets folder
    std::vector<std::filesystem::path> inputs;
    std::function<void(const std::filesystem::path&)> make;
};

/// The jobs for a content folder; a car description that cannot be read throws BakeError.
std::vector<CarBakeJob> CarBakeJobs(const std::filesystem::path& content);

}  // namespace bake::cars
