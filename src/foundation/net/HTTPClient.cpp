/*
 * Runs each request as a coroutine that ends by handing a classified reply to the listener. The
 * public send methods all lead to Send, which builds the address, submits to a transport and
 * waits. Update polls the transports; their callback fills a slot shared with the waiting routine,
 * and Complete then turns its content into a ResponseData. Awake has to run before a send to a
 * configured host, because it creates the transport that Send dereferences.
 */
#include "foundation/net/HTTPClient.h"

#include "engine/scene/World.h"
#include "foundation/net/ReplyText.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

void HTTPClient::RequestData::Add(const std::string& key, const std::string& value) {
    (*this)[key] = value;
}

// Scans the fields in order and appends an empty value when the key is new. The returned reference
// points into the vector, so use it before adding another key, as growth can move the elements.
// Setting a, b and then a again leaves the order a, b.
std::string& HTTPClient::RequestData::operator[](const std::string& key) {
    for (auto& [k, v] : fields_) {
        if (k == key) {
            return v;
        }
    }
    return fields_.emplace_back(key, std::string()).second;
}

std::string HTTPClient::RequestData::queryString() const {
    std::string query;
    for (const auto& [key, value] : fields_) {
        if (!query.empty()) {
            query += '&';
        }
        query.append(key).append("=").append(value);
    }
    return query;
}

