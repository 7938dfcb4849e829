// SPDX-License-Identifier: MIT
// The dialog's number-to-text forms and its half-even rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dialog_model/value_text.h"

namespace purunimo {
namespace {

// Pins how the dialog's numbers become text and how fractions become whole numbers. SignedText and
// PlainText differ only in the space that SignedText puts before a number that is not negative.
TEST(DialogValueText, SignedFormReservesTheFirstCharacterForTheSign) {
  EXPECT_EQ(SignedText(31), " 31");
  EXPECT_EQ(SignedText(0), " 0");
  EXPECT_EQ(SignedText(-5), "-5");
  EXPECT_EQ(SignedText(INT16_MIN), "-32768");
  EXPECT_EQ(PlainText(31), "31");
  EXPECT_EQ(PlainText(-5), "-5");
}

// Seven significant digits are kept: 1234567 stays whole, while 12345678 has eight and becomes
// 1.234568E+07. Negative zero loses its sign.
TEST(DialogValueText, GeneralFormOfSingles) {
  struct Case {
    float value;
    const char* text;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {30.5f, "30.5"},
      {27.5f, "27.5"},
      {45.0f, "45"},
      {0.1f, "0.1"},
      {-2.25f, "-2.25"},
      {1234567.0f, "1234567"},
      {12345678.0f, "1.234568E+07"},
      {0.00001f, "1E-05"},
      {-0.0f, "0"},
      {inf, "Infinity"},
      {-inf, "-Infinity"},
      {std::nanf(""), "NaN"},
  };
  for (const Case& c : cases) EXPECT_EQ(GeneralText(c.value), c.text) << c.value;
}

// The limits apply to the rounded result. 32767.5 ties to the even 32768, which does not fit,
// while -32768.5 ties to -32768, which does. NaN and infinity give no value.
TEST(DialogValueText, RoundsTiesToEvenAndRefusesWhatNoInt16Holds) {
  struct Case {
    double value;
    std::optional<int16_t> rounded;
  };
  const Case cases[] = {
      {30.5, 30},    {31.5, 32},         {27.5, 28},
      {30.49, 30},   {30.51, 31},        {-0.5, 0},
      {-1.5, -2},    {-2.5, -2},         {32767.4, 32767},
      {32767.5, {}}, {-32768.5, -32768}, {-32768.6, {}},
      {1e10, {}},    {std::nan(""), {}}, {-std::numeric_limits<double>::infinity(), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEvenToInt16(c.value), c.rounded) << c.value;
}

}  // namespace
}  // namespace purunimo
