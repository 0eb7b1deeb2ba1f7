/*
 * Keeps objects and components in a table of numbered slots with generations, and drives them
 * through waking, starting, updating and destruction. Handles resolve through the current thread's
 * world, so a reference to something already destroyed yields null. A new component is queued for
 * its start and for the update order at once, but wakes only when its object is active and no
 * build is in progress. Step runs the phases in a fixed order, and deferred destruction comes
 * after the late updates, so callbacks earlier in the frame still see queued objects. Exceptions
 * from component callbacks are caught one by one and passed to ReportError, so one failing
 * component does not stop the others.
 */
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
// One per thread. The constructor and Step set it and put the former value back when done, so
// nested worlds act as a stack and must be destroyed in the reverse order of their construction.
thread_local World* current = nullptr;
constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";
}  // namespace

namespace detail {
Object* ResolveObject(SlotRef ref) {
    return current ? current->Resolve(ref) : nullptr;
}
Component* ResolveComponent(SlotRef ref) {
    return current ? current->ResolveComponent(ref) : nullptr;
}
SlotRef RefOf(const Object* object) {
    return object ? object->slot_ : SlotRef{};
}
SlotRef RefOf(const Component* component) {
    return component ? component->slot_ : SlotRef{};
}
[[noreturn]] void ThrowStale(const char* what) {
    throw StaleHandleError(what);
}
// With a current world the error is logged and swallowed; without one there is nowhere to record
// it, so it goes on to the caller.
void ReportCallbackError(const Component* owner, const char* where, const std::exception_ptr& error) {
    if (current) {
        current->ReportError(owner, where, error);
    } else {
        std::rethrow_exception(error);
    }
}
}  // namespace detail

World* World::Current() {
    return current;
}

// A clock passed in is borrowed and must outlive the world; null makes the world own a
// SystemClock. The new world becomes the thread's current one and begins with a loaded, active
// scene, so objects can be created right away.
World::World(Clock* clock, uint64_t seed) : clock_(clock), seed_(seed), random_(seed) {
    if (!clock_) {
        ownClock_ = std::make_unique<SystemClock>();
        clock_ = ownClock_.get();
    }
    previous_ = current;
    current = this;
    // Resolve, ResolveComponent and Free all refuse slot 0, so Allocate must never hand it out.
    slots_.resize(1);  // slot 0 stays empty
    sceneList_.push_back(std::make_unique<Scene>("Untitled"));
    activeScene_ = sceneList_.back().get();
    activeScene_->loaded_ = true;
}

World::~World() {
    // Tear down without callbacks into game code that may already be gone.
    for (auto& e : routines_) {
        // The entry holds a bare coroutine handle, so clearing the list alone would leak the
        // coroutine frames.
        if (e.coroutine) {
            e.coroutine.destroy();
        }
    }
    routines_.clear();
    invokes_.clear();
    systems_.clear();
    // Components of all objects go before the first object is freed, so a component's destructor
    // does not run after some other object has vanished.
    for (auto& o : objects_) {
        o->components_.clear();
    }
    objects_.clear();
    current = previous_;
}

// Reuses the most recently freed slot before growing the table. The generation is left as Free set
// it: if slot 5 was used at generation 1 and freed, the next owner gets {5, 2}, and an old {5, 1}
// no longer matches. Callers fill in either the object or the component, so resolving a reference
// as the wrong kind gives null.
SlotRef World::Allocate(Object* object, Component* component) {
    uint32_t index = 0;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.push_back({});
    }
    slots_[index].object = object;
    slots_[index].component = component;
    return {index, slots_[index].generation};
}

// A stale or repeated reference is ignored; otherwise a second call would list the slot as free
// twice and two owners would share it.
void World::Free(SlotRef ref) {
    if (ref.slot == 0 || ref.slot >= slots_.size() || slots_[ref.slot].generation != ref.generation) {
        return;
    }
    auto& s = slots_[ref.slot];
    s.object = nullptr;
    s.component = nullptr;
    ++s.generation;
    freeSlots_.push_back(ref.slot);
}

