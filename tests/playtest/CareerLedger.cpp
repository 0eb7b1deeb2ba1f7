// The career player's books and its eyes: reading figures off the screen and comparing the save with
// what the player believes.
#include "engine/ui/RectTransform.h"
#include "foundation/core/Global.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"
#include "foundation/ui/WindowUIE.h"
#include "playtest/Career.h"
#include "playtest/Commands.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <regex>

namespace playtest::career {

// Keeps the player's expected figures, reads the real ones off the screen, and fails a run when
// the save differs. Text goes through TextOf, which strips tags, and then Amount, which makes it a
// number; the deals add those numbers to the books, and Check compares the result. The level
// follows from experience and sets the money limit, so a sale must book experience first. The
// remaining functions find, scroll to and tap elements, or wait on the game's clock.
void Ledger::GainExp(int amount) {
    books.exp += amount;
    // Recomputed from total experience over the whole table, so one gain can pass several levels
    // and the rows may be in any order.
    int level = 0;
    for (const auto& row : G::O->Dictionary->GetTableData<DictTypes::Levels>()) {
        if (row->exp_number <= books.exp) {
            level = std::max(level, row->id);
        }
    }
    books.level = level;
}

// The current level must have a row in the table, as the result is used directly.
int Ledger::MoneyLimit() const {
    return G::O->Dictionary->GetRowData<DictTypes::Levels>(books.level)->max_money;
}

void Ledger::GainMoney(int amount) {
    // With a limit of 5000, 4800 plus 500 gives 5000 and the other 300 is dropped.
    books.money = std::min(books.money + amount, MoneyLimit());
}

// The pointer is good until `cars` next changes. Among cars with equal keys, the one bought first
// is returned.
OwnedCar* Ledger::Car(const std::string& key) {
    for (auto& car : cars) {
        if (car.key == key) {
            return &car;
        }
    }
    return nullptr;
}

void Ledger::Check(Driver& driver, const std::string& deal, bool counted) {
    // Counted before comparing, so a failure message carries the number of the deal that caused
    // it.
    deals += counted ? 1 : 0;
    DataManager& save = *G::O->Metrics;
    // Saved numbers are cut to whole ones before comparing: 12.9 counts as 12.
    auto saved = [&](const char* name) { return int(std::trunc(save.GetVariable(name).number)); };
    const struct {
        const char* name;
        int mine;
    } figures[] = {{"money", books.money},
                   {"energy", books.energy},
                   {"exp", books.exp},
                   {"level", books.level},
                   {"stat_sales", books.sales},
                   {"stat_successful_sales", books.successfulSales},
                   {"stat_earned_money", books.earned},
                   {"stat_fixes", books.fixes}};
    // Collects every differing figure before throwing, so one failure shows the whole
    // disagreement.
    std::string wrong;
    for (const auto& f : figures) {
        if (saved(f.name) != f.mine) {
            wrong += fmt::format(" {}: saved {}, books {};", f.name, saved(f.name), f.mine);
        }
    }
    if (!wrong.empty()) {
        throw Failure(
            fmt::format("after deal {} ({}) the save disagrees with the books:{}", deals, deal, wrong));
    }
    std::printf("career: %7.1f min  level %2d  exp %5d  money %7d  energy %4d  %s\n",
                driver.clockSeconds() / 60, books.level, books.exp, books.money, books.energy, deal.c_str());
    // Flushed so that the progress shows up even if the run ends abruptly later.
    std::fflush(stdout);
}

bool Calm(Driver& driver) {
    return !driver.world().GetSceneByName("LoadingScene");
}

// A scene does not count as reached while the loading scene is still present.
bool InScene(Driver& driver, const char* scene) {
    return driver.world().GetSceneByName(scene) && Calm(driver);
}

std::string TextOf(const engine::Handle<engine::Text>& text) {
    // A hidden or missing text reads as empty, which Amount turns into 0.
    if (!text || !text->object().activeInHierarchy()) {
        return "";
    }
    static const std::regex tags("<[^>]*>");
    return std::regex_replace(text->text(), tags, "");
}

std::string TextIn(engine::Object& element) {
    auto* text = element.GetComponentInChildren<engine::Text>();
    if (!text) {
        throw Failure(fmt::format("'{}' shows no text", element.Path()));
    }
    return TextOf(engine::Handle<engine::Text>(text));
}

std::string TextOf(Driver& driver, const std::string& name) {
    return TextIn(Find(driver, name));
}

// Separators are skipped, so "1.500" is 1500, and only whole amounts can be read. A minus counts
// only before the first digit. A slash ends the number once digits were found: "3/10" is 3, while
// "/5.000" is 5000.
int Amount(const std::string& text) {
    std::string digits;
    bool negative = false;
    for (char c : text) {
        if (c == '-' && digits.empty()) {
            negative = true;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
        } else if (c == '/' && !digits.empty()) {
            break;
        }
    }
    return digits.empty() ? 0 : (negative ? -1 : 1) * std::stoi(digits);
}

// Unlike TapInList, this neither scrolls nor looks for a buyer's call, so the element must already
// be on screen.
void TapNamed(Driver& driver, const std::string& name) {
    driver.Tap(CentreOf(driver, Find(driver, name)));
}

void TapInList(Driver& driver, engine::Object& element) {
    const engine::Handle<engine::Object> target(&element);
    const engine::Vec2 screen = driver.screenSize();
    float last = -1;
    for (int k = 0; k < 12; ++k) {
        // Checked on every pass before tapping, so an interrupted caller knows its element was not
        // tapped.
        if (Shown(driver, "AnswerButton")) {
            throw Interrupted();
        }
        const auto centre = target->GetComponent<engine::RectTransform>()->WorldRect().center();
        // Well clear of the top bar and the tabs; at the end of its list, as far as the list goes.
        const bool clear = centre.y > screen.y * 0.2f && centre.y < screen.y * 0.75f;
        const bool stopped =
            std::abs(centre.y - last) < 2 && centre.y > screen.y * 0.12f && centre.y < screen.y * 0.85f;
        if (clear || stopped) {
            driver.Tap(CentreOf(driver, *target));
            return;
        }
        // Remembered so the next pass can tell whether the drag moved the element; less than 2
        // units means the list has reached its end.
        last = centre.y;
        const engine::Vec2 middle = screen * 0.5f;
        // Drags toward the middle. On a screen 1000 high, an element at 150 is dragged by 200
        // toward 350, inside the clear band.
        const float step = centre.y < middle.y ? 0.2f : -0.2f;
        driver.Drag(middle, middle + engine::Vec2(0, screen.y * step));
        driver.RunFor(0.8);
    }
    throw Failure(fmt::format("could not scroll '{}' into view", element.Path()));
}

engine::Object* OpenWindow(Driver& driver, const std::string& name) {
    for (auto* window : driver.world().FindObjectsOfType<WindowUIE>()) {
        if (window->object().name == name && window->object().activeInHierarchy()) {
            return &window->object();
        }
    }
    return nullptr;
}

void WaitAway(Driver& driver, const std::function<bool()>& done, double limitSeconds, const std::string& what,
              double rate) {
    // The limit counts the game's clock, which the rate speeds up, so it is not real time.
    const double start = driver.clockSeconds();
    driver.SetClockRate(rate);
    while (!done()) {
        if (driver.clockSeconds() - start > limitSeconds) {
            // Back to normal speed before throwing, so the faster clock does not outlast the wait.
            driver.SetClockRate(1);
            throw Failure(fmt::format("stuck: waited {:.0f} game minutes for {}", limitSeconds / 60, what));
        }
        driver.Frame();
    }
    driver.SetClockRate(1);
}

}  // namespace playtest::career
