#include "Shared/SocketReplyLine.h"

#include <cstdint>
#include <deque>
#include <map>
#include <utility>

#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"
#include "net/socket_client.h"

namespace Shared {
namespace {

struct Line {
  net::SocketClient* client = nullptr;
  std::string reply;
  std::deque<ReplyRequest> queue;  // front: the request on the wire
  bool registered = false;         // our handler is on the client
  double sent_at = 0;              // real time the front went out
  std::weak_ptr<Line> self;
  net::HandlerKey key() const { return {this, "reply"}; }
};

using LineKey = std::pair<const net::SocketClient*, std::string>;

std::map<LineKey, std::shared_ptr<Line>>& lines() {
  static std::map<LineKey, std::shared_ptr<Line>> all;
  // A reset world has torn down the clients these lines were on: forget them untouched.
  static std::uint64_t world = 0;
  if (const auto now = engine::world().generation(); now != world) {
    world = now;
    all.clear();
  }
  return all;
}

std::chrono::milliseconds g_timeout{30000};

std::string text_of(const nlohmann::json& data) { return data.is_null() ? std::string() : engine::dump(data); }

void on_reply(Line& line, const nlohmann::json& data);

void unregister(Line& line) {
  if (line.registered) line.client->off(line.reply, line.key());
  line.registered = false;
}

bool owner_gone(const ReplyRequest& r) { return r.has_owner && r.owner.expired(); }

void emit_front(Line& line) {
  // A request whose sender went while it waited its turn is not sent at all.
  while (!line.queue.empty() && owner_gone(line.queue.front())) {
    engine::log_info("socket reply: the sender of \"" + line.queue.front().event + "\" is gone; not sent");
    line.queue.pop_front();
  }
  if (line.queue.empty()) {
    unregister(line);
    return;
  }
  ReplyRequest& r = line.queue.front();
  if (r.body) {
    const std::string json = engine::dump(*r.body);
    engine::log_info("sending event " + r.event + " req: " + json);
    line.client->emit_text(r.event, json);
  } else {
    engine::log_info("sending event " + r.event);
    line.client->emit(r.event);
  }
  if (r.log_event_name) engine::log_info("event name " + line.reply);
  if (!line.registered) {
    // Weak: a line forgotten by reset() leaves a handler that does nothing.
    std::weak_ptr<Line> self = line.self;
    line.client->on(line.reply, line.key(), [self](const std::string&, const nlohmann::json& data) {
      if (auto l = self.lock()) on_reply(*l, data);
    });
    line.registered = true;
  }
  line.sent_at = engine::Time::realtimeSinceStartup;
}

// The front goes (answered or given up); the next one goes out, or the handler goes.
void advance(Line& line) {
  line.queue.pop_front();
  if (line.queue.empty()) unregister(line);
  else emit_front(line);
}

// Someone removed every handler of the reply event (RemoveListners, a room's sweep), or
// the client was replaced: what was sent can no longer be answered here. Judged by the
// line's own entry: a listener of the same name registered since does not answer it.
void drop_if_lost(Line& line) {
  if (!line.registered || line.client->has_handler(line.reply, line.key())) return;
  if (!line.queue.empty()) {
    engine::log_error("socket reply: the handler of \"" + line.reply + "\" was removed; " +
                      std::to_string(line.queue.size()) + " request(s) dropped");
  }
  line.queue.clear();
  line.registered = false;
}

void on_reply(Line& line, const nlohmann::json& data) {
  if (line.queue.empty()) {
    unregister(line);
    return;
  }
  ReplyRequest head = std::move(line.queue.front());
  const std::string text = text_of(data);
  if (head.log_res) engine::log_info("res  " + text);
  engine::log_info("received event " + line.reply + " res: " + text);
  // Bookkeeping before the callback: a callback that throws must not leave its request
  // waiting to take the next reply.
  advance(line);
  if (owner_gone(head)) {
    engine::log_info("socket reply: the sender of \"" + head.event + "\" is gone; its reply is dropped");
    return;
  }
  if (head.callback) head.callback(text);
}

Line& line_for(net::SocketClient& client, const std::string& reply) {
  auto& slot = lines()[LineKey{&client, reply}];
  if (!slot) {
    slot = std::make_shared<Line>();
    slot->self = slot;
    slot->client = &client;
    slot->reply = reply;
  }
  return *slot;
}

}  // namespace

void SocketReplyLines::send(net::SocketClient& client, ReplyRequest request) {
  Line& line = line_for(client, request.reply);
  drop_if_lost(line);
  line.queue.push_back(std::move(request));
  if (line.queue.size() == 1) {
    emit_front(line);
  } else {
    engine::log_info("sending event " + line.queue.back().event + " waits its turn on " + line.reply);
  }
}

void SocketReplyLines::cancel(net::SocketClient& client, const std::string& reply) {
  auto it = lines().find(LineKey{&client, reply});
  if (it == lines().end()) return;
  Line& line = *it->second;
  line.queue.clear();
  unregister(line);
}

std::size_t SocketReplyLines::waiting(const net::SocketClient& client, const std::string& reply) {
  auto it = lines().find(LineKey{&client, reply});
  if (it == lines().end()) return 0;
  Line& line = *it->second;
  drop_if_lost(line);
  return line.queue.size();
}

std::chrono::milliseconds SocketReplyLines::reply_timeout() { return g_timeout; }
void SocketReplyLines::set_reply_timeout(std::chrono::milliseconds t) { g_timeout = t; }

void SocketReplyLines::tick() {
  const double now = engine::Time::realtimeSinceStartup;
  const double limit = std::chrono::duration<double>(g_timeout).count();
  for (auto& [key, line] : lines()) {
    drop_if_lost(*line);
    if (line->queue.empty() || now - line->sent_at < limit) continue;
    engine::log_error("socket reply: no reply on \"" + line->reply + "\" to \"" + line->queue.front().event +
                      "\" within " + std::to_string(g_timeout.count() / 1000) + " s; it gives up");
    advance(*line);
  }
}

void SocketReplyLines::forget(const net::SocketClient& client) {
  std::erase_if(lines(), [&](const auto& entry) { return entry.first.first == &client; });
}

void SocketReplyLines::reset() {
  lines().clear();
  g_timeout = std::chrono::milliseconds(30000);
}

}  // namespace Shared
