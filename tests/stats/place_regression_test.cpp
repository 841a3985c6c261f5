// The estimate with places against least squares of its own: the normal equations, with the
// dependent columns left out one by one, solved by Gauss-Jordan elimination.
#include "stats/place_regression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "run_simulation.h"
#include "stats/paired.h"

namespace korrimet {
namespace {

using test::Order;
using Matrix = std::vector<std::vector<Extended>>;

double D(Extended x) {
  return static_cast<double>(x);
}

// The design's columns: the intercept, then +1 / -1 for each place after the first seen.
Matrix Design(const std::vector<PairRound>& rounds) {
  // Places in the order they first appear. The first one gets no column: each row holds one +1 and
  // one -1 over all places, so the full set would sum to 0 and be dependent.
  std::vector<int> seen;
  for (const auto& r : rounds) {
    if (std::count(seen.begin(), seen.end(), r.place) == 0) seen.push_back(r.place);
    if (std::count(seen.begin(), seen.end(), r.againstPlace) == 0) seen.push_back(r.againstPlace);
  }
  // Each row starts as the single element 1, the intercept. Its coefficient is the log ratio with
  // the places' effects taken out, which is the figure under test.
  Matrix x(rounds.size(), {1});
  // For example, rounds with places (2, 1) and (1, 2) give seen = {2, 1}, and the column for place
  // 1 is -1, then +1.
  for (std::size_t i = 0; i < rounds.size(); ++i)
    for (std::size_t k = 1; k < seen.size(); ++k)
      x[i].push_back(Extended(rounds[i].place == seen[k]) -
                     Extended(rounds[i].againstPlace == seen[k]));
  return x;
}

// The products of the chosen columns with each other, which is the left side of the normal
// equations for just those columns.
Matrix Gram(const Matrix& x, const std::vector<std::size_t>& columns) {
  Matrix g(columns.size(), std::vector<Extended>(columns.size(), 0));
  for (const auto& row : x)
    for (std::size_t a = 0; a < columns.size(); ++a)
      for (std::size_t b = 0; b < columns.size(); ++b) g[a][b] += row[columns[a]] * row[columns[b]];
  return g;
}

// The inverse by Gauss-Jordan with partial pivoting; empty when singular.
Matrix Inverse(Matrix a) {
  const std::size_t n = a.size();
  Matrix inv(n, std::vector<Extended>(n, 0));
  // Starts as the identity and goes through the same row operations as a; once a has become the
  // identity, this is the inverse.
  for (std::size_t i = 0; i < n; ++i) inv[i][i] = 1;
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < n; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    // The matrices passed in are sums of products of 0, 1 and -1, so their entries are whole
    // numbers. A dependent column leaves nothing but rounding here, far below 1e-9, while an
    // independent one leaves a clearly larger pivot.
    if (std::fabs(a[pivot][c]) < 1e-9L) return {};
    std::swap(a[c], a[pivot]);
    std::swap(inv[c], inv[pivot]);
    // Copied first because the loop overwrites a[c][c] with 1; dividing by the element itself
    // would leave the later columns unscaled. The factor f below is copied for the same reason, as
    // its element becomes 0.
    const Extended p = a[c][c];
    for (std::size_t k = 0; k < n; ++k) a[c][k] /= p, inv[c][k] /= p;
    for (std::size_t r = 0; r < n; ++r) {
      if (r == c) continue;
      const Extended f = a[r][c];
      for (std::size_t k = 0; k < n; ++k) a[r][k] -= f * a[c][k], inv[r][k] -= f * inv[c][k];
    }
  }
  return inv;
}

struct Reference {
  Extended meanLog, stdErrLog;
  int df;
};

// Solves for the coefficients, then takes the standard error of the intercept from the residuals.
// Needs at least one round, since x[0] is read, and more rounds than kept columns, since the
// squares are divided by df.
Reference LeastSquares(const std::vector<PairRound>& rounds) {
  const Matrix x = Design(rounds);
  std::vector<std::size_t> kept;
  // Tries the columns from left to right and keeps one only if the matrix stays invertible. The
  // intercept comes first and is kept, as its matrix is just the number of rounds, so index 0
  // below is the intercept. If the places are 2 and 1 in every round, the place column is -1
  // throughout and is dropped.
  for (std::size_t c = 0; c < x[0].size(); ++c) {
    kept.push_back(c);
    if (Inverse(Gram(x, kept)).empty()) kept.pop_back();  // depends on the columns before it
  }
  const Matrix inv = Inverse(Gram(x, kept));
  std::vector<Extended> xy(kept.size(), 0), beta(kept.size(), 0);
  for (std::size_t i = 0; i < x.size(); ++i)
    for (std::size_t a = 0; a < kept.size(); ++a) xy[a] += x[i][kept[a]] * rounds[i].logRatio;
  for (std::size_t a = 0; a < kept.size(); ++a)
    for (std::size_t b = 0; b < kept.size(); ++b) beta[a] += inv[a][b] * xy[b];
  Extended squares = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    Extended fit = 0;
    for (std::size_t a = 0; a < kept.size(); ++a) fit += x[i][kept[a]] * beta[a];
    squares += (rounds[i].logRatio - fit) * (rounds[i].logRatio - fit);
  }
  // The columns kept, not all those of the design, count as parameters; a dropped column costs no
  // degree of freedom.
  const int df = static_cast<int>(x.size() - kept.size());
  return {beta[0], std::sqrt(squares / df * inv[0][0]), df};
}