Object* World::Resolve(SlotRef ref) const {
    if (ref.slot == 0 || ref.slot >= slots_.size()) {
        return nullptr;
    }
    auto& s = slots_[ref.slot];
    return s.generation == ref.generation ? s.object : nullptr;
}

Component* World::ResolveComponent(SlotRef ref) const {
    if (ref.slot == 0 || ref.slot >= slots_.size()) {
        return nullptr;
    }
    auto& s = slots_[ref.slot];
    return s.generation == ref.generation ? s.component : nullptr;
}

// Rethrows the stored exception only to read its text; anything not derived from std::exception is
// reported as unknown. The count and last error are set before the hook runs, so the hook can read
// lastError(). An exception thrown by the hook is not caught here and reaches the caller.
void World::ReportError(const Component* owner, const char* where, const std::exception_ptr& error) {
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    std::string message = owner && owner->object_
                              ? fmt::format("{} in {} of {} on '{}': {}", "exception", where,
                                            owner->TypeName(), owner->object_->Path(), what)
                              : fmt::format("exception in {}: {}", where, what);
    ++errorCount_;
    lastError_ = error;
    spdlog::error("{}", message);
    if (errorHook_) {
        errorHook_(message);
    }
}

Object& World::CreateObject(std::string name, Object* parent) {
    auto owned = std::unique_ptr<Object>(new Object(*this, std::move(name)));
    Object& object = *owned;
    // The slot must exist before AddRoot, which stores a handle to the object.
    object.slot_ = Allocate(&object, nullptr);
    objects_.push_back(std::move(owned));
    if (parent) {
        object.transform.parent_ = &parent->transform;
        parent->transform.children_.push_back(&object.transform);
        object.transform.MarkDirty();
    } else {
        AddRoot(object, buildingScene_ ? buildingScene_ : activeScene_);
    }
    return object;
}

// A null scene means the one being built, or else the active one.
void World::AddRoot(Object& object, Scene* scene) {
    if (!scene) {
        scene = buildingScene_ ? buildingScene_ : activeScene_;
    }
    object.scene_ = scene;
    scene->roots_.push_back(object.handle());
}

// Finds the entry by handle, so it has to run while the object's slot is still live. Does nothing
// for an object that belongs to no root list.
void World::RemoveRoot(Object& object) {
    if (object.scene_) {
        auto& roots = object.scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), object.handle()), roots.end());
        object.scene_ = nullptr;
    }
}

// Serial numbers rise in the same order as entries are appended to updateOrder_; CatchUp relies on
// that. During a build, waking is queued; otherwise an active object's component wakes before this
// returns, and one on an inactive object waits for ActivateTree.
void World::Register(Component& c) {
    c.slot_ = Allocate(nullptr, &c);
    c.serial_ = ++registered_;
    updateOrder_.push_back(c.slot_);
    pendingStart_.push_back(c.slot_);
    if (buildDepth_ > 0) {
        pendingWake_.push_back(c.slot_);
    } else if (c.object_->activeInHierarchy()) {
        WakeComponent(c);
    }
}

// Calls Awake once in a component's life and OnEnable once per enabled spell. Both flags are set
// before the call, so neither a nested wake nor an exception makes it run twice. A failed Awake
// still counts, and OnEnable may follow it.
void World::WakeComponent(Component& c) {
    if (c.destroyed_) {
        return;
    }
    if (!c.awoken_) {
        c.awoken_ = true;
        try {
            c.Awake();
        } catch (...) {
            ReportError(&c, "Awake", std::current_exception());
        }
    }
    // Checked after Awake, which may itself have disabled the component or deactivated its object.
    if (c.enabled_ && !c.enabledCalled_ && c.object_->activeInHierarchy() && !c.destroyed_) {
        c.enabledCalled_ = true;
        try {
            c.OnEnable();
        } catch (...) {
            ReportError(&c, "OnEnable", std::current_exception());
        }
    }
}

