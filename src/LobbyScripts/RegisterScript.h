// The sign-up panel ("RegisterPanel", in "Login" and "MainScene"): mobile number and
// password sent to "/auth/signUp"; a success returns to the profile panel (or, in "Login",
// to the login panel). Owned by its panel's holder; main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/json_record.h"
#include "engine/ui.h"
#include "engine/weak.h"

struct RegisterForm {
  std::string username;
  std::string email;
  std::string password;
  std::int64_t phone = 0;
  std::string language;
  std::int32_t refer_id = 0;
  std::string device_id;
  ENGINE_RECORD(RegisterForm, username, email, password, phone, language, refer_id, device_id)
};

// The account row the server sends back. Nothing of it is read; its password columns are
// not even declared, so the reader drops them and nothing keeps them.
struct RegisterFormData {
  engine::json id;
  std::string username;
  engine::json refer_id;
  ENGINE_RECORD(RegisterFormData, id, username, refer_id)
};

struct RegisterFormResponse {
  bool status = false;
  std::string message;
  engine::json data;  // read as RegisterFormData when wanted; a list or null must not fail the reply
  ENGINE_RECORD(RegisterFormResponse, status, message, data)
};

struct RegisterFormRoot {
  RegisterFormResponse response;
  ENGINE_RECORD(RegisterFormRoot, response)
};

class RegisterScript : public engine::Component {
 public:
  static inline engine::Weak<RegisterScript> Instance;

  // Set by the scene.
  engine::GameObject* RegisterPanel = nullptr;
  engine::InputField* EmailId_Txt = nullptr;
  engine::InputField* Password = nullptr;
  engine::InputField* ReEnterPassword = nullptr;
  engine::InputField* OTP = nullptr;  // not sent
  engine::Text* ShowMessageText = nullptr;
  std::string RegisterURL;
  std::int64_t phoneNo = 0;  // 0: the number typed is sent as the phone

  void Awake() override;
  void OnDestroy() override;

  void ShowRegisterUI();
  void CloseRegisterUI();
  void RegisterBtn();
  void ValueChangeCheck();
  void ValueLengthCheck();
  void ShowMessage(const std::string& msg);
  void OTPVerifyBtn() {}

  void OnRegisterRequestProcessed(const std::string& json, bool success);

 private:
  bool sending_ = false;
  std::string sent_number_;
};
