// The update check and install against a loopback HTTPS server with a
// certificate made by openssl, and releases signed by the real minisign tool.

#include "updater/updater.hpp"

#include <glib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <corvano/base/failure.hpp>
#include <thread>

#include "test_support.hpp"
#include "updater/minisign.hpp"
#include "updater/semver.hpp"

namespace corvano::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::HasSubstr;
using testing::quoted;
using testing::read_file;
using testing::run;
using testing::TempDir;
using testing::write_file;

// GLib allocates the text, so it is copied into a string and then freed with g_free.
std::string base64(const std::string& bytes) {
  gchar* text = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string out(text);
  g_free(text);
  return out;
}

// Records what the updater asks for instead of replacing the running program. The optional stays
// empty until replace is called, which tells no install from an install of zero bytes.
class FakeInstaller final : public Installer {
 public:
  void replace(const std::string& bytes) override { installed = bytes; }
  void restart() override { ++restarts; }
  std::optional<std::string> installed;
  int restarts = 0;
};

// One key pair, one certificate and one server for the whole suite.
class UpdaterTest : public ::testing::Test {
 protected:
  // Runs the slow tools once. The tests then share the certificate and the key pair, while the
  // server and the other members are made anew for each test.
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    const fs::path d = dir_->path();
    Ran cert = run(
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "
        "/CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
        quoted((d / "key.pem").string()) + " -out " + quoted((d / "cert.pem").string()));
    ASSERT_EQ(cert.status, 0) << cert.output;
    // -W makes the key without a password; otherwise minisign would prompt and the run would hang
    // or fail.
    Ran keys = run("minisign -G -W -f -p " + quoted((d / "update.pub").string()) + " -s " +
                   quoted((d / "update.key").string()));
    ASSERT_EQ(keys.status, 0) << keys.output;
  }
  static void TearDownTestSuite() { delete dir_; }

  using Ran = testing::Ran;

  void SetUp() override {
    server_ = std::make_unique<httplib::SSLServer>((dir_->path() / "cert.pem").c_str(),
                                                   (dir_->path() / "key.pem").c_str());
    // The path spells out the system, machine and version that settings() passes, so a change
    // there must be made here as well. Status and body are read at each request, so a test can
    // change the answer between two checks.
    server_->Get("/api/updates/linux/x86_64/0.1.0",
                 [this](const httplib::Request&, httplib::Response& response) {
                   ++release_requests_;
                   response.status = release_status_;
                   if (release_status_ == 200)
                     response.set_content(release_.dump(), "application/json");
                 });
    server_->Get("/download/corvano", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(payload_, "application/octet-stream");
    });
    // Chunked sending carries no Content-Length, so the client cannot know the total size
    // beforehand.
    server_->Get("/download/unsized", [this](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider("application/octet-stream",
                                            [this](std::size_t, httplib::DataSink& sink) {
                                              sink.write(payload_.data(), payload_.size());
                                              sink.done();
                                              return true;
                                            });
    });
    // The port is bound before the thread starts, so base() already has its number when the test
    // begins.
    port_ = server_->bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop before the server runs would be lost and the join would wait
    // for ever, so the test starts only once it listens.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // 300,011 bytes: large enough for the progress test to expect more than one report. No request
    // is made before the test body, so setting it after the server's start is no race.
    payload_ = std::string(300'000, 'x') + "new program";
  }

  void TearDown() override {
    // listen_after_bind returns only after the stop, so joining first would block for ever.
    server_->stop();
    thread_.join();
  }

  std::string base() const { return "https://127.0.0.1:" + std::to_string(port_); }
  std::string public_key_file() const { return read_file(dir_->path() / "update.pub"); }
  // The .pub file has a comment line and then the key. This cuts out the text between the first
  // and the second line end.
  std::string public_key_line() const {
    std::string file = public_key_file();
    auto start = file.find('\n') + 1;
    return file.substr(start, file.find('\n', start) - start);
  }

  // The signature field of a release: the base64 text of the .minisig file
  // that minisign writes for `bytes` with the given trusted comment.
  std::string sign(const std::string& bytes, const std::string& trusted_comment) {
    // Each call overwrites the same two files; the signature is read into the result before
    // another call can replace it.
    const fs::path file = dir_->path() / "release.bin";
    write_file(file, bytes);
    Ran signed_file = run("minisign -S -s " + quoted((dir_->path() / "update.key").string()) +
                          " -m " + quoted(file.string()) + " -t " + quoted(trusted_comment) +
                          " -x " + quoted((dir_->path() / "release.minisig").string()));
    // An EXPECT, because an ASSERT returns without a value and cannot be used in a function that
    // returns a string.
    EXPECT_EQ(signed_file.status, 0) << signed_file.output;
    return base64(read_file(dir_->path() / "release.minisig"));
  }

  // The certificate is self-signed and known to no system store, so its file goes along as a
  // setting.
  UpdaterSettings settings(std::string key) const {
    return {"0.1.0", std::move(key), "linux", "x86_64", (dir_->path() / "cert.pem").string(), {}};
  }

  // Signs payload_ as it is at this moment, so a later change to payload_ no longer fits the
  // signature. The version also goes into the trusted comment, where the check compares it with
  // the announced one.
  json release(const std::string& version, const std::string& path = "/download/corvano") {
    return {{"version", version},
            {"notes", "Better start lists"},
            {"pub_date", "2026-12-01T10:00:00Z"},
            {"url", base() + path},
            {"signature", sign(payload_, "timestamp:1 version:" + version)}};
  }

  // Returns the failure's text, or the words "no failure" when the check passes, so callers can
  // compare plain strings.
  std::string check_failure(Updater& updater, const std::string& address) {
    try {
      updater.check(address);
    } catch (const base::Failure& failure) {
      return failure.message();
    }
    return "no failure";
  }

  // Static because the suite set-up runs before any fixture object exists.
  static TempDir* dir_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
  // Atomic because the server's side counts while the test's thread reads.
  std::atomic<int> release_requests_ = 0;
  // 204 is the answer for no update, so a test that wants a release must set 200 first.
  int release_status_ = 204;
  json release_;
  std::string payload_;
  FakeInstaller installer_;
};

