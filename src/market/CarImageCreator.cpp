/*
 * Photographs one car and then removes the studio that did it. Awake moves the studio to its own
 * spot, and Start picks a GetCar overload from whichever car source was set. The overloads share
 * one path: the CarGenerator builds the model, TakePose moves the camera, a sky or wall materials
 * go in behind, and Shoot has RenderCarToTex draw into the raw image. Start ends with OnRendered,
 * so the whole job runs in that one call. The loader registered at the end makes the materials
 * that the backdrops ask for.
 */
#include "market/CarImageCreator.h"

#include "engine/assets/Assets.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "foundation/core/Global.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"
#include "market/CarGenerator.h"
#include "market/CarMeta.h"
#include "market/CarModel.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

using namespace engine;

int CarImageCreator::instances = 0;

void CarImageCreator::Awake() {
    instances += 1;
    if (cam) {
        camRender = cam->GetComponent<RenderCarToTex>();
    }
    // The first studio stands at x = 30, and a second one woken before the first is done at x =
    // 60.
    object().transform.SetPosition(Vec3(float(instances) * 30, -30, 0));
}

void CarImageCreator::Start() {
    if (carMetaNew) {
        GetCar(*carMetaNew);
    }
    if (carMeta) {
        GetCar(*carMeta);
    } else {
        // Also reached after the `carMetaNew` branch. When no id is set either, the call returns
        // at its id check and the picture already taken stays.
        GetCar(carID);
    }
    // Runs whether or not a picture was taken, so a studio without a raw image goes away too.
    OnRendered();
}

CarGenerator& CarImageCreator::Generator() const {
    return *allCars->GetComponent<CarGenerator>();
}

// A model without a pose of that name leaves the camera where it stands.
void CarImageCreator::TakePose(Object& car) {
    if (!cam) {
        return;
    }
    if (Transform* pose = car.transform.Find("Cameras/" + cameraName)) {
        cam->transform.SetPositionAndRotation(pose->position(), pose->rotation());
    }
}

// Generator() lives on `allCars`, and a builder that finds no model returns that very object, so
// comparing addresses tells a failed build from a model. `arrange` runs last and can therefore
// override the pose and the backdrop.
void CarImageCreator::Shoot(Object& car) {
    if (&car == allCars.Get()) {
        // No model for the car (the builder said which): no picture rather than an empty studio.
        return;
    }
    if (arrange && cam) {
        arrange(car, *cam);
    }
    camRender->RenderCar(*rawImage);
}

void CarImageCreator::SetBackdrop(const std::string& skyPath) {
    auto* assets = World().GetSystem<Assets>();
    auto* camera = cam ? cam->GetComponent<Camera>() : nullptr;
    if (!assets || !camera) {
        return;
    }
    // The sky is this camera's own: a studio that borrows a screen's scene leaves the screen alone.
    if (auto sky = assets->TryLoad<Material>(skyPath)) {
        camera->skybox = sky;
    }
}

// The sky is the garage one whatever the model's settings say; their backstage id is just logged.
void CarImageCreator::GetCar(const MetricsTypes::Garage& row) {
    if (!rawImage) {
        return;
    }
    Object& car = Generator().GetCarViaMetaNew(row);
    TakePose(car);
    if (auto* settings = car.GetComponent<CarSettings>()) {
        spdlog::debug("roomID: {}", settings->dict_backstage_id);
    }
    SetBackdrop("CarSkyboxes/garage");
    Shoot(car);
}

// This overload dresses the walls and floor from `Car_backstages` row 1 instead of changing the
// sky. A picture that fails to load leaves that surface's material as it was.
void CarImageCreator::GetCar(const Torvane::Meta::CarMeta& car) {
    if (car.metric->dict_car_id == 0 || !rawImage) {
        return;
    }
    Object& model = Generator().GetCarViaMeta(car);
    TakePose(model);
    auto backstage = G::O->Dictionary->GetRowData<DictTypes::Car_backstages>(1);
    if (auto* assets = World().GetSystem<Assets>()) {
        auto walls = assets->TryLoad<Material>("Walls/Materials/" + backstage->walls);
        auto ground = assets->TryLoad<Material>("Walls/Materials/" + backstage->floor);
        for (Object* wall : {wall1.Get(), wall2.Get()}) {
            if (auto* renderer = wall ? wall->GetComponent<MeshRenderer>() : nullptr; renderer && walls) {
                renderer->SetMaterial(walls);
            }
        }
        if (auto* renderer = floor ? floor->GetComponent<MeshRenderer>() : nullptr; renderer && ground) {
            renderer->SetMaterial(ground);
        }
    }
    Shoot(model);
}

