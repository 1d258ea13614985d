#include "LobbyScripts/SplashScreenScript.h"

#include <algorithm>
#include <chrono>

#include "LobbyScripts/LoginScript.h"
#include "engine/credentials.h"
#include "engine/log.h"
#include "engine/prefs.h"

void SplashScreenScript::Start() { StartCoroutine(Run()); }

engine::Routine SplashScreenScript::Run() {
  if (RingFillImg) RingFillImg->set_fill_amount(0);
  if (SplashScreen) SplashScreen->SetActive(true);
  // Counted in steps, so twenty of them fill the ring exactly, whatever float rounding does.
  for (int step = 1; RingFillImg && RingFillImg->fill_amount() < 1.f; ++step) {
    RingFillImg->set_fill_amount(std::min(1.f, static_cast<float>(step) * 0.05f));
    co_await engine::wait(engine::Seconds(0.05));
  }
  co_await engine::wait(engine::Seconds(0.5));
  if (SplashScreen) SplashScreen->SetActive(false);

  LoginScript* login = LoginScript::Instance.get();
  if (!login) {
    engine::log_error("Splash: no login screen in this scene");
    co_return;
  }
  const std::string email = engine::Preferences::instance().get_string("email");
  if (email.empty()) {
    login->ShowLoginUI();
    co_return;
  }
  const std::string password = engine::CredentialStore::instance().get("password").value_or("");
  if (login->PlayerID) login->PlayerID->set_text(email);
  if (login->Password) login->Password->set_text(password);
  if (password.empty()) {
    // An id without its credential cannot log in by itself: the player types the password.
    engine::log_info("Remembered id without a credential; login panel shown");
    if (login->LoginPanel) login->LoginPanel->SetActive(true);
    co_return;
  }
  login->LoginBtn();
}