const char* HTTPClient::ToString(RequestStatus status) {
    switch (status) {
        case RequestStatus::OK:
            return "OK";
        case RequestStatus::NoConnection:
            return "NoConnection";
        case RequestStatus::ServerNotResponding:
            return "ServerNotResponding";
        case RequestStatus::BadRequest:
            return "BadRequest";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

namespace {

/// The game server's replies are a few hundred bytes; a longer one is refused as it arrives, before
/// it costs the main thread anything.
constexpr std::size_t kMaxReplyBytes = std::size_t{64} * 1024;

}  // namespace

void HTTPClient::ParseEnvelope(const std::string& body, ResponseData& response) {
    // Text that is not JSON, or nests too deep, comes back as a discarded value, which is not an
    // object either. The response then stays as it was passed in; for Complete that means status
    // OK, result 0 and empty data.
    const nlohmann::json json = ParseReplyJson(body);
    if (!json.is_object()) {
        return;
    }
    if (auto result = json.find("result"); result != json.end() && result->is_number()) {
        // Truncated toward zero and held to what an int can take, whatever size the server sent.
        const double value = std::trunc(result->get<double>());
        // The clamp comes before the cast because converting an out-of-range double to int is
        // undefined behaviour. So 3.9 gives 3, -3.9 gives -3 and 1e12 gives 2147483647.
        response.result = std::isfinite(value)
                              ? int(std::clamp(value, double(std::numeric_limits<int>::min()),
                                               double(std::numeric_limits<int>::max())))
                              : 0;
    }
    if (auto data = json.find("data"); data != json.end() && !data->is_null()) {
        // A JSON string is taken without its quotes. Other values are written back as JSON text,
        // so an object arrives as a document that the listener can parse again.
        response.data = data->is_string() ? data->get<std::string>() : data->dump();
    }
}

void HTTPClient::Awake() {
    platform::HttpTransport::Options options;
    options.maxBodyBytes = kMaxReplyBytes;
    transport_ = std::make_unique<platform::HttpTransport>(options);
    // The flag is read once here for creating the client. If it is set after Awake, Send still
    // follows the web client's rules but submits through transport_.
    if (useWebClient) {
        webClient_ = std::make_unique<platform::HttpTransport>(options);
    }
}

void HTTPClient::Update() {
    // Replies arrive here, on the main thread, and wake the routines waiting for them.
    if (transport_) {
        transport_->Poll();
    }
    if (webClient_) {
        webClient_->Poll();
    }
}

void HTTPClient::OnDestroy() {
    // Requests in flight are abandoned: their listeners are never called.
    webClient_.reset();
    transport_.reset();
}

void HTTPClient::Log(const std::string& a, const std::string& b, const std::string& c) const {
    if (enableLog) {
        print(a, b, c);
    }
}

void HTTPClient::SendRequest(const std::string& method, const RequestData& request,
                             RequestListener listener) {
    if (useWebClient) {
        try {
            StartRoutine(Send(Transport::WebClient, method, request, std::move(listener)));
        } catch (const std::exception& error) {
            spdlog::error("!!!!!!!!!!!!!!!!!!!! {}", error.what());
        }
    } else {
        SendRequestPOST(method, request, std::move(listener));
    }
}

void HTTPClient::SendRequestPOST(const std::string& method, const RequestData& request,
                                 RequestListener listener) {
    try {
        StartRoutine(Send(Transport::Form, method, request, std::move(listener)));
    } catch (const std::exception& error) {
        spdlog::error("!!!!!!!!!!!!!!!!!!!! {}", error.what());
    }
}

// Uses transport_ whatever useWebClient says, as SendRequestPOST does, and its reply is judged by
// the same rules as a POST.
void HTTPClient::SendRequestGET(const std::string& method, const RequestData& request,
                                RequestListener listener) {
    try {
        StartRoutine(Send(Transport::Get, method, request, std::move(listener)));
    } catch (const std::exception& error) {
        spdlog::error("!!!!!!!!!!!!!!!!!!!! {}", error.what());
    }
}

// The arguments are taken by value because the routine outlives the call that started it;
// references to the caller's strings and fields could dangle after the first suspension.
engine::Routine HTTPClient::Send(Transport transport, std::string method, RequestData request,
                                 RequestListener listener) {
    const std::string address = host + method + ".php";
    switch (transport) {
        case Transport::Form:
            Log("REQUEST: " + address, request.queryString(), "");
            break;
        case Transport::Get:
            Log("REQUEST: " + address + "?", request.queryString(), "");
            break;
        case Transport::WebClient:
            if (enableLog) {
                print("REQUEST SENT: " + host + method, request.queryString());
            }
            break;
    }

    ResponseData response;
    // The slot is shared with the transport's callback, so a reply can still be stored if the
    // routine is destroyed first. It stays empty until the reply arrives, which is what the wait
    // below tests.
    auto reply = std::make_shared<std::optional<platform::HttpResponse>>();
    if (host.empty()) {
        // No server configured: nothing leaves the machine, and the caller hears so on a later frame.
        co_await engine::NextFrame();
        response.status = RequestStatus::NoConnection;
        Log("REQUEST RESPONSE: no server address", "", "");
    } else {
        platform::HttpRequest outgoing;
        outgoing.method =
            transport == Transport::Form ? platform::HttpMethod::Post : platform::HttpMethod::Get;
        outgoing.url = address;
        outgoing.fields = request.fields();
        outgoing.timeoutSeconds = timeoutSeconds;
        auto& client = transport == Transport::WebClient && webClient_ ? *webClient_ : *transport_;
        // The callback only stores the reply; the listener is called by this routine after it
        // resumes.
        client.Submit(std::move(outgoing), [reply](platform::HttpResponse r) { *reply = std::move(r); });
        // A named awaiter: the compiler destroys temporaries of a co_await expression twice.
        auto arrived = engine::Until([slot = reply.get()] { return slot->has_value(); });
        co_await arrived;
        response = Complete(transport, **reply);
    }
    // The listener has to be callable, since invoking an empty std::function throws
    // std::bad_function_call.
    listener(response);
}

// Maps a transport outcome to a status, with one set of rules for Form and Get and another for
// WebClient. In both, a transport error is judged before the status code, and 400 is separated
// from the other unsuccessful codes, which all become ServerNotResponding.
HTTPClient::ResponseData HTTPClient::Complete(Transport transport, const platform::HttpResponse& reply) {
    using platform::HttpError;
    ResponseData response;
    const bool failed = reply.error != HttpError::None;
    if (transport != Transport::WebClient) {
        Log("REQUEST RESPONSE: " + std::to_string(reply.statusCode), reply.errorText,
            ReplyExcerpt(reply.body));
        if (failed) {
            // A reply too large to hold is the server's fault; everything else is the network's.
            response.status = reply.error == HttpError::Other ? RequestStatus::ServerNotResponding
                                                              : RequestStatus::NoConnection;
        } else if (reply.statusCode == 400) {
            response.status = RequestStatus::BadRequest;
        } else if (reply.statusCode < 200 || reply.statusCode >= 300) {
            // Redirects are not followed, so a 3xx is as far from an answer as a 5xx.
            response.status = RequestStatus::ServerNotResponding;
        } else if (!reply.body.empty()) {
            // A 2xx with an empty body skips this and still counts as OK, with result 0 and empty
            // data.
            ParseEnvelope(reply.body, response);
        }
        return response;
    }

    if (!failed) {
        // Exactly 200 is needed here: a 204 becomes ServerNotResponding, while Form and Get accept
        // it as OK.
        if (reply.statusCode == 200) {
            ParseEnvelope(reply.body, response);
        } else {
            response.status =
                reply.statusCode == 400 ? RequestStatus::BadRequest : RequestStatus::ServerNotResponding;
        }
    } else if (reply.error == HttpError::Other) {
        response.status = RequestStatus::ServerNotResponding;
    } else {
        response.status = RequestStatus::NoConnection;
        if (reply.error == HttpError::Refused || reply.error == HttpError::NoConnection) {
            // Here data carries the transport's error text rather than anything from the envelope,
            // so a listener should check the status before using it.
            response.data = reply.errorText;
        }
    }
    if (enableLog) {
        print("REQUEST RESPONSE: " + std::string(ToString(response.status)), ReplyExcerpt(reply.body));
    }
    return response;
}
