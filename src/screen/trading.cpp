// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/trading.h"

#include <string_view>

#include "console/arith.h"
#include "console/cp866.h"
#include "estate/estate.h"
#include "screen/game_screen.h"

// Kept as is: every test against 0 is for exactly zero, so a fractional or
// negative stock or store passes it: the checks guard only against an empty
// store, and a fraction is stock.
namespace {

using Wide = long double;

// The Estate values that one good is traded with.
struct Holding {
  float& own;
  float& price;
  float& stock;
  std::string_view subject;  // of the quantity prompt
};

Holding holdingOf(Estate& estate, Good good) {
  switch (good) {
    case Good::Potatoes:
      return {estate.potatoes, estate.pricePotatoes, estate.stockPotatoes, "Картофель"_cp};
    case Good::Grain:
      return {estate.grain, estate.priceGrain, estate.stockGrain, "Зерно"_cp};
    case Good::Land:
      return {estate.land, estate.priceLand, estate.stockLand, "Земля"_cp};
    case Good::Slaves:
      return {estate.slaves, estate.priceSlaves, estate.stockSlaves, "Рабы"_cp};
    case Good::Mercenaries:
      break;
  }
  return {estate.warriors, estate.priceMercenaries, estate.stockMercenaries, "Воины"_cp};
}

void buyOne(Console& con, Estate& estate, Good good) {
  const Holding h = holdingOf(estate, good);
  if (h.price > estate.coins) {
    return errorTone(con);
  }
  if (h.stock == 0) {
    return errorTone(con);
  }
  h.own = arith::toSingle(Wide{h.own} + 1);
  estate.coins = arith::toSingle(Wide{estate.coins} - h.price);
  // Kept as is: a hired mercenary is not taken from the market stock; the
  // stock only has to be other than zero. The stocks set the weekly prices,
  // and mercenaries are a supply that does not run out.
  if (good != Good::Mercenaries) {
    h.stock = arith::toSingle(Wide{h.stock} - 1);
  }
}

void buyTen(Console& con, Estate& estate, Good good) {
  const Holding h = holdingOf(estate, good);
  if (Wide{h.price} * 10 > estate.coins) {
    return errorTone(con);
  }
  // Kept as is: ten slaves need only a stock other than zero, and they are
  // not taken from it, like mercenaries, so later prices stay as they are.
  const bool fromStock = good != Good::Slaves;
  if (fromStock ? 10 > h.stock : h.stock == 0) {
    return errorTone(con);
  }
  h.own = arith::toSingle(Wide{h.own} + 10);
  estate.coins = arith::toSingle(Wide{estate.coins} - Wide{h.price} * 10);
  if (fromStock) {
    h.stock = arith::toSingle(Wide{h.stock} - 10);
  }
}

// Kept as is: typed amounts go through the checks and into the Estate
// exactly as typed, fractions and negative amounts included: the rules hold
// for any number the prompt reads.
void buyTyped(Console& con, Estate& estate, Good good) {
  const Holding h = holdingOf(estate, good);
  if (h.price > estate.coins) {
    return errorTone(con);
  }
  const float amount = askQuantity(con, h.subject);
  if (amount > h.stock) {
    return errorTone(con);
  }
  if (Wide{amount} * h.price > estate.coins) {
    return errorTone(con);
  }
  h.own = arith::toSingle(Wide{h.own} + amount);
  estate.coins = arith::toSingle(Wide{estate.coins} - Wide{amount} * h.price);
  h.stock = arith::toSingle(Wide{h.stock} - amount);
}

// Land is sold only out of the unplanted land; the rest only out of what
// the estate holds.
float sellable(const Holding& h, Good good, float freeLand) { return good == Good::Land ? freeLand : h.own; }

void sellOne(Console& con, Estate& estate, Good good, float freeLand) {
  const Holding h = holdingOf(estate, good);
  if (sellable(h, good, freeLand) == 0) {
    return errorTone(con);
  }
  // Kept as is: one slave is kept back only when the slaves stand exactly
  // at the bound that the planted land needs, not below it; saved games are
  // played under this labour rule.
  if (good == Good::Slaves &&
      estate.slaves == Wide{estate.potatoesPlanted} - estate.inhabitants + estate.grainPlanted) {
    return errorTone(con);
  }
  h.own = arith::toSingle(Wide{h.own} - 1);
  estate.coins = arith::toSingle(Wide{estate.coins} + h.price);
}

void sellTen(Console& con, Estate& estate, Good good, float freeLand) {
  const Holding h = holdingOf(estate, good);
  if (10 > sellable(h, good, freeLand)) {
    return errorTone(con);
  }
  // Ten slaves are kept back while the planted land needs them as workers.
  if (good == Good::Slaves &&
      Wide{estate.grainPlanted} + estate.potatoesPlanted + (10 - Wide{estate.inhabitants}) > estate.slaves) {
    return errorTone(con);
  }
  h.own = arith::toSingle(Wide{h.own} - 10);
  estate.coins = arith::toSingle(Wide{estate.coins} + Wide{h.price} * 10);
  // Kept as is: only ten grain and ten land go back to the market stock; no
  // other sale changes a stock, so selling does not push the prices down.
  if (good == Good::Grain || good == Good::Land) {
    h.stock = arith::toSingle(Wide{h.stock} + 10);
  }
}

// Kept as is: a typed sale of slaves does not look at the planted land; saved
// games are played under this labour rule.
void sellTyped(Console& con, Estate& estate, Good good, float freeLand) {
  const Holding h = holdingOf(estate, good);
  const float limit = sellable(h, good, freeLand);
  if (limit == 0) {
    return errorTone(con);
  }
  const float amount = askQuantity(con, h.subject);
  if (amount > limit) {
    return errorTone(con);
  }
  h.own = arith::toSingle(Wide{h.own} - amount);
  estate.coins = arith::toSingle(Wide{estate.coins} + Wide{amount} * h.price);
}

}  // namespace

void carryOutTrade(Console& con, Estate& estate, Trade trade, float freeLand) {
  switch (trade.deal) {
    case Deal::BuyOne:
      return buyOne(con, estate, trade.good);
    case Deal::BuyTen:
      return buyTen(con, estate, trade.good);
    case Deal::BuyTyped:
      return buyTyped(con, estate, trade.good);
    case Deal::SellOne:
      return sellOne(con, estate, trade.good, freeLand);
    case Deal::SellTen:
      return sellTen(con, estate, trade.good, freeLand);
    case Deal::SellTyped:
      return sellTyped(con, estate, trade.good, freeLand);
  }
}
