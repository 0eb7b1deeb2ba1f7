// The photo studio that takes every picture of a car on the screens: a camera, a floor and two low
// walls, and a CarGenerator for the car. A copy of the studio template is made per picture (see
// Torvane::Utils::CreateCarImage); on its first frame it builds the car, puts the camera at one of the
// model's named camera poses, renders one frame into a texture for a raw image, and goes away. The
// picture lives on in the raw image.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "foundation/data/MetricsTypes.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Camera;
class Assets;
}  // namespace engine
namespace Torvane::Meta {
class CarMeta;
}
class CarGenerator;
class RenderCarToTex;

/// The studio's controller, on its root object.
class CarImageCreator final : public engine::ComponentOf<CarImageCreator> {
public:
    engine::Handle<engine::Object> cam;
    engine::Handle<engine::Object> allCars;
    engine::Handle<engine::Object> wall1, wall2, floor;
    engine::Handle<RenderCarToTex> camRender;

    // The car: one of these is set by whoever made the studio.
    int carID = 0;
    int metricsCarID = 0;
    int searchCarID = 0;
    std::shared_ptr<const Torvane::Meta::CarMeta> carMeta;
    std::shared_ptr<const MetricsTypes::Garage> carMetaNew;

    /// Where the picture goes; none takes no picture.
    engine::Handle<engine::RawImage> rawImage;
    /// The camera pose under the model's "Cameras".
    std::string cameraName;
    /// For developer screens: changes the car or the camera after the pose is taken, before the picture.
    std::function<void(engine::Object& car, engine::Object& camera)> arrange;

    /// Studios woken so far; each stands 30 m further along x, so that none sees another.
    static int instances;

    void GetCar(const MetricsTypes::Garage& row);
    void GetCar(const Torvane::Meta::CarMeta& car);
    void GetCar(int carID);

protected:
    void Awake() override;
    void Start() override;

private:
    CarGenerator& Generator() const;
    void TakePose(engine::Object& car);
    void Shoot(engine::Object& car);
    void SetBackdrop(const std::string& skyPath);
    void OnRendered();
};

/// The studio camera: it draws only when asked to, into a picture of its own.
class RenderCarToTex final : public engine::ComponentOf<RenderCarToTex> {
public:
    engine::Handle<engine::Camera> camera;
    engine::Handle<engine::Object> mainModule;
    engine::Handle<CarImageCreator> carImageCreator;
    engine::TexturePtr renderTexture;

    /// The picture on a screen 1080 pixels wide, where the cards show it nearly that wide.
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 512;
    /// The picture's size on a logical screen: as many texels as the cards show it on pixels, never
    /// more than the full size nor less than a quarter of it; the full size when the screen is unknown.
    static engine::Vec2 PhotoSize(engine::Vec2 screen);

    /// Draws one frame into the picture and hands the picture to `image`.
    void RenderCar(engine::RawImage& image);

protected:
    void Awake() override;
};

/// Pictures as materials: a picture under "CarSkyboxes/" is a sky (a panorama turned into a cube),
/// any other a lit surface that repeats (walls and floors). Loaded as Assets::Load<Material>.
void RegisterStudioAssets(engine::Assets& assets);
