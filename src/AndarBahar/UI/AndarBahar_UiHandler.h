// The Andar Bahar table screen: the player's chips and stakes on the 24 spots, BET OK and
// the bet message, cancel and repeat, the bet memory across visits, pause and resume, the
// back button, the idle logout and the server's replies. Scene component; main thread.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "AndarBahar/Utility/AndarBahar_Records.h"
#include "AndarBahar/Utility/Spots.h"
#include "Shared/Chip.h"
#include "Shared/Points.h"
#include "Shared/RoundStakes.h"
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
    Shared::ServerPoints balance;
    ENGINE_RECORD(Data, balance)
  };
  struct SendBet_Res {
    int status = 0;
    std::string message;
    Data data;
    ENGINE_RECORD(SendBet_Res, status, message, data)
  };
  struct TakeBet {
    Shared::ServerPoints win_point;
    Shared::ServerPoints balance;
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

  Shared::Chip currentChip = Shared::Chip::Chip10;
  bool canPlaceBet = true;  // taps are accepted
  bool limit = false;       // the last tap was refused at the spot cap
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
  // The bet message of the given stakes, each under its spot's key.
  static sendingdata BetMessage(const std::vector<Shared::Stake>& stakes);
  void CancelBet();
  void ResetUI();
  void UpdateUI();
  engine::Routine takeblink();
  void changehighlight(int n);
  void ChipImgSelect(int n);
  // A round opens: unconfirmed, taps and BET OK accepted, the take button clickable.
  void OpenRound();
  // BET OK has not been used in this round.
  bool BetOkOpen() const;
  // The clock's 10-s mark: what was placed and never sent goes back at once.
  void CloseBetting();
  // The round's result is in: its accepted stakes are settled by it.
  void SettleRound();

  // Bet memory.
  void repeatbtn();
  // Puts the in-memory holder's bets on the table as the server's (the round that won);
  // nothing is debited.
  bool restorewithn();
  void restore();
  void store();
  void storewithin();
  void clearstore();
  // Restores the confirmed bets of the round the table rejoined (same account, same round).
  void RestoreConfirmedRound(int round);
  // The round the in-memory holder's confirmed bets belong to.
  static inline int withinRound = -1;
  // The last table was left with a bet message unanswered: whether the server took it,
  // and so what "points" should be, only its balance can tell the next table.
  static inline bool leftUnanswered = false;

  // Leaving and idling.
  // The table goes: stakes never sent go back, and "points" keeps the balance that is left.
  void LeaveTable();
  void BackButton();
  void CheckRoundInactivity();

  // Server replies.
  void SendBets_Response(const std::string& payload);
  // A new link: replies to messages sent on the old one never come.
  void ForgetUnanswered() { awaiting_.clear(); }
  // Joined again on a new link: the server's balance asked for, and a BET OK that found the
  // link down sent now.
  void Relinked();
  void Take_Bet_response(const std::string& payload);

  void ShowMessage(const std::string& text);
  void HideMessage();

  // The round's stakes and the shown balance: the one owner the table asks.
  Shared::RoundStakes& roundStakes() { return stakes_; }
  const Shared::RoundStakes& roundStakes() const { return stakes_; }
  double balance() const { return stakes_.Shown(); }
  // The round's bets went out or came back as the server's (a restore).
  bool isBetConfirmed() const { return stakes_.Confirmed() || stakes_.Sending(); }
  // Everything on the table, the last round's settled stakes shown until the take included.
  int Total_Bets() const;
  // A figure as this table shows it: whole figures without decimals, cents as 4321.5 or 4321.25.
  static std::string PointsShown(double points);
  // The shown balance written to its label and kept as the stored "points".
  void ShowBalance();
  // A figure of the server's, shown.
  void ReportBalance(double server_balance);
  // Asks the server for the balance when the table cannot know it.
  void AskBalance();
  // The win line read as a number; a blank or other text counts as 0.
  double WinLineValue() const;
  // The stake shown on a spot, for the console and tests.
  int StakeOn(Spots spot) const;
  static std::string SpotKey(Spots spot);

 private:
  void MarkActive();
  bool PlaceRemembered();
  void RestoreRemembered();
  void ShowStakes();
  void ShowChipImages(const std::array<std::int32_t*, Utility::kSpotCount>& fields);
  void GiveBackSent(const std::string& why, std::optional<double> server_balance);
  void TakeBackUnanswered(const std::vector<Shared::Stake>& stakes);
  void MarkGivenBack();
  engine::Routine AwaitBetReply(std::uint64_t send);
  Shared::RoundStakes stakes_;
  // Each bet message still unanswered, oldest first: the link answers them in order, so a
  // reply that comes after its message was given back up is told from the one in flight.
  struct Unanswered {
    std::vector<Shared::Stake> stakes;  // none for an all-zero message
    bool given_back = false;            // its stakes went back to the balance meanwhile
  };
  std::deque<Unanswered> awaiting_;
  // Balances the room's replies told this visit: a balance request answers only when none
  // came after it was asked.
  std::uint64_t roomFigures_ = 0;
  bool isPause = false;
  std::uint64_t sends_ = 0;  // bet messages that carried stakes, this visit
};

}  // namespace AndarBahar::UI
