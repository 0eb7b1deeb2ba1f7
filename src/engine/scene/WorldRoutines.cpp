// The world's routines and delayed calls: starting, resuming and stopping them, once a frame.
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

// Takes the coroutine over from the routine, so from here each path that erases the entry must
// also destroy the coroutine by hand. An invalid routine, or one that finishes or throws in its
// first step, gives an empty id. One that is cancelled during that step still gives its id, though
// its entry is already gone.
RoutineId World::StartRoutine(Component& owner, Routine routine) {
    if (!routine.IsValid()) {
        return {};
    }
    RoutineEntry entry{++nextRoutineId_, owner.handle(), routine.Release()};
    uint64_t id = entry.id;
    routines_.push_back(entry);
    // Runs to its first wait now. The list may grow meanwhile, so find the entry again afterwards.
    size_t index = routines_.size() - 1;
    bool finished = ResumeRoutine(routines_[index]);
    auto it = std::find_if(routines_.begin(), routines_.end(), [&](auto& e) { return e.id == id; });
    if (it != routines_.end() && (finished || it->cancelled)) {
        it->coroutine.destroy();
        routines_.erase(it);
        return finished ? RoutineId{} : RoutineId{id};
    }
    return {id};
}

// Steps the coroutine once and returns true when it has ended. It does not destroy anything: the
// caller looks the entry up again by id and removes it if it finished or was cancelled meanwhile.
bool World::ResumeRoutine(RoutineEntry& entry) {
    uint64_t id = entry.id;
    // Everything needed is copied before the step, since a routine started inside it can make the
    // vector reallocate and leave `entry` dangling.
    Routine::Handle h = entry.coroutine;
    Handle<Component> owner = entry.owner;
    entry.running = true;
    bool finished = false;
    try {
        finished = StepRoutine(h);
    } catch (...) {
        ReportError(owner.Get(), "routine", std::current_exception());
        // A routine that threw cannot be resumed again, so it counts as finished and the caller
        // removes it.
        finished = true;
    }
    // `entry` may have moved if routines were started meanwhile.
    for (auto& e : routines_) {
        if (e.id == id) {
            e.running = false;
        }
    }
    return finished;
}

// Does nothing for an id that is no longer listed.
void World::StopRoutine(RoutineId id) {
    for (auto it = routines_.begin(); it != routines_.end(); ++it) {
        if (it->id == id.value) {
            if (it->running) {
                // A coroutine must not be destroyed while it executes, which is the case when a
                // routine stops itself. The mark leaves that to whoever resumed it, once the step
                // returns.
                it->cancelled = true;
            } else {
                it->coroutine.destroy();
                routines_.erase(it);
            }
            return;
        }
    }
}

void World::StopRoutines(const Component& owner) {
    SlotRef ref = owner.slot_;
    for (auto it = routines_.begin(); it != routines_.end();) {
        if (it->owner.ref() == ref) {
            if (it->running) {
                it->cancelled = true;
                ++it;
            } else {
                it->coroutine.destroy();
                it = routines_.erase(it);
            }
        } else {
            ++it;
        }
    }
}

// Works from a snapshot of ids because a step can start or stop other routines. With ids 4, 5 and
// 6, if 4 stops 5 and starts 7, the lookup for 5 fails, 6 still runs, and 7, which took its first
// step in StartRoutine, waits for the next pass.
void World::RunRoutines() {
    std::vector<uint64_t> ids;
    ids.reserve(routines_.size());
    for (auto& e : routines_) {
        ids.push_back(e.id);
    }
    for (uint64_t id : ids) {
        auto it = std::find_if(routines_.begin(), routines_.end(), [&](auto& e) { return e.id == id; });
        if (it == routines_.end() || it->cancelled) {
            continue;
        }
        // A routine whose owner is gone is dropped without being resumed.
        if (!it->owner) {
            it->coroutine.destroy();
            routines_.erase(it);
            continue;
        }
        bool finished = ResumeRoutine(*it);
        it = std::find_if(routines_.begin(), routines_.end(), [&](auto& e) { return e.id == id; });
        if (it != routines_.end() && (finished || it->cancelled)) {
            it->coroutine.destroy();
            routines_.erase(it);
        }
    }
}

// The due time is absolute: at time 10, a delay of 2 and an interval of 0.5 give calls due at 12,
// 12.5 and so on. An interval of 0 or less means a single call.
void World::AddInvoke(Component& owner, std::string key, std::function<void()> call, float delay,
                      float interval) {
    invokes_.push_back({owner.handle(), std::move(key), std::move(call), time_.time + delay, interval});
}

// A null key matches all calls of the owner. Entries are only marked here; RunInvokes erases them
// at its end.
void World::CancelInvokes(const Component& owner, const std::string* key) {
    for (auto& inv : invokes_) {
        if (inv.owner.ref() == owner.slot_ && (!key || inv.key == *key)) {
            inv.cancelled = true;
        }
    }
}

bool World::IsInvoking(const Component& owner, const std::string& key) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](auto& inv) {
        return !inv.cancelled && inv.owner.ref() == owner.slot_ && inv.key == key;
    });
}

// Picks the due entries, copies and reschedules them, and only then runs the copies, because a
// call may add entries and reallocate `invokes_`.
void World::RunInvokes() {
    // Calls due now, in the order they fall due; calls added meanwhile wait for a later frame.
    size_t count = invokes_.size();
    std::vector<size_t> due;
    for (size_t i = 0; i < count; ++i) {
        if (!invokes_[i].cancelled && invokes_[i].due <= time_.time) {
            due.push_back(i);
        }
    }
    std::stable_sort(due.begin(), due.end(),
                     [&](size_t a, size_t b) { return invokes_[a].due < invokes_[b].due; });
    std::vector<Invocation> calls;
    for (size_t i : due) {
        calls.push_back(invokes_[i]);
        if (invokes_[i].interval > 0) {
            // Advances from the due time, not from now, so late frames cause no drift. A call due
            // at 1.0 with interval 0.5, first seen at 2.2, runs once and becomes due at 1.5, so it
            // catches up by one call per pass.
            invokes_[i].due += invokes_[i].interval;
        } else {
            // Spent before it runs, so a call that schedules itself again under the same key adds
            // a new entry that survives the final erase.
            invokes_[i].cancelled = true;
        }
    }
    for (auto& call : calls) {
        // Looked up just before each call, since an earlier call may have destroyed the owner.
        Component* owner = call.owner.Get();
        if (!owner) {
            continue;
        }
        // Cancelled by an earlier call of this frame?
        bool stillWanted =
            call.interval > 0
                ? std::any_of(invokes_.begin(), invokes_.end(),
                              [&](auto& inv) {
                                  return !inv.cancelled && inv.owner == call.owner && inv.key == call.key;
                              })
                : true;
        if (!stillWanted) {
            continue;
        }
        try {
            call.call();
        } catch (...) {
            ReportError(owner, "delayed call", std::current_exception());
        }
    }
    std::erase_if(invokes_, [](auto& inv) { return inv.cancelled || !inv.owner; });
}

}  // namespace engine
