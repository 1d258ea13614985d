// The password-recovery panel of "Login": mobile number, one-time code and a new password
// sent to the recovery host; the server's message is toasted. Owned by its panel's holder;
// main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/json_record.h"
#include "engine/ui.h"
#include "engine/weak.h"

struct ForgetForm {
  std::string mobile_number;
  std::string password;
  std::string language = "en";
  std::string otp;
  ENGINE_RECORD(ForgetForm, mobile_number, password, language, otp)
};

struct LoginFormData {
  std::int32_t id = 0;
  std::int32_t user_id = 0;
  std::string name;
  std::int32_t chip_balance = 0;
  std::int32_t profile_id = 0;
  std::string refer_id;
  std::string mobile_number;
  ENGINE_RECORD(LoginFormData, id, user_id, name, chip_balance, profile_id, refer_id, mobile_number)
};

struct LoginFormResponse {
  engine::json status;  // a number, or text: only the message is used
  std::string message;
  engine::json data;    // LoginFormData when present; a list or null must not hide the message
  ENGINE_RECORD(LoginFormResponse, status, message, data)
};

struct LoginFormRoot {
  LoginFormResponse response;
  ENGINE_RECORD(LoginFormRoot, response)
};

class ForgetPasswordScript : public engine::Component {
 public:
  static inline engine::Weak<ForgetPasswordScript> Instance;

  // Set by the scene.
  engine::GameObject* ForgetPasswordPanel = nullptr;
  engine::InputField* MobileNo = nullptr;
  engine::InputField* Password = nullptr;
  engine::InputField* ReEnterPassword = nullptr;
  engine::InputField* OTP = nullptr;
  std::string ForgetPasswordURL;

  void Awake() override;
  void OnDestroy() override;

  void ShowForgetPasswordUI();
  void CloseForgetPasswordUI();
  void OkBtn();

  void OnForgetRequestProcessed(const std::string& json, bool success);
};