// Builds may nest, and only the outermost one wakes anything: with depth going 1, 2, 1, 0, the
// inner build returns with its components still asleep, and all wake at 0.
void World::Build(const std::function<void()>& build) {
    ++buildDepth_;
    try {
        build();
    } catch (...) {
        // Without this the depth would never reach 0 again and later components would stay asleep.
        --buildDepth_;
        throw;
    }
    if (--buildDepth_ == 0) {
        // Everything built exists now; wake it in creation order. Waking may create more.
        for (size_t i = 0; i < pendingWake_.size(); ++i) {  // NOLINT(modernize-loop-convert): it grows
            // Resolved afresh each time, because waking one component may destroy another. Those
            // on inactive objects are passed over and wake when ActivateTree reaches them.
            if (auto* c = ResolveComponent(pendingWake_[i]); c && c->object_->activeInHierarchy()) {
                WakeComponent(*c);
            }
        }
        pendingWake_.clear();
    }
}

// Wakes the object's own components before its children, and skips children that are switched off
// themselves. During a build it only queues, so the waking order stays with Build.
void World::ActivateTree(Object& object) {
    if (buildDepth_ > 0) {
        for (auto& c : object.components_) {
            pendingWake_.push_back(c->slot_);
        }
    } else {
        // Copy: OnEnable may add components.
        std::vector<Handle<Component>> list;
        for (auto& c : object.components_) {
            list.emplace_back(c.get());
        }
        for (auto& h : list) {
            // An earlier OnEnable may have destroyed this component or switched the object off
            // again.
            if (auto* c = h.Get(); c && object.activeInHierarchy()) {
                WakeComponent(*c);
            }
        }
    }
    auto children = object.transform.children_;
    for (auto* child : children) {
        if (child->object().activeSelf_ && object.activeInHierarchy()) {
            ActivateTree(child->object());
        }
    }
}

// Routines stop for every component, but OnDisable goes only to those whose OnEnable was called.
// Delayed calls are not cancelled here, unlike in DestroyComponentNow. A child already switched
// off is skipped with its whole subtree.
void World::DeactivateTree(Object& object) {
    std::vector<Handle<Component>> list;
    for (auto& c : object.components_) {
        list.emplace_back(c.get());
    }
    for (auto& h : list) {
        Component* c = h.Get();
        if (!c) {
            continue;
        }
        StopRoutines(*c);
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            try {
                c->OnDisable();
            } catch (...) {
                ReportError(c, "OnDisable", std::current_exception());
            }
        }
    }
    auto children = object.transform.children_;
    for (auto* child : children) {
        if (child->object().activeSelf_) {
            DeactivateTree(child->object());
        }
    }
}

// The flag keeps an object from being queued twice; until RunDestruction it stays alive and can
// still be found.
void World::Destroy(Object& object) {
    if (!object.destroyPending_) {
        object.destroyPending_ = true;
        destroyQueue_.push_back(object.handle());
    }
}

// Queuing a component twice does no harm: the second handle resolves to null once the first has
// been handled.
void World::Destroy(Component& component) {
    destroyComponentQueue_.push_back(component.handle());
}

void World::DestroyImmediate(Object& object) {
    DestroyNow(object);
}

// OnDisable runs only if OnEnable did, and OnDestroy only if Awake did. The slot is freed after
// both, so handles to the component still resolve inside its own callbacks.
void World::DestroyComponentNow(Component& c) {
    if (c.destroyed_) {
        return;
    }
    StopRoutines(c);
    CancelInvokes(c, nullptr);
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        try {
            c.OnDisable();
        } catch (...) {
            ReportError(&c, "OnDisable", std::current_exception());
        }
    }
    if (c.awoken_) {
        try {
            c.OnDestroy();
        } catch (...) {
            ReportError(&c, "OnDestroy", std::current_exception());
        }
    }
    c.destroyed_ = true;
    Free(c.slot_);
    // SweepComponentLists compares this count to learn whether there is anything to drop.
    ++freedComponents_;
    auto& list = c.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // Taken out of the list first and deleted at the end of the block, so the destructor runs
        // when the list no longer holds it.
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
    }
}

