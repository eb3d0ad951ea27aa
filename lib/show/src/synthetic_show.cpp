// The synthetic show: a log generated from a seed, class by class as a show
// runs, by three devices of the office.

#include "corvano/show/synthetic_show.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "corvano/show/store.hpp"

namespace corvano::show {

namespace {

// splitmix64: small, fast and the same on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    // Only the fixed step changes the state, wrapping modulo 2^64; the mixing below works on the
    // copy z and never feeds back into it.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n-1 (n > 0).
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
  // Draws one number whatever the outcome: chance(3) holds for 0, 1 and 2 of 0 to 99, chance(0)
  // never does.
  bool chance(std::size_t percent) { return below(100) < percent; }

 private:
  std::uint64_t state_;
};

constexpr std::array<const char*, 3> kDevices = {"desktop-a", "desktop-b", "desktop-c"};
constexpr std::array<const char*, 3> kJudges = {"E", "H", "C"};
// run_class picks a field by its round, and the prefix "zeit" decides whether the value is a time
// or a multiple of four, so both order and names matter.
constexpr std::array<const char*, 4> kJumpingFields = {"zeit_initial_1", "strafpunkte_initial_1",
                                                       "zeit_stechen_1", "strafpunkte_stechen_1"};
// Entry ids run upwards from here without a gap, which lets office_edit pick one by adding a
// random offset.
constexpr std::uint64_t kFirstEntry = 100000;
constexpr std::uint64_t kFirstPublished = 1000;

// The value n / 100 with two decimal places: 6543 gives 65.43.
Decimal hundredths(std::uint64_t n) {
  return Decimal::from_parts(false, n, 2);
}

// What the generator remembers of a class while it writes the log, because later operations have
// to quote earlier ones: the start list seen, the judges' assignments and the ids a final result
// rests on.
struct ClassPlan {
  std::string id;
  std::uint64_t published = 0;
  bool dressage = false;
  std::vector<std::uint64_t> entries;
  std::vector<Start> starts;  // as the log leaves them
  // Ids of the start lists, results, penalties and ranks of the class, in log order;
  // ClassFinalised names them all. Office edits are not among them.
  std::vector<std::string> result_operations;
  // Filled for dressage classes alone. enter_marks takes a remainder by its size, so it must not
  // be empty there.
  std::vector<std::string> judges;  // assignment ids
};

class Generator {
 public:
  explicit Generator(const SyntheticShowSize& size) : size_(size), random_(size.seed) {
    log_.reserve(size.operations);
  }

  // The import comes first because the classes refer to its ids, and all classes are set up before
  // the first one runs. The log is moved out at the end, so a generator is good for one run.
  std::vector<Operation> run() {
    import_event();
    set_up_classes();
    for (std::size_t i = 0; i < plans_.size() && !full(); ++i) {
      // The budget is shared out anew before each class, so what one leaves over goes to the rest:
      // with 1000 left for 4 classes the first gets 250, and if it uses 100, the next gets 900 / 3
      // = 300.
      const std::size_t left = size_.operations - log_.size();
      const std::size_t classes_left = plans_.size() - i;
      run_class(plans_[i], left / classes_left);
    }
    // What the classes left of the budget goes to late edits of the office.
    while (!full()) office_edit();
    return std::move(log_);
  }

 private:
  bool full() const { return log_.size() >= size_.operations; }

  // Appends an operation of a device; a command's changes share one millis.
  const Operation& add(std::size_t device, Change change, bool same_command = false) {
    // A new command moves the clock on by 1 to 1500 ms and restarts the counter; a further change
    // of the same command keeps the millis and raises the counter. Stamps therefore rise strictly
    // through the log, whichever device writes, and ids built from them are unique.
    if (!same_command) {
      millis_ += 1 + random_.below(1500);
      counter_ = 0;
    } else {
      ++counter_;
    }
    Stamp stamp{millis_, counter_, kDevices[device]};
    // Built before the stamp is moved into the operation below, which would leave its device text
    // unspecified.
    std::string id =
        stamp.device + ":" + std::to_string(stamp.millis) + ":" + std::to_string(stamp.counter);
    log_.push_back(Operation{std::move(id), std::move(stamp), "user", std::move(change)});
    return log_.back();
  }

