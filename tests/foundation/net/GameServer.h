// A stand-in for the game server on loopback, on a port the system picks. Every method answers
// under "/ostrel/" + name + ".php", to GET and POST alike:
//   ok       200 {"result": 1, "data": "abc"}
//   number   200 {"result": 2.9, "data": {"k": 1}}
//   echo     200 {"result": 0, "data": content type + "\n" + body + "\n" + target}
//   bad      400        fail  500        moved  302 to ok.php
//   text     200 with a body that is not JSON
//   stall    holds the reply until the server stops
#pragma once

#include "platform/net/ClosedPort.h"

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace fixtures {

class GameServer {
public:
    GameServer();
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    /// The base address, ending in "/".
    std::string Base() const;
    /// Requests received for one method.
    int Hits(const std::string& method) const;

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
    mutable std::mutex mutex;
    std::map<std::string, int> hits;
    std::condition_variable released;
    bool stopping = false;
};

using platform::fixtures::ClosedPort;

}  // namespace fixtures
