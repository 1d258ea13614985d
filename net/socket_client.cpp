#include "net/socket_client.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <utility>

// Asio's scheduler trips -Wnull-dereference once optimised; the warning is the header's.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/error.hpp>
#pragma GCC diagnostic pop

#include "engine/json_record.h"
#include "engine/json_scan.h"
#include "engine/log.h"
#include "net/detail/ws_frame.h"
#include "net/socket_packet.h"

namespace net {

std::chrono::milliseconds spread_pause(std::chrono::milliseconds nominal, double unit) {
  const double u = std::clamp(unit, 0.0, 1.0);
  const auto half = nominal / 2;
  return half + std::chrono::milliseconds(static_cast<std::int64_t>(static_cast<double>((nominal - half).count()) * u));
}

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ssl = boost::asio::ssl;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;
using error_code = boost::system::error_code;
using Clock = std::chrono::steady_clock;
// The io_context's own executor, not the type-erased default: cheaper per read.
using TcpStream = asio::basic_stream_socket<tcp, asio::io_context::executor_type>;

// Events and notices of one read in arrival order, their texts back to back in one
// buffer: a burst costs no allocation per event. An event keeps its data as the JSON text
// of the frame; the main thread builds the value only when the event has handlers.
struct SocketClient::Batch {
  struct Item {
    std::size_t name_at, name_size, data_at, data_size;  // data_size 0: no data (notices)
  };
  std::string text;
  std::vector<Item> items;

  void add(std::string_view name, std::string_view data = {}) {
    const std::size_t at = text.size();
    text.append(name).append(data);
    items.push_back(Item{at, name.size(), at + name.size(), data.size()});
  }
  std::string_view name(const Item& i) const { return std::string_view(text).substr(i.name_at, i.name_size); }
  std::string_view data(const Item& i) const { return std::string_view(text).substr(i.data_at, i.data_size); }
  bool empty() const { return items.empty(); }
  void clear() {
    text.clear();
    items.clear();
  }
};

// The reads' batches, taken out whole by the main thread, which hands their emptied rooms
// back for the network side to fill again; the lock is held only to move batches.
struct SocketClient::Inbox {
  std::mutex mutex;
  std::vector<Batch> full;   // in arrival order
  std::vector<Batch> rooms;  // emptied, for the network side
  std::atomic<std::uint64_t> links_opened{0};  // lets poll see a loss healed within a frame
  static constexpr std::size_t kRoomsKept = 16;

  void post(std::string_view name) {
    std::lock_guard lock(mutex);
    if (full.empty()) full.emplace_back();
    full.back().add(name);
  }
  // A read's events under one lock; `batch` comes back empty, in a room handed back.
  void post_all(Batch& batch) {
    if (batch.empty()) return;
    std::lock_guard lock(mutex);
    full.push_back(std::move(batch));
    if (rooms.empty()) {
      batch = Batch{};
    } else {
      batch = std::move(rooms.back());
      rooms.pop_back();
    }
  }
  std::size_t size() {
    std::lock_guard lock(mutex);
    std::size_t n = 0;
    for (const Batch& b : full) n += b.items.size();
    return n;
  }
};

namespace {

std::string clip(std::string_view text, std::size_t n = 80) {
  if (text.size() <= n) return std::string(text);
  return std::string(text.substr(0, n)) + "...";
}

// One WebSocket connection, from resolve to close. Lives on the io thread only.
class Link : public std::enable_shared_from_this<Link> {
 public:
  struct Events {  // what a link reports to its owner, on the io thread
    std::function<void(Link*)> upgraded;
    // Before the upgrade; `said` is the server's own answer when it declined the upgrade.
    std::function<void(Link*, std::string_view step, const error_code&, std::string_view said)> failed;
    std::function<void(Link*, std::string_view frame)> frame;
    std::function<void(Link*)> batch_end;  // the frames of one read are all reported
    std::function<void(Link*, std::string_view step, const error_code&, bool expected)> closed;
  };
  virtual ~Link() = default;
  virtual void start() = 0;
  virtual void send(std::string text) = 0;
  virtual void close() = 0;  // close handshake after the queued writes
  virtual void abort() = 0;  // drop the TCP connection now
};

template <class Stream>
class LinkImpl final : public Link {
  static constexpr bool kTls = !std::is_same_v<Stream, TcpStream>;