  void import_event() {
    EventImported import;
    import.event.id = 4711;
    import.event.number = "2024-0815";
    import.event.title = {"Concours", "Turnier"};
    import.event.place = "Aarberg";
    import.event.from = "2024-05-01";
    import.event.to = "2024-05-05";
    import.event.record = nlohmann::json({{"veranstaltung_id", 4711}, { "ort", "Aarberg" }});
    // Fewer riders and horses than entries, so some appear in several: 30 entries have 20 riders
    // and 25 horses. At least one of each keeps the remainders taken below from dividing by zero.
    const std::size_t riders = std::max<std::size_t>(1, size_.entries * 2 / 3);
    const std::size_t horses = std::max<std::size_t>(1, size_.entries * 5 / 6);
    for (std::size_t c = 0; c < size_.classes; ++c) {
      PublishedClass published;
      published.id = kFirstPublished + c;
      published.number = std::to_string(c + 1);
      // Every third class is dressage. The same test sets the plan's dressage flag further down,
      // and the two must agree.
      published.discipline = c % 3 == 2 ? "CD" : "CS";
      published.category = c % 3 == 2 ? "L" : "R110";
      // Spreads the classes over five days. As c is below the number of classes, c * 5 / classes
      // is at most 4 and the day stays one digit: of 10 classes, c = 9 falls on day 1 + 45 / 10 =
      // 5.
      published.date =
          "2024-05-0" + std::to_string(1 + c * 5 / std::max<std::size_t>(1, size_.classes));
      published.fee = Decimal(45);
      published.record =
          nlohmann::json({{"pruefung_id", published.id}, {"kategorie", published.category}});
      import.published_classes.push_back(std::move(published));
    }
    for (std::size_t p = 1; p <= riders; ++p) {
      Person person;
      person.id = p;
      person.first_name = "Rider";
      person.last_name = "No " + std::to_string(p);
      person.town = p % 2 ? "Bern" : "Thun";
      person.licences = "R";
      import.persons.push_back(std::move(person));
    }
    for (std::size_t h = 1; h <= horses; ++h) {
      Horse horse;
      horse.id = 50000 + h;
      horse.name = "Horse " + std::to_string(h);
      horse.record = nlohmann::json({{"pferd_id", horse.id}, {"pferdename", horse.name}});
      import.horses.push_back(std::move(horse));
    }
    plans_.resize(size_.classes);
    for (std::size_t c = 0; c < size_.classes; ++c) {
      plans_[c].id = "class-" + std::to_string(c + 1);
      plans_[c].published = kFirstPublished + c;
      plans_[c].dressage = c % 3 == 2;
    }
    for (std::size_t e = 0; e < size_.entries; ++e) {
      Entry entry;
      entry.id = kFirstEntry + e;
      // Entries are dealt to the classes in turn, so class sizes differ by at most one. With fewer
      // entries than classes some plans stay empty, which run_class allows for.
      const std::size_t c = size_.classes ? e % size_.classes : 0;
      entry.published = kFirstPublished + c;
      // The multiplication scatters the riders while the remainder keeps to the ids made above:
      // with 20 riders, entry 0 has rider 1 and entry 1 has rider 1 + 7919 % 20 = 20. The horses
      // below follow the same pattern from 50001.
      entry.rider = 1 + (e * 7919) % riders;
      entry.horse = 50001 + (e * 104729) % horses;
      entry.fed_status = "angemeldet";
      entry.fee_paid = Decimal(45);
      entry.rider_on_entry =
          RiderOnEntry{"Rider", "No " + std::to_string(entry.rider), "Bern", "RC"};
      entry.horses_on_entry = {nlohmann::json(
          {{"pferd_id", *entry.horse}, {"pferdename", "Horse"}, {"einsaetze", {"springen"}}})};
      entry.record = nlohmann::json({{"nennung_id", entry.id}, {"erstellt_am", "2024-04-01"}});
      if (size_.classes) plans_[c].entries.push_back(entry.id);
      import.entries.push_back(std::move(entry));
    }
    // Ids 1 to 5 of both kinds are what set_up_classes refers to with 1 + c % 5.
    for (std::uint32_t t = 1; t <= 5; ++t) {
      ScoringTableDef table;
      table.id = t;
      table.code = std::string(1, static_cast<char>('A' + t - 1));
      table.name = "Table " + table.code;
      table.definition = R"({"bloecke":[{"felder":["zeit","strafpunkte"]}]})";
      import.scoring_tables.push_back(std::move(table));
      ProgrammeDef programme;
      programme.id = t;
      programme.name = "FB 0" + std::to_string(t);
      programme.max_points = Decimal(200);
      programme.definition = R"({"tabellen":[{"felder":[{"nummer":1},{"nummer":2}]}]})";
      import.programmes.push_back(std::move(programme));
    }
    import.reasons = {ReasonDef{1, std::string("CS"), "aufgegeben"}, ReasonDef {
                        2,
                        std::string("CS"),
                        "ausgeschieden"
                      }};
    import.master = {{ "kategorien", { nlohmann::json({{"id", 1}, { "code", "R110" }}) } }};
    // Added without asking whether the log is full, so even a size of 0 yields this one operation;
    // synthetic_show cuts it off again.
    add(0, std::move(import));
  }

