/*
 * Tests how a combined ranking gets its number: the greatest number among its classes, a dot and a
 * counter that is still free. The fixture holds the classes, published classes and rankings that
 * the lookups read. Its hold method stores a ranking, while set asks which number a ranking would
 * get without storing it. Stored rankings that lack a number are shown with one, and set has to
 * agree with it.
 */
#include "corvano/show/model_combined_number.hpp"

#include <gtest/gtest.h>

namespace corvano::show {
namespace {

// A show with classes c<number> set up from published classes p<number>, and
// class "x9" whose published class the show does not hold.
struct Fixture {
  std::map<std::string, Class> classes;
  std::map<std::uint64_t, PublishedClass> published;
  std::map<std::string, CombinedRanking> rankings;

  Fixture() {
    std::uint64_t id = 1;
    for (std::string number : {"12", "14", "9a", "10", "12a", "12b"}) {
      published[id].id = id;
      published[id].number = number;
      // The class's own number is a dummy text, so a base taken from it instead of the published
      // class would show at once.
      add_class("c" + number, id, "own");
      ++id;
    }
    // Published id 999 is not in the map, so this class falls back on its own number "9".
    add_class("x9", 999, "9");
  }
  void add_class(std::string id, std::uint64_t published_id, std::string number) {
    Class& cls = classes[id];
    cls.id = id;
    cls.published = published_id;
    cls.number = number;
  }
  ClassNumbers numbers() const { return {classes, published}; }
  void hold(std::string id, std::vector<std::string> classes_of,
            std::optional<std::string> number = std::nullopt) {
    CombinedRanking& ranking = rankings[id];
    ranking.id = id;
    ranking.classes = classes_of;
    ranking.number = number;
  }
  // Leaves the stored rankings unchanged, so several calls in one test do not affect each other.
  std::string set(std::string id, std::vector<std::string> classes_of) const {
    CombinedRanking ranking;
    ranking.id = id;
    ranking.classes = classes_of;
    return combined_number_for_set(ranking, rankings, numbers());
  }
};

TEST(CombinedNumber, BaseIsTheGreatestClassNumber) {
  Fixture f;
  // The leading number is compared first and the rest after it: 10 beats 9a, although "9a" is
  // greater as text, and 12b beats 12a. The order of the ids does not matter. An unknown id adds
  // nothing, and with no number at all the base is empty.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"c12", "c14"}, "14"},
      {{"c14", "c12"}, "14"},
      {{"c9a", "c10"}, "10"},
      {{"c12a", "c12b"}, "12b"},
      {{"c12b", "c12a"}, "12b"},
      {{"x9", "c10"}, "10"},
      {{"x9"}, "9"},
      {{"gone"}, ""},
      {{}, ""},
  };
  for (const auto& [ids, base] : cases) {
    EXPECT_EQ(combined_number_base(ids, f.numbers()), base);
  }
}

TEST(CombinedNumber, LeadingNumberTooLargeCountsAsZero) {
  Fixture f;
  // Twenty nines do not fit into 64 bits.
  f.add_class("big", 999, "99999999999999999999");
  f.add_class("one", 999, "1");
  EXPECT_EQ(combined_number_base({"one", "big"}, f.numbers()), "1");
}

TEST(CombinedNumber, NewRankingTakesTheSmallestFreeCounter) {
  Fixture f;
  EXPECT_EQ(f.set("r1", {"c12", "c14"}), "14.1");
  f.hold("r0", {"c14"}, "14.1");
  EXPECT_EQ(f.set("r1", {"c12", "c14"}), "14.2");
  // An empty base still gets its dot and counter.
  EXPECT_EQ(f.set("r1", {"gone"}), ".1");
}

TEST(CombinedNumber, SameClassesKeepTheNumberOthersMakeItAfresh) {
  Fixture f;
  f.hold("r1", {"c12", "c14"}, "14.1");
  EXPECT_EQ(f.set("r1", {"c12", "c14"}), "14.1");
  EXPECT_EQ(f.set("r1", {"c14", "c12"}), "14.1");  // its own old number is free
  f.hold("r2", {"c14"}, "14.2");
  // Other classes bring a new base, 10, whose counter starts at 1 whatever is taken under 14.
  EXPECT_EQ(f.set("r1", {"c9a", "c10"}), "10.1");
}

TEST(CombinedNumber, RankingsWithoutNumberAreShownInIdOrder) {
  Fixture f;
  f.hold("b", {"c14"});
  f.hold("a", {"c12", "c14"});
  f.hold("c", {"c14"}, "14.1");
  // The stored 14.1 is reserved first. The others then take free counters by id, so a gets 14.2
  // and b 14.3.
  const auto shown = shown_combined_numbers(f.rankings, f.numbers());
  EXPECT_EQ(shown.at("a"), "14.2");
  EXPECT_EQ(shown.at("b"), "14.3");
  EXPECT_EQ(shown.at("c"), "14.1");
  // Set again with the same classes, a ranking without number keeps the one
  // it is shown with; a new one avoids every shown number.
  EXPECT_EQ(f.set("b", {"c14"}), "14.3");
  EXPECT_EQ(f.set("d", {"c14"}), "14.4");
}

}  // namespace
}  // namespace corvano::show
