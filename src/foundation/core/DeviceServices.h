// The machine as the foundation's services reach it: the data folder, the folder of the game's own
// files, the device id. The application installs one in the world with the device it owns; a test
// installs one over a scratch folder. A world without one has no data folder and an empty device id.
#pragma once

#include "engine/scene/World.h"
#include "platform/device/Device.h"

#include <filesystem>
#include <string>

class DeviceServices final : public engine::WorldSystem {
public:
    /// `applicationFolder` holds the game's own files (the assets shipped with it).
    DeviceServices(platform::Device& device, std::filesystem::path applicationFolder)
        : device(device), applicationFolder(std::move(applicationFolder)) {}

    platform::Device& device;
    std::filesystem::path applicationFolder;

    static DeviceServices* Of(const engine::World& world) { return world.GetSystem<DeviceServices>(); }
    /// The device id of the world's machine, or empty when it has none.
    static std::string DeviceId(const engine::World& world) {
        auto* services = Of(world);
        return services ? services->device.DeviceId() : std::string();
    }
};
