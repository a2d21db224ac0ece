// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of one day that need no player: the day's random amounts, the
// weekly market, the calendar, the growth of the people, the harvest and the
// year's end. Pure functions of the Estate and the generator.
#include "console/random.h"
#include "estate/estate.h"

// The working values of one tick, drawn at its start from the Estate of that
// moment and read by its events.
struct DayDraws {
  float eventRoll = 0;
  float treasureFound = 0;
  float captivesTaken = 0;
  float plagueDeaths = 0;
  float epidemicDeaths = 0;
  float volunteerCount = 0;
  float revoltRansom = 0;
};

// The seven draws, one fresh number each, in the order of the fields above.
DayDraws drawDay(Generator& generator, const Estate& estate);

// Whether the day just advanced completes a week (8), or starts the first
// one of a new game (1 from 0).
bool isWeekComplete(const Estate& estate);

// The price of a good offered `stock` times: 50000 / stock, made whole.
float stockPrice(float stock);

// Draws the five stocks anew, makes them whole and prices them.
void redrawMarket(Generator& generator, Estate& estate);

// week + 1 and day 1.
void advanceWeek(Estate& estate);

// The weekly growth: inhabitants by a tenth of what the tax leaves them,
// slaves by 1 %.
void growPopulation(Estate& estate);

// Carries out the first, and only the first, of grain harvest, potatoes
// harvest and year turn whose week is the current one.
void harvestOrTurnYear(Estate& estate);