 public:
  // stream_args: nothing more for ws, the TLS context for wss.
  template <class... Args>
  LinkImpl(const SocketAddress& address, std::chrono::milliseconds timeout, Events events,
           asio::io_context& ioc, Args&... stream_args)
      : resolver_(ioc), deadline_(ioc), stream_(ioc, stream_args...), address_(address),
        timeout_(timeout), events_(std::move(events)) {}

  void start() override {
    deadline_.expires_after(timeout_);
    deadline_.async_wait([self = shared()](const error_code& ec) { self->on_deadline(ec); });
    resolver_.async_resolve(address_.host, address_.port,
                            [self = shared()](const error_code& ec, tcp::resolver::results_type r) {
                              self->on_resolve(ec, std::move(r));
                            });
  }

  void send(std::string text) override {
    if (state_ != State::Open) return;
    queue_frame(detail::WsOpcode::Text, text);
  }

  void close() override {
    if (state_ == State::Connecting) return abort();
    if (state_ != State::Open) return;
    state_ = State::Closing;
    if (writes_.empty()) close_next();  // else after the last write
  }

  void abort() override {
    if (state_ == State::Closed) return;
    aborted_ = true;
    deadline_.cancel();
    resolver_.cancel();
    error_code ignored;
    socket().close(ignored);
  }

 private:
  enum class State { Connecting, Open, Closing, Closed };
  // Room asked of the buffer per read: a corked burst of events fills it whole.
  static constexpr std::size_t kReadSize = 64 * 1024;
  // While data flows, the io thread pauses this long after a read before the next one.
  // The events are handed over once per frame anyway, so a burst of small writes is taken
  // some tens at a time instead of one wake-up each: a sleep, not a timer, since the
  // socket's readiness would wake a thread waiting in the reactor at every segment. The
  // first read after a quiet spell does not pause; a write waits the pause at most.
  static constexpr std::chrono::microseconds kGather{500};
  static constexpr std::chrono::milliseconds kFlowing{2};  // reads this close are a flow

  std::shared_ptr<LinkImpl> shared() {
    return std::static_pointer_cast<LinkImpl>(shared_from_this());
  }
  TcpStream& socket() {
    if constexpr (kTls) return stream_.next_layer();
    else return stream_;
  }

  void on_deadline(const error_code& ec) {
    if (ec || state_ != State::Connecting) return;  // cancelled: the attempt ended in time
    timed_out_ = true;
    resolver_.cancel();
    error_code ignored;
    socket().close(ignored);
  }

  void on_resolve(const error_code& ec, tcp::resolver::results_type results) {
    if (ec) return fail("resolve", ec);
    asio::async_connect(socket(), results,
                        [self = shared()](const error_code& e, const tcp::endpoint&) { self->on_connect(e); });
  }

  void on_connect(const error_code& ec) {
    if (ec) return fail("connect", ec);
    error_code ignored;
    socket().set_option(tcp::no_delay(true), ignored);
    if constexpr (kTls) {
      // SNI; the library's own macro for this is an old-style cast.
      if (!SSL_ctrl(stream_.native_handle(), SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
                    const_cast<char*>(address_.host.c_str())))
        return fail("tls name", error_code(static_cast<int>(::ERR_get_error()),
                                           asio::error::get_ssl_category()));
      stream_.set_verify_callback(ssl::host_name_verification(address_.host));
      stream_.async_handshake(ssl::stream_base::client,
                              [self = shared()](const error_code& e) { self->on_tls(e); });
    } else {
      upgrade();
    }
  }

  void on_tls(const error_code& ec) {
    if (ec) return fail("tls handshake", ec);
    upgrade();
  }

  // The HTTP upgrade; the attempt's deadline bounds it.
  void upgrade() {
    unsigned char nonce[16];
    for (auto& b : nonce) b = static_cast<unsigned char>(random_());
    key_ = detail::ws_key(nonce);
    request_ = "GET " + address_.target + " HTTP/1.1\r\nHost: " + address_.host_header +
               "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key_ +
               "\r\nSec-WebSocket-Version: 13\r\nUser-Agent: vantor-client\r\n\r\n";
    asio::async_write(stream_, asio::buffer(request_),
                      [self = shared()](const error_code& ec, std::size_t) { self->on_request_sent(ec); });
  }

