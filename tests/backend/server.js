#!/usr/bin/env node
// The local game server: socket.io 2 (Engine.IO 3) for the live link, an HTTP API under
// "/api" and a control channel under "/control" for tests, all on one port.
// Game and lobby traffic lives in routes/*.js; see README.md.
'use strict';

const fs = require('fs');
const path = require('path');
const http = require('http');
const https = require('https');
const url = require('url');
const express = require('express');
const socketio = require('socket.io');

function parseArgs(argv) {
  const opts = {
    port: 3000,
    host: '127.0.0.1',
    tkn: '1234',
    pingInterval: 25000,
    pingTimeout: 60000,
    tlsCert: '',
    tlsKey: '',
    exitWithStdin: false,
    quiet: false,
  };
  for (let i = 2; i < argv.length; i++) {
    const a = argv[i];
    const next = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    switch (a) {
      case '--port': opts.port = Number(next()); break;
      case '--host': opts.host = next(); break;
      case '--tkn': opts.tkn = next(); break;
      case '--ping-interval': opts.pingInterval = Number(next()); break;
      case '--ping-timeout': opts.pingTimeout = Number(next()); break;
      case '--tls-cert': opts.tlsCert = next(); break;
      case '--tls-key': opts.tlsKey = next(); break;
      case '--exit-with-stdin': opts.exitWithStdin = true; break;
      case '--quiet': opts.quiet = true; break;
      default: throw new Error(`unknown argument ${a}`);
    }
  }
  return opts;
}

const opts = parseArgs(process.argv);
const log = (...args) => { if (!opts.quiet) console.error('[backend]', ...args); };

// ---------------------------------------------------------------------------------------
// Shared state: every client ever connected, by socket id, and what it sent.
const state = {
  clients: new Map(),  // id -> entry (see newEntry)
  order: [],           // ids by connection time
  rejected: 0,         // upgrades refused for a wrong tkn
  players: new Map(),  // id -> last RegisterPlayer record
};

function newEntry(socket) {
  return {
    id: socket.id,
    socket,
    connected: true,
    connectedAt: Date.now(),
    disconnectReason: '',
    events: [],     // {event, data, hasData, at}
    frames: [],     // raw Engine.IO text frames as received
    pings: 0,
    answerPings: true,
  };
}

function record(socket, event, data) {
  const entry = state.clients.get(socket.id);
  if (!entry) return;
  entry.events.push({ event, data: data === undefined ? null : data, hasData: data !== undefined, at: Date.now() });
}

// ---------------------------------------------------------------------------------------
const app = express();
// Faults (control /stall, /restart): a stalled server holds every request until the stall
// ends; a restarting one drops the request's connection while it is down. The control
// channel itself is never held.
const faults = { stalledUntil: 0, downUntil: 0, held: [] };
const stalled = () => Date.now() < faults.stalledUntil;
const down = () => Date.now() < faults.downUntil;
app.use((req, res, next) => {
  if (req.path.startsWith('/control/')) return next();
  if (down()) return req.socket.destroy();
  if (stalled()) return setTimeout(next, faults.stalledUntil - Date.now());
  next();
});
app.use(express.json({ limit: '5mb' }));
app.use(express.urlencoded({ extended: false }));
const api = express.Router();
app.use('/api', api);
const control = express.Router();
app.use('/control', control);

const server = opts.tlsCert
  ? https.createServer({ cert: fs.readFileSync(opts.tlsCert), key: fs.readFileSync(opts.tlsKey) }, app)
  : http.createServer(app);

const io = socketio(server, {
  serveClient: false,
  pingInterval: opts.pingInterval,
  pingTimeout: opts.pingTimeout,
  transports: ['websocket'],
  allowRequest: (req, cb) => {
    if (down()) return cb(null, false);
    const q = url.parse(req.url, true).query;
    if (q.tkn === opts.tkn) return cb(null, true);
    state.rejected++;
    log('refused a link: wrong tkn');
    cb(null, false);
  },
});

const connectionHooks = [];
const restartHooks = [];
const ctx = {
  app: api,       // routes mount their HTTP API here: ctx.app.post('/auth/login', ...) is "/api/auth/login"
  root: app,      // the whole express app, for the rare route outside "/api"
  io,
  state,
  record,
  log,
  options: opts,
  fixtures: path.join(__dirname, 'fixtures'),
  onConnection: (fn) => connectionHooks.push(fn),
  // fn() runs when the server "restarts": a route forgets what it kept only in memory (the
  // round, its bets and wins); the accounts stand for the database and stay.
  onRestart: (fn) => restartHooks.push(fn),
};

