/*
 * Owns the socket client for as long as the component lives and passes calls on to it. Awake
 * builds the client, publishes it for lookup and hooks its polling into the frame; Start connects
 * and schedules the login scene; OnDestroy undoes it all. Handler and emit calls made before Awake
 * or after OnDestroy do nothing, because there is no client then.
 */
#include "Shared/SocketIOComponent.h"

#include <chrono>

#include "Shared/AppSettings.h"
#include "Shared/SocketLookup.h"
#include "engine/log.h"
#include "net/socket_packet.h"

namespace {

// Fractions of a millisecond are cut off; 25 seconds gives 25000.
std::chrono::milliseconds millis(float seconds) {
  return std::chrono::milliseconds(static_cast<long long>(static_cast<double>(seconds) * 1000.0));
}

}  // namespace

SocketIOComponent::~SocketIOComponent() {
  // Covers a component destroyed without OnDestroy; after OnDestroy the client is already null.
  if (client_) Shared::WithdrawSocketClient(client_.get());
}

void SocketIOComponent::Awake() {
  // Only a root object can be kept; the first scene builds it as one.
  if (!gameObject()->parent()) engine::world().keep_across_loads(gameObject());

  const auto& app = Shared::AppSettings::Get();
  net::SocketSettings s;
  s.host = app.host;
  s.access_token = app.access_token;
  s.tls_ca_file = app.tls_ca_file;
  s.retry_first = std::chrono::milliseconds(reconnectDelay > 0 ? reconnectDelay : 5);
  // The intervals are read once, here, so changing the fields after waking has no effect on the
  // client.
  s.ping_interval = millis(pingInterval);
  s.ping_timeout = millis(pingTimeout);
  if (auto address = net::make_socket_address(s.host, s.access_token)) url = address->url;
  client_ = std::make_unique<net::SocketClient>(s);
  Shared::ProvideSocketClient(client_.get());

  // Events reach their handlers in the frame's network step, before any Update.
  poll_hook_ = engine::world().add_hook(engine::FramePhase::Poll, [this] {
    if (client_) client_->poll();
  });
  hooked_ = true;
}

void SocketIOComponent::Start() {
  // Needs the client that Awake made; there is no null check here.
  if (autoConnect) client_->connect();
  instance = this;
  Invoke([this] { Justload(); }, engine::Seconds(1));
}

void SocketIOComponent::OnApplicationQuit() { Close(); }

void SocketIOComponent::OnDestroy() {
  // The flag decides, not the id, whose initial 0 does not show whether a hook was added.
  if (hooked_) engine::world().remove_hook(poll_hook_);
  hooked_ = false;
  if (instance == this) instance = nullptr;
  if (!client_) return;
  // Withdrawn while the client still exists, so holders can learn it is gone and its waiting
  // replies are forgotten before it is destroyed.
  Shared::WithdrawSocketClient(client_.get());
  client_.reset();  // every thread stops at once
}

void SocketIOComponent::On(const std::string& event, const void* owner, const std::string& op,
                           net::SocketHandler fn) {
  if (client_) client_->on(event, {owner, op}, std::move(fn));
}

void SocketIOComponent::Off(const std::string& event, const void* owner, const std::string& op) {
  if (client_) client_->off(event, {owner, op});
}

void SocketIOComponent::RemoveRouteAllListners(const std::string& event) {
  if (client_) client_->off_all(event);
}

void SocketIOComponent::Emit(const std::string& event) {
  if (client_) client_->emit(event);
}

void SocketIOComponent::Emit(const std::string& event, const std::string& json_object_text) {
  if (client_) client_->emit_text(event, json_object_text);
}

void SocketIOComponent::Emit(const std::string& event, const nlohmann::json& data) {
  if (client_) client_->emit(event, data);
}

bool SocketIOComponent::IsConnected() const { return client_ && client_->is_connected(); }

void SocketIOComponent::Connect() {
  if (!client_) return;
  // The client is started first if needed; the link is then asked for in either case, since a
  // started client may have its link down.
  if (!client_->is_connected()) client_->connect();
  client_->open_link();
}

void SocketIOComponent::Close() {
  if (client_) client_->close();
}

void SocketIOComponent::CloseLink() {
  if (client_) client_->close_link();
}

void SocketIOComponent::Justload() { engine::world().load_scene("Login", engine::LoadMode::Single); }