TempDir* UpdaterTest::dir_ = nullptr;

TEST_F(UpdaterTest, BlankKeyAnswersOffWithoutAnyRequest) {
  // White space alone counts as blank, just like the empty text.
  for (const char* key : {"", "  \n"}) {
    Updater updater(settings(key), installer_);
    EXPECT_FALSE(updater.configured());
    EXPECT_EQ(updater.check(base()), (json{{"current", "0.1.0"}, {"on", false}}));
  }
  // Nothing reached the release address, so the key is looked at before the network.
  EXPECT_EQ(release_requests_, 0);
}

TEST_F(UpdaterTest, NewerReleaseIsOfferedDownloadedWithProgressVerifiedAndInstalled) {
  release_status_ = 200;
  release_ = release("0.2.0");
  // The key given as the whole .pub file in base64, as the setting holds it.
  Updater updater(settings(base64(public_key_file())), installer_);
  // The comparison is exact: the release's notes are not passed on, and pub_date appears as date.
  EXPECT_EQ(updater.check(base()), (json{{"current", "0.1.0"},
                                         {"on", true},
                                         {"version", "0.2.0"},
                                         {"date", "2026-12-01T10:00:00Z"}}));

  std::vector<json> events;
  updater.install([&](const json& payload) { events.push_back(payload); });
  // At least two progress reports and the closing installing event.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.back(), (json{{"installing", true}}));
  std::uint64_t last = 0;
  // Covers all events but the last. Each done value must be greater than the one before, starting
  // above 0, so a repeated or empty report fails.
  for (std::size_t i = 0; i + 1 < events.size(); ++i) {
    EXPECT_EQ(events[i]["total"], payload_.size());
    EXPECT_GT(events[i]["done"].get<std::uint64_t>(), last);
    last = events[i]["done"];
  }
  // The last report must reach the full 300,011 bytes.
  EXPECT_EQ(last, payload_.size());
  EXPECT_EQ(installer_.installed, payload_);
  EXPECT_EQ(installer_.restarts, 1);
}

