// The world: every object, the frame loop, time, chance and scene loading.
//
// One frame is: input and pointer events, starts, updates, routines and delayed calls, physics,
// particles and animation, late updates, destruction, drawing, then any requested scene load. The
// world runs the same with or without a window: the game's front end and the test player both feed
// it input and a clock and call `Frame()`.
#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/math/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

/// Frame time and game time. Frame time is capped at 0.1 s.
struct Time {
    static constexpr float kMaxDeltaTime = 0.1f;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;          // game time, scaled
    double unscaledTime = 0;  // since the world began
    double realtime = 0;      // the clock's seconds
    uint64_t frameCount = 0;
    float timeScale = 1;
};

/// A part of the frame that is not a component: physics, particles, animation, drawing, input.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// Before starts: input and pointer events.
    virtual void Input(World&) {}
    /// After routines and delayed calls: physics, particles, animation.
    virtual void Simulate(World&) {}
    /// After destruction.
    virtual void Draw(World&) {}
    /// Order among systems of the same phase; lower first.
    virtual int Order() const { return 0; }
};

/// Maps originals to copies after a subtree is cloned.
class CloneMap {
public:
    Object* Map(const Object* original) const;
    Component* Map(const Component* original) const;
    /// A handle into the cloned subtree is re-pointed at the copy; other handles stay.
    template <class T>
    void Remap(Handle<T>& h) const {
        if constexpr (std::is_same_v<T, Object>) {
            if (auto* copy = Map(h.Get())) {
                h = Handle<Object>(copy);
            }
        } else {
            if (auto* copy = Map(static_cast<const Component*>(h.Get()))) {
                h = Handle<T>(static_cast<T*>(copy));
            }
        }
    }

private:
    friend class World;
    std::unordered_map<const Object*, Object*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

class World {
public:
    explicit World(Clock* clock = nullptr, uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world of this thread; handles resolve through it.
    static World* Current();

    // Objects.
    /// A new object, a root of the scene being built or the active scene unless a parent is given.
    Object& CreateObject(std::string name, Object* parent = nullptr);
    /// Destroys the object and its descendants at the end of the frame.
    void Destroy(Object& object);
    void Destroy(Component& component);
    /// Destroys at once; for lists that must read their new size in the same call.
    void DestroyImmediate(Object& object);
    /// Copies a subtree; the copy wakes after it is whole.
    Object& Instantiate(const Object& original, Object* parent = nullptr, bool worldPositionStays = false);
    /// Builds a registered template; throws when there is none of that name.
    Object& Instantiate(const std::string& templateName, Object* parent = nullptr);
    bool HasTemplate(const std::string& name) const { return templates.Find(name) != nullptr; }
    /// Keeps a root object across single-mode loads.
    void DontDestroyOnLoad(Object& object);

    /// Runs `build` with waking held back, so that everything it creates exists before anything wakes.
    void Build(const std::function<void()>& build);

    // Search: active objects only, in creation order.
    template <class T>
    T* FindObjectOfType() const {
        for (SlotRef ref : IndexOf<T>().refs) {
            if (auto* c = ResolveComponent(ref); c && c->object().activeInHierarchy()) {
                return CastTo<T>(c);
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (SlotRef ref : IndexOf<T>().refs) {
            if (auto* c = ResolveComponent(ref); c && c->object().activeInHierarchy()) {
                out.push_back(CastTo<T>(c));
            }
        }
        return out;
    }
    /// An active object by name, or by "/"-separated path from a root.
    Object* Find(std::string_view nameOrPath) const;
    std::vector<Object*> RootObjects() const;

    // Scenes.
    SceneCatalog scenes;
    TemplateCatalog templates;
    /// Asks for a load at the end of this frame.
    void LoadScene(const std::string& name, LoadMode mode = LoadMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadMode mode = LoadMode::Additive);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    Scene* GetSceneByName(const std::string& name) const;
    Scene& ActiveScene() const { return *activeScene_; }
    bool SetActiveScene(Scene& scene);
    std::vector<Scene*> LoadedScenes() const;
    /// Raised after a scene has been built and woken: (scene, mode).
    Event<Scene&, LoadMode> sceneLoaded;
    Event<Scene&> sceneUnloaded;

    // The frame.
    /// Runs one frame with the time since the last one, read from the clock.
    void Frame();
    /// Runs one frame of the given length (before the cap).
    void Step(float deltaTime);
    const Time& time() const { return time_; }
    void SetTimeScale(float scale) { time_.timeScale = scale; }
    Clock& clock() { return *clock_; }
    /// The primary pointer, written before each frame by the window or the test player.
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    int64_t UnixNow() { return clock_->UnixSeconds(); }
    /// The shared generator; seeded from the world's seed.
    Random& random() { return random_; }
    uint64_t seed() const { return seed_; }

    // Systems.
    template <class T, class... A>
    T& AddSystem(A&&... args) {
        auto system = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *system;
        systems_.push_back(std::move(system));
        std::stable_sort(systems_.begin(), systems_.end(),
                         [](auto& a, auto& b) { return a->Order() < b->Order(); });
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_) {
            if (auto* t = dynamic_cast<T*>(s.get())) {
                return t;
            }
        }
        return nullptr;
    }

    // Errors in callbacks are logged with the object's path and the game goes on.
    using ErrorHook = std::function<void(const std::string& message)>;
    void SetErrorHook(ErrorHook hook) { errorHook_ = std::move(hook); }
    void ReportError(const Component* owner, const char* where, const std::exception_ptr& error);
    int errorCount() const { return errorCount_; }
    /// The exception behind the last reported error, for hooks that treat some as fatal.
    std::exception_ptr lastError() const { return lastError_; }

    // Used by components, objects and handles.
    Object* Resolve(SlotRef ref) const;
    Component* ResolveComponent(SlotRef ref) const;
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component& owner);
    void AddInvoke(Component& owner, std::string key, std::function<void()> call, float delay,
                   float interval);
    void CancelInvokes(const Component& owner, const std::string* key);
    bool IsInvoking(const Component& owner, const std::string& key) const;

private:
    friend class Object;
    friend class Component;
    friend class Transform;

    struct Slot {
        Object* object = nullptr;
        Component* component = nullptr;
        uint32_t generation = 1;
    };
    struct RoutineEntry {
        uint64_t id = 0;
        Handle<Component> owner;
        Routine::Handle coroutine;
        bool running = false;
        bool cancelled = false;
    };
    struct Invocation {
        Handle<Component> owner;
        std::string key;
        std::function<void()> call;
        double due;
        float interval;
        bool cancelled = false;
    };
    struct PendingLoad {
        std::string name;
        LoadMode mode;
    };

    SlotRef Allocate(Object* object, Component* component);
    void Free(SlotRef ref);
    void Register(Component& component);
    void WakeComponent(Component& c);
    void ActivateTree(Object& object);
    void DeactivateTree(Object& object);
    void DestroyNow(Object& object);
    void DestroyComponentNow(Component& component);
    void RunStarts();
    void RunUpdates(bool late);
    void RunRoutines();
    void RunInvokes();
    void RunDestruction();
    void RunSceneLoads();
    void AdvanceAsync();
    Scene& BuildScene(const std::string& name, LoadMode mode);
    void UnloadScene(Scene& scene);
    bool ResumeRoutine(RoutineEntry& entry);
    void AddRoot(Object& object, Scene* scene);
    void RemoveRoot(Object& object);
    Object& CloneTree(const Object& original, Object* parent, CloneMap& map);

    /// The components of one searched type. Searches run every frame and a component's type never
    /// changes, so each type's list is kept, and brought up to date with the components registered
    /// since it was last read; destroyed ones drop out when the frame's destruction is swept.
    struct TypeIndex {
        bool (*matches)(Component*) = nullptr;
        std::vector<SlotRef> refs;  // creation order; a destroyed one resolves to null until swept
        uint64_t seen = 0;          // registrations taken in
    };
    static size_t NewTypeIndexSlot();
    template <class T>
    static size_t TypeIndexSlot() {
        static const size_t slot = NewTypeIndexSlot();
        return slot;
    }
    template <class T>
    const TypeIndex& IndexOf() const {
        const size_t slot = TypeIndexSlot<T>();
        if (slot >= typeIndexes_.size()) {
            typeIndexes_.resize(slot + 1);
        }
        auto& index = typeIndexes_[slot];
        if (!index) {
            index = std::make_unique<TypeIndex>();
            index->matches = [](Component* c) { return dynamic_cast<T*>(c) != nullptr; };
        }
        if (index->seen != registered_) {
            CatchUp(*index);
        }
        return *index;
    }
    template <class T>
    static T* CastTo(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(c);
        } else {
            return dynamic_cast<T*>(c);
        }
    }
    void CatchUp(TypeIndex& index) const;
    /// Drops destroyed components from the update order and the type indexes.
    void SweepComponentLists();

