// The roulette room "7": server-timed rounds ("OnTimerStart", "OnTimeUp", "OnWinNo"), the
// join's "OnCurrentTimer", the replies to "OnBetsPlaced", and the HTTP win, take and
// previous-bet calls. Rounds run by themselves on timers; a test switches that off and
// steps each round through "/api/roulettetest/...". Accounts are lobby.js's.
//
// Switches for what a real server may do: `bookWin` books a win into the balance when the
// result is dealt (the win request still announces it and the take only clears it);
// `betReply` "hold" applies a bet at once and answers `holdMs` later, past the client's
// time-out; a bet outside the betting phase (between rounds) is answered 400; `betData`
// replaces the reply's `data` as given (hostile figures). A server restart forgets the round
// in play, its bets and the wins not yet taken; the round number and the history stay.
'use strict';

const ROOM = 'game:7';
const SETS = {
  dozen1Val: range(1, 12), dozen2Val: range(13, 24), dozen3Val: range(25, 36),
  column1Val: range(3, 36, 3), column2Val: range(2, 35, 3), column3Val: range(1, 34, 3),
  onetoEighteenVal: range(1, 18), nineteentoThirtysixVal: range(19, 36),
  evenVal: range(0, 36, 2), oddVal: range(1, 35, 2),
  blackVal: [2, 4, 6, 8, 10, 11, 13, 15, 17, 20, 22, 24, 26, 28, 29, 31, 33, 35],
  redVal: [1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36],
};
const OUTSIDE_PAYS = { dozen1Val: 3, dozen2Val: 3, dozen3Val: 3, column1Val: 3, column2Val: 3, column3Val: 3 };

function range(from, to, step = 1) {
  const out = [];
  for (let n = from; n <= to; n += step) out.push(n);
  return out;
}

const num = (v) => (Number.isFinite(Number(v)) ? Number(v) : 0);
const list = (v) => (Array.isArray(v) ? v : []);

// What a bet record returns when `winNo` comes up, by the table's payouts.
function winOf(record, winNo) {
  let win = 0;
  list(record.straightUp).forEach((n, i) => { if (num(n) === winNo) win += 36 * num(list(record.straightUpVal)[i]); });
  const rows = [['Split', 'SplitVal', 18], ['Street', 'StreetVal', 12], ['Corner', 'CornerVal', 9], ['line', 'lineVal', 6]];
  for (const [grid, vals, pays] of rows) {
    list(record[grid]).forEach((row, i) => {
      if (list(row).map(num).includes(winNo)) win += pays * num(list(record[vals])[i]);
    });
  }
  for (const [field, numbers] of Object.entries(SETS)) {
    if (numbers.includes(winNo)) win += (OUTSIDE_PAYS[field] || 2) * num(record[field]);
  }
  return win;
}

