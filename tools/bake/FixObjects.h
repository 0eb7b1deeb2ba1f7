// The objects of a car model that each repair step finds by name. The workshop knows a car only through
// these names, so a model that lacks one leaves a step with nothing to act on; the content checks hold
// every model against this table for every fault it can get.
#pragma once

#include <array>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bake/Glb.h"

namespace bake {

enum class Lookup {
    None,       // an unused slot of a fix's list
    Object,     // a node called `name`, or else `orName`
    Path,       // "parent/child": a node called `parent` with a direct child called `child`
    Set,        // `name` followed by a digit: at least one of name0 to name9 (a bolt list)
    FourPlugs,  // name0 to name3 and no higher number: the plug steps keep four of each
};

struct ObjectNeed {
    Lookup lookup = Lookup::None;
    std::string_view name;
    std::string_view orName;
};

/// What one fix looks up, in no particular order.
struct FixObjects {
    int fix = 0;
    std::array<ObjectNeed, 6> needs{};
};

/// Every fix that needs something of the car model, by fix id. Fixes missing here (body paint, the
/// fluid and soot steps) work on objects of the scene or objects an earlier step made.
std::span<const FixObjects> FixObjectTable();

/// The needs of `fix`, empty when it has none; unused slots are left out.
std::vector<ObjectNeed> NeedsOf(int fix);

/// The node names of one model, for answering needs.
class ModelNames {
public:
    explicit ModelNames(const Model& model);

    bool Has(std::string_view name) const;
    bool Meets(const ObjectNeed& need) const;

private:
    std::set<std::string, std::less<>> names_;
    std::set<std::string, std::less<>> paths_;  // "parent/child" for every node with a parent
};

/// The need in words for a message: "'bonnet_rotate' (or 'bonnet')", "one of 'wire0' to 'wire9'".
std::string Describe(const ObjectNeed& need);

}  // namespace bake
