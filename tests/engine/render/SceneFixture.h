// A world to put render components in, with small builders for cameras and boxes, and a folder of
// assets holding the bake's trial wheel as a .glb.
#pragma once

#include "bake/Glb.h"
#include "bake/TrialModel.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::testing {

/// A folder removed with the fixture.
class AssetFolder {
public:
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for folders within one process: the first name ends in -0, the next in -1.
    AssetFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("torvane-render-assets-" + std::to_string(getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(path_ / "models");
    }
    ~AssetFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }
    /// "models/Wheel": the bake's trial wheel (nodes Wheel, Tyre, Rim, Hub, Bolt_1..Bolt_5).
    void AddTrialWheel() const {
        bake::WriteGlb(bake::BuildTrialWheel(), (path_ / "models/Wheel.glb").string());
    }

private:
    inline static int counter_ = 0;
    std::filesystem::path path_;
};

struct SceneWorld {
    SceneWorld() {
        world.SetErrorHook([this](const std::string& m) { errors.push_back(m); });
    }
    // The message is streamed only when the check fails, so front() is not reached on an empty
    // list.
    ~SceneWorld() { EXPECT_TRUE(errors.empty()) << errors.front(); }

    void Step() { world.Step(1.f / 60); }

    // The clear colour is the opaque black that tests compare against. Pass an empty tag for a
    // camera besides the main one. Position and target must differ, as their difference gives the
    // view direction.
    Camera& AddCamera(Vec3 position, Vec3 target, std::string tag = std::string(Camera::kMainTag)) {
        Object& o = world.CreateObject("Camera");
        o.tag = std::move(tag);
        o.transform.SetPosition(position);
        o.transform.SetRotation(LookRotation(target - position));
        auto& camera = o.AddComponent<Camera>();
        camera.clearMode = ClearMode::Color;
        camera.clearColor = Color(0, 0, 0, 1);
        return camera;
    }
    // The position is local to the parent. Boxes from one SceneWorld share a single mesh and
    // differ only in transform and material.
    Object& AddBox(const std::string& name, Vec3 position, std::shared_ptr<Material> material,
                   Object* parent = nullptr) {
        Object& o = world.CreateObject(name, parent);
        o.transform.SetLocalPosition(position);
        o.AddComponent<MeshFilter>().mesh = box;
        o.AddComponent<MeshRenderer>().SetMaterial(std::move(material));
        return o;
    }
    static std::shared_ptr<Material> Unlit(Color color) {
        auto m = std::make_shared<Material>("unlit", ShaderKind::Unlit);
        m->color = color;
        return m;
    }

    // Declared before the world, which takes its address, so the clock is built first and
    // destroyed after it.
    ManualClock clock;
    World world{&clock};
    std::vector<std::string> errors;
    std::shared_ptr<const MeshData> box = std::make_shared<const MeshData>(MakeBox(Vec3(1)));
};

}  // namespace engine::testing
