// The account screens' traffic: point transfers ("OnSendPoints"), the received list
// ("OnNotification", "OnAcceptPoints", "OnRejectPoints"), the profile ("OnUserProfile"),
// the password change ("OnChangePassword"), "OnLogout", and over HTTP the sent list
// ("/user/transferPoint") and its cancel ("/user/rejectPoint1"). Accounts are lobby.js's
// (ctx.accounts). No reply carries a password or a PIN, and nothing of them is recorded.
// The "/accounttest/..." routes let a test read what arrived and stage transfers.
'use strict';

// Stands in for the password column of the account row, as lobby.js does.
const PASSWORD_COLUMN = '$2b$10$testserver.passwordcolumn.notasecret';

module.exports = (ctx) => {
  const app = ctx.app;

  let transfers;  // [{id, from, to, amount, status, date}], status pending|accepted|rejected|cancelled
  let nextId;
  let seen;       // what arrived, secrets left out
  let invalid;    // "VQ" ids the server no longer accepts (their session is gone)
  let silent;     // event -> true: the server does not answer it
  let canned;     // event -> [reply, ...]: the next replies, as given

  const reset = () => {
    transfers = [];
    nextId = 101;
    seen = { sendPoints: [], notifications: [], accepts: [], rejects: [], profiles: [], passwords: [], logouts: [],
             history: [], cancels: [] };
    invalid = new Set();
    silent = {};
    canned = {};
  };
  reset();

  // lobby.js loads after this file; its store is looked up at each request.
  const accounts = () => ctx.accounts;
  const account = (email) => (accounts() ? accounts().byEmail(String(email || '')) : undefined);
  const valid = (email) => Boolean(account(email)) && !invalid.has(String(email || ''));
  const now = () => new Date().toISOString().replace('T', ' ').slice(0, 19);
  const name = (email) => (account(email) ? account(email).name : email);

  const profileRow = (email, a) => ({
    id: a.id,
    distributor_id: '1',
    user_id: email,
    username: a.name,
    IMEI_no: null,
    device: 'test-device',
    last_logged_in: now(),
    last_logged_out: now(),
    IsBlocked: 0,
    password: PASSWORD_COLUMN,
    created_at: '2024-01-01 00:00:00',
    updated_at: now(),
    active: 1,
    coins: a.balance,
  });

  const status = (code, message, error) => ({ status: code, message, error: error || '' });
  const sendReply = (code, message, dataMessage) => ({ status: code, message, data: status(code, dataMessage || message) });

  const pendingTo = (email) => transfers.filter((t) => t.status === 'pending' && t.to === email);

  const answer = (socket, event, reply) => {
    if (silent[event]) return;
    const queue = canned[event];
    if (queue && queue.length) {
      const next = queue.shift();
      if (next !== null) socket.emit(event, next);  // a canned null: no reply at all
      return;
    }
    socket.emit(event, reply);
  };

  const sendPoints = (d) => {
    const sender = String(d.senderId || '');
    const receiver = String(d.receiverId || '');
    const points = Number(d.points);
    seen.sendPoints.push({ senderId: sender, receiverId: receiver, points: d.points, hasPin: Boolean(d.pin) });
    if (!valid(sender)) return sendReply(401, 'Invalid user');
    const a = account(sender);
    if (String(d.pin || '') !== String(a.pin)) return sendReply(400, 'Invalid PIN');
    if (!account(receiver)) return sendReply(404, 'Receiver Not Exist');
    if (receiver === sender) return sendReply(400, 'Cannot send points to yourself');
    if (!Number.isInteger(points) || points <= 0) return sendReply(400, 'Invalid amount');
    if (points > a.balance) return sendReply(400, 'Insufficient balance');
    a.balance -= points;  // held until the receiver accepts or rejects, or the sender cancels
    const t = { id: String(nextId++), from: sender, to: receiver, amount: points, status: 'pending', date: now() };
    transfers.push(t);
    return sendReply(200, 'Points sent to ' + receiver, 'sent');
  };

  const settle = (d, how) => {
    const player = String(d.playerId || '');
    const id = String(d.notifyId === undefined || d.notifyId === null ? '' : d.notifyId);
    (how === 'accepted' ? seen.accepts : seen.rejects).push({ notifyId: d.notifyId === undefined ? null : d.notifyId, playerId: player });
    if (!valid(player)) return status(401, '', 'invalid user');
    const t = transfers.find((x) => x.id === id && x.to === player);
    if (!t || t.status !== 'pending') return status(404, '', 'Transfer not found');
    t.status = how;
    const back = account(how === 'accepted' ? t.to : t.from);
    if (back) back.balance += t.amount;
    return status(200, how === 'accepted' ? 'Points accepted' : 'Points rejected');
  };

  const onSocket = (socket) => {
    socket.on('OnSendPoints', (d) => answer(socket, 'OnSendPoints', sendPoints(d || {})));
    socket.on('OnNotification', (d) => {
      const player = String((d || {}).playerId || '');
      seen.notifications.push(player);
      if (!valid(player)) {
        return answer(socket, 'OnNotification', { status: '401', message: 'invalid user', data: { notification: [], notification_count: 0 } });
      }
      const list = pendingTo(player).map((t) => ({
        status: t.status, id: t.id, FromAccountName: name(t.from), ToAccountName: name(t.to), point: t.amount,
        createdat: t.date,
      }));
      answer(socket, 'OnNotification', { status: '200', message: 'notifications', data: { notification: list, notification_count: list.length } });
    });
    socket.on('OnAcceptPoints', (d) => answer(socket, 'OnAcceptPoints', settle(d || {}, 'accepted')));
    socket.on('OnRejectPoints', (d) => answer(socket, 'OnRejectPoints', settle(d || {}, 'rejected')));
    socket.on('OnUserProfile', (d) => {
      const email = String((d || {}).playerId || (d || {}).user_id || '');
      seen.profiles.push(d || null);
      const a = account(email);
      if (!valid(email)) return answer(socket, 'OnUserProfile', { status: 401, message: 'invalid user', data: null });
      answer(socket, 'OnUserProfile', { status: 200, message: 'profile', data: profileRow(email, a) });
    });
    socket.on('OnChangePassword', (d) => {
      const b = d || {};
      const email = String(b.user_id || '');
      seen.passwords.push({ user_id: email, hasOld: Boolean(b.old_password), hasNew: Boolean(b.new_password) });
      const reply = (code, message) => ({ status: code, message, data: { message, status: String(code) } });
      const a = account(email);
      if (!valid(email)) return answer(socket, 'OnChangePassword', reply(401, 'Invalid user'));
      if (String(b.old_password || '') !== a.password) return answer(socket, 'OnChangePassword', reply(400, 'Old password is wrong'));
      if (!b.new_password) return answer(socket, 'OnChangePassword', reply(400, 'New password is empty'));
      a.password = String(b.new_password);
      answer(socket, 'OnChangePassword', reply(200, 'Password Changed Successfully.'));
    });
    socket.on('OnLogout', (d) => seen.logouts.push(d === undefined ? null : d));
  };
  if (typeof ctx.onConnection === 'function') ctx.onConnection(onSocket);
  else if (ctx.io) ctx.io.on('connection', onSocket);

  // Form {emailId}: the sender's transfers still pending.
  app.post('/user/transferPoint', (req, res) => {
    const email = String((req.body || {}).emailId || '');
    seen.history.push(email);
    if (!valid(email)) return void res.json({ status: 401, message: 'invalid user' });
    const transferRecord = transfers.filter((t) => t.status === 'pending' && t.from === email).map((t) => ({
      id: t.id, from: name(t.from), to: name(t.to), amount: t.amount, status: t.status, date: t.date,
    }));
    res.json({ status: 200, message: 'transfers', data: { transferRecord } });
  });

  // Form {id, emailId}: the sender takes a pending transfer back.
  app.post('/user/rejectPoint1', (req, res) => {
    const b = req.body || {};
    const email = String(b.emailId || '');
    const id = String(b.id || '');
    seen.cancels.push({ id, emailId: email });
    if (!valid(email)) return void res.json({ status: 401, message: 'invalid user' });
    const t = transfers.find((x) => x.id === id && x.from === email);
    if (!t || t.status !== 'pending') return void res.json({ status: 404, message: 'Transfer not found' });
    t.status = 'cancelled';
    const a = account(email);
    if (a) a.balance += t.amount;
    res.json({ status: 200, message: 'Transfer cancelled' });
  });

  // --- test controls ---
  app.get('/accounttest/state', (req, res) => {
    const balances = {};
    for (const a of accounts() ? accounts().all() : []) balances['VQ' + a.loginId] = a.balance;
    res.json({ ...seen, transfers, balances });
  });
  app.post('/accounttest/reset', (req, res) => {
    reset();
    res.json({ ok: true });
  });
  // {from, to, amount}: a pending transfer, as if the sender had sent it.
  app.post('/accounttest/transfer', (req, res) => {
    const b = req.body || {};
    const t = { id: String(nextId++), from: String(b.from || ''), to: String(b.to || ''), amount: Number(b.amount || 0),
                status: 'pending', date: String(b.date || now()) };
    const a = account(t.from);
    if (a) a.balance -= t.amount;
    transfers.push(t);
    res.json({ ok: true, id: t.id });
  });
  // {email}: the server no longer accepts this account (every account call answers 401).
  app.post('/accounttest/invalidate', (req, res) => {
    invalid.add(String((req.body || {}).email || ''));
    res.json({ ok: true });
  });
  // {event, on}: the server stops (or resumes) answering the event.
  app.post('/accounttest/silent', (req, res) => {
    const b = req.body || {};
    silent[String(b.event || '')] = b.on !== false;
    res.json({ ok: true });
  });
  // {event, replies: [...]}: the next replies to the event, exactly as given (null: none).
  app.post('/accounttest/canned', (req, res) => {
    const b = req.body || {};
    canned[String(b.event || '')] = Array.isArray(b.replies) ? b.replies.slice() : [];
    res.json({ ok: true });
  });
};
