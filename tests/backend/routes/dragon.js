// Dragon vs Tiger rounds for room "2": the table's state at each join, betting opened and
// closed, the bots' replays and other players' chips, the two cards, each player's return
// and the history. The players' chips are their bets: each accepted chip is taken off the
// account at once and the round's return is credited with the result. A round's stakes
// belong to the account, so a player who leaves and comes back is still paid. Switches
// play what a real server may do: answer each chip (or not), hold the answer, stop taking
// chips before it announces the time-up, book the win at the result and tell it later.
'use strict';

const ROOM = 'game:2';
const STRIP = 10;        // results the table's strip shows
const GRID = 72;         // cells of the history grid
const SLOTS = 8;         // slot rows of the history panel
const RECORDED = 10;     // entries of each seat's recorded chip list in the scene
const BOT_SEATS = 6;
const CHIPS = new Set([10, 20, 25, 50, 100, 200, 500, 1000, 2000, 5000, 10000]);
const BOT_NAMES = ['Aarav', 'Bela', 'Chen', 'Divya', 'Emeka', 'Farah'];

const DEFAULTS = {
  bettingMs: 15000,    // OnTimerStart -> OnTimeUp (the table closes by itself after 16 s)
  resultMs: 1000,      // OnTimeUp -> OnWinNo
  playerWinMs: 2500,   // OnWinNo -> OnPlayerWin
  revealMs: 6000,      // OnWinNo -> OnWait (the table's reveal takes 5 s)
  waitMs: 3000,        // OnWait -> the next OnTimerStart
  botsMs: 1000,        // OnTimerStart -> OnBotsData
  othersMs: 2000,      // OnTimerStart -> other players' chips
  bots: true,
  others: true,
  replies: true,       // each chip answered to its sender: {status 200 | 400, message, data {balance}}
  holdReplyMs: 0,      // the answer held this long; the chip counts at once all the same
  closeEarlyMs: 0,     // chips refused this long before "OnTimeUp" comes
  bookAtResult: false, // the win credited at "OnWinNo" and told with "OnPlayerWin" later
  // {value?, in: ['join', 'answer', 'win']}: those replies carry `value` as it is given in
  // place of the real figure (the join's balance, the answer's balance, the notice's
  // winAmount), or leave the field out when there is no `value`. The books stay right.
  forge: null,
};

const rnd = (lo, hi) => lo + Math.floor(Math.random() * (hi - lo));  // [lo, hi)

// A reply's figure under `key`: the real one, or what the forge puts there instead.
const figure = (forge, where, key, real) => {
  if (!forge || !Array.isArray(forge.in) || !forge.in.includes(where)) return { [key]: real };
  return 'value' in forge ? { [key]: forge.value } : {};
};

