/*
 * Turns a seller template into a contact row in the save and shows that contact on the card. The
 * answer of NextCallerIsNew fits the `fresh` flag of PrepareCaller, whose id then goes to
 * UpdateWindow and CountCall. The people live in the save, not in the card, so the methods pass
 * contact ids around. CountCall raises the same total_calls variable that NextCallerIsNew reads,
 * so each counted call bears on who is met later.
 */
#include "market/CallerCard.h"

#include "engine/scene/World.h"
#include "foundation/core/Global.h"
#include "foundation/core/UtilsTime.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"
#include "foundation/l10n/LocalizationManager.h"
#include "market/CallPhrases.h"
#include "market/CallRules.h"
#include "market/CallUi.h"

#include <spdlog/spdlog.h>

namespace Torvane::Calls {

namespace {

// The word must match the language column of the name parts; without a localisation manager it
// falls back to English.
std::string LanguageWord() {
    return G::O && G::O->L10n && G::O->L10n->lang() == Language::Russian ? "ru" : "en";
}

int SavedNumber(const char* name) {
    return static_cast<int>(G::O->Metrics->GetVariable(name).number);
}

}  // namespace

// The name is drawn from parts that share the template's sex, name group and current language. It
// is stored as finished text, so a later change of language does not alter it.
int CallerCard::CreateNewCaller(int callerID) {
    bool exists = false;
    auto seller = G::O->Dictionary->GetRowData<DictTypes::sellers>(callerID, exists);
    if (!exists) {
        spdlog::warn("No seller template {}", callerID);
        return 0;
    }
    const std::string language = LanguageWord();
    std::vector<std::string> first;
    std::vector<std::string> second;
    for (const auto& part : G::O->Dictionary->GetTableData<DictTypes::Sellers_names>()) {
        if (part->sex == seller->sex && part->group == seller->name_groupe && part->language == language) {
            (part->type == 1 ? first : second).push_back(part->name);
        }
    }
    auto& random = World().random();
    std::string name;
    // One kind of part is enough for a name: without first names the last name stands alone, and
    // the warning below is logged.
    if (!first.empty()) {
        name = first[static_cast<size_t>(random.Next(static_cast<int>(first.size())))];
    }
    if (!second.empty()) {
        const std::string& last = second[static_cast<size_t>(random.Next(static_cast<int>(second.size())))];
        name = name.empty() ? last : name + " " + last;
    }
    if (first.empty() || second.empty()) {
        spdlog::warn("Seller template {} has no {} name parts of both kinds", callerID, language);
    }

    MetricsTypes::Sellers contact;
    contact.type = seller->type;
    contact.name = name;
    contact.sex = seller->sex;
    contact.price_min = seller->price_min;
    contact.price_max = seller->price_max;
    // The template id doubles as the face number: a contact from template 12 gets "icons/faces/12"
    // in UpdateWindow.
    contact.img = seller->id;
    return G::O->Metrics->AddRowData(contact);
}

int CallerCard::FindExistingCaller(int callerID) {
    bool exists = false;
    auto seller = G::O->Dictionary->GetRowData<DictTypes::sellers>(callerID, exists);
    if (!exists) {
        spdlog::warn("No seller template {}", callerID);
        return 0;
    }
    // The match is on the type alone, so the person met may have been made from a different
    // template.
    const auto same = G::O->Metrics->FindAll<MetricsTypes::Sellers>(
        [&](const MetricsTypes::Sellers& c) { return c.type == seller->type; });
    if (same.empty()) {
        return CreateNewCaller(callerID);
    }
    return same[static_cast<size_t>(World().random().Next(static_cast<int>(same.size())))]->id;
}

std::string CallerCard::GetHint(int sellerID) {
    bool exists = false;
    auto contact = G::O->Metrics->GetRowData<MetricsTypes::Sellers>(sellerID, exists);
    if (!exists) {
        return {};
    }
    const std::string_view key = HintKey(*contact);
    return key.empty() ? std::string() : Text(std::string(key));
}

void CallerCard::UpdateWindow(int foundUser) {
    Ui::SetText(currentTime, ClockText(Brenn::Utils::UNIXTime::Now()));
    // The hook runs before the row is read, so what a popup writes there is already in the save
    // when the card is filled.
    OnCallerFound(foundUser);
    const auto contact = G::O->Metrics->GetRowData<MetricsTypes::Sellers>(foundUser);
    // A contact without a counted call is still a stranger: name, figures and face are withheld
    // and no hint is looked up.
    if (contact->total_calls <= 0) {
        Ui::SetText(callerName, Text("unknown_number"));
        Ui::SetText(totalConversations, Text("na"));
        Ui::SetText(totalPurchases, Text("na"));
        Ui::SetPicture(avatarImage, "icons/faces/" + std::to_string(kUnknownFace));
    } else {
        Ui::SetText(callerName, contact->name);
        Ui::SetText(totalConversations, std::to_string(contact->total_calls));
        Ui::SetText(totalPurchases, std::to_string(contact->total_purchases));
        Ui::SetPicture(avatarImage, "icons/faces/" + std::to_string(contact->img));
        if (const std::string text = GetHint(foundUser); !text.empty()) {
            Ui::SetText(hint, text);
            Ui::Show(hint, true);
        }
    }
    StartRoutine(Ringing());
}

// Range leaves out its upper bound, so the draw is 1 to 10.
bool CallerCard::NextCallerIsNew(int knownUpTo) {
    const int calls = SavedNumber("total_calls");
    // No draw while every call is with somebody new.
    return calls <= kAlwaysNewUpTo || IsNewContact(calls, World().random().Range(1, 11), knownUpTo);
}

int CallerCard::PrepareCaller(int callerID, bool fresh) {
    return fresh ? CreateNewCaller(callerID) : FindExistingCaller(callerID);
}

void CallerCard::CountCall(int sellerID, bool incoming) {
    DataManager& save = *G::O->Metrics;
    // One transaction keeps the contact's own total and the overall counters in step. The row is
    // read inside it, raised as a copy and written back.
    save.InTransaction([&] {
        MetricsTypes::Sellers contact = *save.GetRowData<MetricsTypes::Sellers>(sellerID);
        ++contact.total_calls;
        save.UpdateRowData(contact);
        save.SetVariable("total_calls", SavedNumber("total_calls") + 1);
        if (incoming) {
            save.SetVariable("total_incoming_calls", SavedNumber("total_incoming_calls") + 1);
        }
    });
}

void CallerCard::RemapReferences(const engine::CloneMap& map) {
    for (auto* h : {&avatarImage, &callerName, &hint, &totalConversations, &totalPurchases, &currentTime}) {
        map.Remap(*h);
    }
}

}  // namespace Torvane::Calls