// Every route file adds its traffic; loaded in name order.
const routesDir = path.join(__dirname, 'routes');
if (fs.existsSync(routesDir)) {
  for (const file of fs.readdirSync(routesDir).filter((f) => f.endsWith('.js')).sort()) {
    require(path.join(routesDir, file))(ctx);
  }
}

// ---------------------------------------------------------------------------------------
// Per socket: recording, ping control, and the room basics every game shares.
function hookPackets(socket, entry) {
  // Outgoing packets wait out a stall, in order.
  const conn = socket.conn;
  const sendPacket = conn.sendPacket.bind(conn);
  conn.sendPacket = (...args) => {
    if (!stalled() && faults.held.length === 0) return sendPacket(...args);
    faults.held.push(() => sendPacket(...args));
    return undefined;
  };
  const transport = socket.conn.transport;
  const original = transport.listeners('packet');
  transport.removeAllListeners('packet');
  transport.on('packet', (packet) => {
    const raw = { open: '0', close: '1', ping: '2', pong: '3', message: '4', upgrade: '5', noop: '6' }[packet.type] +
      (typeof packet.data === 'string' ? packet.data : '');
    entry.frames.push(raw);
    if (packet.type === 'ping') {
      entry.pings++;
      if (!entry.answerPings) {
        socket.conn.setPingTimeout();  // the link stays; only the pong is withheld
        return;
      }
    }
    for (const l of original) l.call(transport, packet);
  });
}

io.on('connection', (socket) => {
  const entry = newEntry(socket);
  state.clients.set(socket.id, entry);
  state.order.push(socket.id);
  hookPackets(socket, entry);
  log('client', socket.id, 'connected');

  socket.use((packet, next) => {
    record(socket, packet[0], packet[1]);
    if (stalled()) return setTimeout(next, faults.stalledUntil - Date.now());
    next();
  });

  socket.on('disconnect', (reason) => {
    entry.connected = false;
    entry.disconnectReason = reason;
    state.players.delete(socket.id);
    log('client', socket.id, 'gone:', reason);
  });

  socket.on('RegisterPlayer', (player) => {
    const p = player && typeof player === 'object' ? player : {};
    state.players.set(socket.id, p);
    if (p.gameId !== undefined) socket.join(`game:${p.gameId}`);
    socket.emit('OnJoinRoom', { status: 200, playerId: p.playerId || '', gameId: p.gameId || '' });
  });

  socket.on('onleaveRoom', (data) => {
    const p = state.players.get(socket.id);
    if (p && p.gameId !== undefined) socket.leave(`game:${p.gameId}`);
    if (data === undefined) socket.emit('onleaveRoom');
    else socket.emit('onleaveRoom', data);
  });

  for (const fn of connectionHooks) fn(socket);
});

// ---------------------------------------------------------------------------------------
// Control channel for tests.
function pick(which) {
  if (which === undefined || which === 'latest') {
    for (let i = state.order.length - 1; i >= 0; i--) {
      const e = state.clients.get(state.order[i]);
      if (e && e.connected) return [e];
    }
    return [];
  }
  if (which === '*') return [...state.clients.values()].filter((e) => e.connected);
  const e = state.clients.get(which);
  return e ? [e] : [];
}

function summary(e) {
  return {
    id: e.id, connected: e.connected, disconnectReason: e.disconnectReason,
    events: e.events.length, pings: e.pings, answerPings: e.answerPings,
  };
}

control.get('/clients', (req, res) => {
  res.json({ clients: state.order.map((id) => summary(state.clients.get(id))), rejected: state.rejected });
});

control.get('/sent', (req, res) => {
  const [e] = pick(req.query.client);
  if (!e) return res.status(404).json({ error: 'no such client' });
  const events = req.query.event ? e.events.filter((x) => x.event === req.query.event) : e.events;
  res.json({ ...summary(e), events, frames: e.frames });
});

// Waits until a client has sent `count` events of a name (or any, without name).
control.get('/wait', (req, res) => {
  const count = Number(req.query.count || 1);
  const deadline = Date.now() + Number(req.query.timeout || 5000);
  const check = () => {
    const [e] = req.query.client === undefined ? pick('latest') : pick(req.query.client);
    const n = e ? (req.query.event ? e.events.filter((x) => x.event === req.query.event).length : e.events.length) : 0;
    if (n >= count) return res.json({ ok: true, count: n, client: e.id });
    if (Date.now() >= deadline) return res.json({ ok: false, count: n, client: e ? e.id : '' });
    setTimeout(check, 5);
  };
  check();
});

