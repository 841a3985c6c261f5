#include "stats/place_regression.h"

#include <algorithm>
#include <cmath>

namespace korrimet {
namespace {

using Column = std::vector<Extended>;

// The share of a column's length below which its part independent of the earlier columns is
// rounding: exact dependence leaves about 1e-18 in the extended type, while a column that
// differs from the earlier ones in a single round of a thousand keeps about 3e-2 of its length.
constexpr Extended kDependent = 1e-10L;

Extended Dot(const Column& a, const Column& b) {
  Extended sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += a[i] * b[i];
  return sum;
}

// c less its projection on an orthonormal basis. Modified Gram-Schmidt twice over: one pass
// leaves the result far from orthogonal when most of c lies in the basis.
Column Residual(const std::vector<Column>& basis, Column c) {
  for (int pass = 0; pass < 2; ++pass)
    for (const Column& q : basis) {
      const Extended along = Dot(q, c);
      for (std::size_t i = 0; i < c.size(); ++i) c[i] -= along * q[i];
    }
  return c;
}

// Extends the orthonormal basis by c when c varies independently of it.
bool Extend(std::vector<Column>& basis, const Column& c) {
  Column r = Residual(basis, c);
  const Extended length = std::sqrt(Dot(r, r));
  if (!(length > kDependent * std::sqrt(Dot(c, c)))) return false;
  for (Extended& x : r) x /= length;
  basis.push_back(std::move(r));
  return true;
}

// A column for each place seen after the first: +1 where the build ran there, -1 where the
// other build did.
std::vector<Column> PlaceColumns(const std::vector<PairRound>& rounds) {
  std::vector<int> seen;
  for (const PairRound& r : rounds)
    for (int place : {r.place, r.againstPlace})
      if (std::find(seen.begin(), seen.end(), place) == seen.end()) seen.push_back(place);
  std::vector<Column> columns(seen.size() - 1, Column(rounds.size(), 0));
  for (std::size_t k = 1; k < seen.size(); ++k)
    for (std::size_t i = 0; i < rounds.size(); ++i)
      columns[k - 1][i] = (rounds[i].place == seen[k]) - (rounds[i].againstPlace == seen[k]);
  return columns;
}

}  // namespace

std::optional<PlaceEstimate> EstimateWithPlaces(const std::vector<PairRound>& rounds) {
  const std::size_t n = rounds.size();
  if (n < 2) return std::nullopt;
  Column y(n), ones(n, 1);
  for (std::size_t i = 0; i < n; ++i) y[i] = rounds[i].logRatio;
  // The whole model's basis gives the residuals; the places' own gives the part of the
  // intercept that no place accounts for, which alone estimates the speedup.
  std::vector<Column> model, places;
  Extend(model, ones);
  for (const Column& c : PlaceColumns(rounds))
    if (Extend(model, c)) Extend(places, c);
  const Column own = Residual(places, ones);
  const Column residuals = Residual(model, y);
  PlaceEstimate e;
  e.rounds = static_cast<int>(n);
  e.df = static_cast<int>(n - model.size());
  if (e.df < 1) return std::nullopt;
  e.information = Dot(own, own);
  e.meanLog = Dot(own, y) / e.information;
  e.stdErrLog = std::sqrt(Dot(residuals, residuals) / e.df / e.information);
  if (!std::isfinite(e.meanLog) || !std::isfinite(e.stdErrLog)) return std::nullopt;
  return e;
}

}  // namespace korrimet
