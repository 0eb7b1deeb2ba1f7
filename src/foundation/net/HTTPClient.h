// The game server's client (`G::O->HTTPClient`): sends a request to the server's base address + a
// method name + ".php" with a flat set of text fields, and hands the caller one reply. The server
// answers with a JSON object holding an integer "result" and a text "data"; the client classifies the
// outcome and calls the caller's listener exactly once per request, always on the main thread and
// never inside the call that sent it.
//
// Two transports: the form POST (the default) and, with `useWebClient`, a GET that carries the fields
// in the address. With no `host` nothing leaves the machine and every listener hears `NoConnection`.
#pragma once

#include "foundation/core/BrennBehavior.h"
#include "platform/net/HttpTransport.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class HTTPClient final : public BrennBehavior {
public:
    enum class RequestStatus { OK = 0, NoConnection = 1, ServerNotResponding = 2, BadRequest = 3 };

    /// A request's form fields, in the order they were added.
    class RequestData {
    public:
        RequestData() = default;
        RequestData(std::initializer_list<std::pair<std::string, std::string>> fields) : fields_(fields) {}
        /// Sets a field; a key set again keeps its first place.
        void Add(const std::string& key, const std::string& value);
        std::string& operator[](const std::string& key);
        const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
        /// key=value pairs joined by "&", unescaped, for the log; empty without fields.
        std::string queryString() const;

    private:
        std::vector<std::pair<std::string, std::string>> fields_;
    };

    struct ResponseData {
        RequestStatus status = RequestStatus::OK;
        int result = 0;
        std::string data;
    };

    using RequestListener = std::function<void(const ResponseData&)>;

    /// Base address, ending in "/"; empty: no server.
    std::string host;
    int timeoutSeconds = 30;
    bool enableLog = true;
    /// Send through the web client (a GET) instead of the form POST.
    bool useWebClient = false;

    void SendRequest(const std::string& method, const RequestData& request, RequestListener listener);
    void SendRequestPOST(const std::string& method, const RequestData& request, RequestListener listener);
    void SendRequestGET(const std::string& method, const RequestData& request, RequestListener listener);

    /// Reads the reply envelope: "result" as a truncated number, "data" as text. A body that is not
    /// a JSON object leaves both empty.
    static void ParseEnvelope(const std::string& body, ResponseData& response);
    static const char* ToString(RequestStatus status);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Transport { Form, Get, WebClient };
    engine::Routine Send(Transport transport, std::string method, RequestData request,
                         RequestListener listener);
    ResponseData Complete(Transport transport, const platform::HttpResponse& reply);
    void Log(const std::string& a, const std::string& b, const std::string& c) const;

    std::unique_ptr<platform::HttpTransport> transport_;
    std::unique_ptr<platform::HttpTransport> webClient_;
};
