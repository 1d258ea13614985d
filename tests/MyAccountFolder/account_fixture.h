// The account screens' tests: the lobby world of LobbyTest, a live socket link carrying the
// app-wide and the account request wrappers, the demo account logged in and the My Account
// panel open. One per test; main thread.
#pragma once
#include <string>
#include <thread>

#include "MyAccountFolder/Account_SocketRequest.h"
#include "MyAccountFolder/PointTransferScreen.h"
#include "MyAccountFolder/ReceivableScreen.h"
#include "MyAccountFolder/TransferablesScreen.h"
#include "Shared/SocketReplyLine.h"
#include "Shared/SocketRequest.h"
#include "tests/LobbyScripts/lobby_fixture.h"

namespace lobby_test {

inline constexpr const char* kDemo = "VQ1234567890";
inline constexpr const char* kDemoPin = "1234";
inline constexpr const char* kSecond = "VQ1234567891";

class AccountTest : public LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    Shared::SocketReplyLines::reset();
  }
  void TearDown() override {
    LobbyTest::TearDown();
    Shared::SocketReplyLines::reset();
  }

  // Logged in as the demo account with the link up and the My Account panel shown.
  void open_account() {
    connect_lobby_socket();
    find("SocketConnection")->AddComponent<Shared::SocketRequest>()->socket = socket_.get();
    login_demo();
    ASSERT_TRUE(run_until([&] { return socket_->is_link_up(); }, 10));
    ASSERT_NE(Account_SocketRequest::instance.get(), nullptr);
    // This build's first scene does not hold the socket client yet: hand it over.
    Account_SocketRequest::instance->socket = socket_.get();
    click("MyAccountBtn");
    frame();
    ASSERT_TRUE(visible("PointTransferScreen"));
  }

  // As LobbyTest's, but each frame also lets 1 ms of real time pass, so that replies over
  // the socket link arrive within a budget of game time.
  bool run_until(const std::function<bool()>& cond, double driven = 30) {
    return LobbyTest::run_until(
        [&] {
          if (cond()) return true;
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return false;
        },
        driven);
  }

  nlohmann::json account_state() { return backend_.get("/api/accounttest/state").json(); }
  void account_control(const std::string& path, const nlohmann::json& body = nlohmann::json::object()) {
    ASSERT_EQ(backend_.post("/api/accounttest/" + path, body).status, 200) << path;
  }
  // A pending transfer staged on the server; its id.
  std::string stage_transfer(const std::string& from, const std::string& to, int amount) {
    return backend_.post("/api/accounttest/transfer", {{"from", from}, {"to", to}, {"amount", amount}})
        .json()["id"]
        .get<std::string>();
  }
  int server_balance(const std::string& who) { return account_state()["balances"][who].get<int>(); }

  Accountscript::PointTransferScreen* send_screen() {
    return widget<Accountscript::PointTransferScreen>("PointTransferScreen");
  }
  void fill_transfer(const std::string& to, const std::string& pin, const std::string& amount) {
    widget<engine::InputField>("ToAccount")->set_text(to);
    widget<engine::InputField>("TransferPin")->set_text(pin);
    widget<engine::InputField>("TransferAmount")->set_text(amount);
  }
  // Sends and waits until the screen has handled the reply.
  void transfer(const std::string& to, const std::string& pin, const std::string& amount) {
    fill_transfer(to, pin, amount);
    click("TransferOkBtn");
    ASSERT_FALSE(send_screen()->isTransationFinished);
    ASSERT_TRUE(run_until([&] { return send_screen()->isTransationFinished; }, 10));
  }
  std::string message() { return text_of("TransferMessage"); }
  std::size_t seen(const std::string& key) { return account_state()[key].size(); }
  bool toasted(const std::string& text) {
    for (const auto& t : platform_->toast_texts())
      if (t == text) return true;
    return false;
  }
  std::size_t toasts_of(const std::string& text) {
    std::size_t n = 0;
    for (const auto& t : platform_->toast_texts()) n += t == text;
    return n;
  }
};

}  // namespace lobby_test
