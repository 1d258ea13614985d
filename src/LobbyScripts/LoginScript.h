// The login screen of the scene "Login": id and password fields, the blinking message
// line, the login request and what a successful one stores. Owned by its scene object;
// main thread only.
#pragma once
#include <string>

#include "LobbyScripts/LoginRecords.h"
#include "engine/component.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "engine/weak.h"

class LoginScript : public engine::Component {
 public:
  static inline engine::Weak<LoginScript> Instance;

  // Set by the scene.
  engine::GameObject* LoginPanel = nullptr;
  engine::InputField* Password = nullptr;
  engine::InputField* PlayerID = nullptr;
  engine::GameObject* Pop_uP_Force_Login = nullptr;
  std::string LoginURL;  // MAINURL + "/auth/login", composed at start
  engine::Text* ErrorMessage = nullptr;
  engine::Text* loginMessage = nullptr;
  std::string phoneNumber;  // support number of the chat button; empty unless set
  std::string device_Id;    // this device's id, computed at start

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // Hiding the screen ends its routines, the login in flight among them.
  void OnDisable() override { in_flight_ = blinking_ = false; }

  // Bound to the login button and pressed by the splash. Sends nothing when a field is
  // empty or a login is already in flight.
  void LoginBtn();
  void ForcedLoggedIn();
  void ShowLoginUI();
  engine::Routine LoginMessageBlink();
  void OnLoginSuccess();

  // The login request and its outcome; the caller starts it on itself. `email` is the
  // "VQ" id, `id` the device id. Nothing of `json` or `password` reaches the log.
  engine::Routine LoginAPI(std::string url, std::string json, std::string email, std::string password,
                           std::string id);
  // The claim of the account for this device: form POST "/auth/forcelogin". Started on
  // the persistent watch object, so its reply is still handled after the scene switch.
  static engine::Routine forcefullylogin(std::string email, std::string newDeviceId);

  // Scene-bound side buttons.
  void ForgetPasswordBtn();
  void LoginScreenBtn();
  void NewUser();
  void CloseUI();
  void closeapp();
  void OpenWhatsApp();
  void PlayGuestBtn();
  // The force-login pop-up: no flow opens it; the handlers keep it consistent if shown.
  void OnForceLoginConfirmed();
  void OnForceLoginCancelled();

  bool LoginInFlight() const { return in_flight_; }

  // The keys a successful login writes for the games' recovery, in order.
  static void WriteRecoveryFlags();

 private:
  void RestartBlink();
  void ShowLoginPanel();
  // A login that got no usable answer: the message blinks on the line, the panel shows.
  void ShowFailure(const std::string& message);

  bool in_flight_ = false;
  engine::RoutineId blink_ = 0;
  bool blinking_ = false;
};