// A run whose builds differ in speed, with a slower first place and a warm-up.
test::SimulatedRun RunOf(Order order, int builds, int rounds) {
  // The seed depends on the size of the run alone, so a failure can be repeated and the three
  // orders are compared on the same random draws.
  std::mt19937_64 random(7 + builds + rounds);
  test::Machine machine;
  machine.speedup = 0.02L;
  machine.firstPlace = std::log(0.95L);
  machine.warmUp = std::log(0.97L);
  return test::Simulate(machine, order, builds, rounds, random);
}

TEST(EstimateWithPlaces, AgreesWithTheNormalEquations) {
  // Indexed by the value of Order, so the names have to follow the order of its enumerators.
  const char* names[] = {"list", "balanced", "concurrent"};
  for (int builds : {2, 3, 5}) {
    // The number of Williams's sequences: 2 for two builds, but 6 for three and 10 for five, where
    // the reversed rows come on top. Three builds therefore run for 12 and for 16 rounds.
    const int cycle = builds % 2 == 0 ? builds : 2 * builds;
    for (Order order : {Order::kList, Order::kBalanced, Order::kConcurrent})
      for (int rounds : {2 * cycle, 2 * cycle + cycle / 2 + 1}) {  // whole cycles, and one begun
        SCOPED_TRACE(std::string(names[static_cast<int>(order)]) + ", " + std::to_string(builds) +
                     " builds, " + std::to_string(rounds) + " rounds");
        const auto run = RunOf(order, builds, rounds);
        // Each pair once, the later build against the earlier. Pairs with build 0 carry the
        // simulated speedup, the others have a true difference of 0.
        for (int b = 1; b < builds; ++b)
          for (int a = 0; a < b; ++a) {
            const auto rows = test::PairRounds(run, b, a, rounds);
            const auto e = EstimateWithPlaces(rows);
            ASSERT_TRUE(e);
            const Reference r = LeastSquares(rows);
            EXPECT_EQ(e->rounds, rounds);
            EXPECT_EQ(e->df, r.df);
            // The tolerances scale with the reference, so they ask for about 12 matching digits
            // whatever the size of the figure.
            EXPECT_NEAR(D(e->meanLog), D(r.meanLog), 1e-12 * std::fabs(D(r.meanLog)));
            EXPECT_NEAR(D(e->stdErrLog), D(r.stdErrLog), 1e-12 * D(r.stdErrLog));
          }
      }
  }
}

