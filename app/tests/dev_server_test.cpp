// corvano-dev-server as a program: started on a free port with a data
// folder of its own, asked through HTTP.

#include "test_support.hpp"
#include "corvano_test_paths.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <regex>

// POSIX leaves this declaration to the program; the server is spawned with the test's own
// environment.
extern char** environ;

namespace corvano::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::read_file;
using testing::TempDir;

// Gives each test a server process of its own, with a fresh data folder and port, and a client
// connected to it. SetUp learns the port from the server's output, and TearDown ends the process
// before the members are destroyed, so the folder outlives the server.
class DevServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The server's standard output becomes the write end of the pipe, and its copy of the read end
    // is closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string data = (dir_.path() / "data").string();
    // Port 0 lets the system choose a free port, so servers of tests that run side by side do not
    // collide; the number is read from the output below.
    const char* argv[] = {corvano_dev_server(), "--data", data.c_str(), "--port", "0", nullptr};
    ASSERT_EQ(::posix_spawn(&pid_, corvano_dev_server(), &actions, nullptr, const_cast<char**>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    FILE* stream = ::fdopen(out[0], "r");
    char line[512] = {};
    // Blocks until the server has printed its first line. The parent's write end is closed by now,
    // so a server that exits without printing gives end of file and a failed assertion, not an
    // endless wait.
    ASSERT_NE(std::fgets(line, sizeof line, stream), nullptr);
    std::fclose(stream);
    std::cmatch match;
    // The capture group holds the port: an address ending in ":40123/" gives 40123.
    ASSERT_TRUE(std::regex_search(line, match, std::regex(R"(http://127\.0\.0\.1:(\d+)/)"))) << line;
    port_ = std::stoi(match[1].str());
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
  }

  void TearDown() override {
    // A server that never started has no process: kill(0) would end this
    // test's whole process group (the test runner among it).
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // Waiting reaps the child and holds the test until it has really ended.
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }

  // The result is empty when no HTTP answer came, so the tests assert on it before they read the
  // status or body.
  httplib::Result post(const std::string& path, const std::string& body,
                       const httplib::Headers& headers = {}) {
    return client_->Post(path.c_str(), headers, body, "application/json");
  }

  TempDir dir_;
  // Stays 0 when SetUp fails before the spawn, which TearDown takes as no process to end.
  pid_t pid_ = 0;
  int port_ = 0;
  std::unique_ptr<httplib::Client> client_;
};

TEST_F(DevServerTest, RelaysCommandsToTheOffice) {
  // An empty body is accepted as a call without arguments, and a new data folder has an empty
  // library.
  auto library = post("/api/library", "");
  ASSERT_TRUE(library);
  EXPECT_EQ(library->status, 200);
  EXPECT_EQ(json::parse(library->body), json::array());
  // The answer's text goes out as its body, named JSON once.
  EXPECT_EQ(library->get_header_value_count("Content-Type"), 1u);
  EXPECT_EQ(library->get_header_value("Content-Type"), "application/json");
  EXPECT_TRUE(fs::is_directory(dir_.path() / "data" / "library"));
  EXPECT_THAT(read_file(dir_.path() / "data" / "device-id"), ::testing::StartsWith("desktop-"));

  // An unknown command is answered as a JSON error that names it, with status 400.
  auto unknown = post("/api/no_such_command", "{}");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 400);
  json error = json::parse(unknown->body);
  ASSERT_TRUE(error["error"].is_string());
  EXPECT_THAT(error["error"].get<std::string>(), ::testing::HasSubstr("no_such_command"));

  // Broken JSON is refused even for a command that needs no arguments.
  auto not_json = post("/api/library", "{oops");
  ASSERT_TRUE(not_json);
  EXPECT_EQ(not_json->status, 400);
  EXPECT_EQ(json::parse(not_json->body), (json{{"error", "the arguments are not JSON"}}));
}

TEST_F(DevServerTest, RefusesDeepAndOversizedArgumentsAndGoesOn) {
  // The brackets are balanced and the text is about 60 kB, far below the size refused further
  // down, so the depth of 30,001 levels is what gets it refused.
  const std::string deep = "{\"show\":" + std::string(30'000, '[') + std::string(30'000, ']') + "}";
  auto refused = post("/api/delete_show", deep);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);
  EXPECT_EQ(json::parse(refused->body), (json{{"error", "the arguments nest deeper than 127 levels"}}));

  // Refused by its announced length, before any of the body is sent.
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  // A raw socket is used because the request announces a body that is never sent, which the HTTP
  // client would not do.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port_));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // 16777217 is 16 * 1024 * 1024 + 1, one byte more than 16 MiB.
  const std::string head = "POST /api/library HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
                           "\r\nContent-Type: application/json\r\nContent-Length: 16777217\r\n\r\n";
  ASSERT_EQ(::write(socket, head.data(), head.size()), static_cast<ssize_t>(head.size()));
  // One byte is held back from read, so the zero-filled buffer always ends in a terminator and can
  // be made a string.
  char answer[64] = {};
  ASSERT_GT(::read(socket, answer, sizeof answer - 1), 0);
  ::close(socket);
  EXPECT_THAT(std::string(answer), ::testing::StartsWith("HTTP/1.1 413"));

  // After both refusals the same server still answers an ordinary request.
  auto library = post("/api/library", "");
  ASSERT_TRUE(library);
  EXPECT_EQ(library->status, 200);
}