  void on_request_sent(const error_code& ec) {
    if (ec) return fail("upgrade", ec);
    request_.clear();
    response_.emplace();
    response_->body_limit(64 * 1024);  // a refusal's text; a 101 has none
    // Bytes after the response's head are the first frames; they stay in buffer_.
    beast::http::async_read(stream_, buffer_, *response_,
                            [self = shared()](const error_code& e, std::size_t) { self->on_upgraded(e); });
  }

  void on_upgraded(const error_code& ec) {
    if (ec) return fail("upgrade", ec);
    const auto& res = response_->get();
    if (res.result() != beast::http::status::switching_protocols ||
        !beast::iequals(res[beast::http::field::upgrade], "websocket")) {
      // A refused token and the like: the server's words say why.
      return fail("upgrade", websocket::error::upgrade_declined,
                  "HTTP " + std::to_string(res.result_int()) + " " + clip(res.body(), 200));
    }
    if (res[beast::http::field::sec_websocket_accept] != detail::ws_accept(key_))
      return fail("upgrade", websocket::error::bad_sec_accept);
    response_.reset();
    deadline_.cancel();
    state_ = State::Open;
    events_.upgraded(this);
    if (buffer_.size() > 0) return on_read({}, 0);  // frames that came with the response
    read_next();
  }

  void read_next() {
    stream_.async_read_some(buffer_.prepare(kReadSize),
                            [self = shared()](const error_code& ec, std::size_t n) { self->on_read(ec, n); });
  }

  // Every whole frame of what the socket held is handled in this one step; the events go
  // to the inbox together when it ends.
  void on_read(const error_code& ec, std::size_t n) {
    if (ec) return finish("read", ec);
    buffer_.commit(n);
    const auto data = buffer_.cdata();
    std::string error;
    const auto used = reader_.feed(
        std::string_view(static_cast<const char*>(data.data()), data.size()),
        [this](detail::WsOpcode op, std::string_view payload) { on_message(op, payload); }, error);
    events_.batch_end(this);
    if (!used) {
      engine::log_error("socket: the server broke the WebSocket framing (" + error + ")");
      return finish("read", websocket::error::bad_opcode);
    }
    buffer_.consume(*used);
    if (state_ != State::Open && state_ != State::Closing) return;
    const auto now = Clock::now();
    const bool flowing = n > 0 && n < kReadSize && now - last_read_ < kFlowing;
    last_read_ = now;
    if (flowing) std::this_thread::sleep_for(kGather);
    read_next();
  }

  void on_message(detail::WsOpcode op, std::string_view payload) {
    if (state_ != State::Open && state_ != State::Closing) return;  // after a close frame
    switch (op) {
      case detail::WsOpcode::Text: events_.frame(this, payload); break;
      case detail::WsOpcode::Binary:
        engine::log_error("socket: dropped a binary frame of " + std::to_string(payload.size()) + " bytes");
        break;
      case detail::WsOpcode::Ping: queue_frame(detail::WsOpcode::Pong, payload); break;
      case detail::WsOpcode::Close:
        if (close_sent_) return finish("close", {}, true);  // the answer to ours
        // The server closes: answer in kind, then the link ends as closed by the peer.
        peer_closed_ = true;
        state_ = State::Closing;
        // Nothing more after a close frame; the write in flight still finishes.
        if (writes_.size() > 1) writes_.erase(writes_.begin() + 1, writes_.end());
        queue_frame(detail::WsOpcode::Close, payload.substr(0, std::min<std::size_t>(payload.size(), 2)));
        break;
      default: break;
    }
  }

  void queue_frame(detail::WsOpcode op, std::string_view payload) {
    std::string frame;
    frame.reserve(payload.size() + 14);
    detail::append_ws_frame(frame, op, payload, static_cast<std::uint32_t>(random_()));
    writes_.push_back(std::move(frame));
    if (writes_.size() == 1) write_next();
  }

