/*
 * Judges a screen from the live interface objects, not from a picture. `CheckLayout` goes through
 * the world's texts and then its buttons, keeps the visible ones in the tree of `root`, and throws
 * at the first that breaks a rule. It runs no frames of its own, so the caller must let the screen
 * settle first.
 */
#include "playtest/Layout.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/ui/WindowUIE.h"
#include "playtest/Commands.h"

#include <fmt/format.h>

namespace playtest {

namespace {

// Climbs from `o` itself, so an object counts as under itself.
bool Under(const engine::Object& o, const engine::Object& root) {
    for (const engine::Transform* t = &o.transform; t; t = t->parent()) {
        if (&t->object() == &root) {
            return true;
        }
    }
    return false;
}

bool Visible(const engine::Object& o) {
    return o.activeInHierarchy() && engine::CanvasGroup::AlphaOf(o) > 0.01f;
}

}  // namespace

engine::Object& TopLayer(Driver& driver) {
    engine::Object* top = nullptr;
    for (auto* window : driver.world().FindObjectsOfType<WindowUIE>()) {
        // The last one placed under the canvas is drawn on top.
        if (!top || window->object().transform.GetSiblingIndex() > top->transform.GetSiblingIndex()) {
            top = &window->object();
        }
    }
    return top ? *top : Find(driver, "Canvas");
}

void CheckLayout(Driver& driver, engine::Object& root, const std::string& where) {
    auto& world = driver.world();
    for (auto* text : world.FindObjectsOfType<engine::Text>()) {
        const engine::Object& o = text->object();
        if (!Under(o, root) || !Visible(o) || text->text().empty()) {
            continue;
        }
        if (text->overflows()) {
            throw Failure(
                fmt::format("{}: the text of '{}' overflows its box: \"{}\"", where, o.Path(), text->text()));
        }
    }
    auto& ui = engine::UiSystem::Of(world);
    for (auto* button : world.FindObjectsOfType<engine::Button>()) {
        const engine::Object& o = button->object();
        if (!Under(o, root) || !Visible(o) || !button->interactable ||
            !engine::CanvasGroup::AllowsInteraction(o)) {
            continue;
        }
        const engine::Vec2 centre = CentreOf(driver, o);
        const auto hits = ui.RaycastAll(centre);
        // The first hit may be a child of the button, such as its label, and that still counts as
        // the button. No hit at all fails too.
        if (hits.empty() || !Under(*hits.front().object, o)) {
            throw Failure(
                fmt::format("{}: the button '{}' is covered by '{}'", where, o.Path(),
                            hits.empty() ? "nothing that takes touches" : hits.front().object->Path()));
        }
    }
}

}  // namespace playtest
