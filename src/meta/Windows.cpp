/*
 * Helpers that open and close windows, look up texts and open links, each giving up quietly or
 * with a fallback when what it needs is absent.
 */
#include "meta/Windows.h"

#include "foundation/core/DeviceServices.h"
#include "foundation/core/Global.h"
#include "foundation/l10n/LocalizationManager.h"
#include "foundation/ui/WindowUIE.h"

#include <spdlog/spdlog.h>

namespace progress {

engine::Object* OpenWindow(engine::World& world, const std::string& templateName) {
    engine::Object* canvas = world.Find("Canvas");
    if (!canvas || !world.HasTemplate(templateName)) {
        spdlog::warn("OpenWindow: no canvas or no template '{}'", templateName);
        return nullptr;
    }
    engine::Object& window = world.Instantiate(templateName, canvas);
    // A template without a WindowUIE is still created and returned; it just gets no Open call.
    if (auto* ui = window.GetComponent<WindowUIE>()) {
        ui->Open();
    }
    return &window;
}

void CloseWindowOf(engine::Object& inside) {
    // The search starts at `inside` itself and stops at the first window found, so an outer window
    // around it stays open.
    for (engine::Transform* t = &inside.transform; t; t = t->parent()) {
        if (auto* window = t->object().GetComponent<WindowUIE>()) {
            window->Close();
            return;
        }
    }
}

std::string Text(const std::string& key) {
    return G::O && G::O->L10n ? G::O->L10n->GetText(key) : key;
}

void OpenLink(engine::World& world, const std::string& url) {
    if (url.empty()) {
        return;
    }
    if (auto* services = DeviceServices::Of(world)) {
        services->device.OpenLink(url);
    }
}

}  // namespace progress
