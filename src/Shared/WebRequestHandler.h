// The scene component the login and lobby post JSON through (Post, with re-sends of a
// request that never reached the server), and the offline notice sent when the app
// quits. Main thread only; replies run in the frame's routine step.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace Dez::Ezezed::WebUtils {

class WebRequestHandler : public engine::Component {
 public:
  using Callback = std::function<void(const std::string& text, bool ok)>;
  // What an awaited Post gives: the reply body and true, or the error text and false.
  struct PostReply {
    std::string text;
    bool ok = false;
  };

  static inline engine::Weak<WebRequestHandler> instance;  // the handler that woke last

  std::string setplayeroffline;
  std::string setplayeronline;  // composed, never posted
  engine::Weak<engine::Text> showerror;  // the login's message line; the login writes it

  WebRequestHandler();
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

  // A JSON POST: the callback gets (reply body, true) whatever the HTTP status, or
  // (error text, false) after a connection error. Nothing at all when the device is
  // off line: a toast says so.
  void Post(std::string URL, std::string json, Callback callback);
  // The same, awaited. Off line, on an inactive handler, or should the handler go
  // first, the wait ends with false.
  engine::Async<PostReply> Post(std::string URL, std::string json);

  // The routine behind Post. A request that never reached the server is sent again,
  // at once, while re-sends are left; one that may have arrived is never sent twice.
  engine::Routine PostRequest(std::string URL, std::string json, Callback callback, int resendsLeft);

  static constexpr int resends = 2;
  static constexpr const char* kOffline = "check internet connection";

 private:
  std::vector<engine::Async<PostReply>> awaited_;
};

}  // namespace Dez::Ezezed::WebUtils
