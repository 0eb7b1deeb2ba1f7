// A world for the call tests: the market world with helpers that make offers, garage cars and
// contacts in the save.
#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DictTypes.h"
#include "foundation/data/MetricsTypes.h"
#include "foundation/data/PlayerData.h"
#include "market/MarketWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_calls {

// Shared fixture for the call tests. Its helpers write rows straight into the save and return
// their ids, which tests then put into Variables as the selected car or contact before a popup
// reads them.
class CallWorld : public testing_market::MarketWorld {
protected:
    CallWorld() : MarketWorld(5) {}

    Variables& Vars() const { return *G::O->Variables; }
    PlayerData& Player() const { return *G::O->PlayerData; }

    // PlayerData keeps its own copy of the saved values, so the save is written first and then
    // reloaded. Without the reload the code under test would go on using the old amount.
    void SetMoney(int money) {
        Metrics().SetVariable("money", money);
        Player().UpdateVariables();
    }
    void SetEnergy(int energy) {
        Metrics().SetVariable("energy", energy);
        Player().UpdateVariables();
    }
    // Reads the save itself and not PlayerData's copy, so a test sees what was really stored.
    int Saved(const char* name) const { return static_cast<int>(Metrics().GetVariable(name).number); }

    /// The id of the first seller template of that temperament.
    int TemplateOfType(int type) const {
        for (const auto& row : Dictionary().GetTableData<DictTypes::sellers>()) {
            if (row->type == type) {
                return row->id;
            }
        }
        // The function must return a value, so it records a failure and hands back 0 instead of
        // using a fatal assertion, which works only in void functions.
        ADD_FAILURE() << "no seller template of type " << type;
        return 0;
    }

    /// An offer of reference car 1 from seller template `sellerType`.
    int AddOffer(int price, const std::string& faults, const std::string& known, int sellerType,
                 int contact) {
        MetricsTypes::Search row;
        row.dict_car_id = 1;
        row.color = "a03030";
        row.breakages = faults;
        row.found_breakages = known;
        row.odometer = 120000;
        row.year = 1988;
        row.price = price;
        // This is a template id, as TemplateOfType returns it, not a temperament.
        row.seller_type = sellerType;
        // Pass 0 for an offer whose seller has not been called yet; the first call then fills in
        // the contact.
        row.seller_id = contact;
        row.texture = 3;
        return Metrics().AddRowData(row);
    }
    int AddGarageCar(int price, int finalPrice, const std::string& known, int moneySpent = 0) {
        MetricsTypes::Garage row;
        row.dict_car_id = 1;
        row.color = "a03030";
        // Both lists get the same ids, so a car made here has no hidden faults.
        row.breakages = known;
        row.found_breakages = known;
        row.year = 1988;
        row.price = price;
        row.final_price = finalPrice;
        row.money_spent = moneySpent;
        row.sale_time = 100;
        return Metrics().AddRowData(row);
    }
    // Call counts and reputation fields keep their defaults, so such a contact starts without a
    // history.
    int AddContact(int type, int sex = 1, int img = 1) {
        MetricsTypes::Sellers row;
        row.type = type;
        row.name = "Test Person";
        row.sex = sex;
        row.img = img;
        return Metrics().AddRowData(row);
    }
    // Returns a copy: changes to it reach the save only through UpdateRowData. The id must exist,
    // because the row is dereferenced unchecked.
    MetricsTypes::Sellers Contact(int id) const { return *Metrics().GetRowData<MetricsTypes::Sellers>(id); }

    /// A text field under the test's root, for a reference.
    engine::Object& Field(const std::string& name) {
        engine::Object& o = world.CreateObject(name);
        o.AddComponent<engine::Text>();
        return o;
    }
    engine::Object& Picture(const std::string& name) {
        engine::Object& o = world.CreateObject(name);
        o.AddComponent<engine::Image>();
        return o;
    }
    // The object must carry a Text component, as those made by Field do.
    static std::string TextOf(const engine::Handle<engine::Object>& o) {
        return o->GetComponent<engine::Text>()->text();
    }
};

}  // namespace testing_calls