  void write_next() {
    asio::async_write(stream_, asio::buffer(writes_.front()),
                      [self = shared()](const error_code& ec, std::size_t) { self->on_write(ec); });
  }

  void on_write(const error_code& ec) {
    if (ec) {
      writes_.clear();
      return finish("write", ec);
    }
    writes_.pop_front();
    if (!writes_.empty()) return write_next();
    if (peer_closed_) return finish("read", websocket::error::closed);
    if (state_ == State::Closing && !close_sent_) close_next();
  }

  // Our close frame, then the server's answer, bounded: a quit must not hang on it.
  void close_next() {
    close_sent_ = true;
    const char normal[2] = {static_cast<char>(1000 >> 8), static_cast<char>(1000 & 0xFF)};
    queue_frame(detail::WsOpcode::Close, std::string_view(normal, 2));
    deadline_.expires_after(std::chrono::seconds(1));
    deadline_.async_wait([self = shared()](const error_code& ec) {
      if (!ec) self->finish("close", asio::error::timed_out, true);
    });
  }

  void fail(std::string_view step, const error_code& ec, std::string_view said = {}) {
    if (state_ == State::Closed) return;
    state_ = State::Closed;
    deadline_.cancel();
    error_code shown = timed_out_ ? error_code(asio::error::timed_out) : ec;
    events_.failed(this, step, shown, said);
  }

  // The link was up and is gone now; our own close and an abort are expected endings.
  void finish(std::string_view step, const error_code& ec, bool own_close = false) {
    if (state_ == State::Closed) return;
    const bool expected = aborted_ || own_close || (state_ == State::Closing && !peer_closed_) ||
                          ec == asio::error::operation_aborted;
    state_ = State::Closed;
    writes_.clear();
    deadline_.cancel();
    error_code ignored;
    socket().close(ignored);
    events_.closed(this, step, ec, expected);
  }

  tcp::resolver resolver_;
  asio::steady_timer deadline_;  // the attempt's bound, then the close handshake's
  Clock::time_point last_read_{};
  Stream stream_;
  SocketAddress address_;
  std::chrono::milliseconds timeout_;
  Events events_;
  std::minstd_rand random_{std::random_device{}()};  // masks and the upgrade key: no secrets
  std::string key_, request_;
  std::optional<beast::http::response_parser<beast::http::string_body>> response_;
  beast::flat_buffer buffer_;
  detail::WsReader reader_;
  std::deque<std::string> writes_;  // whole frames; one write in flight: the front
  State state_ = State::Connecting;
  bool aborted_ = false;
  bool timed_out_ = false;
  bool close_sent_ = false;
  bool peer_closed_ = false;
};

}  // namespace

// One run of the network side: the io thread (connects, reads, writes, closes: every
// operation on the WebSocket happens there), the connection thread and the ping thread.
struct SocketClient::Impl {
  Impl(const SocketSettings& s, std::optional<SocketAddress> a, std::shared_ptr<Inbox> in)
      : settings(s), address(std::move(a)), inbox(std::move(in)), work(asio::make_work_guard(ioc)) {
    if (address && address->tls) {
      tls.emplace(ssl::context::tls_client);
      error_code ec;
      tls->set_default_verify_paths(ec);
      if (!settings.tls_ca_file.empty()) tls->load_verify_file(settings.tls_ca_file, ec);
      if (ec) engine::log_error("socket: tls trust store: " + ec.message());
      tls->set_verify_mode(ssl::verify_peer);
    }
    started = true;
    io_thread = std::thread([this] { run_io(); });
    connection_thread = std::thread([this] { run_connection(); });
    ping_thread = std::thread([this] { run_ping(); });
  }

  ~Impl() { shutdown(false); }

  // --- shared by the threads --------------------------------------------------------
  const SocketSettings settings;
  const std::optional<SocketAddress> address;
  std::shared_ptr<Inbox> inbox;
  std::atomic<bool> started{false};
  std::atomic<bool> stopping{false};
  std::atomic<bool> link_open{false};
  std::atomic<bool> pinging{false};
  std::atomic<bool> pong_seen{false};
  std::atomic<bool> open_now{false};  // open_link: try again without the retry pause