void World::DestroyNow(Object& object) {
    Handle<Object> self = object.handle();
    // Children first, so that each component's OnDestroy still sees its parent.
    auto children = object.transform.children_;
    for (auto* child : children) {
        DestroyNow(child->object());
    }
    // A child's teardown may have destroyed this object too; the handle shows it without touching
    // the object.
    if (!self) {
        return;
    }
    std::vector<Handle<Component>> list;
    for (auto& c : object.components_) {
        list.emplace_back(c.get());
    }
    for (auto& h : list) {
        if (auto* c = h.Get()) {
            DestroyComponentNow(*c);
        }
    }
    // Components added while the others were torn down (a disable that adds one) go the same way,
    // or their slots would outlive them.
    while (!object.components_.empty()) {
        Component& c = *object.components_.back();
        // DestroyComponentNow returns at once for such a component without removing it, so the
        // loop would never end unless it is dropped here.
        if (c.destroyed_) {
            object.components_.pop_back();
        } else {
            DestroyComponentNow(c);
        }
    }
    if (!object.transform.parent_) {
        RemoveRoot(object);
    }
    object.transform.Detach();
    for (auto* child : object.transform.children_) {
        child->parent_ = nullptr;
    }
    Free(object.slot_);
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == &object; });
    if (it != objects_.end()) {
        // This deletes the object, so nothing after it may use the reference.
        objects_.erase(it);
    }
}

// Moves a root from its scene's list to a persistent scene, made on first use. For a child it only
// logs a warning.
void World::DontDestroyOnLoad(Object& object) {
    if (object.transform.parent_) {
        spdlog::warn("DontDestroyOnLoad only keeps root objects: '{}'", object.Path());
        return;
    }
    if (!persistentScene_) {
        sceneList_.push_back(std::make_unique<Scene>(kPersistentSceneName));
        persistentScene_ = sceneList_.back().get();
        persistentScene_->loaded_ = true;
    }
    RemoveRoot(object);
    AddRoot(object, persistentScene_);
}

Object& World::CloneTree(const Object& original, Object* parent, CloneMap& map) {
    Object& copy = CreateObject(original.name, parent);
    copy.tag = original.tag;
    copy.layer = original.layer;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform.localPosition_ = original.transform.localPosition_;
    copy.transform.localRotation_ = original.transform.localRotation_;
    copy.transform.localScale_ = original.transform.localScale_;
    copy.transform.setEuler_ = original.transform.setEuler_;
    // The pose fields were written directly, past the setters, so the cached matrix must be
    // invalidated by hand.
    copy.transform.MarkDirty();
    map.objects_[&original] = &copy;
    for (auto& c : original.components_) {
        if (c->destroyed_) {
            continue;
        }
        auto clone = c->CloneComponent();
        Component* raw = clone.get();
        copy.Attach(std::move(clone));
        map.components_[c.get()] = raw;
    }
    for (auto* child : original.transform.children_) {
        CloneTree(child->object(), &copy, map);
    }
    return copy;
}

Object& World::Instantiate(const Object& original, Object* parent, bool worldPositionStays) {
    Object* result = nullptr;
    Build([&] {
        CloneMap map;
        // Copied as a root and parented only afterwards. If the new parent lay inside the
        // original, attaching first would add the copy to a child list that CloneTree is still
        // walking.
        Object& copy = CloneTree(original, nullptr, map);
        // Waits until the whole tree is copied, since a component may refer to one that is cloned
        // after it. Build wakes the copies later, so Awake already sees the remapped references.
        for (auto& [from, to] : map.components_) {
            to->RemapReferences(map);
        }
        if (parent) {
            copy.transform.SetParent(&parent->transform, worldPositionStays);
        }
        result = &copy;
    });
    return *result;
}

