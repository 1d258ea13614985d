// The lobby's socket handler beside the persistent socket client: announces the client with
// "onEnterLobby" on every "open", quits on the server's "disconnected" and clears the login
// on "OnForceExit" for this user and device. Lives for the whole run; main thread only.
#pragma once
#include <string>

#include "Shared/GameRoomLink.h"
#include "engine/json_record.h"

// The payload of "OnForceExit".
struct checkforLogout {
  std::string email;
  std::string device_id;
  ENGINE_RECORD(checkforLogout, email, device_id)
};

class LobbyServerRequest : public Shared::RoomSocketHandler {
 public:
  void Start() override;

  // The handlers, public for the scene-free tests.
  void OnOpen();
  void OnDisconnected();
  void OnForceExit(const std::string& json);

  // Whether a payload's email names the stored login id: the id as typed or "VQ" + it.
  static bool NamesStoredLogin(const std::string& email, const std::string& stored);

 private:
  bool registered_ = false;
};