TEST(EstimateWithPlaces, PlacesThatNeverVaryGiveThePairedMean) {
  const std::vector<std::int64_t> build = {1020, 1031, 1019, 1024, 1007},
                                  against = {1000, 1010, 1001, 998, 1003};
  std::vector<PairRound> rows;
  // With the same two places in every round their effect can't be told from the speedup. Only the
  // intercept is left, which is the plain mean of the log ratios: 5 - 1 = 4 degrees of freedom,
  // and an information of all 5 rounds.
  for (std::size_t r = 0; r < build.size(); ++r)
    rows.push_back({std::log(Extended(build[r]) / Extended(against[r])), 2, 1});
  const auto e = EstimateWithPlaces(rows);
  const auto p = PairedByRound(build, against, 0.05L);
  ASSERT_TRUE(e && p);
  EXPECT_EQ(e->rounds, 5);
  EXPECT_EQ(e->df, 4);
  EXPECT_NEAR(D(e->information), 5, 1e-15);
  EXPECT_NEAR(D(e->meanLog), D(p->meanLog), 1e-15 * D(p->meanLog));
  EXPECT_NEAR(D(e->stdErrLog), D(p->stdErrLog), 1e-15 * D(p->stdErrLog));
}

TEST(EstimateWithPlaces, APlacesOwnSpeedDropsOutOverAnIncompleteCycle) {
  // Three builds in Williams's order for 7 rounds: the place effects 0, +3 %, -5 % exactly,
  // the speedup +1 %, no noise. The paired mean would be off; the estimate is not.
  const Extended effect[] = {0, 0.03L, -0.05L};
  // Seven rounds are the full cycle of six and one more, so the places are no longer balanced and
  // their effects don't cancel in a plain mean.
  const auto places = test::PlacesOf(Order::kBalanced, 3, 7);
  std::vector<PairRound> rows;
  // Places count from 1 and the effects from 0, hence the - 1. The row is build 1 against build 0.
  for (const auto& round : places)
    rows.push_back({0.01L + effect[round[1] - 1] - effect[round[0] - 1], round[1], round[0]});
  const auto e = EstimateWithPlaces(rows);
  ASSERT_TRUE(e);
  EXPECT_NEAR(D(e->meanLog), 0.01, 1e-16);
  EXPECT_NEAR(D(e->stdErrLog), 0, 1e-16);
  // Three parameters for three places: the intercept and two place columns.
  EXPECT_EQ(e->df, 7 - 3);
  EXPECT_LT(e->information, 7);  // the places cost some of the rounds' worth
}

TEST(EstimateWithPlaces, NoneWithoutResidualDegreesOfFreedomOrWithAnInfiniteRatio) {
  EXPECT_FALSE(EstimateWithPlaces({}));
  EXPECT_FALSE(EstimateWithPlaces({{0.01L, 2, 1}}));
  EXPECT_FALSE(EstimateWithPlaces({{0.01L, 2, 1}, {0.02L, 1, 2}}));  // two rounds, two parameters
  EXPECT_TRUE(EstimateWithPlaces({{0.01L, 2, 1}, {0.02L, 1, 2}, {0.02L, 2, 1}}));
  const Extended inf = std::numeric_limits<Extended>::infinity();
  // The two rounds left would be enough for an estimate, one parameter and one degree of freedom,
  // so this shows that a ratio that isn't finite voids the whole estimate and isn't just skipped.
  EXPECT_FALSE(EstimateWithPlaces({{0.01L, 2, 1}, {inf, 2, 1}, {0.02L, 2, 1}}));
  EXPECT_FALSE(EstimateWithPlaces({{0.01L, 2, 1}, {std::nanl(""), 2, 1}, {0.02L, 2, 1}}));
}

}  // namespace
}  // namespace korrimet