// The name is looked up before the build begins, so an unknown one throws with nothing created.
// The template's local pose is kept and becomes relative to the parent.
Object& World::Instantiate(const std::string& templateName, Object* parent) {
    const TemplateBuilder* builder = templates.Find(templateName);
    if (!builder) {
        throw std::runtime_error("no template named '" + templateName + "'");
    }
    Object* result = nullptr;
    Build([&] {
        Object& made = (*builder)(*this);
        if (parent) {
            made.transform.SetParent(&parent->transform, false);
        }
        result = &made;
    });
    return *result;
}

// Null for anything outside the cloned subtree, which is how Remap knows to leave a handle alone.
Object* CloneMap::Map(const Object* original) const {
    auto it = objects_.find(original);
    return it == objects_.end() ? nullptr : it->second;
}

Component* CloneMap::Map(const Component* original) const {
    auto it = components_.find(original);
    return it == components_.end() ? nullptr : it->second;
}

// With a slash, the first part must name a root and the rest is looked up below it: "UI/Menu/Play"
// tries each active root called "UI" with "Menu/Play". If that target is missing or inactive, the
// search goes on to the next root.
Object* World::Find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    for (auto& scene : sceneList_) {
        for (auto& h : scene->roots_) {
            Object* root = h.Get();
            if (!root || !root->activeInHierarchy()) {
                continue;
            }
            if (slash != std::string_view::npos) {
                if (root->name == nameOrPath.substr(0, slash)) {
                    if (auto* t = root->transform.Find(nameOrPath.substr(slash + 1));
                        t && t->object().activeInHierarchy()) {
                        return &t->object();
                    }
                }
                continue;
            }
            // Depth-first search by name.
            std::vector<Object*> stack{root};
            while (!stack.empty()) {
                Object* o = stack.back();
                stack.pop_back();
                if (!o->activeInHierarchy()) {
                    continue;
                }
                if (o->name == nameOrPath) {
                    return o;
                }
                auto& ch = o->transform.children_;
                // Pushed in reverse so that the first child is popped first: children A, B, C go
                // on as C, B, A, and A's subtree is searched before B.
                for (auto it = ch.rbegin(); it != ch.rend(); ++it) {
                    stack.push_back(&(*it)->object());
                }
            }
        }
    }
    return nullptr;
}

// Covers all scenes, the persistent one included, and also returns inactive roots, unlike Find.
std::vector<Object*> World::RootObjects() const {
    std::vector<Object*> out;
    for (auto& scene : sceneList_) {
        for (auto& h : scene->roots_) {
            if (auto* o = h.Get()) {
                out.push_back(o);
            }
        }
    }
    return out;
}

std::vector<Object*> Scene::GetRootObjects() const {
    std::vector<Object*> out;
    for (auto& h : roots_) {
        if (auto* o = h.Get()) {
            out.push_back(o);
        }
    }
    return out;
}

void World::Frame() {
    double now = clock_->Seconds();
    // The last reading starts at -1, so the first frame has length 0 instead of the clock's whole
    // value.
    float dt = lastClock_ < 0 ? 0.f : float(now - lastClock_);
    lastClock_ = now;
    Step(dt);
}

// Makes this world current for the length of the step, so handles used in callbacks resolve here
// even if another world was current.
void World::Step(float deltaTime) {
    World* saved = current;
    current = this;
    // A negative length becomes 0 and a long one is cut. For 0.25 s at time scale 0.5,
    // unscaledDeltaTime is 0.1 and deltaTime 0.05. unscaledTime adds the cut value, so it falls
    // behind the clock after a long frame.
    time_.unscaledDeltaTime = std::clamp(deltaTime, 0.f, Time::kMaxDeltaTime);
    time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += time_.unscaledDeltaTime;
    time_.realtime = clock_->Seconds();
    ++time_.frameCount;

    // AddSystem grows and sorts this vector, so it must not be called from within Input, Simulate
    // or Draw.
    for (auto& s : systems_) {
        s->Input(*this);
    }
    RunStarts();
    RunUpdates(false);
    RunRoutines();
    RunInvokes();
    for (auto& s : systems_) {
        s->Simulate(*this);
    }
    RunUpdates(true);
    RunDestruction();
    for (auto& s : systems_) {
        s->Draw(*this);
    }
    RunSceneLoads();
    current = saved;
}

