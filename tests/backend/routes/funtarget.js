// Fun Target rounds for room "8": the join sync ("OnCurrentTimer"), the round start
// ("OnTimerStart"), the result ("OnWinNo") after the betting time, the bets ("OnBetsPlaced")
// on lobby.js's accounts, and the form posts of the win, its collection and the previous
// bets. By itself the room runs rounds without end; tests switch to manual rounds and fix
// the result through "/api/funtargettest/...". Switches of "config" play what a real
// server may do: book a win at the result and announce it later, refuse bets between
// rounds, and hold a bet's reply past the client's time-out while applying the bet.
'use strict';

module.exports = (ctx) => {
  const app = ctx.app;
  const ROOM = 'game:8';
  const PAYOUT = 9;  // a digit pays nine times its stake, times the face's multiplier

  let s;
  const fresh = () => ({
    auto: true,
    betSeconds: 30,
    resultSeconds: 12,
    closeMargin: 0.6,   // seconds after the client's countdown shows 0
    round: 100,
    phase: 'betting',   // 'betting' | 'result'
    phaseEnds: Date.now() + 30000,
    history: [3, 7, 1, 9, 0, 4, 6, 2, 8, 5],
    faces: [1, 1, 2, 1, 1, 1, 1, 2, 1, 1],
    next: null,          // {winNo, winX} of the next result
    bets: new Map(),     // email -> {round -> stakes[10]}
    last: new Map(),     // email -> stakes[10] of the last accepted bet
    wins: new Map(),     // email -> pending win
    betReply: { mode: 'normal', message: '', holdMs: 0 },  // normal | refuse | silent | accepted | hold
    winBooking: 'take',    // 'take': the take's clear books the win; 'result': booked at the result
    winDelayMs: 0,         // the win request answered this late: the win announced after the result
    betweenRounds: 'next', // 'next': a bet after the result counts for the next round; 'refuse': 400
    booked: new Map(),     // email -> win booked at the result, not yet cleared by a take
    winData: new Map(),    // email -> the win reply's data as a test gave it
    previousData: new Map(),  // email -> the previous bets' data as a test gave it
    takeStatus: 200,
    seen: { bets: [], winamount: [], deletes: [], previous: [], results: [], joins: [] },
  });
  s = fresh();
  let timer = null;
  const stop = () => { if (timer) clearTimeout(timer); timer = null; };

  const emitRoom = (event, data) => { if (ctx.io) ctx.io.to(ROOM).emit(event, data); };
  const accountOf = (email) => (ctx.accounts ? ctx.accounts.byEmail(email) : undefined);
  const secondsLeft = () => (s.phase === 'betting' ? Math.max(0, Math.ceil((s.phaseEnds - Date.now()) / 1000)) : 0);

  const startRound = (seconds) => {
    stop();
    s.round += 1;
    s.phase = 'betting';
    const secs = seconds === undefined ? s.betSeconds : seconds;
    s.phaseEnds = Date.now() + secs * 1000;
    emitRoom('OnTimerStart', { result: secs });
    if (s.auto) timer = setTimeout(() => showResult(), (secs + s.closeMargin) * 1000);
  };

  const showResult = () => {
    stop();
    const fixed = s.next || { winNo: Math.floor(Math.random() * 10), winX: Math.random() < 0.2 ? '2X' : '1X' };
    s.next = null;
    const winNo = Number(fixed.winNo);
    const winX = String(fixed.winX);
    const multiplier = winX === '2X' ? 2 : 1;
    for (const [email, rounds] of s.bets) {
      const stakes = rounds.get(s.round);
      if (!stakes) continue;
      const win = (stakes[winNo] || 0) * PAYOUT * multiplier;
      if (win <= 0) continue;
      s.wins.set(email, (s.wins.get(email) || 0) + win);
      const account = accountOf(email);
      if (s.winBooking === 'result' && account) {
        account.balance += win;
        s.booked.set(email, (s.booked.get(email) || 0) + win);
      }
    }
    s.history.push(winNo);
    while (s.history.length > 12) s.history.shift();
    s.faces.push(multiplier);
    while (s.faces.length > 12) s.faces.shift();
    s.phase = 'result';
    s.seen.results.push({ round: s.round, winNo, winX });
    emitRoom('OnWinNo', {
      RoundCount: s.round, winNo, winX, winningSpot: winNo, winPoint: PAYOUT * multiplier,
      previousWin_single: s.history.slice(), imagenumber: multiplier,
    });
    if (s.auto) timer = setTimeout(() => startRound(), s.resultSeconds * 1000);
  };

  const sync = () => ({
    gametimer: secondsLeft(),
    previousWins: s.history.slice(-10),
    RoundCount: s.round,
    ImageGlobalArr: s.faces.slice(-10),
  });

  const DIGITS = ['BetOnZero', 'BetOnOne', 'BetOnTwo', 'BetOnThree', 'BetOnFour',
    'BetOnFive', 'BetOnSix', 'BetOnSeven', 'BetOnEight', 'BetOnNine'];

  const placeBet = (socket, data) => {
    const b = data && typeof data === 'object' ? data : {};
    const email = String(b.playerId || '');
    const stakes = DIGITS.map((k) => Math.max(0, Number(b[k]) || 0));
    const total = stakes.reduce((a, v) => a + v, 0);
    const account = accountOf(email);
    const balance = account ? account.balance : 0;
    // A bet after the result counts for the next round.
    const round = s.phase === 'betting' ? s.round : s.round + 1;
    s.seen.bets.push({ email, stakes, total, round, at: Date.now(), keys: Object.keys(b) });
    // The balance as the bet left it; a held reply goes out later with that figure.
    const reply = (status, message) => {
      const payload = { status, message, data: { balance: account ? account.balance : 0 } };
      if (s.betReply.data !== undefined) payload.data = s.betReply.data;  // as the test gave it
      if (s.betReply.mode !== 'hold') return socket.emit('OnBetsPlaced', payload);
      setTimeout(() => socket.emit('OnBetsPlaced', payload), Number(s.betReply.holdMs) || 0);
    };
    if (s.betReply.mode === 'silent') return;
    if (s.betReply.mode === 'refuse') return reply(400, s.betReply.message);
    if (!account) return reply(404, 'Player not found');
    if (s.phase === 'result' && s.betweenRounds === 'refuse') return reply(400, 'Betting is closed');
    const rounds = s.bets.get(email) || new Map();
    if (s.betReply.mode === 'accepted' || (total > 0 && rounds.has(round))) return reply(222, 'Bets already accepted');
    if (total <= 0) return reply(400, 'Please place a bet');
    if (balance < total) return reply(400, 'Insufficient balance');
    account.balance = balance - total;
    rounds.set(round, stakes);
    s.bets.set(email, rounds);
    s.last.set(email, stakes);
    return reply(200, 'Bets placed');
  };

  ctx.onConnection((socket) => {
    socket.on('RegisterPlayer', (player) => {
      if (!player || String(player.gameId) !== '8') return;
      s.seen.joins.push(Object.keys(player));
      socket.emit('OnCurrentTimer', sync());
    });
    socket.on('OnBetsPlaced', (data) => {
      const p = ctx.state.players.get(socket.id);
      if (!p || String(p.gameId) !== '8') return;
      placeBet(socket, data);
    });
  });

  // Shared paths: a request of another game goes on to that game's route.
  app.post('/user/Winamount', (req, res, next) => {
    const b = req.body || {};
    if (String(b.game_id) !== '8') return next();
    s.seen.winamount.push(String(b.playerId || ''));
    const email = String(b.playerId || '');
    const data = s.winData.has(email) ? s.winData.get(email) : { Winamount: s.wins.get(email) || 0 };
    const answer = () => res.json({ status: 200, message: 'Win amount', data });
    if (s.winDelayMs > 0) setTimeout(answer, s.winDelayMs);
    else answer();
  });

  app.post('/user/DeletePreviousWinamount', (req, res, next) => {
    const b = req.body || {};
    if (String(b.game_id) !== '8') return next();
    const email = String(b.playerId || '');
    s.seen.deletes.push(email);
    if (s.takeStatus === 'http500') return res.status(500).send('Internal Server Error');
    if (s.takeStatus !== 200) return res.json({ status: s.takeStatus, message: 'Could not clear' });
    const win = s.wins.get(email) || 0;
    const account = accountOf(email);
    // A win booked at the result is in the balance already: the clear only forgets it.
    if (account) account.balance += win - (s.booked.get(email) || 0);
    s.wins.delete(email);
    s.booked.delete(email);
    res.json({ status: 200, message: 'Win amount cleared' });
  });

  app.post('/user/funtarget', (req, res) => {
    const email = String((req.body && req.body.playerId) || '');
    s.seen.previous.push(email);
    const k = s.last.get(email) || [0, 0, 0, 0, 0, 0, 0, 0, 0, 0];
    const data = s.previousData.has(email) ? s.previousData.get(email)
      : { zero: k[0], one: k[1], two: k[2], three: k[3], four: k[4], five: k[5], Six: k[6], Seven: k[7], Eight: k[8], Nine: k[9] };
    res.json({ status: 200, message: 'Previous bets', data });
  });

  // ---- test controls
  const t = '/funtargettest';
  app.get(`${t}/state`, (req, res) => {
    const balances = {};
    for (const a of ctx.accounts ? ctx.accounts.all() : []) balances['VQ' + a.loginId] = a.balance;
    res.json({
      round: s.round, phase: s.phase, gametimer: secondsLeft(), history: s.history, faces: s.faces,
      wins: Object.fromEntries(s.wins), booked: Object.fromEntries(s.booked), last: Object.fromEntries(s.last), balances, ...s.seen,
    });
  });
  // {auto, betSeconds, resultSeconds, round, history, faces, gametimer, winBooking, winDelayMs,
  // betweenRounds}: manual rounds with auto false.
  app.post(`${t}/config`, (req, res) => {
    const b = req.body || {};
    if (b.auto !== undefined) s.auto = Boolean(b.auto);
    for (const k of ['betSeconds', 'resultSeconds', 'round', 'closeMargin']) if (b[k] !== undefined) s[k] = Number(b[k]);
    if (b.winBooking !== undefined) s.winBooking = String(b.winBooking);
    if (b.winDelayMs !== undefined) s.winDelayMs = Number(b.winDelayMs) || 0;
    if (b.betweenRounds !== undefined) s.betweenRounds = String(b.betweenRounds);
    if (Array.isArray(b.history)) s.history = b.history.map(Number);
    if (Array.isArray(b.faces)) s.faces = b.faces.map(Number);
    if (b.gametimer !== undefined) { s.phase = 'betting'; s.phaseEnds = Date.now() + Number(b.gametimer) * 1000; }
    if (!s.auto) stop();
    else if (!timer) startRound();
    res.json({ ok: true });
  });
  app.post(`${t}/start`, (req, res) => { startRound((req.body || {}).seconds); res.json({ ok: true, round: s.round }); });
  app.post(`${t}/next`, (req, res) => {
    const b = req.body || {};
    s.next = { winNo: Number(b.winNo), winX: String(b.winX || '1X') };
    res.json({ ok: true });
  });
  app.post(`${t}/result`, (req, res) => {
    const b = req.body || {};
    if (b.winNo !== undefined) s.next = { winNo: Number(b.winNo), winX: String(b.winX || '1X') };
    showResult();
    res.json({ ok: true });
  });
  // {mode: normal | refuse | silent | accepted | hold, message, holdMs, data}: `data` replaces
  // the reply's data as given.
  app.post(`${t}/betreply`, (req, res) => { s.betReply = { mode: 'normal', message: '', holdMs: 0, ...(req.body || {}) }; res.json({ ok: true }); });
  // {status: 200 | any other number | "http500"}
  app.post(`${t}/take`, (req, res) => { s.takeStatus = (req.body || {}).status; res.json({ ok: true }); });
  // {email, amount}: the pending win; {email, data}: the win replies carry `data` as given
  // (a figure as text, out of range, or left out) until a win is set again.
  app.post(`${t}/win`, (req, res) => {
    const b = req.body || {};
    if (b.data !== undefined) {
      s.winData.set(String(b.email), b.data);
      return res.json({ ok: true });
    }
    s.winData.delete(String(b.email));
    s.wins.set(String(b.email), Number(b.amount) || 0);
    res.json({ ok: true });
  });
  // {email, data}: "/user/funtarget" answers with `data` as given; without `data`, as before.
  app.post(`${t}/previous`, (req, res) => {
    const b = req.body || {};
    if (b.data !== undefined) s.previousData.set(String(b.email), b.data);
    else s.previousData.delete(String(b.email));
    res.json({ ok: true });
  });
  app.post(`${t}/reset`, (req, res) => { stop(); s = fresh(); s.auto = false; res.json({ ok: true }); });

  // A restart forgets what the room kept in memory: the round under way, its bets, the last
  // bets and the wins not taken. The round count and the history stand for the database and
  // go on; so do the test's switches. No round runs until the next start.
  ctx.onRestart(() => {
    stop();
    for (const k of ['bets', 'last', 'wins', 'booked']) s[k] = new Map();
    s.next = null;
    s.phase = 'result';
    if (s.auto) timer = setTimeout(() => startRound(), s.resultSeconds * 1000);
  });

  // The room runs by itself from the start.
  if (ctx.options && !ctx.options.quiet) ctx.log('fun target: rounds of', s.betSeconds, 's');
  startRound();
};
