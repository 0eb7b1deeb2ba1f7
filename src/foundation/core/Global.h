// The registry of the persistent scene "Globals": one component whose fields point at the services
// on the same root object. It publishes itself as `G::O` when it wakes; from then on every component
// reaches a service as `G::O->Metrics`, `G::O->SceneLoader` and so on. The services are placed and
// wired by the scene, never created in code. The fields are checked handles, so a service that is
// gone fails loudly.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class Settings;
class Variables;
class DataManager;
class LocalizationManager;
class EventsServer;
class SceneLoader;
class SimpleAudioManager;
class EnergyTimer;
class PlayerData;
class HTTPClient;
class AdsAgent;

class Global final : public engine::Component {
public:
    engine::Handle<::Settings> Settings;
    engine::Handle<::Variables> Variables;
    engine::Handle<DataManager> Dictionary;
    engine::Handle<DataManager> Metrics;
    engine::Handle<LocalizationManager> L10n;
    engine::Handle<::EventsServer> EventsServer;
    engine::Handle<::SceneLoader> SceneLoader;
    engine::Handle<::SimpleAudioManager> SimpleAudioManager;
    engine::Handle<::EnergyTimer> EnergyTimer;
    engine::Handle<::PlayerData> PlayerData;
    engine::Handle<::HTTPClient> HTTPClient;
    engine::Handle<::AdsAgent> AdsAgent;

protected:
    void Awake() override;
    void OnDestroy() override;
};

/// The static holder of the registry.
struct G {
    /// Set when `Global` wakes; the persistent scene lives for the whole run.
    static Global* O;
};
