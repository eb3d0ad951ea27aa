// Accounts against the stand-in of the web service: signing in, up and out,
// the server address and its checks, the account settings, a locked
// credential store, the codes and messages of failed requests.

#include <gmock/gmock.h>

#include "corvano/office/registry.hpp"
#include "corvano/office/settings.hpp"
#include "online_fixture.hpp"

namespace corvano::office::testing {
namespace online_account_test {

using online_fixture::Computer;
using online_fixture::LockedTokenStore;
using online_fixture::OnlineTest;

// Drives the office through its named commands and compares up to three things: the JSON answer,
// the requests the fake service recorded, and what is left in the settings, the log or the token
// store. The fixture's constructor has signed the desk in before a body starts, so a test begins
// with a valid token and a recorded login. Tests that need another starting state build a further
// Computer, mostly against the same service. The OnlineReplies tests need neither and call the
// reply functions directly.
class OnlineAccount : public OnlineTest {};

TEST_F(OnlineAccount, SignInStoresTheAccountAndTheTokenApart) {
  json account = desk.ok("account");
  EXPECT_EQ(account["signed_in"], true);
  EXPECT_EQ(account["server"], service.base());
  EXPECT_EQ(account["account"], (json{{"server", service.base()},
                                      {"id", user},
                                      {"name", "Anna Muster"},
                                      {"email", "anna@example.ch"},
                                      {"language", "fr"}}));
  // The key joins a fixed prefix and the server address, so a token belongs to one server.
  std::optional<std::string> token =
      desk.office->token_store().get("corvano token " + service.base());
  // Asserted, not expected, because the token is dereferenced below.
  ASSERT_TRUE(token);
  // The token and the password stay out of the settings file.
  const std::string settings = read_file(desk.library() / "settings.json");
  EXPECT_THAT(settings, ::testing::Not(::testing::HasSubstr(*token)));
  EXPECT_THAT(settings, ::testing::Not(::testing::HasSubstr("secret")));
  // The login is the first request recorded, although the fixture calls set_server before sign_in:
  // setting the address sends nothing to the service.
  const FakeRequest login = service.requests().at(0);
  EXPECT_EQ(login.path, "/api/login");
  EXPECT_EQ(login.body,
            (json{{"device", "desk-1"}, {"email", "anna@example.ch"}, {"password", "secret"}}));
}

TEST_F(OnlineAccount, AWrongPasswordIsAFailedAnswerAndNoSecretReachesTheLog) {
  Computer other("desk-2");
  other.ok("set_server", {{"url", service.base()}});
  // A refused login is still a command that ran, so ok() accepts it and the refusal stands in the
  // value as "ok": false. Only a call that fails itself, as with the missing arguments below, goes
  // through error().
  json answer = other.ok("sign_in", {{"email", "anna@example.ch"}, {"password", "wrong"}});
  EXPECT_EQ(
      answer,
      (json{{"code", "signed_out"}, {"error", "wrong e-mail address or password"}, {"ok", false}}));
  EXPECT_EQ(other.ok("account")["signed_in"], false);
  EXPECT_EQ(other.error("sign_in", {{"email", "x"}}), "missing argument password");
  // This call fails while it carries a password, which gives the log check below something to look
  // for.
  EXPECT_EQ(other.error("sign_up", {{"email", "x"}, {"password", "hunter2"}}),
            "missing argument name");
  EXPECT_THAT(read_file(other.library() / "errors.log"),
              ::testing::Not(::testing::HasSubstr("hunter2")));
}

TEST_F(OnlineAccount, SignUpChoosesGermanOrFrench) {
  // Each pair is the language asked for and the one expected to be stored: "it" is neither German
  // nor French and becomes "fr".
  for (const auto& [given, stored] : {std::pair<json, std::string>{"de", "de"}, {"it", "fr"}}) {
    Computer other("desk-2");
    other.ok("set_server", {{"url", service.base()}});
    // The service outlives both turns, so the address is built from the language to keep the
    // second sign-up from being a duplicate.
    json answer = other.ok("sign_up", {{"name", "Beat"},
                                       {"email", "beat-" + stored + "@example.ch"},
                                       {"password", "pw"},
                                       {"language", given}});
    EXPECT_EQ(answer["account"]["language"], stored);
    // The request already carries the replaced language, so the choice is made on this side and
    // not by the service.
    EXPECT_EQ(service.last("/api/register").body["language"], stored);
  }
  json taken = desk.ok("sign_up", {{"name", "A"}, {"email", "anna@example.ch"}, {"password", "x"}});
  EXPECT_EQ(taken["code"], "taken");
}

TEST_F(OnlineAccount, SignOutForgetsTokenAccountAndRegistryEvenOffline) {
  service.set_registry(5, json::array({{{"id", 1}}}), json::array());
  desk.ok("sync_all");  // downloads the registry
  // Shows that there is a registry to lose; without it the empty About after the sign-out would
  // prove nothing.
  EXPECT_EQ(read_registry_about(registry_store(*desk.office)).persons, 1u);
  json answer = desk.ok("sign_out");
  EXPECT_EQ(answer, (json{{"server", service.base()}, {"signed_in", false}}));
  // Compares the scheme alone, as the token differs. The logout needs the token, so it has to be
  // sent before the token is forgotten.
  EXPECT_EQ(service.last("/api/logout").authorization.substr(0, 7), "Bearer ");
  EXPECT_EQ(desk.office->token_store().get("corvano token " + service.base()), std::nullopt);
  EXPECT_FALSE(load_settings(*desk.office).account);
  EXPECT_EQ(read_registry_about(registry_store(*desk.office)), About{});

  // A service that no longer answers: signed out here all the same.
  auto gone = std::make_unique<FakeService>();
  gone->add_user("Anna", "anna@example.ch", "secret");
  Computer other("desk-2");
  other.ok("set_server", {{"url", gone->base()}});
  other.ok("sign_in", {{"email", "anna@example.ch"}, {"password", "secret"}});
  // Copied while the service still exists; the address is needed after the reset for the answer
  // and the token's key.
  const std::string base = gone->base();
  gone.reset();
  EXPECT_EQ(other.ok("sign_out"), (json{{"server", base}, {"signed_in", false}}));
  EXPECT_EQ(other.office->token_store().get("corvano token " + base), std::nullopt);
}

TEST_F(OnlineAccount, TheServerAddressIsTrimmedAndMustBeHttps) {
  // Outer blanks and all three trailing slashes go. The desk counts as signed out here because its
  // token is kept under the other address.
  json answer = desk.ok("set_server", {{"url", "  https://shows.example.ch/// "}});
  EXPECT_EQ(answer, (json{{"server", "https://shows.example.ch"}, {"signed_in", false}}));
  // Returning to the first address finds its token again, with no new sign_in.
  EXPECT_EQ(desk.ok("set_server", {{"url", service.base() + "/"}})["signed_in"], true);
  for (const char* address :
       {"http://shows.example.ch", "ftp://x", "shows.example.ch", "https://user@evil.example"}) {
    EXPECT_THAT(desk.error("set_server", {{"url", address}}),
                ::testing::HasSubstr("is not an https address"))
        << address;
  }
  // The four refused addresses have left the stored one as it was.
  EXPECT_EQ(load_settings(*desk.office).server_url, service.base());
  // An address with nothing left after trimming, such as " / ", and a value that is no string
  // clear the setting instead of failing.
  for (const json& none : {json(""), json(" / "), json(nullptr), json(3)}) {
    desk.ok("set_server", {{"url", none}});
    EXPECT_EQ(load_settings(*desk.office).server_url, std::nullopt) << none;
  }
}

TEST_F(OnlineAccount, ALockedCredentialStoreIsReportedNotTakenForSignedOut) {
  Computer locked("desk-3", std::make_unique<LockedTokenStore>());
  locked.ok("set_server", {{"url", service.base()}});
  // Written straight into the settings, since a sign_in would have to put its token into the
  // locked store.
  update_settings(*locked.office, [&](Settings& settings) {
    settings.account = Account{service.base(), user, "Anna", "a@x", "fr"};
  });
  EXPECT_EQ(locked.error("account"), "keychain: the collection is locked");
  // The same failure takes another form here: the command succeeds and its value carries the code
  // "error", not "signed_out".
  json settings = locked.ok("account_settings");
  EXPECT_EQ(settings["code"], "error");
  EXPECT_EQ(settings["error"], "keychain: the collection is locked");
}

TEST_F(OnlineAccount, AccountSettingsTakeOneToHundredAndFourWeeks) {
  EXPECT_EQ(desk.ok("set_account_settings",
                    {{"archive_after_weeks", 4}})["account"]["archive_after_weeks"],
            4);
  EXPECT_EQ(desk.ok("account_settings")["account"]["archive_after_weeks"], 4);
  // An argument left out is sent as an explicit null.
  desk.ok("set_account_settings", json::object());
  EXPECT_EQ(service.requests().back().body, (json{{"archive_after_weeks", nullptr}}));
  // 0 and 105 lie just outside the range; 4.0, "4" and true are refused for their type, even where
  // the value would fit.
  for (const json& bad : {json(0), json(105), json(-3), json(4.0), json("4"), json(true)}) {
    // Emptied in each turn, so that the check below proves the value was refused before anything
    // was sent.
    service.clear_requests();
    EXPECT_EQ(desk.error("set_account_settings", {{"archive_after_weeks", bad}}),
              "archive after 1 to 104 weeks");
    EXPECT_TRUE(service.requests().empty());
  }
}

TEST_F(OnlineAccount, ForgottenPasswordAndSignedOutRequests) {
  EXPECT_EQ(desk.ok("forgot_password", {{"email", "anna@example.ch"}, {"language", "de"}}),
            (json{{"ok", true}}));
  EXPECT_EQ(service.requests().back().body,
            (json{{"email", "anna@example.ch"}, {"language", "de"}}));
  desk.ok("sign_out");
  // Removes what was recorded up to the sign-out. The "HTTP 401" below is then made on this
  // computer, as no request reaches the service.
  service.clear_requests();
  EXPECT_EQ(desk.ok("account_settings"),
            (json{{"code", "signed_out"}, {"error", "HTTP 401"}, {"ok", false}}));
  EXPECT_EQ(desk.ok("online_shows"), (json{{"code", "signed_out"}, {"ok", false}}));
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(OnlineAccount, RedirectsStayOnTheServiceAddress) {
  FakeService elsewhere;
  // The redirect points to a second service, whose empty request list shows that it was not
  // followed there.
  service.fail_next("/api/me", 307, nullptr, elsewhere.base() + "/api/me");
  json answer = desk.ok("account_settings");
  EXPECT_EQ(answer["code"], "error");
  EXPECT_THAT(answer["error"].get<std::string>(), ::testing::HasSubstr("another address"));
  EXPECT_TRUE(elsewhere.requests().empty());
  // A relative target stays on the same service and is followed; the prepared failure is used up
  // by then, so the repeated request succeeds.
  service.fail_next("/api/me", 308, nullptr, "/api/me");
  EXPECT_EQ(desk.ok("account_settings")["ok"], true);
}

TEST(OnlineReplies, CodesAndTexts) {
  struct Case {
    WebReply reply;
    std::string code;
    std::string error;
  };
  // The order of precedence shows in the pairs: 401 outweighs the body's "taken", while 404 gives
  // way to "not_owner" and means "no_access" only without a code. In the last row code and error
  // are numbers, so both are ignored and the status supplies the text.
  const Case cases[] = {
      {WebReply::unreachable("Could not connect"), "offline", "Could not connect"},
      {WebReply::failed(401, json{{"code", "taken"}}), "signed_out", "HTTP 401"},
      {WebReply::failed(429, nullptr), "too_many", "HTTP 429"},
      {WebReply::failed(404, json{{"code", "not_owner"}}), "not_owner", "HTTP 404"},
      {WebReply::failed(404, nullptr), "no_access", "HTTP 404"},
      {WebReply::failed(500, json{{"error", "x"}}), "error", "x"},
      {WebReply::failed(502, json{{"code", 3}, {"error", 4}}), "error", "HTTP 502"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reply_code(c.reply), c.code) << c.code;
    EXPECT_EQ(reply_error(c.reply), c.error) << c.code;
  }
  // A success without a body still yields the field, as null.
  EXPECT_EQ(reply_field(WebReply::success(nullptr), "account"),
            (json{{"account", nullptr}, {"ok", true}}));
}

TEST(OnlineReplies, MessagesOfSendsAndRelayedDownloads) {
  // A text handed in comes back unchanged; with an empty text, the calls below get a sentence
  // chosen by the code.
  EXPECT_EQ(send_error_message("Offline", "as is"), "as is");
  EXPECT_EQ(send_error_message("offline", ""),
            "corvano.app does not answer: sending to Redaz Ozaruzevez waits for the connection");
  EXPECT_EQ(send_error_message("not_synced", ""),
            "this computer's clock runs ahead: some changes wait; set the computer's time, then "
            "send");
  // Here the status chooses the sentence for 429 and 401, the body's code for 400, and anything
  // else shown falls back to the plain status.
  EXPECT_EQ(relay_error_message(WebReply::failed(429, nullptr)),
            "too many downloads from Redaz Ozaruzevez for this account; try again in an hour");
  EXPECT_EQ(relay_error_message(WebReply::failed(401, nullptr)), "sign in to corvano.app first");
  EXPECT_EQ(relay_error_message(WebReply::failed(400, json{{"code", "key"}})),
            "Redaz Ozaruzevez does not know the show's key: it only accepts the key of an event "
            "that is not over yet");
  EXPECT_EQ(relay_error_message(WebReply::failed(500, nullptr)), "HTTP 500");
}

TEST(OnlineReplies, PathSegmentsAreEscaped) {
  EXPECT_EQ(path_segment("abc-2024_x.y~"), "abc-2024_x.y~");
  EXPECT_EQ(path_segment("a/b ?#%"), "a%2Fb%20%3F%23%25");
  // Dots survive inside a longer segment, as above, but a segment of just ".." would be read as a
  // step up the path.
  EXPECT_EQ(path_segment(".."), "%2E%2E");
  // Escaping works on UTF-8 bytes, so the single letter ü becomes two escapes, C3 and BC.
  EXPECT_EQ(path_segment("Zürich"), "Z%C3%BCrich");
}

}  // namespace online_account_test
}  // namespace corvano::office::testing
