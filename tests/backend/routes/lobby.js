// The lobby's traffic: login, force-login, the single-device check, logout, the balance,
// and the socket events "onEnterLobby", "OnForceExit" and "disconnected". Accounts come
// from fixtures/accounts.json; no reply ever carries an account's password. The
// "/lobbytest/..." routes let a test read what arrived and play the other device.
'use strict';

const seed = require('../fixtures/accounts.json');

// Stands in for the password column of the account row: the real server sends a hash
// there, and the client must neither keep nor log whatever it finds.
const PASSWORD_COLUMN = '$2b$10$testserver.passwordcolumn.notasecret';

module.exports = (ctx) => {
  const app = ctx.app;

  let accounts;    // "VQ" + login id -> account (a copy of the fixture row)
  let bound;       // "VQ" + login id -> device id that claimed it last
  let seen;        // what arrived, for the tests (never a password)
  let checkMode;   // "json" | "garbage" | "status500"

  const reset = () => {
    accounts = new Map(seed.map((a) => ['VQ' + a.loginId, { ...a }]));
    bound = new Map();
    seen = { logins: [], forcelogins: [], checks: [], logouts: [], balances: [], enterLobby: [] };
    checkMode = 'json';
  };
  reset();

  // Other route files (the account screens) find the same accounts here.
  ctx.accounts = {
    byEmail: (email) => accounts.get(String(email || '')),
    byId: (id) => [...accounts.values()].find((a) => String(a.id) === String(id)),
    all: () => [...accounts.values()],
    // A new account (the sign-up): {id, loginId, password, pin, balance, name}.
    add: (a) => accounts.set('VQ' + a.loginId, a),
  };

  const body = (req) => req.body || {};
  const now = () => new Date().toISOString().replace('T', ' ').slice(0, 19);

  const accountRow = (email, a, device) => ({
    id: String(a.id),
    distributor_id: '1',
    user_id: email,
    username: a.name,
    IMEI_no: device,
    device: device,
    last_logged_in: now(),
    last_logged_out: now(),
    IsBlocked: 0,
    password: PASSWORD_COLUMN,
    created_at: '2024-01-01 00:00:00',
    updated_at: now(),
    active: 1,
    coins: a.balance,
  });

  // The last device to log in holds the account; one that held it before is told to
  // leave. The login claims it as the force-login does, so the first single-device check,
  // which may overtake the claim, never finds the new device's own login "elsewhere".
  const claim = (email, device) => {
    const before = bound.get(email);
    bound.set(email, device);
    if (before && before !== device && ctx.io) ctx.io.emit('OnForceExit', { email, device_id: before });
  };

  // JSON {email, password, device_id}; status is text, "200" on success.
  app.post('/auth/login', (req, res) => {
    const b = body(req);
    const email = String(b.email || '');
    const device = String(b.device_id || '');
    seen.logins.push({ email, device_id: device });
    const a = accounts.get(email);
    if (!a || String(b.password || '') !== a.password) {
      res.json({ status: '401', message: 'Invalid login id or password', coins: 0, data: null });
      return;
    }
    claim(email, device);
    res.json({ status: '200', message: 'Login Successfully', coins: a.balance, data: accountRow(email, a, device) });
  });

  // Form {email, newDeviceId}: this device claims the account.
  app.post('/auth/forcelogin', (req, res) => {
    const b = body(req);
    const email = String(b.email || '');
    const device = String(b.newDeviceId || '');
    seen.forcelogins.push({ email, newDeviceId: device });
    if (!accounts.has(email)) {
      res.status(404).json({ status: 404, message: 'user not found' });
      return;
    }
    claim(email, device);
    res.json({ status: 200, message: 'Device updated' });
  });

  // Form {email, device_id}: in use elsewhere when another device claimed it last.
  app.post('/auth/checklogin', (req, res) => {
    const b = body(req);
    const email = String(b.email || '');
    const device = String(b.device_id || '');
    seen.checks.push({ email, device_id: device });
    if (checkMode === 'garbage') return void res.type('text').send('<<not json>>');
    if (checkMode === 'status500') return void res.status(500).type('html').send('<h1>500</h1>');
    const holder = bound.get(email);
    res.json({ isAlreadyLoggedIn: Boolean(holder && holder !== device) });
  });

  // Form {email}: the device lets go of the account.
  app.post('/auth/logout', (req, res) => {
    const email = String(body(req).email || '');
    seen.logouts.push(email);
    bound.delete(email);
    res.json({ status: 200, message: 'Logout Successfully' });
  });

  // Form {email}: {status, message, data {balance}}.
  app.post('/user/onbalance', (req, res) => {
    const email = String(body(req).email || '');
    seen.balances.push(email);
    const a = accounts.get(email);
    if (!a) return void res.json({ status: 404, message: 'user not found' });
    res.json({ status: 200, message: 'balance', data: { balance: a.balance } });
  });

  const onSocket = (socket) => {
    socket.on('onEnterLobby', (data) => seen.enterLobby.push(data === undefined ? null : data));
  };
  if (typeof ctx.onConnection === 'function') ctx.onConnection(onSocket);
  else if (ctx.io) ctx.io.on('connection', onSocket);

  // --- test controls ---
  app.get('/lobbytest/state', (req, res) => {
    res.json({ ...seen, bound: Object.fromEntries(bound), checkMode });
  });
  app.post('/lobbytest/reset', (req, res) => {
    reset();
    res.json({ ok: true });
  });
  // {email, device_id}: another device holds the account, without telling anyone.
  app.post('/lobbytest/bind', (req, res) => {
    const b = body(req);
    bound.set(String(b.email || ''), String(b.device_id || ''));
    res.json({ ok: true });
  });
  // {email, balance}
  app.post('/lobbytest/balance', (req, res) => {
    const b = body(req);
    const a = accounts.get(String(b.email || ''));
    if (!a) return void res.status(404).json({ ok: false });
    a.balance = b.balance;  // as given, so a test can send text or null where a number belongs
    res.json({ ok: true });
  });
  // {mode}: how "/auth/checklogin" answers from now on.
  app.post('/lobbytest/checkmode', (req, res) => {
    checkMode = String(body(req).mode || 'json');
    res.json({ ok: true, checkMode });
  });
  // {email, device_id}: sends "OnForceExit" with exactly these fields.
  app.post('/lobbytest/forceexit', (req, res) => {
    const b = body(req);
    if (ctx.io) ctx.io.emit('OnForceExit', { email: String(b.email || ''), device_id: String(b.device_id || '') });
    res.json({ ok: Boolean(ctx.io) });
  });
  // Sends the server event "disconnected" to every client.
  app.post('/lobbytest/disconnected', (req, res) => {
    if (ctx.io) ctx.io.emit('disconnected');
    res.json({ ok: Boolean(ctx.io) });
  });
};
