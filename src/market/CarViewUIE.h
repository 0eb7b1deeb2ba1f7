// The photo gallery of a car on the inspection view and the trade windows: the photos "CarImage1" to
// "CarImage<n>" are the gallery's children, stacked in one place, one shown at a time; the arrows
// "LeftArrow" and "RightArrow" beside it (children of its parent) page through them. A swipe costs a
// unit of energy unless `checkEnergy` is off; without the energy the no-energy window opens and the
// photo stays.
#pragma once

#include "foundation/core/UIElement.h"

#include <string>

namespace engine {
class RawImage;
}

namespace Torvane {

class CarViewUIE final : public engine::ComponentOf<CarViewUIE, UIElement> {
public:
    /// Template of the energy mark that flies off a paid swipe; none shows no mark.
    std::string energyUnitPrefab;
    /// Template of the window that says the energy has run out.
    std::string noEnergyWindow = "wnd_NoEnergy";
    bool checkEnergy = true;
    int currentImgIndex = 1;
    /// The photos, counted once (0 until then).
    int imgsNumber = 0;

    void ShowNextImage();
    void ShowPreviousImage();
    /// Lets go of every photo's picture.
    void ClearCarImages();
    engine::RawImage* Photo(int number);

protected:
    void Start() override;

private:
    void Page(bool forward);
    bool PaySwipe(bool right);
    void CountImages();
    void HideArrowsOfOnePhoto();
};

}  // namespace Torvane