void CarImageCreator::GetCar(int id) {
    spdlog::debug("GetCar: {} | {}", metricsCarID, cameraName);
    if ((id == 0 && metricsCarID == 0 && searchCarID == 0) || !rawImage) {
        return;
    }
    CarGenerator& generator = Generator();
    // A garage id wins over a search id, and that over the reference id: with metricsCarID 7 and
    // id 3, garage car 7 is built.
    Object& car = metricsCarID  ? generator.GetCarViaMetricsIDNew(metricsCarID)
                  : searchCarID ? generator.GetCarViaSearchIDNew(searchCarID)
                                : generator.GetCarViaDictID(id);
    TakePose(car);
    const auto* settings = car.GetComponent<CarSettings>();
    const int room = settings ? settings->dict_backstage_id : 0;
    spdlog::debug("roomID: {}", room);
    // A search or reference car takes the sky numbered by its model: backstage 4 loads
    // "CarSkyboxes/4".
    SetBackdrop(metricsCarID ? "CarSkyboxes/garage" : "CarSkyboxes/" + std::to_string(room));
    Shoot(car);
}

void CarImageCreator::OnRendered() {
    // A studio takes one picture; the picture is the raw image's from here on.
    instances -= 1;
    World().Destroy(object());
}

void RenderCarToTex::Awake() {
    camera = object().GetComponent<Camera>();
    if (mainModule) {
        carImageCreator = mainModule->GetComponent<CarImageCreator>();
    }
    // Drawn in software, a photo costs what its pixels do: it has no more than the screen shows.
    const auto* ui = World().GetSystem<UiSystem>();
    const Vec2 size = PhotoSize(ui ? ui->screenSize() : Vec2(0));
    renderTexture = Texture::RenderTarget("Car Photo", int(size.x), int(size.y), 2);
    renderTexture->filter = TextureFilter::Trilinear;
    // A studio takes one picture.
    renderTexture->drawnOnce = true;
    camera->targetTexture = renderTexture;
}

// The tighter of the two screen ratios decides. At 0.3 of the reference size the height is 512 *
// 0.3 = 153.6, rounded to 154, and the width 308; doubling the rounded height keeps the picture
// exactly 2:1.
Vec2 RenderCarToTex::PhotoSize(Vec2 screen) {
    if (screen.x <= 0 || screen.y <= 0) {
        return {kWidth, kHeight};
    }
    const Vec2 reference = Canvas::kReferenceSize;
    const float scale = std::clamp(std::min(screen.x / reference.x, screen.y / reference.y), 0.25f, 1.f);
    const float height = std::round(kHeight * scale);
    return {2 * height, height};
}

void RenderCarToTex::RenderCar(RawImage& image) {
    spdlog::debug("RenderCar");
    if (camera->groundShadow && mainModule) {
        // The floor's shadow goes where this studio stands.
        camera->groundShadow->center = mainModule->transform.position();
        camera->groundShadow->floorHeight = mainModule->transform.position().y;
    }
    // Set again because the end of this method clears it, so a second call would still draw into
    // the picture.
    camera->targetTexture = renderTexture;
    camera->Render();
    image.SetTexture(camera->targetTexture);
    // Cleared after the hand-over, which reads this field; a later draw by this camera then can't
    // go into the picture on show.
    camera->targetTexture = nullptr;
}

void RegisterStudioAssets(Assets& assets) {
    assets.RegisterLoader<Material>({".png"}, [](const std::filesystem::path& file) {
        Bitmap picture = LoadImageFile(file);
        auto material = std::make_shared<Material>(file.stem().string());
        if (file.parent_path().filename() == "CarSkyboxes") {
            material->shader = ShaderKind::Skybox;
            // A panorama spans the full circle and a cube face a quarter of it, so a picture 2048
            // wide gives faces of 512. Narrow pictures still get 16.
            const int face = std::max(16, picture.width / 4);
            material->SetTexture("_Tex",
                                 MakeCubeTexture(CubeFacesFromPanorama(picture, face), file.stem().string()));
        } else {
            material->mainTexture =
                MakeTexture(picture, file.stem().string(), TextureFilter::Trilinear, TextureWrap::Repeat);
            material->SetFloat("_Glossiness", 0.25f);
        }
        return material;
    });
}
