#include "tls_test_server.hpp"

#include "support/shell_command.hpp"

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <stdexcept>

namespace corvane::test {
namespace {

constexpr int poll_milliseconds = 50;
constexpr auto certificate_days = "2";

void run_or_throw(const std::string& command) {
    if (!run_command("(" + command + ") 2>&1").succeeded) throw std::runtime_error("failed: " + command);
}

/// A fresh authority and a certificate for every host, made by the openssl tool.
void issue_certificates(const std::filesystem::path& folder, const std::vector<std::string>& hosts) {
    const std::string at = folder.string();
    run_or_throw(fmt::format("cd '{}' && openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem "
                             "-days {} -subj '/CN=Lumenfold test authority'",
                             at, certificate_days));
    std::vector<std::string> names;
    for (const std::string& host : hosts) names.push_back("DNS:" + host);
    run_or_throw(fmt::format("cd '{}' && printf 'subjectAltName={}\\nbasicConstraints=CA:FALSE\\n' > names.ext && "
                             "openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr "
                             "-subj '/CN={}' && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key "
                             "-CAcreateserial -out server.pem -days {} -extfile names.ext",
                             at, fmt::join(names, ","), hosts.front(), certificate_days));
}

std::string header_value(const std::string& headers, std::string_view name) {
    for (std::size_t start = 0; start < headers.size();) {
        const std::size_t end = std::min(headers.find("\r\n", start), headers.size());
        const std::string_view line(headers.data() + start, end - start);
        if (line.size() > name.size() && strncasecmp(line.data(), name.data(), name.size()) == 0 &&
            line[name.size()] == ':')
            return std::string(line.substr(line.find_first_not_of(' ', name.size() + 1)));
        start = end + 2;
    }
    return {};
}

std::string reason_of(int status) { return status < 300 ? "OK" : status < 400 ? "Redirect" : "Error"; }

} // namespace

TlsTestServer::TlsTestServer(std::vector<std::string> hosts, Handler handler)
    : folder_(TemporaryFolder::create(system_temporary_folder(), "lumenfold-tls-").value()), hosts_(std::move(hosts)),
      handler_(std::move(handler)) {
    std::signal(SIGPIPE, SIG_IGN);
    issue_certificates(folder_.path(), hosts_);

    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (!context || SSL_CTX_use_certificate_chain_file(context, (folder_.path() / "server.pem").c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context, (folder_.path() / "server.key").c_str(), SSL_FILETYPE_PEM) != 1)
        throw std::runtime_error("the test server's TLS context could not be made");
    context_ = context;

    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the test server could not listen on loopback");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

TlsTestServer::~TlsTestServer() {
    stopping_ = true;
    thread_.join();
    close(listener_);
    SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

font_catalog::FontTransport TlsTestServer::transport() const {
    font_catalog::FontTransport transport = transport_without_authority();
    transport.certificate_authorities = folder_.path() / "ca.pem";
    return transport;
}

font_catalog::FontTransport TlsTestServer::transport_without_authority() const {
    font_catalog::FontTransport transport;
    for (const std::string& host : hosts_)
        transport.connect_to.push_back(fmt::format("{}:443:127.0.0.1:{}", host, port_));
    return transport;
}

std::vector<ServedRequest> TlsTestServer::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

void TlsTestServer::serve() {
    while (!stopping_) {
        pollfd waiting{.fd = listener_, .events = POLLIN, .revents = 0};
        if (poll(&waiting, 1, poll_milliseconds) <= 0) continue;
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        answer(connection);
        close(connection);
    }
}

void TlsTestServer::answer(int connection) {
    SSL* session = SSL_new(static_cast<SSL_CTX*>(context_));
    SSL_set_fd(session, connection);
    const auto finish = [&] {
        SSL_shutdown(session);
        SSL_free(session);
    };
    if (SSL_accept(session) != 1) return finish();

    std::string received;
    char buffer[4096];
    while (received.find("\r\n\r\n") == std::string::npos) {
        const int count = SSL_read(session, buffer, sizeof buffer);
        if (count <= 0) return finish();
        received.append(buffer, static_cast<std::size_t>(count));
    }
    const std::size_t path_start = received.find(' ') + 1;
    ServedRequest request{
        .path = received.substr(path_start, received.find(' ', path_start) - path_start),
        .headers = received.substr(0, received.find("\r\n\r\n")),
    };
    request.host = header_value(request.headers, "Host");
    {
        const std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }

    const Reply reply = handler_(request);
    std::string head = fmt::format("HTTP/1.1 {} {}\r\nConnection: close\r\n", reply.status, reason_of(reply.status));
    if (reply.announce_length) head += fmt::format("Content-Length: {}\r\n", reply.body.size());
    if (reply.location) head += fmt::format("Location: {}\r\n", *reply.location);
    head += "\r\n";
    const std::string whole = head + reply.body.substr(0, reply.cut_after.value_or(reply.body.size()));
    for (std::size_t sent = 0; sent < whole.size();) {
        const int count = SSL_write(session, whole.data() + sent,
                                    static_cast<int>(std::min<std::size_t>(whole.size() - sent, 1 << 20)));
        if (count <= 0) break;
        sent += static_cast<std::size_t>(count);
    }
    finish();
}

} // namespace corvane::test