  mutable std::mutex sid_mutex;
  std::string sid;

  std::mutex wake_mutex;  // the waits below; link_open changes under it so none is missed
  std::condition_variable wake;
  bool attempt_done = false;  // under wake_mutex
  bool attempt_ok = false;    // under wake_mutex

  // --- io thread only ---------------------------------------------------------------
  asio::io_context ioc{1};  // one thread runs it; others only post
  asio::executor_work_guard<asio::io_context::executor_type> work;
  std::optional<ssl::context> tls;
  std::shared_ptr<Link> link;
  Batch pending;  // what the io thread has to hand over, in order

  std::thread io_thread, connection_thread, ping_thread;
  std::once_flag shut_once;

  // Sleeps up to d; false when the run is stopping. Also wakes on open_link.
  bool wait_for(std::chrono::milliseconds d, bool wake_on_open = false) {
    std::unique_lock lock(wake_mutex);
    wake.wait_for(lock, d, [&] { return stopping.load() || (wake_on_open && open_now.load()); });
    return !stopping.load();
  }

  void notify() {
    { std::lock_guard lock(wake_mutex); }
    wake.notify_all();
  }

  // --- connection thread --------------------------------------------------------------
  void run_connection() {
    std::chrono::milliseconds pause{0};
    std::minstd_rand jitter(std::random_device{}());
    std::uniform_real_distribution<double> spread(0.0, 1.0);
    while (started && !stopping) {
      if (link_open) {
        // Only the link's end or a stop wakes this wait: link_open changes under wake_mutex
        // and every change notifies, so an idle link costs this thread nothing.
        std::unique_lock lock(wake_mutex);
        wake.wait(lock, [&] { return stopping.load() || !link_open.load(); });
        continue;
      }
      open_now = false;
      if (attempt()) {
        pause = std::chrono::milliseconds{0};
        continue;
      }
      pause = pause.count() == 0 ? settings.retry_first : std::min(pause * 2, settings.retry_max);
      wait_for(spread_pause(pause, spread(jitter)), true);
    }
  }

  // One bounded attempt, run on the io thread; true when the link came up.
  bool attempt() {
    if (!address) {
      wait_for(settings.retry_max);
      return false;
    }
    {
      std::lock_guard lock(wake_mutex);
      attempt_done = false;
    }
    asio::post(ioc, [this] { start_link(); });
    std::unique_lock lock(wake_mutex);
    const auto bound = settings.connect_timeout + std::chrono::seconds(1);
    if (!wake.wait_for(lock, bound, [&] { return attempt_done || stopping.load(); })) {
      lock.unlock();
      engine::log_error("socket: connection attempt overran its time-out; aborting it");
      asio::post(ioc, [this] { if (link) link->abort(); });
      return false;
    }
    return attempt_done && attempt_ok;
  }

  void attempt_ended(bool ok) {
    {
      std::lock_guard lock(wake_mutex);
      attempt_done = true;
      attempt_ok = ok;
    }
    wake.notify_all();
  }

  // --- ping thread --------------------------------------------------------------------
  void run_ping() {
    while (!stopping) {
      if (!link_open) {
        // Woken by the link coming up, like the connection thread by its loss.
        std::unique_lock lock(wake_mutex);
        wake.wait(lock, [&] { return stopping.load() || link_open.load(); });
        continue;
      }
      pong_seen = false;
      pinging = true;
      send(std::string(kPingPacket));
      const auto sent_at = Clock::now();
      while (!stopping && link_open && pinging && Clock::now() - sent_at < settings.ping_timeout)
        wait_for(settings.pong_check);
      if (stopping) break;
      if (!pong_seen && link_open) {
        engine::log_error("socket: no pong within " + std::to_string(settings.ping_timeout.count()) +
                          " ms; closing the link");
        close_link();
      }
      pinging = false;
      wait_for(settings.ping_interval);
    }
  }

  // --- io thread ----------------------------------------------------------------------
  void run_io() {
    for (;;) {
      try {
        ioc.run();
        return;
      } catch (const std::exception& e) {
        engine::log_error(std::string("socket: io step threw: ") + e.what());
      }
    }
  }

