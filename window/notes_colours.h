#pragma once

// The colours of the notes line, the same in every window: a dark ground, on which each
// verdict's sentence reads green when the build is faster, red when it is slower and grey
// when there is no clear difference; the rest of the line is white.
#include "stats/verdict.h"

namespace korrimet {

struct Rgb {
  int red, green, blue;
};

constexpr Rgb kNotesGround{0x3f, 0x42, 0x48};
constexpr Rgb kNotesText{0xff, 0xff, 0xff};

constexpr Rgb OutcomeColour(Outcome outcome) {
  switch (outcome) {
    case Outcome::kFaster:
      return {0x6f, 0xdc, 0x6f};
    case Outcome::kSlower:
      return {0xff, 0x7a, 0x7a};
    case Outcome::kNoClearDifference:
      break;
  }
  return {0xb8, 0xb8, 0xb8};
}

}  // namespace korrimet