void World::RunStarts() {
    // Starts may create components; those start this frame too, before any update reaches them.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {  // NOLINT(modernize-loop-convert): it grows
        Component* c = ResolveComponent(pendingStart_[i]);
        // One that is asleep, disabled or inactive is not dropped; it stays in the list and is
        // tried again next frame.
        if (!c || c->started_ || !c->awoken_ || !c->IsActiveAndEnabled()) {
            continue;
        }
        c->started_ = true;
        try {
            c->Start();
        } catch (...) {
            ReportError(c, "Start", std::current_exception());
        }
    }
    // Only started and destroyed components leave the list. A Start that threw counts as started
    // and is not repeated.
    std::erase_if(pendingStart_, [this](SlotRef ref) {
        Component* c = ResolveComponent(ref);
        return !c || c->started_;
    });
}

// The count is taken up front, so components registered during the pass are not visited in it.
// Indexes stay valid when the list grows, and destroyed entries resolve to null in place. One
// created during Update is not reached by LateUpdate either, as it has not been started yet.
void World::RunUpdates(bool late) {
    const size_t count = updateOrder_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = ResolveComponent(updateOrder_[i]);
        if (!c || !c->started_ || !c->IsActiveAndEnabled()) {
            continue;
        }
        try {
            if (late) {
                c->LateUpdate();
            } else {
                c->Update();
            }
        } catch (...) {
            ReportError(c, late ? "LateUpdate" : "Update", std::current_exception());
        }
    }
}

// Repeats until both queues are empty, because OnDisable and OnDestroy may queue more. Each queue
// is moved out before it is walked, so such additions land in a fresh list. A handle whose target
// already went with its parent is skipped.
void World::RunDestruction() {
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        auto components = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (auto& h : components) {
            if (auto* c = h.Get()) {
                DestroyComponentNow(*c);
            }
        }
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& h : objects) {
            if (auto* o = h.Get()) {
                DestroyNow(*o);
            }
        }
    }
    SweepComponentLists();
}

// The numbering is shared by all worlds in the process, and they may run on different threads,
// hence the atomic.
size_t World::NewTypeIndexSlot() {
    static std::atomic<size_t> next = 0;
    return next++;
}

// Walks back from the end to the newest component already seen, then adds the matches after it in
// order. With seen at 7 and 10 registered, it steps over serials 10, 9 and 8 and stops at 7 or the
// nearest older one still alive. Destroyed entries have no serial to read, so they are passed over
// in both loops.
void World::CatchUp(TypeIndex& index) const {
    // The update order is in registration order, so what this index has not seen is at its end.
    size_t from = updateOrder_.size();
    while (from > 0) {
        const Component* c = ResolveComponent(updateOrder_[from - 1]);
        if (c && c->serial_ <= index.seen) {
            break;
        }
        --from;
    }
    for (size_t i = from; i < updateOrder_.size(); ++i) {
        if (Component* c = ResolveComponent(updateOrder_[i]); c && index.matches(c)) {
            index.refs.push_back(updateOrder_[i]);
        }
    }
    // Counts registrations, not matches, so a type with no components is not searched again until
    // something new is registered.
    index.seen = registered_;
}

// Costs nothing when no component was destroyed since the last sweep. Erasing keeps the order of
// the rest, which CatchUp and the searches depend on. Slots in typeIndexes_ stay null for types
// this world has not searched.
void World::SweepComponentLists() {
    if (sweptAt_ == freedComponents_) {
        return;
    }
    sweptAt_ = freedComponents_;
    auto dead = [this](SlotRef ref) { return ResolveComponent(ref) == nullptr; };
    std::erase_if(updateOrder_, dead);
    for (auto& index : typeIndexes_) {
        if (index) {
            std::erase_if(index->refs, dead);
        }
    }
}

}  // namespace engine
