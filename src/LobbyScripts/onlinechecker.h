// The single-device watch: one persistent object that asks the backend every 10 s whether
// the account is in use on another device and logs the user out if so; it also holds the
// full logout. Lives for the whole run once woken; main thread only.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/json_record.h"
#include "engine/routine.h"
#include "engine/weak.h"

class onlinechecker : public engine::Component {
 public:
  struct CheckLoginResponse {
    bool isAlreadyLoggedIn = false;
    ENGINE_RECORD(CheckLoginResponse, isAlreadyLoggedIn)
  };

  static inline engine::Weak<onlinechecker> instant;

  std::string playerid;     // "VQ" + login id, replaced at each login
  std::string deviceid;     // this device's id
  std::string checkplayer;  // MAINURL + "/auth/checklogin", composed at each check

  static constexpr engine::Seconds check_period{10.0};

  void Awake() override;
  void OnDestroy() override;

  // Called by a successful login: keeps both values and (re)starts the one check loop.
  void storedata(std::string player, std::string device);
  engine::Routine CheckLogin(std::string email_id, std::string deviceid);
  // The full logout: posts "/auth/logout", clears the preferences and loads "Login".
  void Logout();
  // Ends the check loop (a logout, a force exit, the settings reset).
  void StopWatching();
  bool Watching() const { return watching_; }

 private:
  engine::Routine LogoutRoutine();

  engine::RoutineId loop_ = 0;
  bool watching_ = false;
  bool logging_out_ = false;
};