  void set_up_classes() {
    for (std::size_t c = 0; c < plans_.size() && !full(); ++c) {
      ClassPlan& plan = plans_[c];
      Class cls;
      cls.id = plan.id;
      cls.published = plan.published;
      cls.number = std::to_string(c + 1);
      cls.name = plan.dressage ? "Dressage" : "Jumping";
      cls.date = "2024-05-01";
      // A class has either a programme or a scoring table, never both.
      if (plan.dressage) {
        cls.programme = static_cast<std::uint32_t>(1 + c % 5);
      } else {
        cls.scoring_table = static_cast<std::uint32_t>(1 + c % 5);
      }
      cls.start_numbers_assigned = true;
      cls.time_text = std::to_string(8 + c % 10) + ":00";
      add(c % 3, ClassSet{cls, std::nullopt});
      if (!plan.dressage) continue;
      for (const char* letter : kJudges) {
        // Stopping between two judges does no harm: the log is full then, so run() starts no
        // class, and a class that does run has all its judges.
        if (full()) return;
        Assignment judge;
        judge.id = plan.id + "-" + letter;
        judge.class_id = plan.id;
        judge.person = 1 + random_.below(50);
        judge.role = "DRI";
        judge.letter = letter;
        plan.judges.push_back(judge.id);
        // Part of the command that set the class: the ClassSet has counter 0, its three judges 1,
        // 2 and 3 at the same millis.
        add(c % 3, AssignmentSet{judge}, true);
      }
    }
  }

  // A start list change as the commit road makes it: with what its author saw.
  void set_starts(std::size_t device, ClassPlan& plan, std::vector<Start> starts,
                  const std::vector<Start>& seen, bool numbered) {
    // The operation copies both lists before plan.starts is replaced below. That order matters for
    // draw, which passes plan.starts itself as the list seen.
    const Operation& op = add(device, StartsSet{plan.id, starts, seen, {}, numbered});
    plan.result_operations.push_back(op.id);
    plan.starts = std::move(starts);
  }

  void draw(ClassPlan& plan) {
    std::vector<std::uint64_t> order = plan.entries;
    // A Fisher-Yates shuffle: each place from the last down to the second swaps with a random one
    // at or before it.
    for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[random_.below(i)]);
    std::vector<Start> starts;
    std::uint32_t position = 0;
    for (std::uint64_t entry : order) {
      ++position;
      // The position restarts in each class, while the start number runs on through the show, so
      // no two drawn starts share one.
      starts.push_back(Start{entry, position, next_number_++, std::nullopt});
    }
    set_starts(0, plan, std::move(starts), plan.starts, true);
  }

  // Two devices move a rider each from the same list; the second merges.
  void move_riders(ClassPlan& plan) {
    if (plan.starts.size() < 3) return;
    // A copy, because the first set_starts replaces plan.starts while the second device must still
    // work from the old list.
    const std::vector<Start> seen = plan.starts;
    auto moved = [&](std::size_t from, std::size_t to) {
      std::vector<Start> starts = seen;
      Start rider = starts[from];
      starts.erase(starts.begin() + static_cast<std::ptrdiff_t>(from));
      // After the erase the list has n - 1 riders, so a target of n - 1 is its end and still
      // valid. From A B C D, moving 0 to 3 gives B C D A; the orders are then counted anew from 1,
      // and each start number stays with its rider.
      starts.insert(starts.begin() + static_cast<std::ptrdiff_t>(to), rider);
      std::uint32_t position = 0;
      for (Start& start : starts) start.order = ++position;
      return starts;
    };
    const std::size_t n = seen.size();
    set_starts(1, plan, moved(random_.below(n), random_.below(n)), seen, true);
    if (full()) return;
    std::vector<Start> mine = moved(random_.below(n), random_.below(n));
    // Quotes the same seen list as the operation before it, although that one has already changed
    // the starts; this is what makes the two edits concurrent.
    const Operation& op = add(2, StartsSet{plan.id, mine, seen, {}, true});
    plan.result_operations.push_back(op.id);
    plan.starts = std::get<StartsSet>(op.change).starts;  // close enough for later edits
  }

