// The Andar Bahar table screen: the player's chips and stakes on the 24 spots, BET OK and
// the bet message, cancel and repeat, the bet memory across visits, pause and resume, the
// back button, the idle logout and the server's replies. Scene component; main thread.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "AndarBahar/Utility/AndarBahar_Records.h"
#include "AndarBahar/Utility/Spots.h"
#include "Shared/Chip.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace AndarBahar::Gameplay {
class AndarBahar_Timer;
class AndarBahar_RoundWinnerHandlercs;
}  // namespace AndarBahar::Gameplay

namespace AndarBahar::UI {

using Utility::Spots;

class AndarBahar_UiHandler : public engine::Component {
 public:
  // Replies read from the server.
  struct Data {
    float balance = 0;
    ENGINE_RECORD(Data, balance)
  };
  struct SendBet_Res {
    int status = 0;
    std::string message;
    Data data;
    ENGINE_RECORD(SendBet_Res, status, message, data)
  };
  struct TakeBet {
    int win_point = 0;
    float balance = 0;
    ENGINE_RECORD(TakeBet, win_point, balance)
  };
  // The bet message's fields, as the table keeps them.
  using bets = ::sendingdata;

  static inline engine::Weak<AndarBahar_UiHandler> Instance;

  // Scene links. Labels, stakes and chip parents are indexed by spot value (A = 0 .. Bahar = 23).
  std::array<engine::Weak<engine::Text>, Utility::kSpotCount> Text_bet;
  std::vector<engine::Weak<engine::GameObject>> chipimg;
  std::array<engine::Weak<engine::Button>, 8> chipButtons;  // Left_10 .. Right_10000
  engine::Weak<engine::Button> CancelBet_Btn, TakeBet_Btn, betOkBtn, repeatBtn;
  engine::Weak<engine::Image> takeBetImg, betOkImg;
  engine::Weak<engine::Text> balanceTxt, WinAmountTxt, WinText, Total_Bets_Text, messageTxt;
  engine::Weak<engine::GameObject> messagePanel;
  engine::Weak<engine::AudioSource> buttonClick;
  std::array<engine::Weak<engine::GameObject>, 8> highlight;
  engine::Weak<Gameplay::AndarBahar_Timer> timer;
  engine::Prefab chipimage;  // a restored chip's image

  float balance = 0;
  Shared::Chip currentChip = Shared::Chip::Chip10;
  bool isBetConfirmed = false;
  bool canPlaceBet = true;
  bool limit = false;  // the last tap was refused at the spot cap
  int Total_Bets = 0;
  std::array<int, Utility::kSpotCount> stakes{};  // by spot value
  std::vector<engine::Weak<engine::GameObject>> cloned;

  int lastActiveRound = -1;
  int consecutiveInactiveRounds = 0;
  static constexpr int MAX_INACTIVE_ROUNDS = 2;
  static constexpr int kSpotCap = 10000;
  float transitionTime = 1;
  float delay = 0.1f;

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Betting.
  void SelectChip(int button);  // a chip button: 0 (10) .. 7 (10000)
  void AddBets(Spots spot);
  void OnBetsOk();
  void SendBets();
  // The bet message of the stakes on the table.
  sendingdata BetMessage() const;
  void CancelBet();
  void ResetUI();
  void UpdateUI();
  engine::Routine takeblink();
  void changehighlight(int n);
  void ChipImgSelect(int n);
  // A round opens: unconfirmed, taps and BET OK accepted, the take button clickable.
  void OpenRound();

  // Bet memory.
  void repeatbtn();
  // Puts the in-memory holder's bets on the table; false when the balance does not cover them.
  bool restorewithn();
  void restore();
  void store();
  void storewithin();
  void clearstore();
  // Restores the confirmed bets of the round the table rejoined (same account, same round).
  void RestoreConfirmedRound(int round);
  // The round the in-memory holder's confirmed bets belong to.
  static inline int withinRound = -1;

  // Leaving and idling.
  void BackButton();
  void CheckRoundInactivity();

  // Server replies.
  void SendBets_Response(const std::string& payload);
  void Take_Bet_response(const std::string& payload);

  void ShowMessage(const std::string& text);
  void HideMessage();

  // The shown balance written to its label and kept as the stored "points".
  void ShowBalance();
  // The win line read as a number; a blank or other text counts as 0.
  double WinLineValue() const;
  // The stake on a spot, for the console and tests.
  int StakeOn(Spots spot) const { return stakes[static_cast<std::size_t>(spot)]; }
  bool sentThisRound() const { return sentThisRound_; }
  // Stakes on the board that were never sent (placed after the last send or restore).
  int UnsentStakes() const { return Total_Bets - sentStakes_; }

 private:
  void MarkActive();
  bool PlaceRemembered(bool debit);
  void ShowStakes(const std::array<std::int32_t*, Utility::kSpotCount>& fields);
  void GiveBackUnconfirmed(const std::string& why, bool refund);
  void StopPendingReply();
  engine::Routine AwaitBetReply(std::uint64_t send);
  bool isPause = false;
  bool sentThisRound_ = false;     // a bet message went out in this round
  int sentStakes_ = 0;             // of Total_Bets, what the server holds already
  std::uint64_t sends_ = 0;        // bet messages sent this visit
  std::uint64_t replied_ = 0;      // the send whose reply came last
  engine::RoutineId replyWait_ = 0;
  int sentTotal_ = 0;              // the stake total of the send that waits for its reply
};

}  // namespace AndarBahar::UI
