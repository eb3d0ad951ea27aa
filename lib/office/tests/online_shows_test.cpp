// Online shows against the stand-in of the web service: the list, putting a
// show online and its outcomes, downloading, archiving, unlinking, members
// and requests, the registry refresh, jobs and the demonstration show.

#include <gmock/gmock.h>

#include "corvano/office/practice.hpp"
#include "corvano/show/oplog.hpp"
#include "corvano/office/registry.hpp"
#include "online_fixture.hpp"

namespace corvano::office::testing {
namespace online_shows_test {

using online_fixture::Computer;
using online_fixture::OnlineTest;

// Each test sends office commands with JSON arguments to desk, and at times to a second Computer
// with an account or library of its own, all against one shared service. Results are checked in
// the answers, in the requests the service recorded, and in what stays behind: the show's meta
// entries, the token store and the files of the library. Most tests start with put_online, which
// leaves E9 linked and its key stored under event 9. Recorded requests pile up over a test, so
// they are cleared just before a step whose traffic is counted.
class OnlineShows : public OnlineTest {
 protected:
  // The outcome is checked with EXPECT because gtest's ASSERT macros can't be used in a function
  // that returns a value. After a failure the test goes on, with an empty remote id if the answer
  // has none.
  std::string put_online(const std::string& name = "E9") {
    desk.make_show(name, base_operations());
    json made = desk.ok("put_online", {{"show", name}, {"access_key", "event-key"}});
    EXPECT_EQ(made.value("outcome", ""), "made") << made.dump();
    return made.value("remote", "");
  }
};

TEST_F(OnlineShows, PutOnlineOutcomes) {
  desk.make_show("E9", base_operations());
  // A key of blanks counts as no key at all.
  EXPECT_EQ(desk.ok("put_online", {{"show", "E9"}, {"access_key", "  "}}),
            (json{{"outcome", "need_key"}}));
  json made = desk.ok("put_online", {{"show", "E9"}, {"access_key", "event-key"}});
  EXPECT_EQ(made["outcome"], "made");
  // Putting online also sends the show's operations: the three of base_operations are pushed
  // within the same command.
  EXPECT_EQ(made["sync"]["pushed"], 3);
  // The key is filed under the event's id, not the show's name, so any show of event 9 can use it.
  EXPECT_EQ(desk.office->token_store().get("access_key:9"), "event-key");
  // Only the request that creates the show has exactly this path. Pushes go to a longer path below
  // it and are skipped.
  for (const FakeRequest& request : service.requests()) {
    if (request.method != "POST" || request.path != "/api/shows") continue;
    EXPECT_EQ(request.body,
              (json{{"access_key", "event-key"}, {"event_id", 9}, {"name", ""}, {"number", "E9"}}));
  }
  // No key is passed: the show already carries its remote id, and the answer is that link.
  EXPECT_EQ(desk.ok("put_online", {{"show", "E9"}}),
            (json{{"outcome", "linked"}, {"remote", made["remote"]}}));

  // Another show of the same event: the key is stored, the show exists.
  desk.make_show("copy", base_operations());
  EXPECT_EQ(desk.ok("put_online", {{"show", "copy"}})["outcome"], "member");

  // Someone else's show of the event.
  Computer other("desk-9");
  service.add_user("Beat", "beat@example.ch", "secret");
  connect(other, "beat@example.ch");
  other.make_show("E9", base_operations());
  // Beat has a valid key, but Anna put the event online first. The answer names her, and request
  // is null because Beat hasn't asked her for anything yet.
  json owned = other.ok("put_online", {{"show", "E9"}, {"access_key", "event-key"}});
  EXPECT_EQ(owned, (json{{"name", "Concours E9"},
                         {"outcome", "owned"},
                         {"owner", "Anna Muster"},
                         {"remote", made["remote"]},
                         {"request", nullptr}}));
  // A key the service doesn't know gives "key", as distinct from "need_key" for a blank one.
  json unknown = other.ok("put_online", {{"show", "E9"}, {"access_key", "nope"}});
  EXPECT_EQ(unknown["outcome"], "key");

  // The German practice show is named ÜBUNG. It is refused as training although no key is given,
  // so that answer comes before the question for a key.
  other.ok("create_practice", {{"language", "de"}});
  EXPECT_EQ(other.ok("put_online", {{"show", "ÜBUNG"}}), (json{{"outcome", "training"}}));
}

TEST_F(OnlineShows, OnlineShowsMarkTheirLibraryCopy) {
  const std::string remote = put_online();
  // This show exists on the service alone, so the listing has null as its local name.
  const std::string bare = service.add_show(user, "Bern");
  json listing = desk.ok("online_shows");
  ASSERT_EQ(listing["ok"], true);
  std::map<std::string, json> local;
  for (const json& entry : listing["shows"]) local[entry["id"]] = entry["local"];
  EXPECT_EQ(local[remote], "E9");
  EXPECT_EQ(local[bare], nullptr);
  EXPECT_EQ(listing["requests"], json::array());
  // A list of the wrong JSON type reads as no shows, and the command still succeeds.
  service.set_show_list_override(json{{"not", "a list"}});
  EXPECT_EQ(desk.ok("online_shows")["shows"], json::array());
}

TEST_F(OnlineShows, DownloadMakesOneLinkedCopyNamedAfterTheRemoteId) {
  const std::string remote = put_online();
  Computer laptop("lap-1");
  connect(laptop);
  json first = laptop.ok("download_show", {{"remote", remote}});
  ASSERT_EQ(first["ok"], true) << first.dump();
  // The laptop's copy is named after the remote id, not after E9, the name the desk's library
  // uses.
  EXPECT_EQ(first["show"], "Concours E9");
  EXPECT_EQ(laptop.operation_ids("Concours E9"), desk.operation_ids("E9"));
  service.clear_requests();
  // The second call finds the linked copy and gives the same answer. The requests were cleared
  // just before, so an empty list proves that nothing was fetched.
  EXPECT_EQ(laptop.ok("download_show", {{"remote", remote}}), first);
  EXPECT_TRUE(service.requests().empty());

  // A remote id whose base would make a hidden file, and one with a blank.
  const std::string hidden = service.add_show(user, ".hidden");
  // The operations are borrowed from E9 because a show without any is answered as empty, as the
  // next case shows.
  service.add_ops(hidden, service.show(remote).ops);
  EXPECT_EQ(laptop.ok("download_show", {{"remote", hidden}})["show"], "_hidden");
  const std::string spaced = service.add_show(user, "Bern 2026");
  // A show without operations gives the code "empty" with ok false, and no file may be left in the
  // library.
  json empty = laptop.ok("download_show", {{"remote", spaced}});
  EXPECT_EQ(empty, (json{{"code", "empty"}, {"error", nullptr}, {"ok", false}}));
  EXPECT_FALSE(fs::exists(laptop.library() / "Bern 2026.show"));
  // The blank must travel as %20, since a raw blank would end the target in the HTTP request line.
  EXPECT_THAT(service.requests().back().target, ::testing::StartsWith("/api/shows/Bern%202026-"));
}

TEST_F(OnlineShows, OpenWithKey) {
  EXPECT_EQ(desk.ok("open_with_key", {{"access_key", " "}}), (json{{"outcome", "need_key"}}));
  // With no demonstration key configured, a typed key goes to the service as any other.
  EXPECT_NE(desk.ok("open_with_key", {{"access_key", "demonstration"}})["outcome"], "training");
  EXPECT_EQ(service.last("/api/shows").body, (json{{"access_key", "demonstration"}}));
  update_settings(*desk.office,
                  [](Settings& settings) { settings.demo_access_keys = {"demonstration"}; });
  service.clear_requests();
  // The typed key is trimmed before it is compared with the configured ones, and a match is
  // answered without asking the service.
  EXPECT_EQ(desk.ok("open_with_key", {{"access_key", " demonstration "}}),
            (json{{"outcome", "training"}}));
  EXPECT_TRUE(service.requests().empty());
  // An event nobody put online yet: made, but empty online.
  json made = desk.ok("open_with_key", {{"access_key", " event-key "}});
  EXPECT_EQ(made["outcome"], "empty");
  // The key is kept, trimmed, even though no show came down.
  EXPECT_EQ(desk.office->token_store().get("access_key:9"), "event-key");
}

TEST_F(OnlineShows, ArchiveAndUnlink) {
  const std::string remote = put_online();
  EXPECT_EQ(desk.ok("archive_show", {{"show", "E9"}, {"archived", true}}),
            (json{{"archived", true}, {"ok", true}}));
  EXPECT_TRUE(service.show(remote).archived);
  EXPECT_EQ(desk.meta("E9", show::kMetaArchived), "1");
  // The library copy is found through its remote id. Only a JSON true archives: the text "true"
  // counts as false, so this call takes the show out of the archive.
  EXPECT_EQ(desk.ok("archive_show", {{"remote", remote}, {"archived", "true"}})["archived"], false);
  EXPECT_FALSE(service.show(remote).archived);
  // A show that isn't archived has no such entry, rather than one with the value 0.
  EXPECT_EQ(desk.meta("E9", show::kMetaArchived), std::nullopt);
  EXPECT_EQ(desk.error("archive_show", json::object()), "missing argument show");

  json status = desk.ok("unlink_show", {{"show", "E9"}});
  EXPECT_EQ(status["remote"], nullptr);
  EXPECT_EQ(status["note"], nullptr);
  EXPECT_EQ(desk.meta("E9", show::kMetaServer), std::nullopt);
  // The key of an event no other show of the library belongs to goes.
  EXPECT_EQ(desk.office->token_store().get("access_key:9"), std::nullopt);
  // Once unlinked, the show has nothing waiting to be sent, and sync still answers with its
  // status.
  EXPECT_EQ(desk.ok("sync", {{"show", "E9"}})["pending"], 0);
  json back = desk.ok("put_online", {{"show", "E9"}, {"access_key", "event-key"}});
  EXPECT_EQ(back["outcome"], "member");  // the online show of the event is still there
}

TEST_F(OnlineShows, UnlinkKeepsAKeyAnotherShowOfTheEventNeeds) {
  put_online();
  // The copy is never put online. It belongs to event 9 through its operations alone, and that is
  // enough to keep the key.
  desk.make_show("copy", base_operations());
  desk.ok("unlink_show", {{"show", "E9"}});
  EXPECT_EQ(desk.office->token_store().get("access_key:9"), "event-key");
}

TEST_F(OnlineShows, DeletingTheLastShowOfAnEventDeletesItsKey) {
  put_online();
  desk.make_show("copy", base_operations());
  desk.ok("delete_show", {{"show", "copy"}});
  // E9 is still in the library and belongs to event 9, so the key stays until it is deleted too.
  EXPECT_EQ(desk.office->token_store().get("access_key:9"), "event-key");
  desk.ok("delete_show", {{"show", "E9"}});
  EXPECT_EQ(desk.office->token_store().get("access_key:9"), std::nullopt);
}

TEST_F(OnlineShows, MembersAndRequests) {
  const std::string remote = put_online();
  const std::int64_t beat = service.add_user("Beat", "beat@example.ch", "secret");
  EXPECT_EQ(desk.ok("add_person", {{"show", "E9"}, {"email", "beat@example.ch"}})["ok"], true);
  json people = desk.ok("show_people", {{"show", "E9"}});
  // The owner and Beat.
  EXPECT_EQ(people["people"].size(), 2u);
  // The user id is given as text here and as a number below; both are read.
  json removed = desk.ok("remove_person", {{"show", "E9"}, {"user", std::to_string(beat)}});
  EXPECT_EQ(removed["removed"]["id"], beat);
  // The owner can't be removed from their own show. The refusal is a code in a normal answer, not
  // a command error.
  EXPECT_EQ(desk.ok("remove_person", {{"show", "E9"}, {"user", user}})["code"], "owner");

  Computer other("desk-9");
  connect(other, "beat@example.ch");
  EXPECT_EQ(other.ok("ask_owner", json::object()), (json{{"code", "need_key"}, {"ok", false}}));
  // An unknown kind falls back to "access" instead of being refused.
  json asked = other.ok("ask_owner",
                        {{"remote", remote}, {"access_key", "event-key"}, {"kind", "ownership!"}});
  EXPECT_EQ(asked["request"]["kind"], "access");
  EXPECT_EQ(desk.ok("sync", {{"show", "E9"}})["note"]["requests"], 1);
  json waiting = desk.ok("show_requests", {{"show", "E9"}});
  ASSERT_EQ(waiting["requests"].size(), 1u);
  const json id = waiting["requests"][0]["id"];
  // Fractions, empty text and null don't read as an id and are answered as if the argument were
  // absent.
  for (const json& bad : {json("4.2"), json(4.5), json(""), json(nullptr)}) {
    EXPECT_EQ(desk.error("answer_request", {{"id", bad}}), "missing argument id");
  }
  // An id may come as text, even with a leading plus sign.
  json answered = desk.ok(
      "answer_request",
      {{"id", "+" + std::to_string(id.get<std::int64_t>())}, {"accept", true}, {"show", "E9"}});
  EXPECT_EQ(answered["request"]["status"], "accepted");
  EXPECT_EQ(service.requests().back().path, "/api/shows/" + remote + "/ops");  // synced after
  EXPECT_EQ(other.ok("online_shows")["requests"][0]["status"], "accepted");

  desk.make_show("local", base_operations());
  EXPECT_EQ(desk.error("show_people", {{"show", "local"}}), "the show is not on corvano.app");
}

// A request is answered or withdrawn once: answering one the asker withdrew,
// or one answered already, and withdrawing one the owner answered, are
// refused with the code "answered", and nothing changes on the service.
TEST_F(OnlineShows, ARequestNoLongerPendingIsAnsweredAlreadyAnswered) {
  const std::string remote = put_online();
  const std::int64_t beat = service.add_user("Beat", "beat@example.ch", "secret");
  Computer other("desk-9");
  connect(other, "beat@example.ch");
  auto ask = [&] {
    json asked = other.ok("ask_owner", {{"remote", remote}, {"access_key", "event-key"}});
    return asked["request"]["id"].get<std::int64_t>();
  };
  // Reads the status as the asker sees it. A request that isn't listed gives "none", so the
  // comparison fails with a readable value.
  auto status_of = [&](std::int64_t id) {
    const json shows = other.ok("online_shows");
    for (const json& request : shows["requests"]) {
      if (request["id"] == id) return request["status"].get<std::string>();
    }
    return std::string("none");
  };
  const json answered = {{"code", "answered"},
                         {"error", "the request was already answered or withdrawn"},
                         {"ok", false}};

  const std::int64_t withdrawn = ask();
  EXPECT_EQ(other.ok("withdraw_request", {{"id", withdrawn}})["request"]["status"], "withdrawn");
  EXPECT_EQ(desk.ok("answer_request", {{"id", withdrawn}, {"accept", true}, {"show", "E9"}}),
            answered);
  EXPECT_EQ(status_of(withdrawn), "withdrawn");
  // The owner's late acceptance must not make Beat a member.
  EXPECT_EQ(service.show(remote).members.count(beat), 0u);
  EXPECT_EQ(other.ok("withdraw_request", {{"id", withdrawn}}), answered);

  // A withdrawn request doesn't block a new one for the same show.
  const std::int64_t refused = ask();
  EXPECT_EQ(desk.ok("answer_request", {{"id", refused}, {"accept", false}})["request"]["status"],
            "refused");
  EXPECT_EQ(other.ok("withdraw_request", {{"id", refused}}), answered);
  // A refusal is final: accepting afterwards changes neither the status nor the members.
  EXPECT_EQ(desk.ok("answer_request", {{"id", refused}, {"accept", true}}), answered);
  EXPECT_EQ(status_of(refused), "refused");
  EXPECT_EQ(service.show(remote).members.count(beat), 0u);
  // Neither the withdrawn nor the refused request counts as waiting.
  EXPECT_EQ(desk.ok("sync", {{"show", "E9"}})["note"]["requests"], 0);
}

TEST_F(OnlineShows, RegistryRefreshByStamp) {
  Computer other("desk-2");
  // The registry is set before the sign-in, which fetches it. The first argument is its stamp.
  service.set_registry(500, json::array({{{"id", 1}, {"nachname", "Muster"}}}),
                       json::array({{{"id", 2}}}));
  connect(other);  // sign-in downloads the registry
  About about = read_registry_about(registry_store(*other.office));
  EXPECT_EQ(about.persons_at, 500u);
  // The stored registry is tied to the service's address and the user's id, joined by a hash sign.
  EXPECT_EQ(about.account, service.base() + "#" + std::to_string(user));

  service.clear_requests();
  other.ok("sync_all");
  EXPECT_EQ(service.count("GET", "/api/registry/about"), 1u);
  // Paths are counted by their beginning, so the about request is included here. A total of 1
  // means the lists weren't fetched again while the stamp was still 500.
  EXPECT_EQ(service.count("GET", "/api/registry"), 1u);  // the about request alone

  service.set_registry(501, json::array(), json::array());
  other.ok("sync_all");
  EXPECT_EQ(read_registry_about(registry_store(*other.office)).persons_at, 501u);

  service.set_registry(502, nullptr, json::array());
  other.ok("sync_all");  // a registry whose lists aren't lists changes nothing
  // The stamp stays at 501 together with the lists, so the unusable registry is not recorded as
  // held.
  EXPECT_EQ(read_registry_about(registry_store(*other.office)).persons_at, 501u);
}

TEST_F(OnlineShows, RegistryDownloadIsAJobThenAForcedRefresh) {
  desk.make_show("local", base_operations());
  EXPECT_EQ(desk.error("registry_download", {{"show", "local"}}),
            "put the show on corvano.app first: the riders and horses are downloaded there, "
            "with its key");
  put_online();
  service.set_registry(7, json::array({{{"id", 1}}}), json::array());
  service.set_job_polls(2);
  service.clear_requests();
  json about = desk.ok("registry_download", {{"show", "E9"}});
  EXPECT_EQ(about["persons_at"], 7);
  EXPECT_EQ(about["persons"], 1);
  // The forced refresh fetches the registry without first comparing stamps.
  EXPECT_EQ(service.count("GET", "/api/registry/about"), 0u);
  // Two polls find the job unfinished and the third finds it done.
  EXPECT_EQ(service.count("GET", "/api/jobs/"), 3u);
}

TEST_F(OnlineShows, JobsBackOffAndGiveUpAfterTwentyMinutes) {
  put_online();
  service.set_job_polls(5);
  // Drops the waits recorded while putting the show online, so that only those of the update are
  // compared.
  desk.slept.clear();
  json update = desk.ok("update_from_fed", {{"show", "E9"}});
  EXPECT_EQ(update["ok"], true);
  EXPECT_EQ(update["added"], 0);
  // The wait doubles from 250 ms and stays at 2000 ms. Five unfinished polls and the finished
  // sixth make six waits.
  EXPECT_THAT(desk.slept, ::testing::ElementsAre(250, 500, 1000, 2000, 2000, 2000));

  // At 2000 ms a wait, twenty minutes hold about 600 polls, so the job can't finish before the
  // limit.
  service.set_job_polls(1'000'000);
  json given_up = desk.ok("update_from_fed", {{"show", "E9"}});
  EXPECT_EQ(given_up["code"], "voziv_ivuradadud");
  EXPECT_EQ(given_up["error"],
            "Redaz Ozaruzevez is still preparing the event; try again in a few minutes");

  desk.ok("create_practice");
  EXPECT_EQ(desk.ok("update_from_fed", {{"show", "EXERCICE"}}),
            (json{{"code", "not_online"}, {"ok", false}}));
}

TEST_F(OnlineShows, TheDemonstrationShowComesFromTheService) {
  service.set_demo(true, json::parse(practice_sample_text()));
  json made = desk.ok("load_demo", {{"driving", true}});
  const std::string name = made["show"];
  EXPECT_TRUE(fs::exists(desk.library() / (name + ".show")));
  EXPECT_TRUE(fs::exists(desk.library() / "redaz-ozaruzevez" /
                         "demoveranstaltung_fa-getVeranstaltung.json"));
  EXPECT_EQ(service.last("/api/demo").body, (json{{"driving", true}}));
  // The show counts as training, like a practice show.
  EXPECT_EQ(desk.ok("sync_status", {{"show", name}})["training"], true);

  // A refusal of the service is the user's message of it.
  service.fail_next("/api/demo", 503, json{{"code", "offline"}});
  EXPECT_EQ(desk.error("load_demo", {{"driving", false}}),
            "corvano.app does not answer; try again once the connection is back");

  // Nobody signed in: nothing is asked of the service.
  Computer other("desk-2");
  // The server is set without signing in, so the error below comes from the missing account and
  // not from a missing address.
  other.ok("set_server", {{"url", service.base()}});
  service.clear_requests();
  EXPECT_EQ(other.error("load_demo"), "sign in to corvano.app first");
  EXPECT_TRUE(service.requests().empty());
}

// The stand-in's own demonstration events: every class the riding event
// publishes is set up with its phases, and so is every driving class.
TEST_F(OnlineShows, TheServiceHasDemonstrationEventsOfItsOwn) {
  for (const bool driving : {false, true}) {
    SCOPED_TRACE(driving ? "driving" : "riding");
    const std::string name = desk.ok("load_demo", {{"driving", driving}})["show"];
    EXPECT_EQ(name, driving ? "DEMO-FA" : "DEMO");
    // In the second round the library holds both DEMO and DEMO-FA, and both are checked.
    for (const json& summary : desk.ok("library")) EXPECT_TRUE(summary["training"].get<bool>());
    const json view = desk.ok("show", {{"show", name}});
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(view["not_set_up"].empty());
    // The view was read once before the loop, so the list stays whole while its classes are set up
    // one after another.
    for (const json& published : view["not_set_up"]) {
      EXPECT_EQ(published["discipline"], driving ? "CA" : "CC");
      desk.ok("set_up_class", {{"show", name}, {"published", published["id"]}});
    }
  }
}

// What the page is shown of a show: its view, its conflicts and each
// class's results (or the text a class's results fail with).
json shown(Office& office, const std::string& show) {
  // A failed command becomes its error text, so two offices can be compared on their failures as
  // well as on their answers.
  const auto answer = [&](std::string_view command, json args) {
    args["show"] = show;
    const CommandAnswer answered = office.call(command, args);
    return answered.ok() ? answered.value.value_or(json()) : json(answered.error);
  };
  json seen{{"show", answer("show", json::object())},
            {"conflicts", answer("conflicts", json::object())}};
  // The ids are collected first, so that no results command runs while the store is held open.
  std::vector<std::string> classes;
  with_open_show(office, show, [&](show::ShowStore& store) {
    for (const auto& [id, cls] : store.state.classes) classes.push_back(id);
  });
  for (const std::string& id : classes) seen["results"][id] = answer("results", {{"class", id}});
  return seen;
}

TEST_F(OnlineShows, APracticeShowDownloadedInPagesIsTheShowItsFileOpensAs) {
  // The practice show as another computer sent it, with an operation the
  // state refuses among its operations.
  Computer maker("maker");
  const std::string practice = create_practice_show(*maker.office, "de");
  std::vector<json> ops;
  with_open_show(*maker.office, practice, [&](show::ShowStore& store) {
    for (const show::Operation& operation : show::store_all_operations(store)) {
      ops.push_back(show::operation_to_value(operation));
    }
  });
  // The steps below read the operation at index 10 and insert after it, which needs a list of at
  // least that length.
  ASSERT_GT(ops.size(), 20u);
  // The operation names an entrant "nobody" and takes the time of the operation at index 10, so it
  // belongs in the middle of the show rather than at its end.
  const show::Operation refused{
      "maker:9:0", show::Stamp{ops[10]["stamp"]["millis"].get<std::uint64_t>(), 1, "maker"},
      "maker", show::AssignmentLookedUp{"nobody", std::nullopt}};
  ops.insert(ops.begin() + 11, show::operation_to_value(refused));
  const std::string remote = service.add_show(user, "Practice");
  service.add_ops(remote, ops);
  // With pages of four, the refused operation at index 11 is the last of the third page, and more
  // pages follow it.
  service.set_page_size(4);

  Computer laptop("lap-1");
  connect(laptop);
  const json downloaded = laptop.ok("download_show", {{"remote", remote}});
  ASSERT_EQ(downloaded["ok"], true) << downloaded.dump();
  const std::string show = downloaded["show"];
  // The refused operation is stored and counted too, though it changes nothing in the state.
  EXPECT_EQ(laptop.operation_ids(show).size(), ops.size());
  const json pulled = shown(*laptop.office, show);
  with_open_show(*laptop.office, show, [&](show::ShowStore& store) {
    // ASSERT is needed here, because calling back() on an empty list is undefined.
    ASSERT_FALSE(store.state.conflicts.empty());
    EXPECT_EQ(store.state.conflicts.back().operation, refused.id);
  });

  OfficeOptions options;
  // The clock is read through a reference to laptop. The reopened office is declared after laptop
  // and so is destroyed before it.
  options.now = [&] { return laptop.now.load(); };
  options.draw_state = 1;
  // The same author name as the laptop's, so that answers which depend on whose change it was
  // don't differ.
  options.author = "lap-1";
  const std::unique_ptr<Office> reopened = Office::open(
      laptop.library(), "lap-1", std::make_unique<MemoryTokenStore>(), std::move(options));
  // The laptop built its state page by page, while this office read the finished file. View,
  // conflicts and results must be equal.
  EXPECT_EQ(shown(*reopened, show), pulled);
  // The downloaded show's own archive imports as that show.
  const json imported = expect_travels_as_itself(*laptop.office, show);
  // The one operation is the refused one: it travels in the archive and is reported on import
  // instead of being dropped.
  EXPECT_EQ(imported.value("not_applied", ""),
            "operations that did not apply: 1; they are kept as they were stored and change "
            "nothing");
}

}  // namespace online_shows_test
}  // namespace corvano::office::testing