  void run_class(ClassPlan& plan, std::size_t budget) {
    // At least one operation, at most up to the full log: at 400 operations a budget of 250 ends
    // at 650, a budget of 0 at 401.
    const std::size_t end =
        std::min(size_.operations, log_.size() + std::max<std::size_t>(budget, 1));
    draw(plan);
    if (log_.size() < end) move_riders(plan);
    // The values of the jumping results as entered so far, per entry and field.
    std::map<std::pair<std::uint64_t, std::string>, Decimal> values;
    std::size_t round = 0;
    // Asks for two free places, so that one is normally left for the rank set after the loop. A
    // turn can add a result, a penalty and an office edit, and so may pass the end by one.
    while (log_.size() + 1 < end && !plan.entries.empty()) {
      for (std::size_t i = 0; i < plan.entries.size() && log_.size() + 1 < end; ++i) {
        const std::uint64_t entry = plan.entries[i];
        const std::size_t device = random_.below(kDevices.size());
        if (plan.dressage) {
          enter_marks(plan, entry, device, round);
        } else if (round == 0) {
          std::map<std::string, Decimal> entered{
              {"zeit_initial_1", hundredths(6000 + random_.below(3000))},
              {"strafpunkte_initial_1", Decimal(4 * static_cast<std::int64_t>(random_.below(3)))}};
          for (const auto& [field, value] : entered) values[{entry, field}] = value;
          const Operation& op = add(device, ResultEntered{plan.id, entry, entered, std::nullopt});
          plan.result_operations.push_back(op.id);
        } else {
          // The fields typed one by one and corrected; now and then from a
          // view another device has changed meanwhile.
          const std::string field = kJumpingFields[round % kJumpingFields.size()];
          std::optional<Decimal> from;
          if (auto held = values.find({entry, field}); held != values.end()) from = held->second;
          // 0.01 is a value the generator never enters, neither as a time nor as a multiple of
          // four, so this edit's starting value disagrees with the one held.
          if (random_.chance(3)) from = hundredths(1);
          Decimal to = field.starts_with("zeit")
                           ? hundredths(3000 + random_.below(6000))
                           : Decimal(4 * static_cast<std::int64_t>(random_.below(3)));
          values[{entry, field}] = to;
          const Operation& op = add(device, ResultEdited{plan.id, entry, {{field, from, to}}});
          plan.result_operations.push_back(op.id);
        }
        if (random_.chance(2)) {
          const Operation& op = add(device, JuryPenaltySet{plan.id, entry, Decimal(2)});
          plan.result_operations.push_back(op.id);
        }
        if (random_.chance(1)) office_edit();
      }
      ++round;
    }
    if (log_.size() < end && !plan.entries.empty()) {
      const Operation& op = add(
          0, RankSet{plan.id, Competitor{Competitor::Entry{plan.entries[0]}}, 1, "jury decision"});
      plan.result_operations.push_back(op.id);
    }
    if (!full()) {
      // A sorted copy: ids begin with the device name, so this is the order of their texts, not of
      // time.
      std::vector<std::string> based_on = plan.result_operations;
      std::sort(based_on.begin(), based_on.end());
      add(0, ClassFinalised{plan.id, std::move(based_on)});
      // Entered only once the class is finalised; from here on office_edit leaves the status of
      // these entries alone.
      final_entries_.insert(plan.entries.begin(), plan.entries.end());
    }
  }

