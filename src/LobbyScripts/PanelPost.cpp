#include "LobbyScripts/PanelPost.h"

#include "Shared/AndroidToastMsg.h"
#include "Shared/RequestFailure.h"
#include "Shared/WebRequestHandler.h"
#include "engine/json_record.h"
#include "engine/log.h"

namespace LobbyScripts {
namespace {

using Dez::Ezezed::WebUtils::WebRequestHandler;

// The user hears of a panel request that got no usable answer; the panel itself then
// changes nothing. An off-line device was told already, by the handler's own toast.
void TellFailure(const WebRequestHandler::PostReply& reply) {
  if (!reply.ok) {
    if (reply.text != WebRequestHandler::kOffline) AndroidToastMsg::ShowAndroidToastMessage(Shared::kNoConnection);
  } else if (!engine::parse_json(reply.text)) {
    AndroidToastMsg::ShowAndroidToastMessage(Shared::kUnreadableReply);
  }
}

engine::Routine Send(engine::Async<WebRequestHandler::PostReply> sent, PanelReply done) {
  const WebRequestHandler::PostReply& reply = co_await sent;
  TellFailure(reply);
  if (done) engine::guarded("panel reply", [&] { done(reply.text, reply.ok); });
}

}  // namespace

bool PanelPost(engine::Component& owner, std::string_view what, std::string url, std::string json,
               PanelReply done) {
  WebRequestHandler* handler = WebRequestHandler::instance.get();
  if (!handler) {
    engine::log_error(std::string(what) + ": no WebRequestHandler in this scene; nothing sent");
    return false;
  }
  if (url.empty()) {
    engine::log_error(std::string(what) + ": no address set; nothing sent");
    return false;
  }
  owner.StartCoroutine(Send(handler->Post(std::move(url), std::move(json)), std::move(done)));
  return true;
}

}  // namespace LobbyScripts