    Clock* clock_;
    std::unique_ptr<Clock> ownClock_;
    uint64_t seed_;
    Random random_;
    Time time_;
    double lastClock_ = -1;
    Input input_;

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<std::unique_ptr<Object>> objects_;                 // owning; order is creation order
    std::vector<SlotRef> updateOrder_;                             // every component, in creation order
    uint64_t registered_ = 0;                                      // components ever registered
    uint64_t freedComponents_ = 0;                                 // components ever destroyed
    uint64_t sweptAt_ = 0;                                         // freedComponents_ at the last sweep
    mutable std::vector<std::unique_ptr<TypeIndex>> typeIndexes_;  // by TypeIndexSlot
    std::vector<SlotRef> pendingStart_;
    std::vector<SlotRef> pendingWake_;
    int buildDepth_ = 0;

    std::vector<RoutineEntry> routines_;
    uint64_t nextRoutineId_ = 0;
    std::vector<Invocation> invokes_;

    std::vector<Handle<Object>> destroyQueue_;
    std::vector<Handle<Component>> destroyComponentQueue_;

    std::vector<std::unique_ptr<Scene>> sceneList_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;
    Scene* buildingScene_ = nullptr;
    std::vector<PendingLoad> pendingLoads_;
    std::vector<std::shared_ptr<AsyncOperation>> asyncOps_;

    std::vector<std::unique_ptr<WorldSystem>> systems_;
    ErrorHook errorHook_;
    int errorCount_ = 0;
    std::exception_ptr lastError_;
    World* previous_ = nullptr;
};

}  // namespace engine