module.exports = (ctx) => {
  const defaults = {
    auto: true, join: true, betting: 30, pause: 12, winNo: null, betReply: 'normal', bookWin: false, holdMs: 4000,
    betData: null,
  };
  let cfg;
  let room;     // {round, phase: 'betting' | 'closed' | 'result', endsAt, history}
  let players;  // "VQ..." -> {win, last, current, calls: [...], bets: [...]}
  let timer = null;

  const player = (email) => {
    const key = String(email || '');
    if (!players.has(key)) players.set(key, { win: 0, booked: 0, last: null, currentRound: -1, calls: [], bets: [] });
    return players.get(key);
  };
  const emit = (event, data) => ctx.io.to(ROOM).emit(event, data);
  const schedule = (fn, seconds) => {
    if (timer) clearTimeout(timer);
    timer = cfg.auto ? setTimeout(fn, seconds * 1000) : null;
  };
  const secondsLeft = () => (room.phase === 'betting' ? Math.max(0, Math.ceil((room.endsAt - Date.now()) / 1000)) : 0);

  const startRound = (seconds) => {
    room.round += 1;
    room.phase = 'betting';
    room.endsAt = Date.now() + seconds * 1000;
    emit('OnTimerStart', { result: seconds });
    schedule(() => finish(null), seconds);
  };
  const timeUp = (quiet) => {
    if (room.phase !== 'betting') return;
    room.phase = 'closed';
    if (!quiet) emit('OnTimeUp', {});
  };
  const finish = (fixed) => {
    timeUp();
    let winNo = fixed !== null && fixed !== undefined ? fixed : cfg.winNo;
    if (winNo === null || winNo === undefined) winNo = Math.floor(Math.random() * 38);
    const n = num(winNo);
    for (const [email, p] of players) {
      const win = p.currentRound === room.round && p.current ? winOf(p.current, n) : 0;
      p.win += win;
      const account = ctx.accounts && ctx.accounts.byEmail(email);
      if (cfg.bookWin && win > 0 && account) {
        account.balance += win;
        p.booked += win;
      }
      p.current = null;
    }
    room.history.push(String(n));
    room.history = room.history.slice(-5);
    room.phase = 'result';
    emit('OnWinNo', { winNo, previousWin_single: room.history.slice(), RoundCount: room.round, winPoint: 0 });
    schedule(() => startRound(cfg.betting), cfg.pause);
  };

  const reset = () => {
    if (timer) clearTimeout(timer);
    timer = null;
    cfg = { ...defaults };
    room = { round: 1, phase: 'result', endsAt: 0, history: ['32', '15', '19', '4', '21'] };
    players = new Map();
    schedule(() => startRound(cfg.betting), 2);
  };
  reset();

  // What a restarted server keeps is in the accounts; the round in play, its bets and the
  // wins not yet taken were only in memory. The next round comes as the config says.
  ctx.onRestart(() => {
    if (timer) clearTimeout(timer);
    timer = null;
    room.phase = 'result';
    room.endsAt = 0;
    for (const p of players.values()) {
      p.current = null;
      p.currentRound = -1;
      p.win = 0;
      p.booked = 0;
    }
    schedule(() => startRound(cfg.betting), cfg.pause);
  });

  ctx.onConnection((socket) => {
    socket.on('RegisterPlayer', (p) => {
      if (!p || String(p.gameId) !== '7' || !cfg.join) return;
      socket.emit('OnCurrentTimer', { gametimer: secondsLeft(), previousWins: room.history.slice(), RoundCount: room.round });
    });
    socket.on('OnBetsPlaced', (record) => {
      // Other rooms send bets under the same name: only a player of this room is answered.
      const joined = ctx.state.players.get(socket.id);
      if (!joined || String(joined.gameId) !== '7') return;
      const r = record && typeof record === 'object' ? record : {};
      const email = String(r.playerId || '');
      const p = player(email);
      p.bets.push(r);
      const account = ctx.accounts && ctx.accounts.byEmail(email);
      const balance = () => (account ? account.balance : 0);
      let held = false;
      const reply = (status, message) => {
        const data = cfg.betData !== null && cfg.betData !== undefined ? cfg.betData : { balance: balance() };
        const send = () => socket.emit('OnBetsPlaced', { status, message, data });
        if (held) setTimeout(send, Number(cfg.holdMs) || 0);
        else send();
      };
      if (cfg.betReply === 'silent') return;
      if (cfg.betReply === 'hold') held = true;
      if (cfg.betReply === 'refuse') return reply(400, 'Bet refused');
      if (cfg.betReply === 'already' || p.currentRound === room.round) return reply(222, 'Bet already placed');
      const points = num(r.points);
      if (!account) return reply(401, 'Unknown player');
      if (room.phase !== 'betting') return reply(400, 'Betting is closed');
      if (points <= 0 || points > account.balance) return reply(400, 'Not enough balance');
      account.balance -= points;
      p.current = r;
      p.currentRound = room.round;
      p.last = r;
      reply(200, 'Bet placed');
    });
  });

  const form = (req) => req.body || {};
  // Shared paths: a request of another game goes on to that game's route.
  ctx.app.post('/user/Winamount', (req, res, next) => {
    if (String(form(req).game_id) !== '7') return next();
    const p = player(form(req).playerId);
    p.calls.push('Winamount');
    res.json({ status: 200, message: 'Win amount', data: { Winamount: p.win } });
  });
  ctx.app.post('/user/DeletePreviousWinamount', (req, res, next) => {
    if (String(form(req).game_id) !== '7') return next();
    const email = String(form(req).playerId || '');
    const p = player(email);
    p.calls.push('DeletePreviousWinamount');
    const account = ctx.accounts && ctx.accounts.byEmail(email);
    // A win booked at the result is in the balance already: the take only clears it.
    if (account) account.balance += p.win - p.booked;
    p.win = 0;
    p.booked = 0;
    res.json({ status: 200, message: 'Win amount cleared' });
  });
  ctx.app.post('/user/roulette', (req, res) => {
    const p = player(form(req).playerId);
    p.calls.push('roulette');
    if (!p.last) return res.json({ status: 404, message: 'No previous bet' });
    const data = {};
    for (const [k, v] of Object.entries(p.last)) {
      if (k === 'playerId' || k === 'points' || /^Bet\d+(Value)?$|^Bet00(Value)?$/.test(k)) continue;
      data[k] = v;
    }
    res.json({ status: 200, message: 'Previous bet', data });
  });

  // Test controls.
  ctx.app.post('/roulettetest/config', (req, res) => {
    const b = req.body || {};
    for (const k of Object.keys(defaults)) if (k in b) cfg[k] = b[k];
    if (!cfg.auto && timer) {
      clearTimeout(timer);
      timer = null;
    }
    res.json({ ok: true, cfg });
  });
  ctx.app.post('/roulettetest/round', (req, res) => {
    startRound(num((req.body || {}).seconds) || cfg.betting);
    res.json({ ok: true, round: room.round });
  });
  // {quiet}: betting closes without "OnTimeUp", as for a client that missed it.
  ctx.app.post('/roulettetest/timeup', (req, res) => {
    timeUp(Boolean((req.body || {}).quiet));
    res.json({ ok: true });
  });
  ctx.app.post('/roulettetest/result', (req, res) => {
    const b = req.body || {};
    finish('winNo' in b ? b.winNo : null);
    res.json({ ok: true, history: room.history });
  });
  ctx.app.post('/roulettetest/win', (req, res) => {
    const b = req.body || {};
    player(b.email).win = num(b.amount);
    res.json({ ok: true });
  });
  ctx.app.post('/roulettetest/room', (req, res) => {
    const b = req.body || {};
    if ('round' in b) room.round = num(b.round);
    if ('history' in b) room.history = list(b.history).map(String);
    if ('seconds' in b) {
      room.phase = 'betting';
      room.endsAt = Date.now() + num(b.seconds) * 1000;
    }
    res.json({ ok: true, room });
  });
  // {email}: the account's balance and the part of it that is a booked win not yet taken.
  ctx.app.post('/roulettetest/account', (req, res) => {
    const email = String((req.body || {}).email || '');
    const account = ctx.accounts && ctx.accounts.byEmail(email);
    const p = players.get(email);
    res.json({ balance: account ? account.balance : null, booked: p ? p.booked : 0, win: p ? p.win : 0 });
  });
  ctx.app.get('/roulettetest/state', (req, res) => {
    const out = {};
    for (const [email, p] of players) {
      out[email] = { win: p.win, booked: p.booked, calls: p.calls, bets: p.bets, last: p.last };
    }
    res.json({ round: room.round, phase: room.phase, history: room.history, cfg, players: out });
  });
  ctx.app.post('/roulettetest/reset', (req, res) => {
    reset();
    res.json({ ok: true });
  });
};