TEST_F(UpdaterTest, PlatformsObjectNamesTheReleaseOfThisMachine) {
  release_status_ = 200;
  // Made only for its url and signature, which are copied into the entry for this machine.
  json inner = release("0.2.0", "/download/unsized");
  // The entries are keyed by system and machine joined with a hyphen. This release has no
  // pub_date, which is why the check answers a null date.
  release_ = {{"version", "0.2.0"},
              {"platforms",
               {{"windows-x86_64", {{"url", "https://elsewhere/x"}, {"signature", "x"}}},
                {"linux-x86_64", {{"url", inner["url"]}, {"signature", inner["signature"]}}}}}};
  Updater updater(settings(public_key_line()), installer_);
  EXPECT_EQ(updater.check(base()),
            (json{{"current", "0.1.0"}, {"on", true}, {"version", "0.2.0"}, {"date", nullptr}}));
  std::vector<json> events;
  updater.install([&](const json& payload) { events.push_back(payload); });
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.front()["total"], nullptr) << "no Content-Length";
  EXPECT_EQ(installer_.installed, payload_);
}

TEST_F(UpdaterTest, ReleasesThatCannotBeUsedFailTheCheck) {
  Updater updater(settings(public_key_line()), installer_);
  json good = release("0.2.0");
  // Both helpers change a copy, so good stays whole for the cases that follow.
  auto without = [&](const char* key) {
    json copy = good;
    copy.erase(key);
    return copy;
  };
  auto with = [&](const char* key, json value) {
    json copy = good;
    copy[key] = std::move(value);
    return copy;
  };
  struct Case {
    int status;
    json release;
    std::string failure;
  };
  // Each case breaks one thing in a release that is otherwise usable. With status 500 the body is
  // intact, so the status alone decides. In the two signature cases the signature does match the
  // bytes; only the trusted comment names 0.3.0 or no version.
  const Case cases[] = {
      {200, without("url"), "the `url` field was not set on the updater response"},
      {200, without("signature"), "the `signature` field was not set on the updater response"},
      {200, without("version"), "Could not fetch a valid release JSON from the remote"},
      {200,
       {{"version", "0.2.0"}, {"platforms", {{"linux-aarch64", good}}}},
       "the platform `linux-x86_64` was not found in the response `platforms` object"},
      {200, with("pub_date", "yesterday"), "invalid value for `pub_date`: "},
      {500, good, "Could not fetch a valid release JSON from the remote"},
      {200, with("signature", sign(payload_, "timestamp:1 version:0.3.0")),
       "The update was signed for version 0.3.0 but the update endpoint announced version 0.2.0. "
       "The endpoint "
       "response may have been tampered with to force installing a different release."},
      {200, with("signature", sign(payload_, "timestamp:1")),
       "The update signature does not specify the version it was signed for"},
  };
  for (const auto& each : cases) {
    release_status_ = each.status;
    release_ = each.release;
    // Only a part of the text is compared, since the pub_date message goes on after the colon.
    EXPECT_THAT(check_failure(updater, base()), HasSubstr(each.failure)) << each.release.dump();
    EXPECT_THAT(check_failure(updater, base()), ::testing::Not(HasSubstr("no failure")));
  }
  // Nothing was kept.
  EXPECT_THROW(updater.install({}), base::Failure);
}

TEST_F(UpdaterTest, EndpointMustBeAnHttpsAddress) {
  Updater updater(settings(public_key_line()), installer_);
  // The port is the real one of the running server, so the refusal comes from the scheme and not
  // from a failed connection.
  EXPECT_EQ(check_failure(updater, "http://127.0.0.1:" + std::to_string(port_)),
            "The configured updater endpoint must use a secure protocol like `https`.");
  EXPECT_NE(check_failure(updater, "not a url at all"), "no failure");
  EXPECT_EQ(release_requests_, 0);
}

TEST_F(UpdaterTest, NoUpdateClearsAnEarlierOneAndInstallThenHasNothing) {
  release_status_ = 200;
  release_ = release("0.2.0");
  Updater updater(settings(public_key_line()), installer_);
  // Makes sure an update is waiting; otherwise the later refusal to install would prove nothing
  // about clearing it.
  ASSERT_TRUE(updater.check(base()).contains("version"));
  release_status_ = 204;
  // No update shows as a missing version key, while on stays true because a key is set.
  EXPECT_EQ(updater.check(base()), (json{{"current", "0.1.0"}, {"on", true}}));
  try {
    updater.install({});
    FAIL() << "installed";
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.message(), "no update waiting");
  }
  // A release that is not newer is no update either.
  release_status_ = 200;
  // The same version as the running one: equal is not newer.
  release_ = release("0.1.0");
  EXPECT_EQ(updater.check(base()), (json{{"current", "0.1.0"}, {"on", true}}));
}