control.post('/emit', (req, res) => {
  const { client, event, data } = req.body || {};
  const count = Number((req.body && req.body.count) || 1);
  if (typeof event !== 'string') return res.status(400).json({ error: 'event must be a text' });
  const targets = pick(client);
  for (const e of targets) {
    if (count === 1) {
      if (data === undefined || data === null) e.socket.emit(event);
      else e.socket.emit(event, data);
    } else {
      // A burst: one event encoded once and written as `count` WebSocket frames in one
      // socket write, so the client, not this server, sets the pace.
      const text = '42' + JSON.stringify(data === undefined || data === null ? [event] : [event, data]);
      const payload = Buffer.from(text);
      const header = payload.length < 126
        ? Buffer.from([0x81, payload.length])
        : Buffer.from([0x81, 126, payload.length >> 8, payload.length & 0xff]);
      if (payload.length >= 65536) return res.status(400).json({ error: 'burst event too large' });
      const frame = Buffer.concat([header, payload]);
      const all = Buffer.alloc(frame.length * count);
      for (let i = 0; i < count; i++) frame.copy(all, i * frame.length);
      e.socket.conn.transport.socket._socket.write(all);
    }
  }
  res.json({ sent: targets.length });
});

// Sends one text frame exactly as given, past every encoder (for malformed packets).
control.post('/raw', (req, res) => {
  const { client, frame } = req.body || {};
  const frames = Array.isArray(req.body && req.body.frames) ? req.body.frames : [frame];
  const targets = pick(client);
  for (const e of targets) for (const f of frames) e.socket.conn.transport.socket.send(String(f));
  res.json({ sent: targets.length });
});

// how: "close" (WebSocket close, default), "terminate" (TCP dropped), "disconnect" (socket.io "41" then close)
control.post('/drop', (req, res) => {
  const { client, how } = req.body || {};
  const targets = pick(client);
  for (const e of targets) {
    if (how === 'terminate') e.socket.conn.transport.socket.terminate();
    else if (how === 'disconnect') e.socket.disconnect(true);
    else e.socket.conn.close();
  }
  res.json({ dropped: targets.length });
});

// The server stops answering for `ms`: requests, events and every packet it would send wait,
// then go in order, as a stalled process that comes back does. Pings wait too, so a client
// may drop the link meanwhile.
control.post('/stall', (req, res) => {
  const ms = Math.max(0, Number((req.body && req.body.ms) || 0));
  faults.stalledUntil = Date.now() + ms;
  setTimeout(() => {
    const held = faults.held;
    faults.held = [];
    for (const send of held) {
      try { send(); } catch (e) { /* the link went meanwhile */ }
    }
  }, ms + 1);
  res.json({ ok: true, until: faults.stalledUntil });
});

// The server restarts: every link is cut, and for `downMs` no link or request gets in. Each
// route forgets its rooms' memory (onRestart); the accounts stay, or take `balance` when given
// (what the database holds after the restart).
control.post('/restart', (req, res) => {
  const b = req.body || {};
  faults.downUntil = Date.now() + Math.max(0, Number(b.downMs || 0));
  faults.held = [];
  faults.stalledUntil = 0;
  for (const e of pick('*')) e.socket.conn.transport.socket.terminate();
  state.players.clear();
  for (const fn of restartHooks) fn();
  if (b.balance !== undefined && ctx.accounts) {
    for (const a of ctx.accounts.all()) a.balance = Number(b.balance);
  }
  res.json({ ok: true, downUntil: faults.downUntil });
});

control.post('/pings', (req, res) => {
  const { client, answer } = req.body || {};
  const targets = pick(client);
  for (const e of targets) e.answerPings = answer !== false;
  res.json({ changed: targets.length });
});

control.post('/reset', (req, res) => {
  for (const id of [...state.order]) {
    if (!state.clients.get(id).connected) state.clients.delete(id);
  }
  state.order = state.order.filter((id) => state.clients.has(id));
  for (const e of state.clients.values()) { e.events = []; e.frames = []; e.pings = 0; }
  state.rejected = 0;
  res.json({ ok: true });
});

// ---------------------------------------------------------------------------------------
server.listen(opts.port, opts.host, () => {
  process.stdout.write(`LISTENING ${server.address().port}\n`);
  log(`${opts.tlsCert ? 'https' : 'http'}://${opts.host}:${server.address().port} (api under /api)`);
});

const quit = () => process.exit(0);
process.on('SIGTERM', quit);
process.on('SIGINT', quit);
if (opts.exitWithStdin) {
  process.stdin.on('end', quit);
  process.stdin.on('error', quit);
  process.stdin.resume();
}
