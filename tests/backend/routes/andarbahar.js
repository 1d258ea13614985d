// Andar Bahar rounds for room "3": the join sync, the betting phase in step with the
// client's own 50 s, the bots' throws, the time-up, the result with its two card lists,
// the bet message's reply, the player's win over HTTP and its collection, and
// "OnWinAmount" for players with no win waiting. Rounds run by themselves unless a test
// switches to manual steps through "/andartest/...". Switches make it behave as other real
// servers may: book a win into the balance at the result (and only announce it later),
// refuse bets with 400 between rounds, hold a bet's reply back while applying the bet.
'use strict';

const ROOM = 'game:3';
const DECK = 52;

// What each spot of the bet message pays, as a multiple of its stake, for the winning card.
const rank = (c) => c % 13;
const suit = (c) => Math.floor(c / 13);  // 0 Hearts, 1 Spades, 2 Clubs, 3 Diamonds
const RANK_KEYS = ['Card_A_amount', 'Card_2_amount', 'Card_3_amount', 'Card_4_amount', 'Card_5_amount',
  'Card_6_amount', 'Card_7_amount', 'Card_8_amount', 'Card_9_amount', 'Card_10_amount', 'Card_J_amount',
  'Card_Q_amount', 'Card_K_amount'];
const SUIT_KEYS = ['Card_Heart_amount', 'Card_Spade_amount', 'Card_Club_amount', 'Card_Diamond_amount'];
const ALL_KEYS = [...RANK_KEYS, ...SUIT_KEYS, 'Card_Red_amount', 'Card_Black_amount', 'Card_A_6_amount',
  'Card_seven_amount', 'Card_8_K_amount', 'Card_Andhar_amount', 'Card_Bahar_amount'];

function winFor(bet, card, side) {
  const s = (k) => Number(bet[k]) || 0;
  const r = rank(card);
  const red = suit(card) === 0 || suit(card) === 3;
  let win = s(RANK_KEYS[r]) * 12 + s(SUIT_KEYS[suit(card)]) * 3;
  win += s(red ? 'Card_Red_amount' : 'Card_Black_amount') * 2;
  if (r <= 5) win += s('Card_A_6_amount') * 2;
  else if (r === 6) win += s('Card_seven_amount') * 12;
  else win += s('Card_8_K_amount') * 2;
  win += side === 0 ? s('Card_Andhar_amount') * 1.9 : s('Card_Bahar_amount') * 2;
  return Math.floor(win);
}

function totalOf(bet) {
  return ALL_KEYS.reduce((sum, k) => sum + (Number(bet[k]) || 0), 0);
}

// A joker, then cards to both sides in turn from a shuffled deck until one matches its
// rank: the side that gets it wins, and its list ends with that card.
function deal() {
  const deck = [...Array(DECK).keys()];
  for (let i = deck.length - 1; i > 0; i--) {
    const j = Math.floor(Math.random() * (i + 1));
    [deck[i], deck[j]] = [deck[j], deck[i]];
  }
  const joker = deck.pop();
  const lists = [[], []];
  let side = Math.random() < 0.5 ? 0 : 1;
  for (;;) {
    const c = deck.pop();
    lists[side].push(c);
    if (rank(c) === rank(joker)) return { winNo: joker, win_andhar_bahar: side, andar: lists[0], bahar: lists[1] };
    side = 1 - side;
  }
}

