// The profile panel of "MainScene": phone, balance, name, id and avatar of the logged-in
// user, the avatar and name changes posted to the profile address, and the bind button
// that opens the sign-up. Owned by its panel's holder; main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/json_record.h"
#include "engine/ui.h"
#include "engine/weak.h"

struct ProfileUpdateForm {
  std::string user_id;
  std::string name;
  std::string language;
  std::int32_t profile_id = 0;
  ENGINE_RECORD(ProfileUpdateForm, user_id, name, language, profile_id)
};

// The server sends the whole account row here, password column included: only these two
// fields are declared, so nothing else is ever kept.
struct ProfileUpdateData {
  std::string name;
  engine::json profile_id;  // a position in ProfileSprite, checked before use
  ENGINE_RECORD(ProfileUpdateData, name, profile_id)
};

struct ProfileUpdateResponse {
  bool status = false;
  std::string message;
  ProfileUpdateData data;
  ENGINE_RECORD(ProfileUpdateResponse, status, message, data)
};

struct ProfileUpdateResponce {
  ProfileUpdateResponse response;
  ENGINE_RECORD(ProfileUpdateResponce, response)
};

class ProfileScript : public engine::Component {
 public:
  static inline engine::Weak<ProfileScript> Instance;

  // Set by the scene.
  engine::GameObject* ProfilePanel = nullptr;
  engine::GameObject* AvtarPanel = nullptr;
  engine::GameObject* ChangeNamePanel = nullptr;
  engine::Text* PhoneTxt = nullptr;
  engine::Text* CapitalTxt = nullptr;
  engine::Text* IDTxt = nullptr;
  engine::Text* NameTxt = nullptr;
  engine::GameObject* BondObj = nullptr;
  std::vector<std::string> ProfileSprite;  // avatar sprites; an avatar id is a position here
  engine::Image* Profile = nullptr;
  engine::InputField* nameChange = nullptr;
  std::string ProfileUrl;

  void Awake() override;
  void OnDestroy() override;

  void ShowProfileUI();
  void CloseProfileUI();
  void BondBtn();
  void AvtarBtn();
  void CloseAvtarUI();
  void SelectAvtar(int ind);
  void NameChangeBtn();
  void NameChangecloseUI();
  void ChangeName();

  void OnAvtarRequestProcessed(const std::string& json, bool success);
  void OnNameRequestProcessed(const std::string& json, bool success);

 private:
  void ShowAvatar(std::int32_t id);
};