  void start_link() {
    if (stopping || link) return attempt_ended(link != nullptr && link_open);
    Link::Events ev;
    ev.upgraded = [this](Link* l) { on_upgraded(l); };
    ev.failed = [this](Link* l, std::string_view step, const error_code& ec, std::string_view said) {
      on_failed(l, step, ec, said);
    };
    ev.frame = [this](Link* l, std::string_view f) { if (l == link.get()) on_frame(f); };
    ev.batch_end = [this](Link*) { inbox->post_all(pending); };
    ev.closed = [this](Link* l, std::string_view step, const error_code& ec, bool expected) {
      on_closed(l, step, ec, expected);
    };
    if (address->tls)
      link = std::make_shared<LinkImpl<beast::ssl_stream<TcpStream>>>(
          *address, settings.connect_timeout, std::move(ev), ioc, *tls);
    else
      link = std::make_shared<LinkImpl<TcpStream>>(*address, settings.connect_timeout,
                                                           std::move(ev), ioc);
    link->start();
  }

  void on_upgraded(Link* l) {
    if (l != link.get()) return;
    inbox->links_opened.fetch_add(1);
    {
      std::lock_guard lock(wake_mutex);  // the waits above test link_open under this lock
      link_open = true;
    }
    inbox->post("open");
    attempt_ended(true);
  }

  void on_failed(Link* l, std::string_view step, const error_code& ec, std::string_view said) {
    if (l != link.get()) return;
    link.reset();
    inbox->post_all(pending);
    if (!stopping) {
      engine::log_error("socket: " + std::string(step) + " to " + address->masked() + " failed: " +
                        ec.message() + (said.empty() ? std::string() : "; the server said: " + std::string(said)));
      inbox->post("error");
    }
    attempt_ended(false);
  }

  void on_closed(Link* l, std::string_view step, const error_code& ec, bool expected) {
    if (l != link.get()) return;
    link.reset();
    inbox->post_all(pending);  // what the link read before it ended comes first
    {
      std::lock_guard lock(wake_mutex);
      link_open = false;
    }
    pinging = false;
    if (!expected && ec != websocket::error::closed) {
      engine::log_error("socket: link lost on " + std::string(step) + ": " + ec.message());
      inbox->post("error");
    } else {
      engine::log_info("socket: link closed");
    }
    inbox->post("close");
    notify();
  }

  void on_frame(std::string_view frame) {
    Packet p = parse_packet(frame, false);
    switch (p.kind) {
      case PacketKind::Open: {
        {
          std::lock_guard lock(sid_mutex);
          sid = p.sid;
        }
        pending.add("open");
        break;
      }
      case PacketKind::Close:
        pending.add("close");
        link->close();
        break;
      case PacketKind::Ping: link->send("3" + p.payload); break;
      case PacketKind::Pong:
        pong_seen = true;
        pinging = false;
        notify();
        break;
      case PacketKind::Event: pending.add(p.name, p.data_text); break;
      case PacketKind::Ignored: break;
      case PacketKind::ServerError:
        // Nothing follows from it, but a refused token would otherwise be a silent wait.
        engine::log_error("socket: the server reported an error: " + clip(p.reason));
        break;
      case PacketKind::Malformed:
        engine::log_error("socket: dropped a server packet (" + p.reason + "): " + clip(frame));
        break;
    }
  }

  // --- any thread ---------------------------------------------------------------------
  // False when the link is down; the caller reports the loss.
  bool send(std::string text) {
    if (!link_open || stopping) return false;
    asio::post(ioc, [this, t = std::move(text)]() mutable {
      if (link && link_open) {
        link->send(std::move(t));
      } else {
        engine::log_error("socket: a packet was lost: the link went down before it was sent");
        inbox->post("error");
      }
    });
    return true;
  }

  void close_link() {
    asio::post(ioc, [this] { if (link) link->close(); });
  }

  void open_link() {
    open_now = true;
    notify();
  }