TEST_F(UpdaterTest, TamperedDownloadIsRefusedAndTheUpdateIsGone) {
  release_status_ = 200;
  release_ = release("0.2.0");
  Updater updater(settings(public_key_line()), installer_);
  updater.check(base());
  // The release was signed over the old bytes and the server sends the current ones, so 20 added
  // bytes break the match. The check before still passes, as the mismatch appears only with the
  // download.
  payload_ += " with something else";
  try {
    updater.install({});
    FAIL() << "installed";
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.message(), "the downloaded update does not match its signature");
  }
  // The installer was not called at all, so the signature is verified before anything is replaced.
  EXPECT_FALSE(installer_.installed);
  EXPECT_THROW(updater.install({}), base::Failure) << "a second install needs a new check";
}

TEST(Minisign, ForeignKeyIsRefused) {
  TempDir dir;
  // Makes two key pairs and signs f with the first. printf adds no line end, so the file holds
  // exactly the four bytes of "data" used below.
  ASSERT_EQ(
      run("cd " + quoted(dir.path().string()) +
          " && minisign -G -W -f -p a.pub -s a.key && minisign -G -W -f "
          "-p b.pub -s b.key && printf data > f && minisign -S -s a.key -m f -t version:1.0.0")
          .status,
      0);
  auto line = [&](const char* file) {
    std::string text = read_file(dir.path() / file);
    auto start = text.find('\n') + 1;
    return text.substr(start, text.find('\n', start) - start);
  };
  MinisignSignature signature =
      parse_minisign_signature(base64(read_file(dir.path() / "f.minisig")));
  // The trusted comment here is only version:1.0.0, and the part after the colon is returned.
  EXPECT_EQ(signed_version(signature.trusted_comment), "1.0.0");
  EXPECT_NO_THROW(verify_minisign(parse_minisign_key(line("a.pub")), signature, "data"));
  // A well-formed key of another pair must fail on the same data and signature.
  EXPECT_THROW(verify_minisign(parse_minisign_key(line("b.pub")), signature, "data"),
               base::Failure);
  // The right key, but one letter of the data differs.
  EXPECT_THROW(verify_minisign(parse_minisign_key(line("a.pub")), signature, "date"),
               base::Failure);
  EXPECT_THROW(parse_minisign_key("not a key"), base::Failure);
}

TEST(SemVer, OrderOfPrecedence) {
  // Each neighbour shows one rule: a pre-release comes before its release, a longer one after its
  // own beginning, numbers before words (alpha.1, alpha.beta), and numbers by value, so beta.2 is
  // before beta.11 and 0.2.0 before 0.10.0.
  const char* ascending[] = {"0.1.0",        "0.1.1-alpha",   "0.1.1-alpha.1", "0.1.1-alpha.beta",
                             "0.1.1-beta.2", "0.1.1-beta.11", "0.1.1-rc.1",    "0.1.1",
                             "0.2.0",        "0.10.0",        "1.0.0+build.5"};
  // The 11 versions give 10 neighbouring pairs, each compared in both directions.
  for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
    auto a = parse_semver(ascending[i]), b = parse_semver(ascending[i + 1]);
    // Ends the test if either text did not parse, since both results are dereferenced next.
    ASSERT_TRUE(a && b) << ascending[i];
    EXPECT_LT(compare_semver(*a, *b), 0) << ascending[i] << " < " << ascending[i + 1];
    EXPECT_GT(compare_semver(*b, *a), 0);
  }
  // The part after the plus sign has no weight in the order.
  EXPECT_EQ(compare_semver(*parse_semver("1.0.0+a"), *parse_semver("1.0.0")), 0);
  // Too few parts, a leading zero, an empty pre-release, a numeric pre-release with a leading
  // zero, a letter in front, a fourth part, and no text at all.
  for (const char* bad : {"1.0", "01.0.0", "1.0.0-", "1.0.0-01", "v1.0.0", "1.0.0.0", ""}) {
    EXPECT_FALSE(parse_semver(bad)) << bad;
  }
}

}  // namespace
}  // namespace corvano::app