TEST_F(DevServerTest, KeepsFilesUnderPlainNamesOnly) {
  // The name is decoded for the disk, "Start list 1.pdf", and encoded again in the answered url.
  auto stored = client_->Post("/files/Start%20list%201.pdf", "%PDF-1.7", "application/pdf");
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->status, 200) << stored->body;
  json answer = json::parse(stored->body);
  EXPECT_EQ(answer["url"], "/files/Start%20list%201.pdf");
  EXPECT_EQ(fs::path(answer["path"].get<std::string>()), fs::absolute(dir_.path() / "data" / "dev-files" / "Start list 1.pdf"));
  EXPECT_EQ(read_file(answer["path"].get<std::string>()), "%PDF-1.7");

  auto fetched = client_->Get("/files/Start%20list%201.pdf");
  ASSERT_TRUE(fetched);
  EXPECT_EQ(fetched->status, 200);
  EXPECT_EQ(fetched->body, "%PDF-1.7");
  EXPECT_EQ(fetched->get_header_value("Content-Type"), "application/pdf");

  // Decoded, these names are "../device-id", ".hidden", "a\b" and "/etc/passwd": a step up, a
  // hidden file, a backslash and an absolute path. Writing and reading must both refuse them.
  for (const char* path : {"/files/..%2Fdevice-id", "/files/.hidden", "/files/a%5Cb", "/files/%2Fetc%2Fpasswd"}) {
    auto refused = client_->Post(path, "x", "text/plain");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400) << path;
    auto read = client_->Get(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, 400) << path;
  }
  // The refused uploads carried the body "x", so an x in this file would show that the first of
  // them had reached it.
  EXPECT_EQ(read_file(dir_.path() / "data" / "device-id").find('x'), std::string::npos);
}

TEST_F(DevServerTest, ServesTheEmbeddedPageWithItsSecurityPolicy) {
  auto page = client_->Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_THAT(page->body, ::testing::HasSubstr("<div id=\"root\">"));
  // The policy is compared as a whole, so any change to the header has to be made here too.
  EXPECT_EQ(page->get_header_value("Content-Security-Policy"),
            "default-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:");
  // A path that does not exist gives 404 and not the page.
  auto missing = client_->Get("/nothing-here.js");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
}

// A second server on the port of a running one is refused before it touches
// its data folder; the first goes on answering.
TEST_F(DevServerTest, RefusesAPortInUse) {
  // Nothing in the test creates this folder, so its absence at the end shows that the second
  // server stopped before making it.
  const fs::path other = dir_.path() / "other";
  // A server that did start would keep running; timeout ends it after 20 seconds with a status
  // other than 1, so the test fails and does not hang.
  const testing::Ran second =
      testing::run("timeout 20 " + testing::quoted(corvano_dev_server()) + " --data " +
                   testing::quoted(other.string()) + " --port " + std::to_string(port_));
  EXPECT_EQ(second.status, 1) << second.output;
  EXPECT_THAT(second.output,
              ::testing::HasSubstr("corvano-dev-server: cannot listen on 127.0.0.1:" +
                                   std::to_string(port_) + ": the port is in use"));
  EXPECT_FALSE(fs::exists(other));

  auto library = post("/api/library", "");
  ASSERT_TRUE(library);
  EXPECT_EQ(library->status, 200);
}

TEST_F(DevServerTest, RefusesPagesOfOtherSites) {
  // The Origin header names the site whose page sent the request; a foreign one is refused
  // although the command itself is valid.
  auto foreign = post("/api/library", "{}", {{"Origin", "https://evil.example"}});
  ASSERT_TRUE(foreign);
  EXPECT_EQ(foreign->status, 403);
  // Here the Host header is foreign, as with a domain name that was rebound to the loopback
  // address.
  auto rebound = post("/api/library", "{}", {{"Host", "evil.example:5174"}});
  ASSERT_TRUE(rebound);
  EXPECT_EQ(rebound->status, 403);
  // A page on localhost is accepted even though its port is not the server's own.
  auto own = post("/api/library", "{}", {{"Origin", "http://localhost:5173"}});
  ASSERT_TRUE(own);
  EXPECT_EQ(own->status, 200);
}

}  // namespace
}  // namespace corvano::app
