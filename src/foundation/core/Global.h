// The registry of the persistent scene "Globals": one component whose fields point at the services
// on the same root object. It publishes itself as `G::O` when it wakes; from then on every component
// reaches a service as `G::O->Metrics`, `G::O->SceneLoader` and so on. The services are placed and
// wired by the scene, never created in code.
#pragma once

#include "engine/scene/Component.h"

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
    ::Settings* Settings = nullptr;
    ::Variables* Variables = nullptr;
    DataManager* Dictionary = nullptr;
    DataManager* Metrics = nullptr;
    LocalizationManager* L10n = nullptr;
    ::EventsServer* EventsServer = nullptr;
    ::SceneLoader* SceneLoader = nullptr;
    ::SimpleAudioManager* SimpleAudioManager = nullptr;
    ::EnergyTimer* EnergyTimer = nullptr;
    ::PlayerData* PlayerData = nullptr;
    ::HTTPClient* HTTPClient = nullptr;
    ::AdsAgent* AdsAgent = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;
};

/// The static holder of the registry.
struct G {
    /// Set when `Global` wakes; the persistent scene lives for the whole run.
    static Global* O;
};
