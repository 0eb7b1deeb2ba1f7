/*
 * Drives one lazily created ParticleSim per component from the scene. Each frame the phase steps
 * the active, enabled systems: settings, planes and trigger volumes are re-read from scene
 * objects, the emitter pose is set, and only then does the simulation step. Trigger callbacks add
 * up entries during that step, and the sum goes to the handlers on the same object afterwards.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/physics/Physics.h"

namespace engine {

namespace {
// One phase steps all systems of a world, so a second one would advance every particle twice per
// frame.
void EnsurePhase(World& world) {
    if (!world.GetSystem<ParticlePhase>()) {
        world.AddSystem<ParticlePhase>();
    }
}

TriggerVolume VolumeOf(const Collider& c) {
    const Transform& t = c.transform();
    Vec3 scale = t.lossyScale();
    if (auto* s = dynamic_cast<const SphereCollider*>(&c)) {
        // The volume stays a sphere under uneven scale by taking the largest axis: radius 0.5 with
        // scale (1, -3, 2) gives 0.5 * 3 = 1.5.
        float r = s->radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        return TriggerVolume::Sphere(t.TransformPoint(c.center), r);
    }
    if (auto* b = dynamic_cast<const BoxCollider*>(&c)) {
        // A mirrored scale would make a half extent negative, and Contains would then reject every
        // point; abs prevents that.
        return TriggerVolume::Box(t.TransformPoint(c.center), glm::abs(b->size * 0.5f * scale), t.rotation());
    }
    // Other shapes are approximated by their axis-aligned world box, so particles in its empty
    // corners count as well.
    Bounds bounds = c.bounds();
    return TriggerVolume::Box(bounds.center, bounds.extents);
}
}  // namespace

// The simulation, trigger ids and counters keep their defaults, because the ids belong to the
// original's simulation and its callbacks capture the original's this.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : ComponentOf<ParticleSystem>(other),
      main(other.main),
      playOnAwake(other.playOnAwake),
      seed(other.seed),
      collision(other.collision),
      trigger(other.trigger) {}

ParticleSim& ParticleSystem::Sim() {
    if (!sim_) {
        uint64_t s = seed ? seed : World().random().NextU64();
        sim_ = std::make_unique<ParticleSim>(main, s);
        // A new ParticleSim is already emitting; stopping it lets Emit or Clear create one without
        // starting continuous emission.
        sim_->Stop();
    }
    return *sim_;
}

void ParticleSystem::Awake() {
    EnsurePhase(World());
    if (playOnAwake) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    if (sim_) {
        sim_->Stop(true);
    }
}

void ParticleSystem::Play() {
    Sim().Play();
}
void ParticleSystem::Stop(bool clear) {
    Sim().Stop(clear);
}
void ParticleSystem::Clear() {
    Sim().Clear();
}
void ParticleSystem::Emit(int count) {
    Sim().Emit(count);
}
bool ParticleSystem::isPlaying() const {
    return sim_ && sim_->IsEmitting();
}
int ParticleSystem::particleCount() const {
    return sim_ ? int(sim_->Count()) : 0;
}

void ParticleSystem::SyncModules() {
    ParticleSim& sim = Sim();
    // Starts from main at every step, so edits to main take effect at the next one and planes
    // never pile up.
    ParticleSettings settings = main;
    if (collision.enabled) {
        for (auto& h : collision.planes) {
            if (Object* plane = h.Get()) {
                ParticlePlane p;
                p.point = plane->transform.position();
                p.normal = plane->transform.up();
                p.bounce = collision.bounce;
                p.dampen = collision.dampen;
                p.lifetimeLoss = collision.lifetimeLoss;
                p.response = collision.lifetimeLoss >= 1 ? ParticlePlane::Response::Kill
                                                         : ParticlePlane::Response::Bounce;
                settings.planes.push_back(p);
            }
        }
    }
    sim.Settings() = settings;
    // Triggers keep which particles they have counted, so they are rebuilt only when the list of
    // colliders changes; otherwise they just follow their colliders.
    std::vector<Handle<Collider>> active;
    for (auto& h : trigger.colliders) {
        if (Collider* c = h.Get(); c && c->IsActiveAndEnabled()) {
            active.push_back(h);
        }
    }
    if (active != triggerColliders_) {
        // Any change in the list replaces all triggers, so their own entry counts restart, while
        // triggerEntries_ carries on.
        for (auto id : triggerIds_) {
            sim.RemoveTrigger(id);
        }
        triggerIds_.clear();
        for (auto& h : active) {
            triggerIds_.push_back(sim.AddTrigger(
                VolumeOf(*h), [this](const TriggerEvent& e) { enteredThisStep_ += int(e.entered.size()); }));
        }
        triggerColliders_ = active;
    } else {
        // Ids and colliders were stored together in the same order, so index i pairs them.
        for (size_t i = 0; i < active.size(); ++i) {
            sim.SetTriggerVolume(triggerIds_[i], VolumeOf(*active[i]));
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    ParticleSim& sim = Sim();
    SyncModules();
    sim.SetEmitterPose(transform().position(), transform().rotation());
    // Must be reset before Step, which runs the callbacks that add to it. A particle entering two
    // volumes in one step adds 2.
    enteredThisStep_ = 0;
    sim.Step(dt);
    if (enteredThisStep_ > 0) {
        triggerEntries_ += enteredThisStep_;
        int entered = enteredThisStep_;
        for (auto& c : object().components()) {
            if (auto* handler = dynamic_cast<IParticleTriggerHandler*>(c.get())) {
                // Catching per handler lets the remaining handlers run after one throws.
                try {
                    handler->OnParticleTrigger(entered);
                } catch (...) {
                    World().ReportError(c.get(), "OnParticleTrigger", std::current_exception());
                }
            }
        }
    }
}

void ParticlePhase::Simulate(World& world) {
    float dt = world.time().deltaTime;
    for (auto* system : world.FindObjectsOfType<ParticleSystem>()) {
        if (system->IsActiveAndEnabled()) {
            system->Simulate(dt);
        }
    }
}

}  // namespace engine
