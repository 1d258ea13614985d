// Notification types of the table roulette that nothing raises yet (rewarded videos, the shop,
// fades, restarts); kept so their names stay taken.
#pragma once

struct EventAds {
  struct EventRewardVideo {
    bool value = false;
  };
  struct EventRewardShop {
    bool value = false;
    int amount = 0;
  };
};

struct Events {
  struct EventFadeComplete {
    bool value = false;
  };
  struct EventRestartGame {
    bool value = false;
  };
};

struct EquationRoullete {
  // The win of one winning chip: the numbers its button covers times its stake.
  static constexpr int EquationPayment(int quantityNumbers, int valueFicha) { return quantityNumbers * valueFicha; }
};