module.exports = (ctx) => {
  const app = ctx.app;
  let cfg;    // timings and switches
  let st;     // the room's round and what arrived
  let timer = null;
  let held = [];  // win replies kept back until a test releases them
  let heldBets = [];  // bet replies kept back (the bets already applied) until released

  // The round's memory: what a restart of the server loses (the accounts stay).
  const freshRound = () => {
    held = [];
    heldBets = [];
    st = {
      round: 1, phase: 'betting', phaseEnds: Date.now() + cfg.betting * 1000, previous: [7, 20, 33, 46, 12],
      fixed: null, refuse: [], bets: [], roundBets: new Map(), wins: new Map(), winRequests: [], deletes: [],
      results: [], winAmountSent: [], replies: [], joins: [],
    };
  };
  const reset = () => {
    if (timer) clearTimeout(timer);
    timer = null;
    cfg = { auto: true, betting: 50, draw: 2, result: 12, botsAt: [5, 20], winDelayMs: 0, winStatus: 200, holdWin: false,
      bookAtResult: false, refuseBetween: false, holdBets: false, winRaw: undefined };
    freshRound();
  };
  reset();
  // A restarted server knows no round, bet or win of before; its switches (a test's) stay,
  // and rounds that ran by themselves start again once it is up.
  ctx.onRestart(() => {
    if (timer) clearTimeout(timer);
    timer = null;
    freshRound();
    if (cfg.auto) setTimeout(() => cfg.auto && io() && runRound(), 100);
  });

  const io = () => ctx.io;
  const account = (email) => (ctx.accounts ? ctx.accounts.byEmail(email) : null);
  const playerOf = (socket) => {
    const p = ctx.state.players.get(socket.id);
    return p && String(p.gameId) === '3' ? String(p.playerId || '') : '';
  };
  const roomSockets = () => {
    const room = io().sockets.adapter.rooms[ROOM];
    return room ? Object.keys(room.sockets).map((id) => io().sockets.connected[id]).filter(Boolean) : [];
  };
  const secondsLeft = () => Math.max(0, Math.round((st.phaseEnds - Date.now()) / 1000));

  // ---- the round's steps (each also a control for manual tests)
  const startRound = () => {
    st.round += 1;
    st.phase = 'betting';
    st.phaseEnds = Date.now() + cfg.betting * 1000;
    st.roundBets = new Map();
    io().to(ROOM).emit('OnTimerStart', { gametimer: cfg.betting, RoundCount: st.round });
  };
  const botsData = (rows) => {
    const botsBets = rows || [0, 1, 2, 3, 4].map((i) => ({ botIndex: i, dataIndex: Math.floor(Math.random() * 48) }));
    io().to(ROOM).emit('OnBotsData', { onlinePlayersBets: [], botsBets });
  };
  const timeUp = () => {
    st.phase = 'result';
    st.phaseEnds = Date.now() + cfg.result * 1000;
    io().to(ROOM).emit('OnTimeUp', { RoundCount: st.round });
  };
  const result = () => {
    const r = st.fixed || deal();
    st.fixed = null;
    const winList = r.win_andhar_bahar ? r.bahar : r.andar;
    const card = winList.length ? winList[winList.length - 1] : r.winNo;
    for (const [email, bet] of st.roundBets) {
      const win = winFor(bet, card, r.win_andhar_bahar);
      if (win <= 0) continue;
      st.wins.set(email, (st.wins.get(email) || 0) + win);
      // Booked now: the win is in the balance before anyone asks for it.
      const a = account(email);
      if (cfg.bookAtResult && a) a.balance += win;
    }
    st.previous = [...st.previous, card].slice(-8);
    const payload = {
      winNo: r.winNo, win_andhar_bahar: r.win_andhar_bahar, winPoint: 0, previousWin_single: st.previous,
      Andar_Card_List: r.andar, Bahar_Card_List: r.bahar, Balance: 0,
    };
    st.results.push({ round: st.round, card, ...payload });
    io().to(ROOM).emit('OnWinNo', payload);
  };
  // The balance of each player in the room with no win waiting.
  const winAmounts = () => {
    for (const socket of roomSockets()) {
      const email = playerOf(socket);
      const a = account(email);
      if (!a || (st.wins.get(email) || 0) > 0) continue;
      st.winAmountSent.push(email);
      socket.emit('OnWinAmount', { win_point: 0, balance: a.balance });
    }
  };

  const schedule = (fn, seconds) => {
    timer = setTimeout(() => {
      timer = null;
      if (cfg.auto && io()) fn();
    }, seconds * 1000);
  };
  const runRound = () => {
    startRound();
    for (const at of cfg.botsAt) if (at < cfg.betting) setTimeout(() => cfg.auto && botsData(), at * 1000);
    schedule(() => {
      timeUp();
      schedule(() => {
        result();
        setTimeout(() => cfg.auto && winAmounts(), 1000);
        schedule(runRound, Math.max(1, cfg.result - cfg.draw));
      }, cfg.draw);
    }, cfg.betting);
  };
  if (cfg.auto) setTimeout(() => cfg.auto && io() && runRound(), 100);

  ctx.onConnection((socket) => {
    // After the server's own join: the newcomer learns where the round stands.
    socket.on('RegisterPlayer', (player) => {
      const p = typeof player === 'string' ? JSON.parse(player) : player || {};
      if (String(p.gameId) !== '3') return;
      st.joins.push(Object.keys(p));
      const gametimer = cfg.gametimer !== undefined ? cfg.gametimer : secondsLeft();
      socket.emit('OnCurrentTimer', { gametimer, previous_Wins: st.previous, RoundCount: st.round });
    });
    socket.on('OnBetsPlaced', (data) => {
      if (!playerOf(socket)) return;  // another game's room answers its own bets
      const bet = typeof data === 'string' ? JSON.parse(data) : data || {};
      const email = String(bet.playerId || '');
      const a = account(email);
      const total = totalOf(bet);
      const keys = typeof data === 'string' ? Object.keys(JSON.parse(data)) : Object.keys(bet);
      st.bets.push({ round: st.round, phase: st.phase, email, total, bet, keys });
      const answer = (reply) => {
        st.replies.push({ round: st.round, status: reply.status, total });
        if (cfg.holdBets) heldBets.push(() => socket.emit('OnBetsPlaced', reply));
        else socket.emit('OnBetsPlaced', reply);
      };
      const refusal = st.refuse.shift();
      if (refusal && refusal.silent) {
        st.replies.push({ round: st.round, status: 'none', total });
        return;
      }
      if (refusal) {
        answer({ status: refusal.status, message: refusal.message || 'Bet refused', data: { balance: a ? a.balance : 0 } });
        return;
      }
      if (!a) {
        answer({ status: 401, message: 'Invalid user', data: { balance: 0 } });
        return;
      }
      if (cfg.refuseBetween && st.phase !== 'betting') {
        answer({ status: 400, message: 'Betting is closed', data: { balance: a.balance } });
        return;
      }
      if (total > a.balance) {
        answer({ status: 400, message: 'Insufficient Balance', data: { balance: a.balance } });
        return;
      }
      a.balance -= total;
      if (total > 0) {
        // A second message of the round adds to the first.
        const before = st.roundBets.get(email);
        const merged = { ...bet };
        if (before) for (const k of ALL_KEYS) merged[k] = (Number(before[k]) || 0) + (Number(bet[k]) || 0);
        st.roundBets.set(email, merged);
      }
      answer({ status: 200, message: total > 0 ? 'Bet Placed Successfully' : 'No Bet Placed', data: { balance: a.balance } });
    });
  });

  // ---- HTTP: the player's win and its collection (form playerId, game_id)
  // Only Andar Bahar's (game_id 3); the other games' routes answer theirs.
  app.post('/user/Winamount', (req, res, next) => {
    if (String((req.body || {}).game_id) !== '3') return next();
    const email = String((req.body || {}).playerId || '');
    st.winRequests.push(email);
    const reply = () => {
      if (cfg.winStatus !== 200) return res.json({ status: cfg.winStatus, message: 'failed', data: { Winamount: 0 } });
      if (cfg.winRaw === 'missing') return res.json({ status: 200, message: 'success', data: {} });
      const Winamount = cfg.winRaw !== undefined ? cfg.winRaw : st.wins.get(email) || 0;
      res.json({ status: 200, message: 'success', data: { Winamount } });
    };
    if (cfg.holdWin) held.push(reply);
    else if (cfg.winDelayMs > 0) setTimeout(reply, cfg.winDelayMs);
    else reply();
  });
  app.post('/user/DeletePreviousWinamount', (req, res, next) => {
    if (String((req.body || {}).game_id) !== '3') return next();
    const email = String((req.body || {}).playerId || '');
    const win = st.wins.get(email) || 0;
    const a = account(email);
    if (a && !cfg.bookAtResult) a.balance += win;
    st.wins.delete(email);
    st.deletes.push({ email, win });
    res.json({ status: 200, message: 'Win amount cleared' });
  });

  // ---- controls for tests
  const ok = (res, extra) => res.json({ ok: true, round: st.round, ...(extra || {}) });
  app.get('/andartest/state', (req, res) => res.json({
    round: st.round, phase: st.phase, secondsLeft: secondsLeft(), bets: st.bets, wins: Object.fromEntries(st.wins),
    winRequests: st.winRequests, deletes: st.deletes, results: st.results, winAmountSent: st.winAmountSent,
    replies: st.replies, heldBets: heldBets.length, joins: st.joins,
  }));
  app.post('/andartest/reset', (req, res) => { reset(); cfg.auto = false; ok(res); });
  // {auto, betting, draw, result, botsAt, gametimer, round, winDelayMs, winStatus, holdWin,
  //  bookAtResult, refuseBetween, holdBets, winRaw}; winRaw: the win reply's Winamount exactly as
  //  given (any JSON, "missing" leaves it out; null back to the real win)
  app.post('/andartest/config', (req, res) => {
    const b = req.body || {};
    for (const k of ['betting', 'draw', 'result', 'botsAt', 'gametimer', 'winDelayMs', 'winStatus', 'holdWin',
      'bookAtResult', 'refuseBetween', 'holdBets'])
      if (b[k] !== undefined) cfg[k] = b[k];
    if ('winRaw' in b) cfg.winRaw = b.winRaw === null ? undefined : b.winRaw;
    if (b.round !== undefined) st.round = b.round;
    if (b.auto !== undefined) {
      const was = cfg.auto;
      cfg.auto = !!b.auto;
      if (timer) clearTimeout(timer);
      timer = null;
      if (cfg.auto && !was) runRound();
    }
    ok(res);
  });
  // The next result as given: {win_andhar_bahar, Andar_Card_List, Bahar_Card_List, winNo?}.
  app.post('/andartest/fix', (req, res) => {
    const b = req.body || {};
    st.fixed = { winNo: b.winNo !== undefined ? b.winNo : 0, win_andhar_bahar: b.win_andhar_bahar || 0,
      andar: b.Andar_Card_List || [], bahar: b.Bahar_Card_List || [] };
    ok(res);
  });
  // The next replies to "OnBetsPlaced": [{status, message}] or [{silent: true}].
  app.post('/andartest/refuse', (req, res) => { st.refuse.push(...((req.body || {}).replies || [])); ok(res); });
  app.post('/andartest/start', (req, res) => { startRound(); ok(res); });
  app.post('/andartest/bots', (req, res) => { botsData((req.body || {}).botsBets); ok(res); });
  app.post('/andartest/timeup', (req, res) => { timeUp(); ok(res); });
  app.post('/andartest/result', (req, res) => { result(); ok(res); });
  // The win replies held back since holdWin was set, answered now.
  app.post('/andartest/release', (req, res) => {
    const now = held;
    held = [];
    now.forEach((reply) => reply());
    ok(res, { released: now.length });
  });
  // The bet replies held back since holdBets was set, sent now in their order.
  app.post('/andartest/releasebets', (req, res) => {
    const now = heldBets;
    heldBets = [];
    now.forEach((reply) => reply());
    ok(res, { released: now.length });
  });
  app.post('/andartest/winamount', (req, res) => { winAmounts(); ok(res); });
  // A win waiting for a player, as a round they missed left it.
  app.post('/andartest/win', (req, res) => {
    const b = req.body || {};
    st.wins.set(String(b.email || ''), Number(b.amount) || 0);
    ok(res);
  });
};