  void enter_marks(ClassPlan& plan, std::uint64_t entry, std::size_t device, std::size_t round) {
    // The judges take turns by round, and the movement advances after all have marked it: rounds
    // 0, 1 and 2 are E, H and C on movement 1, round 3 is E on movement 2. After 20 movements it
    // starts over, so later marks are corrections.
    const std::string& judge = plan.judges[round % plan.judges.size()];
    std::map<std::string, std::optional<Decimal>> marks;
    const std::size_t movement = round / plan.judges.size();
    marks.emplace(std::to_string(1 + movement % 20),
                  Decimal::from_parts(false, 50 + random_.below(50), 1));
    std::optional<std::optional<Decimal>> total;
    // A total comes with the twentieth movement alone, first in rounds 57 to 59, one per judge,
    // between 65.00 and 74.99. Otherwise the outer optional stays empty and the edit carries no
    // total.
    if (movement % 20 == 19) total = std::optional<Decimal>(hundredths(6500 + random_.below(1000)));
    const Operation& op =
        add(device, SheetEdited{plan.id, entry, judge, std::move(marks), std::nullopt, total});
    plan.result_operations.push_back(op.id);
  }

  // An edit of the office outside the classes' results.
  void office_edit() {
    // Adds exactly one operation whichever case is drawn, which the filling loop in run() needs to
    // come to its end.
    const std::size_t device = random_.below(kDevices.size());
    const std::uint64_t entry =
        kFirstEntry + random_.below(std::max<std::size_t>(1, size_.entries));
    switch (random_.below(4)) {
      case 0: {
        EntryEdit edit;
        edit.comment = "call rider " + std::to_string(random_.below(100));
        add(device, EntryEdited{entry, std::move(edit)});
        break;
      }
      case 1: {
        Contact contact;
        contact.street = "Street " + std::to_string(random_.below(100));
        contact.email = "rider@example.org";
        // The range repeats the rider count of import_event, so the address goes to an imported
        // person; change both together.
        add(device, AddressSet{1 + random_.below(std::max<std::size_t>(1, size_.entries * 2 / 3)),
                               "Biel", contact});
        break;
      }
      case 2: {
        Person person;
        // Far above the riders' ids, so a guest never takes one of theirs. Only 1000 ids are drawn
        // from, so the same guest can be added again.
        person.id = 900000 + random_.below(1000);
        person.last_name = "Guest";
        add(device, PersonAdded{person});
        break;
      }
      default: {
        EntryEdit edit;
        edit.status = random_.chance(50) ? EntryStatus::NotStarting : EntryStatus::Entered;
        // An entry of a final class does not change its status; its note
        // may change.
        if (final_entries_.contains(entry)) {
          edit.status.reset();
          edit.comment = "after the class";
        }
        add(device, EntryEdited{entry, std::move(edit)});
        break;
      }
    }
  }

  SyntheticShowSize size_;
  Random random_;
  std::vector<Operation> log_;
  std::vector<ClassPlan> plans_;
  // The entries of the classes finalised so far.
  std::set<std::uint64_t> final_entries_;
  std::uint64_t millis_ = 1714550400000;  // 2024-05-01
  std::uint32_t counter_ = 0;
  std::uint32_t next_number_ = 1;
};

}  // namespace

std::vector<Operation> synthetic_show(const SyntheticShowSize& size) {
  std::vector<Operation> log = Generator(size).run();
  // The log can run over by the import, when a size of 0 is asked for, or by the last turn of a
  // class's loop.
  if (log.size() > size.operations) log.resize(size.operations);
  return log;
}

// Three entries per 100 operations and 15 classes per 10,000, with a floor for small logs: 10,000
// operations give 300 entries and 15 classes, 500 give 30 and 3. The seed keeps its default.
SyntheticShowSize synthetic_show_of(std::size_t operations) {
  return SyntheticShowSize{.entries = std::max<std::size_t>(30, operations * 3 / 100),
                           .classes = std::max<std::size_t>(3, operations * 15 / 10'000),
                           .operations = operations};
}

void write_synthetic_show_file(const std::filesystem::path& file, std::size_t operations) {
  ShowStore store = store_open(file);
  const std::vector<Operation> log = synthetic_show(synthetic_show_of(operations));
  for (std::size_t at = 0; at < log.size(); at += 5'000) {
    // The last slice is shorter: 12,000 operations go in as 5,000, 5,000 and 2,000, in log order.
    const std::size_t end = std::min(log.size(), at + 5'000);
    store_record(store, std::vector<Operation>(log.begin() + at, log.begin() + end));
  }
}

}  // namespace corvano::show
