/*
 * Writes the saved energy, money and experience into the bar's named texts, and moves the sparks
 * shown on a level change. Two paths lead in: the player data's `displayRefresh` calls UpdateBar,
 * which animates, while Update counts whole seconds and refreshes the energy section alone. The
 * money and experience sections redraw only when their saved value differs from the last one
 * drawn; the energy section also depends on the clock. The sparks follow the alpha of their own
 * canvas group, and HudUIC raises the alpha of the `levelParticles` group and lowers it again
 * after a delay.
 */
#include "meta/HudUIC.h"

#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/core/Global.h"
#include "foundation/core/Utils.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"
#include "foundation/data/PlayerData.h"
#include "foundation/ui/Buttons.h"
#include "foundation/ui/Transition.h"
#include "meta/EnergyTimer.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace Torvane::UI {

namespace {

constexpr engine::Color kMoneyColour = engine::Color::Hex(0xFEEC93);
constexpr engine::Color kDebtColour = engine::Color::Hex(0xFF4F3D);
constexpr const char* kXpColour = "#C28757";

int Saved(const char* name) {
    return static_cast<int>(G::O->Metrics->GetVariable(name).number);
}

std::string Number(int64_t value) {
    return Brenn::Utils::FormatNumber(value, 3, ".");
}

// A missing row is only logged. Callers test the returned pointer and, where it is null, leave the
// money limit as it was or count the threshold as 0.
std::shared_ptr<DictTypes::Levels> LevelRow(int level) {
    bool exists = false;
    auto row = G::O->Dictionary->GetRowData<DictTypes::Levels>(level, exists);
    if (!exists) {
        spdlog::warn("HudUIC: no Levels row {}", level);
    }
    return row;
}

void SetText(BrennObject& o, const std::string& text) {
    if (auto* t = o.textMesh()) {
        t->SetText(text);
    }
}

/// A developer scene without the persistent services shows the bar as built.
bool ServicesUp() {
    return G::O && G::O->Metrics && G::O->Dictionary && G::O->PlayerData;
}

}  // namespace

void HudUIC::Start() {
    if (!ServicesUp()) {
        return;
    }
    // The first fill runs without animation and records `lastLevel`, so that opening a screen does
    // not flash the sparks as if a level had been gained.
    UpdateValues(false);
    if (levelParticles) {
        if (auto* group = levelParticles->canvasGroup()) {
            group->alpha = 0;
        }
    }
    G::O->PlayerData->displayRefresh.AddListener(this, &HudUIC::UpdateBar);
}

void HudUIC::Update() {
    if (!ServicesUp()) {
        return;
    }
    timeLeft += World().time().deltaTime;
    // `timeLeft` counts up here and the cast drops the fraction: going from 4.98 to 5.01 turns 4
    // into 5 and triggers one refresh.
    const int whole = static_cast<int>(timeLeft);
    if (whole != timeLeftInt) {
        timeLeftInt = whole;
        UpdateEnergyTimer();
    }
}

void HudUIC::UpdateBar() {
    UpdateValues(true);
}

void HudUIC::UpdateValues(bool withAnimation) {
    UpdateEnergy(withAnimation, true);
    UpdateMoney(withAnimation);
    UpdateExperience(withAnimation);
}

// With `remember` false, `lastEnergy` stays as it was. While free energy is claimable, a new value
// first drawn by this tick therefore still counts as changed, and bounces, at the next UpdateBar.
void HudUIC::UpdateEnergyTimer() {
    UpdateEnergy(false, false);
}

void HudUIC::OnBackButtonPress() {
    BackButtonPressEvent.Invoke();
}

// `running` is the caller's stored id, one per text, so a new bounce stops only the earlier one on
// the same text.
void HudUIC::Bounce(BrennObject& child, float deltaScale, engine::RoutineId& running) {
    if (running) {
        StopRoutine(running);
    }
    // Always from the rest scale, so that quick refreshes do not pile up.
    child.transform().SetLocalScale({1, 1, 1});
    running = StartRoutine(Transition::Bounce(child.transform(), deltaScale, 0.1f, 0.5f));
}

void HudUIC::UpdateEnergy(bool withAnimation, bool remember) {
    if (!energyButton) {
        return;
    }
    auto& parts = energyButton->children();
    BrennObject& text = parts["EnergyText "];
    const int energy = Saved("energy");
    const int64_t now = World().UnixNow();
    const int64_t wait =
        EnergyTimer::ParseWaitTime(G::O->Metrics->GetVariable("free_energy_time").text.value_or(""));
    // Both times are whole seconds, so a wait until 1000 is over from 1000 on. The marker is then
    // lit on every pass, while the number is rewritten only if it changed.
    if (wait - now < 1) {
        if (energy != lastEnergy) {
            parts["EnergyDot"].object().SetActive(false);
            parts["EnergyTimer"].object().SetActive(false);
            parts["EnergyValue"].object().SetActive(true);
            SetText(text, Number(energy));
            if (withAnimation) {
                Bounce(text, kValueBounce, corEnergy);
            }
            if (remember) {
                lastEnergy = energy;
            }
        }
        parts["EnergyDot"].object().SetActive(true);
        return;
    }
    parts["EnergyValue"].object().SetActive(true);
    parts["EnergyTimer"].object().SetActive(false);
    parts["EnergyDot"].object().SetActive(false);
    SetText(text, Number(energy));
    // The running timer's target goes before the saved one, and a target already past is shown as
    // zero instead of a negative time.
    const int64_t target = G::O->EnergyTimer ? G::O->EnergyTimer->energyGetTime : wait;
    const auto clock = Brenn::Utils::TimeToString(static_cast<int>(std::max<int64_t>(0, target - now)));
    SetText(parts["EnergyTimer"], clock[1] + ":" + clock[2]);
}

