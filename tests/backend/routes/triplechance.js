// Triple Chance rounds for room "6": the sync at the join, a betting phase, the time-up and
// a three-digit result, the bets' replies, the player's win and its collection, on the
// accounts of lobby.js. Rounds run by themselves once a player joins; tests fix the result,
// shorten the timings or step the rounds by hand through /api/tripletest/*.
'use strict';

const ROOM = 'game:6';
const PAYS = { single: 9, double: 90, triple: 900 };

module.exports = (ctx) => {
  // A server the tests start (--exit-with-stdin) steps its rounds only when asked to.
  const byItself = !(ctx.options && ctx.options.exitWithStdin);
  const defaults = () => ({
    auto: byItself,    // rounds follow one another by themselves
    betting: 25,       // seconds of betting (above 10, so the client's cut-off falls inside)
    resultDelay: 1.5,  // seconds from the end of betting to the result (the client shows 0 by then)
    gap: 15,           // seconds from the result to the next round: the wheels (8.3 s) and the win blink (5 s)
    // What a real server may also do:
    winAt: 'take',     // 'result': the win is booked into the balance at the result, not at the take
    winDelay: 0,       // seconds the win request's reply is held (the win is announced later)
    closedBetween: false,  // a bet between a result and the next round is refused with 400
    holdReply: 0,      // seconds a bet's reply is held, or true: until released; the bet is applied at once
    onePerRound: false,  // a second bet of an account in a round is answered 222, with the balance
  });
  let config;
  let round;           // RoundCount of the current round
  let phase;           // 'idle' | 'betting' | 'result'
  let bettingEnds;     // ms timestamp
  let history;         // {single, double, triple}: oldest first
  let fixed;           // the next result's triple number, or null
  let betsByRound;     // round -> playerId -> {single{}, double{}, triple{}, points}
  let lastBets;        // playerId -> the last accepted record
  let wins;            // playerId -> pending win
  let booked;          // playerId -> the part of the pending win already in the balance
  let replyMode;       // null | {status, message} | {silent: true} | {lose: true}
  let replyData;       // undefined, or the data every bet reply carries instead of {balance}
  let deleteMode;      // null | {status, message}
  let held;            // bet replies held until released
  let seen;            // what arrived, for tests
  let timers = [];

  const clearTimers = () => {
    for (const t of timers) clearTimeout(t);
    timers = [];
  };
  // A round timer goes with the round; a held reply (kept) goes out whatever the rounds do.
  const later = (seconds, fn, kept) => {
    const t = setTimeout(fn, Math.max(0, seconds * 1000));
    if (t.unref) t.unref();
    if (!kept) timers.push(t);
  };
  const reset = () => {
    clearTimers();
    config = defaults();
    round = 40;
    phase = 'idle';
    bettingEnds = 0;
    history = { single: [3, 8, 1, 6, 2, 9], double: [13, 58, 41, 76, 2, 89], triple: [213, 458, 741, 76, 902, 389] };
    fixed = null;
    betsByRound = new Map();
    lastBets = new Map();
    wins = new Map();
    booked = new Map();
    replyMode = null;
    replyData = undefined;
    deleteMode = null;
    held = [];
    seen = { bets: [], winRequests: [], deletes: [], previous: [] };
  };
  reset();

  const emitRoom = (event, data) => ctx.io.to(ROOM).emit(event, data);
  const secondsLeft = () => (phase === 'betting' ? Math.max(0, Math.ceil((bettingEnds - Date.now()) / 1000)) : 0);

  const startRound = (seconds) => {
    clearTimers();
    round += 1;
    phase = 'betting';
    const betting = seconds || config.betting;
    bettingEnds = Date.now() + betting * 1000;
    emitRoom('OnTimerStart', { result: betting });
    ctx.log(`triplechance: round ${round}, ${betting} s of betting`);
    if (config.auto) later(betting, () => endRound());
  };

  const settle = (single, dbl, triple) => {
    const placed = betsByRound.get(round) || new Map();
    for (const [playerId, b] of placed) {
      const win = (b.single[single] || 0) * PAYS.single + (b.double[dbl] || 0) * PAYS.double +
                  (b.triple[triple] || 0) * PAYS.triple;
      if (win <= 0) continue;
      wins.set(playerId, (wins.get(playerId) || 0) + win);
      const account = config.winAt === 'result' && ctx.accounts && ctx.accounts.byEmail(playerId);
      if (!account) continue;
      account.balance = Number(account.balance) + win;
      booked.set(playerId, (booked.get(playerId) || 0) + win);
    }
  };

  const endRound = () => {
    clearTimers();
    phase = 'result';
    emitRoom('OnTimeUp', { RoundCount: round });
    const triple = fixed !== null ? fixed : Math.floor(Math.random() * 1000);
    fixed = null;
    const single = triple % 10;
    const dbl = triple % 100;
    const send = () => {
      settle(single, dbl, triple);
      history.single.push(single);
      history.double.push(dbl);
      history.triple.push(triple);
      for (const k of Object.keys(history)) while (history[k].length > 10) history[k].shift();
      emitRoom('OnWinNo', {
        winSingleNo: single, winDoubleNo: dbl, winTripleNo: triple,
        previousWins: history.single, previousWinsDouble: history.double, previousWinsTriple: history.triple,
        RoundCount: round, playerId: '', winningSpot: 0, winPoint: 0,
      });
      ctx.log(`triplechance: round ${round} result ${triple}`);
      if (config.auto) later(config.gap, () => startRound());
    };
    if (config.auto) later(config.resultDelay, send);
    else send();
  };

  const toMap = (numbers, values, max) => {
    const out = {};
    if (!Array.isArray(numbers) || !Array.isArray(values) || numbers.length !== values.length) return null;
    for (let i = 0; i < numbers.length; i += 1) {
      const n = numbers[i];
      const v = values[i];
      if (!Number.isInteger(n) || n < 0 || n > max || !Number.isInteger(v) || v <= 0) return null;
      out[n] = (out[n] || 0) + v;
    }
    return out;
  };
  const sum = (m) => Object.values(m).reduce((a, b) => a + b, 0);

  const onBets = (socket, data) => {
    seen.bets.push({ round, phase, data: data === undefined ? null : data });
    const b = data && typeof data === 'object' ? data : {};
    const account = ctx.accounts && ctx.accounts.byEmail(b.playerId);
    // A held reply carries the balance of the moment it goes out.
    const reply = (status, message) => {
      const send = () => {
        const balance = account ? { balance: account.balance } : {};
        const carries = status === 200 || status === 400 || status === 222;
        const data = replyData !== undefined ? replyData : carries ? balance : {};
        socket.emit('OnBetsPlaced', { status, message, data });
      };
      if (replyMode && replyMode.lose) return;  // booked, and its reply lost on the way
      if (config.holdReply === true) held.push(send);
      else if (config.holdReply > 0) later(config.holdReply, send, true);
      else send();
    };
    if (replyMode && replyMode.silent) return;
    if (replyMode && !replyMode.lose) {
      reply(replyMode.status, replyMode.message || '');
      return;
    }
    if (!account) {
      socket.emit('OnBetsPlaced', { status: 404, message: 'User not found', data: {} });
      return;
    }
    const single = toMap(b.single, b.singleVal, 9);
    const dbl = toMap(b.doubleNo, b.doubleVal, 99);
    const triple = toMap(b.triple, b.tripleVal, 999);
    const points = single && dbl && triple ? sum(single) + sum(dbl) + sum(triple) : -1;
    if (points <= 0 || points !== b.points) {
      reply(401, 'Bets do not add up');
      return;
    }
    // A bet after the result counts for the next round, unless the server closes betting
    // until then; before the result, betting is closed.
    if (phase === 'idle' || (phase === 'betting' && Date.now() > bettingEnds) ||
        (phase === 'result' && config.closedBetween)) {
      reply(400, 'Betting is closed');
      return;
    }
    const forRound = phase === 'result' ? round + 1 : round;
    if (config.onePerRound && betsByRound.has(forRound) && betsByRound.get(forRound).has(b.playerId)) {
      reply(222, 'Bets already accepted');
      return;
    }
    if (Number(account.balance) < points) {
      reply(400, 'Not enough balance');
      return;
    }
    account.balance = Number(account.balance) - points;
    if (!betsByRound.has(forRound)) betsByRound.set(forRound, new Map());
    const placed = betsByRound.get(forRound);
    const mine = placed.get(b.playerId) || { single: {}, double: {}, triple: {}, points: 0 };
    for (const [k, v] of Object.entries(single)) mine.single[k] = (mine.single[k] || 0) + v;
    for (const [k, v] of Object.entries(dbl)) mine.double[k] = (mine.double[k] || 0) + v;
    for (const [k, v] of Object.entries(triple)) mine.triple[k] = (mine.triple[k] || 0) + v;
    mine.points += points;
    placed.set(b.playerId, mine);
    lastBets.set(b.playerId, b);
    reply(200, 'Bets placed');
  };

  // A restart forgets what lives only in memory: the round under way and its timers, the bets,
  // the wins waiting and the held replies. The accounts, the round count and the last records
  // are the database's and stay; the room waits for a join (or a test) to start a round.
  ctx.onRestart(() => {
    clearTimers();
    phase = 'idle';
    bettingEnds = 0;
    fixed = null;
    betsByRound = new Map();
    wins = new Map();
    booked = new Map();
    held = [];
  });

  ctx.onConnection((socket) => {
    socket.on('RegisterPlayer', (player) => {
      if (!player || String(player.gameId) !== '6') return;
      socket.emit('OnCurrentTimer', {
        gametimer: secondsLeft(),
        previousWins: history.single,
        previousWinsDouble: history.double,
        previousWinsTriple: history.triple,
        RoundCount: round,
      });
      if (config.auto && phase === 'idle') startRound();
    });
    socket.on('OnBetsPlaced', (data) => {
      const p = ctx.state.players.get(socket.id);
      if (!p || String(p.gameId) !== '6') return;  // another room's bet
      onBets(socket, data);
    });
  });

  ctx.app.post('/user/Winamount', (req, res, next) => {
    const b = req.body || {};
    if (String(b.game_id) !== '6') return next();
    seen.winRequests.push(String(b.playerId || ''));
    if (!ctx.accounts || !ctx.accounts.byEmail(b.playerId)) return res.json({ status: 404, message: 'User not found' });
    const answer = () => res.json({ status: 200, message: 'win', data: { Winamount: wins.get(String(b.playerId)) || 0 } });
    if (config.winDelay > 0) return void later(config.winDelay, answer, true);
    return answer();
  });

  ctx.app.post('/user/DeletePreviousWinamount', (req, res, next) => {
    const b = req.body || {};
    if (String(b.game_id) !== '6') return next();
    seen.deletes.push(String(b.playerId || ''));
    if (deleteMode) return res.json({ status: deleteMode.status, message: deleteMode.message || '' });
    const account = ctx.accounts && ctx.accounts.byEmail(b.playerId);
    if (!account) return res.json({ status: 404, message: 'User not found' });
    // A win booked at the result is in the balance already.
    const id = String(b.playerId);
    account.balance = Number(account.balance) + (wins.get(id) || 0) - (booked.get(id) || 0);
    wins.delete(id);
    booked.delete(id);
    return res.json({ status: 200, message: 'deleted' });
  });

  ctx.app.post('/user/triplechance', (req, res) => {
    const id = String((req.body || {}).playerId || '');
    seen.previous.push(id);
    const last = lastBets.get(id);
    if (!last) return res.json({ status: 404, message: 'No bets' });
    return res.json({ status: 200, message: 'previous', data: last });
  });

  // ---- test controls
  ctx.app.get('/tripletest/state', (req, res) => res.json({
    round, phase, secondsLeft: secondsLeft(), config, history, fixed,
    bets: Object.fromEntries([...betsByRound].map(([r, m]) => [r, Object.fromEntries(m)])),
    wins: Object.fromEntries(wins), booked: Object.fromEntries(booked), seen,
  }));
  ctx.app.get('/tripletest/balance', (req, res) => {
    const a = ctx.accounts && ctx.accounts.byEmail(req.query.playerId);
    res.json({ balance: a ? Number(a.balance) : null });
  });
  // {auto?, betting?, resultDelay?, gap?, winAt?, winDelay?, closedBetween?, holdReply?, onePerRound?, round?}:
  // a manual room stops its running round's timers.
  ctx.app.post('/tripletest/config', (req, res) => {
    const b = req.body || {};
    const keys = ['auto', 'betting', 'resultDelay', 'gap', 'winAt', 'winDelay', 'closedBetween', 'holdReply',
      'onePerRound'];
    for (const k of keys) if (b[k] !== undefined) config[k] = b[k];
    if (Number.isInteger(b.round)) round = b.round;
    if (!config.auto) clearTimers();
    res.json({ ok: true, config, round });
  });
  ctx.app.post('/tripletest/result', (req, res) => {
    const t = (req.body || {}).triple;
    fixed = Number.isInteger(t) && t >= 0 && t <= 999 ? t : null;
    res.json({ ok: fixed !== null, fixed });
  });
  ctx.app.post('/tripletest/start', (req, res) => {
    startRound((req.body || {}).seconds);
    res.json({ ok: true, round });
  });
  ctx.app.post('/tripletest/end', (req, res) => {
    if (Number.isInteger((req.body || {}).triple)) fixed = req.body.triple;
    endRound();
    res.json({ ok: true, round });
  });
  ctx.app.post('/tripletest/win', (req, res) => {
    const b = req.body || {};
    wins.set(String(b.playerId || ''), Number(b.amount) || 0);
    res.json({ ok: true });
  });
  // {status, message} answers every bet so; {silent: true} answers none; {lose: true} books
  // every bet and answers none; {data} (any JSON) is what the replies carry as their data;
  // {} back to normal.
  ctx.app.post('/tripletest/reply', (req, res) => {
    const b = req.body || {};
    replyMode = b.silent ? { silent: true } : b.lose ? { lose: true }
      : Number.isInteger(b.status) ? { status: b.status, message: b.message } : null;
    replyData = Object.prototype.hasOwnProperty.call(b, 'data') ? b.data : undefined;
    res.json({ ok: true, replyMode });
  });
  // The held bet replies go out now, each with the balance of its moment.
  ctx.app.post('/tripletest/release', (req, res) => {
    const out = held;
    held = [];
    for (const send of out) send();
    res.json({ ok: true, released: out.length });
  });
  ctx.app.post('/tripletest/delete', (req, res) => {
    const b = req.body || {};
    deleteMode = Number.isInteger(b.status) ? { status: b.status, message: b.message } : null;
    res.json({ ok: true, deleteMode });
  });
  ctx.app.post('/tripletest/reset', (req, res) => {
    reset();
    res.json({ ok: true });
  });
};