module.exports = (ctx) => {
  let config;
  let fixed;     // results queued through the control channel
  let table;     // the room's state
  let timers;
  let held = [];              // answers on their way, kept apart from the round's timers
  const players = new Map();  // socket id -> {socket, playerId}

  const clearTimers = () => {
    for (const t of timers || []) clearTimeout(t);
    timers = [];
  };
  const later = (ms, fn) => timers.push(setTimeout(fn, ms));

  const newBots = () => BOT_NAMES.map((name, i) => ({
    name, left: 0, middle: 0, right: 0, balance: rnd(5000, 50000) + 0.25 * rnd(0, 4), win: 0, avatarNumber: i,
  }));

  const reset = () => {
    clearTimers();
    for (const t of held) clearTimeout(t);
    held = [];
    config = { ...DEFAULTS };
    fixed = [];
    table = {
      round: 0, phase: 'idle', running: false,
      previousWins: Array.from({ length: STRIP }, () => rnd(0, 3)),
      matrix: [], slots: [], bots: newBots(), randomWin: 0,
      chips: [], rejected: [], wins: [], replies: [],
      stakes: new Map(),  // playerId -> [Dragon, Tie, Tiger] of this round
      seen: new Set(),    // every playerId that joined, for the state's balances
    };
  };
  reset();

  // A restart: the round, its stakes and the wins still to tell live only in memory and are
  // gone; the links are cut, so the table waits for a join. The test's settings stay.
  ctx.onRestart(() => {
    clearTimers();
    for (const t of held) clearTimeout(t);
    held = [];
    players.clear();
    table = {
      ...table, round: 0, phase: 'idle', running: false, randomWin: 0, stakes: new Map(),
    };
  });

  const account = (p) => (ctx.accounts ? ctx.accounts.byEmail(p.playerId) : undefined);
  const balanceOf = (p) => {
    const a = account(p);
    return a ? Math.max(0, Number(a.balance) || 0) : 0;
  };

  const roundData = () => ({
    socketId: '', previousWins: table.previousWins, botsBetsDetails: table.bots, RandomWinAmount: table.randomWin,
  });

  // ---- the round cycle

  const startRound = () => {
    if (players.size === 0) {
      table.running = false;
      table.phase = 'idle';
      return;
    }
    table.round += 1;
    table.phase = 'betting';
    table.stakes = new Map();
    ctx.io.to(ROOM).emit('OnTimerStart', { round: table.round, timer: Math.round(config.bettingMs / 1000) });
    if (config.bots) later(config.botsMs, botsData);
    if (config.others) later(config.othersMs, otherPlayers);
    if (config.closeEarlyMs > 0) later(Math.max(0, config.bettingMs - config.closeEarlyMs), () => { table.phase = 'closing'; });
    later(config.bettingMs, timeUp);
  };

  const botsData = () => {
    if (table.phase !== 'betting') return;
    const online = Array.from({ length: rnd(1, 4) }, () => rnd(0, RECORDED));
    const bots = Array.from({ length: rnd(2, 7) }, () => ({ botIndex: rnd(0, BOT_SEATS), dataIndex: rnd(0, RECORDED) }));
    ctx.io.to(ROOM).emit('OnBotsData', { onlinePlayersBets: online, botsBets: bots });
  };

  // Two players who are not at this client's table bet a chip each.
  const otherPlayers = () => {
    if (table.phase !== 'betting') return;
    for (const [id, chip, spot] of [['900001', 100, rnd(0, 3)], ['900002', 50, rnd(0, 3)]]) {
      ctx.io.to(ROOM).emit('OnChipMove', { playerId: id, chip, spot, position: { x: 0, y: 0, z: 0 } });
    }
  };

  const timeUp = () => {
    table.phase = 'timeup';
    ctx.io.to(ROOM).emit('OnTimeUp', { round: table.round });
    later(config.resultMs, result);
  };

  const cardsFor = (spot) => {
    if (spot === 1) {
      const c = rnd(1, 14);
      return [c, c];
    }
    const low = rnd(1, 13);
    const high = rnd(low + 1, 14);
    return spot === 0 ? [high, low] : [low, high];
  };

  const result = () => {
    table.phase = 'result';
    const next = fixed.shift() || {};
    let winNo = Array.isArray(next.winNo) ? next.winNo : null;
    let spot = Number.isInteger(next.winningSpot) ? next.winningSpot : null;
    if (spot === null && winNo) spot = winNo[0] > winNo[1] ? 0 : winNo[0] === winNo[1] ? 1 : 2;
    if (spot === null) spot = rnd(0, 3);
    if (!winNo) winNo = cardsFor(spot);
    table.previousWins = [...table.previousWins.slice(1), spot];
    table.matrix = [...table.matrix, spot].slice(-GRID);
    table.slots = [...table.slots, { D: winNo[0], T: winNo[1] }].slice(-SLOTS);
    for (const b of table.bots) {
      b.win = [0, rnd(1, 20) * 50, -rnd(1, 20) * 50][rnd(0, 3)];
      b.balance = Math.max(0, b.balance + b.win);
    }
    table.randomWin = rnd(0, 40) * 100;
    const payload = { winNo, wins: [spot], previousWins: table.previousWins, winningSpot: spot, ...roundData() };
    ctx.io.to(ROOM).emit('OnWinNo', payload);
    settle(spot);
    later(config.revealMs, wait);
  };

  // What the round's chips bring back: the winning side twice, a tie nine times and half
  // of the Dragon and Tiger chips.
  const returnOf = ([d, x, t], spot) => {  // the stakes by spot: Dragon, Tie, Tiger
    if (spot === 0) return 2 * d;
    if (spot === 2) return 2 * t;
    return 9 * x + Math.floor(d / 2) + Math.floor(t / 2);
  };

  const credit = (playerId, winAmount) => {
    const a = ctx.accounts ? ctx.accounts.byEmail(playerId) : undefined;
    if (a) a.balance = Number(a.balance) + winAmount;
  };

  // The notice goes to the account's sockets at the table when it is sent, a new link's too.
  const tell = (playerId, winAmount) => {
    for (const p of players.values()) {
      if (p.playerId === playerId) p.socket.emit('OnPlayerWin', figure(config.forge, 'win', 'winAmount', winAmount));
    }
  };

  const settle = (spot) => {
    const round = table.round;
    for (const [playerId, stakes] of table.stakes) {
      if (stakes[0] + stakes[1] + stakes[2] === 0) continue;
      const winAmount = returnOf(stakes, spot);
      if (config.bookAtResult) credit(playerId, winAmount);
      later(config.playerWinMs, () => {
        if (!config.bookAtResult) credit(playerId, winAmount);
        table.wins.push({ playerId, round, winAmount });
        tell(playerId, winAmount);
      });
    }
    table.stakes = new Map();
  };

  const wait = () => {
    table.phase = 'wait';
    ctx.io.to(ROOM).emit('OnWait', { round: table.round });
    later(config.waitMs, startRound);
  };

  const ensureRunning = () => {
    if (table.running) return;
    table.running = true;
    later(config.waitMs, startRound);
  };

  // ---- the players

  // The sender's answer carries the balance as it stands when the chip is dealt with.
  const answer = (socket, p, status, message) => {
    if (!config.replies) return;
    const balance = p ? balanceOf(p) : 0;
    const reply = { status, message, data: figure(config.forge, 'answer', 'balance', balance) };
    const send = () => {
      table.replies.push({ status, balance });
      socket.emit('OnChipMove', reply);
    };
    if (config.holdReplyMs > 0) held.push(setTimeout(send, config.holdReplyMs));
    else send();
  };

  const leave = (socket) => {
    const p = players.get(socket.id);
    if (!p) return;
    players.delete(socket.id);
    socket.leave(ROOM);
  };

  ctx.onConnection((socket) => {
    socket.on('RegisterPlayer', (player) => {
      if (!player || String(player.gameId) !== '2') return;
      const p = players.get(socket.id) || { socket };
      p.playerId = String(player.playerId || '');
      players.set(socket.id, p);
      table.seen.add(p.playerId);
      socket.emit('OnCurrentTimer', {
        ...roundData(), gameState: table.phase === 'betting' ? 0 : 1, timer: 0,
        ...figure(config.forge, 'join', 'balance', String(balanceOf(p))),
      });
      ensureRunning();
    });

    socket.on('OnChipMove', (move) => {
      const p = players.get(socket.id);
      const m = move && typeof move === 'object' ? move : {};
      const chip = Number(m.chip);
      const spot = Number(m.spot);
      const a = p && account(p);
      let why = '';
      if (!p) why = 'not at the table';
      else if (table.phase !== 'betting') why = 'betting is closed';
      else if (!CHIPS.has(chip) || ![0, 1, 2].includes(spot)) why = 'no such chip or spot';
      else if (!a || String(m.playerId) !== String(a.id)) why = 'the chip names another player';
      else if (balanceOf(p) < chip) why = 'not enough points';
      if (why) {
        table.rejected.push({ playerId: m.playerId, chip: m.chip, spot: m.spot, why });
        ctx.log('dragon: chip refused:', why);
        answer(socket, p, 400, why);
        return;
      }
      a.balance = Number(a.balance) - chip;
      const stakes = table.stakes.get(p.playerId) || [0, 0, 0];
      stakes[spot] += chip;
      table.stakes.set(p.playerId, stakes);
      table.chips.push({ playerId: String(m.playerId), chip, spot, round: table.round });
      socket.to(ROOM).emit('OnChipMove', m);  // everyone at the table but the sender
      answer(socket, p, 200, 'chip accepted');
    });

    socket.on('OnHistoryRecord', () => {
      socket.emit('OnHistoryRecord', { matrixRecord: table.matrix, slotRecord: table.slots });
    });

    socket.on('onleaveRoom', () => leave(socket));
    socket.on('disconnect', () => leave(socket));
  });

  // ---- control channel for tests

  ctx.app.post('/dragontest/config', (req, res) => {
    for (const [k, v] of Object.entries(req.body || {})) if (k in DEFAULTS) config[k] = v;
    res.json({ config });
  });
  // Results of the next rounds, in order: {winningSpot} and/or {winNo: [dragon, tiger]}.
  ctx.app.post('/dragontest/next', (req, res) => {
    fixed.push(req.body || {});
    res.json({ queued: fixed.length });
  });
  // A new round at once, whatever the table was doing.
  ctx.app.post('/dragontest/start', (req, res) => {
    clearTimers();
    table.running = true;
    startRound();
    res.json({ round: table.round });
  });
  ctx.app.get('/dragontest/state', (req, res) => {
    res.json({
      round: table.round, phase: table.phase, chips: table.chips, rejected: table.rejected, wins: table.wins,
      replies: table.replies,
      players: [...players.values()].map((p) => ({
        id: p.socket.id, playerId: p.playerId, stakes: table.stakes.get(p.playerId) || [0, 0, 0], balance: balanceOf(p),
      })),
      balances: Object.fromEntries([...table.seen].map((id) => [id, balanceOf({ playerId: id })])),
    });
  });
  ctx.app.post('/dragontest/reset', (req, res) => {
    reset();
    res.json({ ok: true });
  });
};
