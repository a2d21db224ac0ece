// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tax rate's three consequences: the income of every fourth week, the
// people's opinion of the rate and the revolt that a high rate provokes.
#include <array>
#include <string_view>

#include "estate/estate.h"

// Weeks 4, 8, ... 52; the week 53 that turns the year is none.
bool isTaxWeek(float week);

// The coins of one tax collection, from the inhabitants of that moment.
float taxIncome(const Estate& estate);

// The three body lines of the people's opinion, chosen by the rate, as the
// catalog's source texts; an empty line prints nothing.
std::array<std::string_view, 3> taxMood(float taxRate);

// A revolt needs a rate above one half.
bool revoltBreaksOut(const Estate& estate);

// Accepting the rebels' demands: the rate goes back to one half, the village
// gains one inhabitant for every 5000 coins of ransom (at least one), and the
// ransom is paid whatever the treasury holds.
void settleRevolt(Estate& estate, float ransom);