void HudUIC::UpdateMoney(bool withAnimation) {
    if (!moneyButton) {
        return;
    }
    const int money = Saved("money");
    if (money == lastMoney) {
        return;
    }
    auto& parts = moneyButton->children();
    BrennObject& text = parts["ButtonText"];
    SetText(text, Number(money));
    // The limit depends on the level and not on the money. UpdateExperience writes it too, because
    // this method returns early when a level is gained with the money unchanged.
    if (auto row = LevelRow(G::O->PlayerData->level)) {
        SetText(parts["MoneyLimit"], "/" + Number(row->max_money));
    }
    if (auto* t = text.textMesh()) {
        t->SetColor(money < 0 ? kDebtColour : kMoneyColour);
    }
    if (withAnimation) {
        Bounce(text, kValueBounce, corMoney);
    }
    lastMoney = money;
}

// A level change is noticed only together with a changed `exp`. `lastXp` starts at -1 so that a
// saved 0 is still drawn the first time.
void HudUIC::UpdateExperience(bool withAnimation) {
    if (!levelRect) {
        return;
    }
    const int xp = Saved("exp");
    if (xp == lastXp) {
        return;
    }
    const PlayerData& player = *G::O->PlayerData;
    const int level = player.level;
    // At the level limit both rows are the same, so the two thresholds are equal and the bar below
    // shows full.
    const int next = std::min(player.levelLimit, level + 1);
    auto current = LevelRow(level);
    auto following = LevelRow(next);
    if (moneyButton && current) {
        SetText(moneyButton->children()["MoneyLimit"], "/" + Number(current->max_money));
    }
    auto& parts = levelRect->children();
    SetText(parts["Level"], std::to_string(level));
    const int needed = following ? following->exp_number : 0;
    SetText(parts["LevelPoints"],
            std::string("<color=") + kXpColour + ">" + Number(xp) + "</color>/" + Number(needed));
    if (BrennObject* fill = parts.Find("LevelFill")) {
        const int from = current ? current->exp_number : 0;
        // With thresholds 100 and 300, 150 points give 50 / 200 = 0.25. On a track 200 wide and 20
        // high that is a fill of 50; a share of 0.05 would give 10 and is widened to 20.
        const float share =
            needed > from ? std::clamp(float(xp - from) / float(needed - from), 0.f, 1.f) : 1.f;
        if (auto* rect = fill->rectTransform()) {
            // The track is the fill's parent. The fill is never narrower than it is tall, so that its
            // rounded ends keep their shape; an empty bar shows no fill.
            auto* track = fill->object().transform.parent();
            const engine::Rect room =
                track ? engine::RectTransform::Of(track->object()).rect() : engine::Rect{};
            rect->SetSizeDelta({std::max(room.height, room.width * share), rect->sizeDelta().y});
            fill->object().SetActive(share > 0);
        }
    }
    if (withAnimation) {
        Bounce(parts["LevelPoints"], kLevelBounce, corXp);
        if (level != lastLevel) {
            Bounce(parts["Level"], kLevelBounce, corLevel);
            if (levelParticles) {
                if (auto* group = levelParticles->canvasGroup()) {
                    group->alpha = 1;
                }
                // Without the cancel, a second level change within `kParticlesTime` would be cut
                // short by the hide call of the first.
                CancelInvoke(&HudUIC::HideParticles);
                Invoke(&HudUIC::HideParticles, kParticlesTime);
            }
        }
    }
    lastXp = xp;
    lastLevel = level;
}

void HudUIC::HideParticles() {
    if (levelParticles) {
        if (auto* group = levelParticles->canvasGroup()) {
            group->alpha = 0;
        }
    }
}

void HudUIC::RemapReferences(const engine::CloneMap& map) {
    map.Remap(energyButton);
    map.Remap(moneyButton);
    map.Remap(levelRect);
    map.Remap(levelParticles);
}

void SparkBurstUIE::Update() {
    auto* group = canvasGroup();
    const bool shown = group && group->alpha > 0;
    // Only the step from hidden to shown restarts the burst; `shown_` carries the state over to
    // the next frame.
    if (shown && !shown_) {
        elapsed_ = 0;
    }
    shown_ = shown;
    if (!shown) {
        return;
    }
    // Capped at `duration`, so `t` ends at 1 and the sparks stay put, fully faded, until the group
    // is hidden. `duration` must be above zero, as it is the divisor.
    elapsed_ = std::min(elapsed_ + World().time().deltaTime, duration);
    const float t = elapsed_ / duration;
    // Fast out, easing to a stop, and fading over the second half.
    const float travel = distance * (1 - (1 - t) * (1 - t));
    // Full until half time, then linear: `t` = 0.75 gives 0.5.
    const float alpha = t < 0.5f ? 1 : 1 - (t - 0.5f) * 2;
    const int count = object().transform.childCount();
    for (int i = 0; i < count; ++i) {
        engine::Object& spark = object().transform.GetChild(i).object();
        // Spreads the children evenly over a full turn, with a small offset; odd ones reach only
        // 0.7 of the way, which makes two rings.
        const float angle = float(i) / float(count) * 6.2831853f + 0.3f;
        const float reach = travel * (i % 2 == 0 ? 1.f : 0.7f);
        engine::RectTransform::Of(spark).SetAnchoredPosition(
            {std::cos(angle) * reach, std::sin(angle) * reach});
        spark.transform.SetLocalScale(engine::Vec3(1 - 0.5f * t));
        if (auto* image = spark.GetComponent<engine::Image>()) {
            auto colour = image->color();
            colour.a = alpha;
            image->SetColor(colour);
        }
    }
}

}  // namespace Torvane::UI
