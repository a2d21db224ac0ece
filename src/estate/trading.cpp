// SPDX-License-Identifier: GPL-3.0-or-later
// The market trades: buying and selling by one, by ten and by a typed
// amount at the current price.
#include "console/arith.h"
#include "estate/commands.h"
#include "estate/estate.h"

// Kept as is: every test against 0 is for exactly zero, so a fractional or
// negative stock or store passes it: the checks guard only against an empty
// store, and a fraction is stock.
//
// Kept as is: typed amounts go through the checks and into the Estate
// exactly as typed, fractions and negative amounts included: the rules hold
// for any number the prompt reads.
namespace {

using Wide = long double;

// The Estate fields that one good is traded with.
struct Holding {
  float Estate::*own;
  float Estate::*price;
  float Estate::*stock;
};

Holding holdingOf(Good good) {
  switch (good) {
    case Good::Potatoes:
      return {&Estate::potatoes, &Estate::pricePotatoes, &Estate::stockPotatoes};
    case Good::Grain:
      return {&Estate::grain, &Estate::priceGrain, &Estate::stockGrain};
    case Good::Land:
      return {&Estate::land, &Estate::priceLand, &Estate::stockLand};
    case Good::Slaves:
      return {&Estate::slaves, &Estate::priceSlaves, &Estate::stockSlaves};
    case Good::Mercenaries:
      break;
  }
  return {&Estate::warriors, &Estate::priceMercenaries, &Estate::stockMercenaries};
}

// Kept as is: a hired mercenary and ten slaves bought are not taken from the
// market stock, which only has to be other than zero. The stocks set the
// weekly prices, and mercenaries and slaves are a supply that does not run
// out.
bool takenFromStock(Trade trade) {
  return trade != Trade{Good::Mercenaries, Deal::BuyOne} && trade != Trade{Good::Slaves, Deal::BuyTen};
}

// Kept as is: only ten grain and ten land go back to the market stock; no
// other sale changes a stock, so selling does not push the prices down.
bool soldIntoStock(Trade trade) {
  return trade == Trade{Good::Grain, Deal::SellTen} || trade == Trade{Good::Land, Deal::SellTen};
}

Verdict checkBuyOne(const Estate& estate, const Holding& h) {
  if (estate.*h.price > estate.coins) {
    return Verdict::TooFewCoins;
  }
  if (estate.*h.stock == 0) {
    return Verdict::NotInStock;
  }
  return Verdict::Allowed;
}

Verdict checkBuyTen(const Estate& estate, Trade trade, const Holding& h) {
  if (Wide{estate.*h.price} * 10 > estate.coins) {
    return Verdict::TooFewCoins;
  }
  const float stock = estate.*h.stock;
  if (takenFromStock(trade) ? 10 > stock : stock == 0) {
    return Verdict::NotInStock;
  }
  return Verdict::Allowed;
}

Verdict checkBuyTyped(const Estate& estate, const Holding& h, std::optional<float> amount) {
  if (estate.*h.price > estate.coins) {
    return Verdict::TooFewCoins;
  }
  if (!amount) {
    return Verdict::AskAmount;
  }
  if (*amount > estate.*h.stock) {
    return Verdict::NotInStock;
  }
  if (Wide{*amount} * (estate.*h.price) > estate.coins) {
    return Verdict::TooFewCoins;
  }
  return Verdict::Allowed;
}

// Land is sold only out of the unplanted land; the rest only out of what
// the estate holds.
float sellable(const Estate& estate, Trade trade, const Holding& h, float freeLand) {
  return trade.good == Good::Land ? freeLand : estate.*h.own;
}

// A sale of more than is sellable.
Verdict tooFewToSell(Trade trade) {
  return trade.good == Good::Land ? Verdict::TooLittleFreeLand : Verdict::NotHeld;
}

Verdict checkSellOne(const Estate& estate, Trade trade, float sellable) {
  if (sellable == 0) {
    return tooFewToSell(trade);
  }
  // Kept as is: one slave is kept back only when the slaves stand exactly
  // at the bound that the planted land needs, not below it; saved games are
  // played under this labour rule.
  if (trade.good == Good::Slaves &&
      estate.slaves == Wide{estate.potatoesPlanted} - estate.inhabitants + estate.grainPlanted) {
    return Verdict::WorkersNeeded;
  }
  return Verdict::Allowed;
}

Verdict checkSellTen(const Estate& estate, Trade trade, float sellable) {
  if (10 > sellable) {
    return tooFewToSell(trade);
  }
  // Ten slaves are kept back while the planted land needs them as workers.
  if (trade.good == Good::Slaves &&
      Wide{estate.grainPlanted} + estate.potatoesPlanted + (10 - Wide{estate.inhabitants}) > estate.slaves) {
    return Verdict::WorkersNeeded;
  }
  return Verdict::Allowed;
}

// Kept as is: a typed sale of slaves does not look at the planted land; saved
// games are played under this labour rule.
Verdict checkSellTyped(Trade trade, float sellable, std::optional<float> amount) {
  if (sellable == 0) {
    return tooFewToSell(trade);
  }
  if (!amount) {
    return Verdict::AskAmount;
  }
  if (*amount > sellable) {
    return tooFewToSell(trade);
  }
  return Verdict::Allowed;
}

}  // namespace

bool isPurchase(Deal deal) { return deal == Deal::BuyOne || deal == Deal::BuyTen || deal == Deal::BuyTyped; }

float quantityOf(Deal deal, float typed) {
  switch (deal) {
    case Deal::BuyOne:
    case Deal::SellOne:
      return 1;
    case Deal::BuyTen:
    case Deal::SellTen:
      return 10;
    case Deal::BuyTyped:
    case Deal::SellTyped:
      break;
  }
  return typed;
}

Verdict checkCommand(const Estate& estate, Trade trade, float freeLand, std::optional<float> amount) {
  const Holding h = holdingOf(trade.good);
  switch (trade.deal) {
    case Deal::BuyOne:
      return checkBuyOne(estate, h);
    case Deal::BuyTen:
      return checkBuyTen(estate, trade, h);
    case Deal::BuyTyped:
      return checkBuyTyped(estate, h, amount);
    case Deal::SellOne:
      return checkSellOne(estate, trade, sellable(estate, trade, h, freeLand));
    case Deal::SellTen:
      return checkSellTen(estate, trade, sellable(estate, trade, h, freeLand));
    case Deal::SellTyped:
      break;
  }
  return checkSellTyped(trade, sellable(estate, trade, h, freeLand), amount);
}

// The cost or the proceeds are the quantity times the current price,
// evaluated wide and stored single.
void applyCommand(Estate& estate, Trade trade, float amount) {
  const Holding h = holdingOf(trade.good);
  const Wide quantity = quantityOf(trade.deal, amount);
  const Wide value = quantity * (estate.*h.price);
  if (isPurchase(trade.deal)) {
    estate.*h.own = arith::toSingle(estate.*h.own + quantity);
    estate.coins = arith::toSingle(estate.coins - value);
    if (takenFromStock(trade)) {
      estate.*h.stock = arith::toSingle(estate.*h.stock - quantity);
    }
    return;
  }
  estate.*h.own = arith::toSingle(estate.*h.own - quantity);
  estate.coins = arith::toSingle(estate.coins + value);
  if (soldIntoStock(trade)) {
    estate.*h.stock = arith::toSingle(estate.*h.stock + quantity);
  }
}
