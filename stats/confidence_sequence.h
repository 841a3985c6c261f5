#pragma once

// Intervals for the speedup that hold at every round at once: however often a run is looked
// at, and whenever it is stopped, the chance that any of them ever missed the truth is at most
// alpha (a confidence sequence). A fixed-rounds interval watched at every round misses far more
// often, as it is only valid at the one round planned.
//
// The sequence is every mu0 that the mixture t test does not reject. Its Bayes factor is that
// of J. N. Rouder, P. L. Speckman, D. Sun, R. D. Morey and G. Iverson, "Bayesian t tests for
// accepting and rejecting the null hypothesis", Psychonomic Bulletin & Review 16(2), 2009; it
// is an e-process, so anytime-valid (M. F. Perez-Ortiz, T. Lardy, R. de Heide and
// P. D. Grunwald, "E-statistics, group invariance and anytime-valid testing", 2024); for one
// coefficient of a linear model, with the other coefficients as nuisance, M. Lindon, D. W. Ham,
// M. Tingley and I. Bojinov, "Anytime-valid linear models and regression adjusted causal
// inference in randomized experiments", 2022. With t the coefficient's t statistic against
// mu0, nu its residual degrees of freedom and n its information (the rounds for a plain mean),
//   E(mu0) = (1 + n g)^(-1/2) [(1 + t^2/nu) / (1 + t^2/(nu (1 + n g)))]^((nu + 1)/2),
// and E < 1/alpha is |t| < c with
//   A = (1/alpha)^(2/(nu + 1)) (1 + n g)^(1/(nu + 1)),
//   c = sqrt(nu (A - 1) / (1 - A/(1 + n g))) when A < 1 + n g, and no bound yet otherwise.
#include <optional>

#include "stats/extended.h"
#include "stats/paired.h"
#include "stats/place_regression.h"

namespace korrimet {

// The spread g of the standardised effects the mixture is spread over: effects about as large
// as one round's spread, those that matter in speed tests. Fixed once; never tuned to a figure.
inline constexpr Extended kMixtureScale = 1;

// The multiplier c of the half-width on the log scale (the interval is meanLog +- c stdErrLog),
// two-sided at 1 - alpha, valid at every round at once. None while no bound exists yet, with
// e.df < 1, e.information <= 0, alpha outside (0, 1) or g <= 0.
std::optional<Extended> AnytimeMultiplier(const PlaceEstimate& e, Extended alpha,
                                          Extended g = kMixtureScale);

// The fixed-rounds multiplier: Student's t on e.df degrees of freedom, two-sided at 1 - alpha,
// valid only at a number of rounds fixed in advance. InvStudentT's sentinel -99999 with
// e.df < 1 or alpha outside (0, 1].
Extended FixedMultiplier(const PlaceEstimate& e, Extended alpha);

// The interval meanLog +- multiplier x stdErrLog in percent, two-sided at 1 - alpha, resting
// on units (see PairedSpeedup).
PairedSpeedup IntervalOf(const PlaceEstimate& e, Extended multiplier, Extended alpha, int units);

// The estimate's fixed-rounds interval in percent, two-sided at 1 - alpha, for one estimate
// on its own rather than a verdict: on as few as one degree of freedom, its units the
// degrees of freedom plus one.
PairedSpeedup FixedInterval(const PlaceEstimate& e, Extended alpha);

}  // namespace korrimet
