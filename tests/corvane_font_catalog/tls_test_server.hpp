#pragma once

#include "corvane_base/temporary_file.hpp"
#include "corvane_font_catalog/font_http_client.hpp"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace corvane::test {

/// The answer to one request.
struct Reply {
    int status = 200;
    std::string body;
    /// Sent as a header; without it the body runs until the connection closes.
    bool announce_length = true;
    std::optional<std::string> location;
    /// Closes the connection after this many bytes of the body, whatever length was announced.
    std::optional<std::size_t> cut_after;
};

struct ServedRequest {
    std::string host;
    std::string path;
    std::string headers;
};

/// An HTTPS server on loopback with a certificate authority of its own, which issues the certificate of every name
/// in `hosts`. It answers one connection at a time, in a thread of its own.
class TlsTestServer {
public:
    using Handler = std::function<Reply(const ServedRequest&)>;

    TlsTestServer(std::vector<std::string> hosts, Handler handler);
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    /// Connections to every host go here, trusting only the server's authority.
    font_catalog::FontTransport transport() const;
    /// The same connections, trusting the system's authorities only.
    font_catalog::FontTransport transport_without_authority() const;

    std::vector<ServedRequest> requests() const;

private:
    void serve();
    void answer(int connection);

    TemporaryFolder folder_;
    std::vector<std::string> hosts_;
    Handler handler_;
    void* context_ = nullptr;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_ = false;
    mutable std::mutex mutex_;
    std::vector<ServedRequest> requests_;
    std::thread thread_;
};

} // namespace corvane::test