  // Graceful: says goodbye to the server first (bounded), then ends every thread.
  void shutdown(bool graceful) {
    std::call_once(shut_once, [&] {
      started = false;
      if (graceful && link_open) {
        asio::post(ioc, [this] {
          if (!link) return;
          link->send(std::string(kDisconnectPacket));
          link->send(std::string(kEngineClosePacket));
          link->close();
        });
        const auto until = Clock::now() + std::chrono::milliseconds(500);
        while (link_open && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      stopping = true;
      notify();
      if (connection_thread.joinable()) connection_thread.join();
      if (ping_thread.joinable()) ping_thread.join();
      asio::post(ioc, [this] {
        if (link) link->abort();
        work.reset();
      });
      // The abort lets every pending step finish at once; a stuck one is cut off.
      const auto until = Clock::now() + std::chrono::milliseconds(300);
      while (!ioc.stopped() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      ioc.stop();
      if (io_thread.joinable()) io_thread.join();
      link_open = false;
    });
  }
};

// --- SocketClient ----------------------------------------------------------------------

SocketClient::SocketClient(SocketSettings settings)
    : settings_(std::move(settings)), inbox_(std::make_shared<Inbox>()) {
  auto address = make_socket_address(settings_.host, settings_.access_token);
  masked_address_ = address ? address->masked() : "(bad host setting)";
}

SocketClient::~SocketClient() { impl_.reset(); }

void SocketClient::connect() {
  if (impl_ && impl_->started) return;
  impl_.reset();
  auto address = make_socket_address(settings_.host, settings_.access_token);
  if (!address)
    engine::log_error("socket: the host setting \"" + settings_.host + "\" is not a host; not connecting");
  else
    engine::log_info("socket: connecting to " + address->masked());
  impl_ = std::make_unique<Impl>(settings_, std::move(address), inbox_);
}

void SocketClient::close() {
  if (!impl_) return;
  impl_->shutdown(true);
}

void SocketClient::open_link() {
  if (impl_) impl_->open_link();
}

void SocketClient::close_link() {
  if (impl_) impl_->close_link();
}

bool SocketClient::is_connected() const { return impl_ && impl_->started; }

bool SocketClient::is_link_up() const { return impl_ && impl_->link_open; }

std::string SocketClient::connection_id() const {
  if (!impl_) return {};
  std::lock_guard lock(impl_->sid_mutex);
  return impl_->sid;
}

void SocketClient::on(const std::string& event, HandlerKey key, SocketHandler fn) {
  HandlerList& list = handlers_[event];
  auto grown = list ? std::make_shared<std::vector<Entry>>(*list) : std::make_shared<std::vector<Entry>>();
  grown->push_back(Entry{std::move(key), std::move(fn)});
  list = std::move(grown);
}

void SocketClient::off(const std::string& event, const HandlerKey& key) {
  auto it = handlers_.find(event);
  if (it == handlers_.end()) return;
  const auto& list = *it->second;
  auto hit = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.key == key; });
  if (hit == list.end()) return;
  if (list.size() == 1) {
    handlers_.erase(it);
    return;
  }
  auto shrunk = std::make_shared<std::vector<Entry>>(list);
  shrunk->erase(shrunk->begin() + (hit - list.begin()));
  it->second = std::move(shrunk);
}

void SocketClient::off_all(const std::string& event) { handlers_.erase(event); }

std::size_t SocketClient::handler_count(const std::string& event) const {
  auto it = handlers_.find(event);
  return it == handlers_.end() ? 0 : it->second->size();
}

bool SocketClient::has_handler(const std::string& event, const HandlerKey& key) const {
  auto it = handlers_.find(event);
  if (it == handlers_.end()) return false;
  return std::any_of(it->second->begin(), it->second->end(), [&](const Entry& e) { return e.key == key; });
}

void SocketClient::emit(std::string_view event) { emit(event, nlohmann::json()); }

void SocketClient::emit(std::string_view event, const nlohmann::json& data) {
  if (!data.is_null() && !data.is_object()) {
    engine::log_error("socket: emit \"" + std::string(event) + "\" dropped: its data is not an object");
    return;
  }
  std::string packet;
  try {
    packet = encode_event(event, data);
  } catch (const std::exception& e) {
    engine::log_error("socket: emit \"" + std::string(event) + "\" could not be encoded: " + e.what());
    return;
  }
  if (impl_ && impl_->send(std::move(packet))) return;
  engine::log_error("socket: emit \"" + std::string(event) + "\" lost: the link is down");
  inbox_->post("error");
}

void SocketClient::emit_text(std::string_view event, std::string_view json_text) {
  // Ordered: a record written in field order goes out in that order.
  const auto parsed = engine::parse_json_as<nlohmann::ordered_json>(json_text);
  if (!parsed || !parsed->is_object()) {
    engine::log_error("socket: emit \"" + std::string(event) + "\" dropped: its data is not a JSON object");
    return;
  }
  constexpr auto replace = nlohmann::json::error_handler_t::replace;
  std::string packet = "42[" + nlohmann::json(std::string(event)).dump(-1, ' ', false, replace) + "," +
                       parsed->dump(-1, ' ', false, replace) + "]";
  if (impl_ && impl_->send(std::move(packet))) return;
  engine::log_error("socket: emit \"" + std::string(event) + "\" lost: the link is down");
  inbox_->post("error");
}

std::size_t SocketClient::poll() {
  // Taken out under the lock, dispatched outside it: a handler may emit, and an emit that
  // finds the link down queues an "error" into this same inbox.
  std::vector<Batch> batches;
  batches.swap(taken_);
  {
    std::lock_guard lock(inbox_->mutex);
    batches.swap(inbox_->full);  // the network side carries on in the emptied list
  }
  std::size_t count = 0;
  for (const Batch& batch : batches) {
    count += batch.items.size();
    for (const Batch::Item& item : batch.items) {
      const std::string_view name = batch.name(item);
      const std::string_view text = batch.data(item);
      const auto it = handlers_.find(name);
      if (text.empty()) {
        if (it != handlers_.end()) dispatch(it, nlohmann::json());
        continue;
      }
      std::string error;
      if (it != handlers_.end()) {
        const auto data = engine::parse_json_quick<nlohmann::json>(text, &error);
        if (data) {
          dispatch(it, *data);
          continue;
        }
      } else if (const auto end = engine::scan_json_value(text); end && *end == text.size()) {
        continue;  // nobody reads it: checked, not built
      } else {
        error = "not one JSON value";
      }
      engine::log_error("socket: dropped a server packet (event data is not JSON: " + error + "): " + clip(text));
    }
  }
  // The rooms go back to the network side; a burst's outsized ones are let go.
  {
    std::lock_guard lock(inbox_->mutex);
    for (Batch& b : batches) {
      if (inbox_->rooms.size() >= Inbox::kRoomsKept || b.text.capacity() > 256 * 1024 ||
          b.items.capacity() > 4096)
        continue;
      b.clear();
      inbox_->rooms.push_back(std::move(b));
    }
  }
  batches.clear();
  taken_.swap(batches);  // the list's own room, for the next frame

  // A link that went down and came back between two frames still counts as lost once.
  const std::uint64_t opened = inbox_->links_opened.load();
  const bool up = is_link_up();
  if (link_seen_up_ && (!up || opened != links_seen_)) {
    link_seen_up_ = false;
    dispatch(handlers_.find(std::string_view("disconnect")), nlohmann::json());
    ++count;
  }
  if (up && !link_seen_up_) {
    link_seen_up_ = true;
    links_seen_ = opened;
    dispatch(handlers_.find(std::string_view("connect")), nlohmann::json());
    ++count;
  }
  return count;
}

std::size_t SocketClient::queued() const {
  return inbox_->size();
}

void SocketClient::dispatch(HandlerMap::const_iterator it, const nlohmann::json& data) {
  if (it == handlers_.end()) return;
  // Copies: a handler may remove this very entry.
  const std::string event = it->first;
  // A snapshot: a handler may add or remove handlers of this very event.
  const HandlerList list = it->second;
  for (const Entry& entry : *list) {
    try {
      entry.fn(event, data);
    } catch (const std::exception& e) {
      engine::log_error("socket: a handler of \"" + event + "\" threw: " + e.what());
    } catch (...) {
      engine::log_error("socket: a handler of \"" + event + "\" threw");
    }
  }
}

}  // namespace net
