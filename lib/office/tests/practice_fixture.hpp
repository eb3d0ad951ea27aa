#pragma once
// A practice show made from the built-in sample, for tests that need a real
// show to work on: 14 classes over three days (jumping, dressage, driving),
// 375 entries, 44 teams, 324 persons, 331 horses and 35 officials.
//
//   class MyTest : public testing::PracticeShowTest {};
//   TEST_F(MyTest, Draws) {
//     // show_ is the practice show's name, open in office(); the clock stands
//     // at 2026-03-10 09:30 UTC, so the event runs 2026-03-10 to 2026-03-12.
//     json classes = ok("classes", {{"show", show_}});
//   }
//
// Or, on an office of your own: `create_practice_show(office, "fr")`.
//
// ctest runs each case in a process of its own, and building the show from
// the 4 MB sample is most of a case's time under the sanitizers: the fixture
// builds it once per test program and language, in a folder next to the
// program, and copies the file into each case's library. The copy is the
// show `create_practice_show` makes on the fixture's office, and the office
// is left as that call leaves it (its draw generator moved on by the seeds
// the new record ids took, its clock past the show's last stamp).

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core_fixture.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/office/library.hpp"
#include "corvano/office/practice.hpp"
#include "corvano/office/road.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/store.hpp"

namespace corvano::office::testing {

// 2026-03-10T09:30:00Z.
inline constexpr std::uint64_t kPracticeNow = 1'773'135'000'000;

// The text of the failure that the call throws, or "no failure".
inline std::string failure_of(const std::function<void()>& run) {
  try {
    run();
  } catch (const base::Failure& failure) {
    return failure.message();
  }
  return "no failure";
}

// Gives the class a federation judge ("DRI") at each letter, the show's first
// officials in turn, as another computer's operations: the practice show's
// master data has no role for `set_role` to give them. Answers the
// assignment ids ("judge-C", ...), in the letters' order.
inline std::vector<std::string> add_federation_judges(Office& office, const std::string& show,
                                                      const std::string& class_id,
                                                      std::initializer_list<const char*> letters) {
  std::vector<show::Change> changes;
  std::vector<std::string> judges;
  with_open_show(office, show, [&](show::ShowStore& store) {
    auto official = store.state.officials.begin();
    for (const char* letter : letters) {
      if (official == store.state.officials.end()) throw std::logic_error("too few officials");
      show::Assignment judge;
      judge.id = std::string("judge-") + letter;
      judge.class_id = class_id;
      judge.person = (official++)->first;
      judge.role = "DRI";
      judge.letter = letter;
      judges.push_back(judge.id);
      changes.push_back(show::AssignmentSet{judge});
    }
    show::store_record(
        store, make_operations(office, std::move(changes), "other", store.state.last_stamp));
  });
  return judges;
}

// The practice show of a fresh office (clock at kPracticeNow, draw state 1,
// desk "desk-1", author "anna") in the language, as made once by this test
// program: its file in the folder "practice-shows" next to the program, its
// name, and the number of draw seeds its making took.
struct BuiltPracticeShow {
  fs::path file;
  std::string name;
  std::uint64_t seeds = 0;
};

inline std::unique_ptr<Office> open_practice_office(const fs::path& library,
                                                    std::uint64_t draw_state = 1) {
  OfficeOptions options;
  options.now = [] { return kPracticeNow; };
  options.draw_state = draw_state;
  options.author = "anna";
  return Office::open(library, "desk-1", std::make_unique<MemoryTokenStore>(), std::move(options));
}

// Under a lock on the folder, so that the cases ctest runs side by side build
// it once. The files are named after the program's size and time of change:
// a rebuilt program (another sample, other readers) builds its own, and
// removes those of earlier builds.
inline BuiltPracticeShow built_practice_show(const std::string& language) {
  const fs::path program = fs::read_symlink("/proc/self/exe");
  const fs::path folder = program.parent_path() / "practice-shows";
  fs::create_directories(folder);
  const std::string build = std::to_string(fs::file_size(program)) + "-" +
                            std::to_string(static_cast<std::uint64_t>(
                                fs::last_write_time(program).time_since_epoch().count()));
  const std::string stem = program.filename().string() + "-" + build + "-" + language;
  const fs::path file = folder / (stem + ".show");
  const fs::path about = folder / (stem + ".txt");

  const int lock = ::open((folder / "lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
  if (lock < 0 || ::flock(lock, LOCK_EX) != 0) throw std::runtime_error("practice-shows lock");
  struct Unlock {
    int fd;
    ~Unlock() { ::close(fd); }
  } unlock{lock};

  if (!fs::exists(about)) {
    for (const auto& old : fs::directory_iterator(folder)) {
      const std::string name = old.path().filename().string();
      if (name.rfind(program.filename().string() + "-", 0) == 0 &&
          name.find(build) == std::string::npos) {
        fs::remove(old.path());
      }
    }
    TempDir scratch;
    std::string name;
    fs::path made;
    std::uint64_t next_seed = 0;
    {
      // Closed before the copy: the show's file is whole once its store is.
      std::unique_ptr<Office> office = open_practice_office(scratch / "library");
      name = create_practice_show(*office, language);
      made = show_file_path(*office, name);
      next_seed = office->next_draw_seed();
    }
    // The seeds taken: a fresh generator gives `next_seed` after them.
    std::uint64_t seeds = 0;
    {
      std::unique_ptr<Office> counter = open_practice_office(scratch / "counter");
      while (counter->next_draw_seed() != next_seed) {
        if (++seeds > 10'000'000) throw std::logic_error("practice show: seeds not found");
      }
    }
    const fs::path partial = folder / (stem + ".partial");
    fs::copy_file(made, partial, fs::copy_options::overwrite_existing);
    fs::rename(partial, file);
    write_file(partial, name + "\n" + std::to_string(seeds) + "\n");
    fs::rename(partial, about);
  }
  const std::string text = read_file(about);
  const std::size_t end = text.find('\n');
  return {file, text.substr(0, end), std::stoull(text.substr(end + 1))};
}

// The practice show in the office's library, as `create_practice_show` would
// make it on an office fresh from `open_practice_office`.
inline std::string place_practice_show(Office& office, const std::string& language) {
  const BuiltPracticeShow built = built_practice_show(language);
  fs::create_directories(office.library_dir() / std::string(kImportingFolder));
  fs::copy_file(built.file, show_file_path(office, built.name));
  for (std::uint64_t i = 0; i < built.seeds; ++i) office.next_draw_seed();
  with_open_show(office, built.name, [&](show::ShowStore& store) {
    office.clock().stamp_batch(store.state.last_stamp, 0);
  });
  return built.name;
}

class PracticeShowTest : public OfficeTest {
 protected:
  PracticeShowTest() {
    now_ = kPracticeNow;
    show_ = place_practice_show(office(), language());
  }
  virtual const char* language() const { return "fr"; }

  // A copy of the practice show's state as it stands.
  show::ShowState state() {
    show::ShowState out;
    with_open_show(office(), show_, [&](show::ShowStore& store) { out = store.state; });
    return out;
  }

  // The command's arguments with the practice show's name.
  json args(json values) {
    values["show"] = show_;
    return values;
  }

  // Sets up class 10, the full driving event of dressage, marathon and
  // cones; answers its id.
  std::string set_up_class_ten() {
    std::uint64_t published = 0;
    for (const auto& [id, row] : state().published_classes) {
      if (row.discipline == "CA" && row.number == "10") published = id;
    }
    EXPECT_NE(published, 0u);
    return ok("set_up_class", args({{"published", published}})).at("class");
  }

  // The phase of the kind of a class made of phases.
  std::string phase_of(const std::string& parent, show::PhaseKind kind) {
    const show::ShowState now = state();
    for (const std::string& id : now.classes.at(parent).phases) {
      if (now.classes.at(id).phase->kind == kind) return id;
    }
    ADD_FAILURE() << "no phase";
    return {};
  }

  std::string show_;
};

}  // namespace corvano::office::testing
