// The two HTTP games: Bingo ("/user/bingo...") and Joker Bonus ("/user/joker..."), played
// against the accounts of lobby.js. Bingo draws five distinct numbers of 1 to 25 and the
// sixth slot's picture, pays the stakes of tickets with a line and keeps the pending win
// until it is doubled away or taken. Joker deals each hand from its own shuffled deck (no
// card twice in a hand), answers the double-up card and checks every balance a client
// states at its take against what the hand's cards can pay. "/bingojokertest/..." lets a
// test fix draws, can replies, hold them open or send them late (the request applied at
// once, as a slow link does), and read what arrived.
'use strict';

// The tickets of the client's "Bingo" scene: ticket t, cell i (row order) holds this number.
const STEPS = [7, 3, 11, 17, 13, 19];
const TICKETS = STEPS.map((step, t) => [...Array(25)].map((_, i) => ((i * step + 4 * t) % 25) + 1));
const LINE_PAYS = 5;  // times the ticket's stake, for a ticket with at least one line

// The payout rows of the client's table, per point of the bet.
const ROWS = {
  'Royal Flush': 1000, 'Straight Flush': 500, '4 of a Kind': 150, 'Full House': 100, Flush: 10,
  Straight: 7, '3 of a Kind': 5, '2 Pairs': 3, 'Jackes Better': 2,
};

// Three marked cells in a row, a column or either diagonal.
function hasLine(ticket, drawn) {
  const m = (r, c) => r >= 0 && r < 5 && c >= 0 && c < 5 && drawn.includes(ticket[5 * r + c]);
  for (let r = 0; r < 5; r++)
    for (let c = 0; c < 5; c++)
      for (const [dr, dc] of [[0, 1], [1, 0], [1, 1], [1, -1]])
        if (m(r, c) && m(r + dr, c + dc) && m(r + 2 * dr, c + 2 * dc)) return true;
  return false;
}

// The table's hand rules: [rank 0..12, suit 0..3] cards, the row label or null.
function evaluate(cards) {
  const h = cards.slice().sort((a, b) => a[0] - b[0]);
  const ranks = h.map((c) => c[0]);
  const steps = ranks.slice(1).filter((r, i) => r === ranks[i] + 1).length;
  if (h.every((c) => c[1] === h[0][1])) {
    if (steps === 4) return ranks[0] === 8 ? 'Royal Flush' : 'Straight Flush';
    return 'Flush';
  }
  const counts = new Map();
  for (const r of ranks) counts.set(r, (counts.get(r) || 0) + 1);
  const repeats = [...counts.entries()].filter(([, n]) => n > 1);
  const has = (n) => repeats.some(([, k]) => k === n);
  if (repeats.length === 2 && has(3) && has(2)) return 'Full House';
  if (has(3)) return '3 of a Kind';
  if (repeats.length === 2) return '2 Pairs';
  if (has(4)) return '4 of a Kind';
  if (repeats.length === 1 && repeats[0][0] >= 9) return 'Jackes Better';
  if (steps === 4) return 'Straight';
  return null;
}

// The most the hand can pay: the first deal alone, or any cards kept from it with the
// first of the second deal after them, doubled by every mystery card a guess could win.
function maxPay(hand) {
  const pay = (cards) => (evaluate(cards) ? ROWS[evaluate(cards)] * hand.bet : 0);
  let best = pay(hand.first);
  if (hand.second) {
    for (let mask = 0; mask < 32; mask++) {
      const kept = hand.first.filter((_, i) => mask & (1 << i));
      best = Math.max(best, pay(kept.concat(hand.second.slice(0, 5 - kept.length))));
    }
  }
  for (const card of hand.mystery) if (card[0] !== 5) best *= 2;  // a Seven loses both guesses
  return best;
}

function shuffled() {
  const deck = [];
  for (let s = 0; s < 4; s++) for (let r = 0; r < 13; r++) deck.push([r, s]);
  for (let i = deck.length - 1; i > 0; i--) {
    const j = Math.floor(Math.random() * (i + 1));
    [deck[i], deck[j]] = [deck[j], deck[i]];
  }
  return deck;
}

module.exports = (ctx) => {
  const app = ctx.app;
  let bingo;   // email -> pending win
  let joker;   // email -> {bet, deck, first, second, mystery: [cards], open}
  let fixed;   // queued draws for tests
  let canned;  // path -> [{status, body}] next replies as given
  let silent;  // paths that never answer
  let late;    // path -> ms: the request is served at once, its reply sent that much later
  let seen;    // [{path, fields, body}]

  const reset = () => {
    bingo = new Map();
    joker = new Map();
    fixed = { bingo: [], bingoDouble: [], deals: [], doubleUps: [] };
    canned = new Map();
    silent = new Set();
    late = new Map();
    seen = [];
  };
  reset();
  // A restart forgets what only memory held: Bingo's pending wins and Joker's open hands.
  // The test's controls (fixed draws, canned replies) are the test's, not the server's.
  ctx.onRestart(() => {
    bingo = new Map();
    joker = new Map();
  });

  const account = (email) => (ctx.accounts ? ctx.accounts.byEmail(email) : undefined);
  const whole = (v) => (/^\d+$/.test(String(v)) ? Number(v) : NaN);

  // Records the request and answers it from the test's queue when one waits; true when done.
  const intercept = (path, req, res) => {
    const body = req.body || {};
    seen.push({ path, fields: Object.keys(body), body });
    if (silent.has(path)) {
      req.on('close', () => {});
      return true;
    }
    const queue = canned.get(path);
    if (queue && queue.length) {
      const { status, body: reply } = queue.shift();
      res.status(status || 200);
      if (typeof reply === 'string') res.type('html').send(reply);
      else res.json(reply);
      return true;
    }
    return false;
  };

  // res.json ends in res.send, so holding send holds every reply; a client that gave up
  // has closed the link by then and the reply goes nowhere.
  const sendLate = (req, res, ms) => {
    const send = res.send.bind(res);
    res.send = (...args) => {
      setTimeout(() => { if (!req.socket.destroyed) send(...args); }, ms);
      return res;
    };
  };

  const game = (path, handler) => app.post(path, (req, res) => {
    if (late.has(path)) sendLate(req, res, late.get(path));
    if (!intercept(path, req, res)) handler(req.body || {}, res);
  });

  // ---- Bingo ---------------------------------------------------------------

  game('/user/bingoBetsPlaced', (b, res) => {
    const a = account(b.email);
    if (!a) return res.json({ status: 404, message: 'player not found' });
    const m = /^\[(\d+(?:,\d+){5})\]$/.exec(String(b.target_bet || ''));
    if (!m) return res.json({ status: 400, message: 'Bad stakes' });
    const stakes = m[1].split(',').map(Number);
    const total = stakes.reduce((s, x) => s + x, 0);
    if (total < 1) return res.json({ status: 400, message: 'Please place a stake' });
    if ((bingo.get(b.email) || 0) > 0) return res.json({ status: 400, message: 'Take the win first' });
    if (total > Number(a.balance)) return res.json({ status: 400, message: 'Insufficient balance' });
    a.balance = Number(a.balance) - total;
    let draw = fixed.bingo.shift();
    if (!draw) {
      const pool = [...Array(25)].map((_, i) => i + 1);
      draw = [];
      for (let k = 0; k < 5; k++) draw.push(pool.splice(Math.floor(Math.random() * pool.length), 1)[0]);
      draw.push(1 + Math.floor(Math.random() * 2));
    }
    const numbers = draw.slice(0, 5);
    const win = stakes.reduce((s, x, t) => s + (x > 0 && hasLine(TICKETS[t], numbers) ? x * LINE_PAYS : 0), 0);
    bingo.set(b.email, win);
    res.json({ status: 200, message: 'Bets placed', data: { win_amount: win, bingo: draw, point: a.balance } });
  });

  game('/user/bingoDoubleUp', (b, res) => {
    const pending = bingo.get(b.email) || 0;
    const choice = String(b.choice || '').toLowerCase();
    if (!account(b.email) || pending <= 0 || (choice !== 'big' && choice !== 'small'))
      return res.status(400).json({ message: 'Nothing to double' });
    // Pictures 0 to 12 are Ace to King: big is 8 or more, small 6 or less, a 7 loses both.
    const n = fixed.bingoDouble.length ? fixed.bingoDouble.shift() : Math.floor(Math.random() * 13);
    const value = n + 1;
    const right = choice === 'big' ? value >= 8 : value <= 6;
    const win = right ? pending * 2 : 0;
    bingo.set(b.email, win);
    res.json({ message: right ? 'You won' : 'You lost', data: { double_up_number: n, win_amount: win } });
  });

  game('/user/bingoTakeAmount', (b, res) => {
    const a = account(b.email);
    if (!a) return res.status(404).json({ message: 'player not found' });
    a.balance = Number(a.balance) + (bingo.get(b.email) || 0);
    bingo.set(b.email, 0);
    res.json({ point: a.balance });
  });

  game('/user/bingoGetBalance', (b, res) => {
    const a = account(b.email || b.playerid);
    if (!a) return res.status(404).json({ message: 'player not found' });
    res.json({ balance: a.balance });
  });

  // ---- Joker Bonus ---------------------------------------------------------

  const deal = (hand) => {
    const cards = fixed.deals.length ? fixed.deals.shift() : hand.deck.slice(0, 5);
    hand.deck = hand.deck.filter((c) => !cards.some((d) => d[0] === c[0] && d[1] === c[1]));
    return cards;
  };

  game('/user/jokerBetPlaced', (b, res) => {
    const a = account(b.playerid);
    if (!a) return res.json({ status: 404, message: 'player not found' });
    const bet = whole(b.bet_amount);
    if (!(bet >= 1)) return res.json({ status: 400, message: 'Bad bet' });
    let hand = joker.get(b.playerid);
    // A hand that had both deals, or another bet, is a new hand: the last one was left
    // untaken (the client went away), and its win is gone with it.
    if (!hand || !hand.open || hand.second || bet !== hand.bet) {
      if (bet > Number(a.balance)) return res.json({ status: 400, message: 'Insufficient balance' });
      a.balance = Number(a.balance) - bet;
      hand = { bet, deck: shuffled(), first: null, second: null, mystery: [], open: true };
      joker.set(b.playerid, hand);
      hand.first = deal(hand);
      return res.json({ status: 200, message: 'First deal', data: { cards: hand.first } });
    }
    hand.second = deal(hand);
    res.json({ status: 200, message: 'Second deal', data: { cards: hand.second } });
  });

  game('/user/jokerDoubleUp', (b, res) => {
    const hand = joker.get(b.playerId);
    if (!hand || !hand.open || maxPay(hand) <= 0) return res.json({ status: 'failed', message: 'No win to double' });
    const card = fixed.doubleUps.length ? fixed.doubleUps.shift() : shuffled()[0];
    hand.mystery.push(card);
    res.json({ status: 'success', message: 'Mystery card', data: { doubleUp_card: card } });
  });

  // The client states its balance after the hand; it may claim no more than the server's
  // balance and what the hand's cards can pay.
  game('/user/jokerTakeAmount', (b, res) => {
    const a = account(b.playerId);
    if (!a) return res.json({ status: 404, message: 'player not found' });
    const claimed = /^\d+(\.\d+)?$/.test(String(b.updateBalance)) ? Number(b.updateBalance) : NaN;
    if (!Number.isFinite(claimed)) return res.json({ status: 400, message: 'Bad balance' });
    const hand = joker.get(b.playerId);
    const open = hand && hand.open;
    const bound = Number(a.balance) + (open ? maxPay(hand) : 0);
    if (claimed > bound + 1e-6) return res.json({ status: 400, message: 'Balance claim refused' });
    a.balance = claimed;
    if (open) hand.open = false;
    res.json({ status: 200, message: 'Balance updated' });
  });

  // ---- test controls -------------------------------------------------------

  app.get('/bingojokertest/state', (req, res) => {
    const hands = {};
    for (const [email, h] of joker) hands[email] = { bet: h.bet, first: h.first, second: h.second, mystery: h.mystery, open: h.open };
    res.json({ seen, bingo: Object.fromEntries(bingo), joker: hands });
  });
  // {bingo: [[n1..n5, selector], ...], bingoDouble: [n, ...], deals: [[[r,s] x5], ...], doubleUps: [[r,s], ...]}
  app.post('/bingojokertest/fix', (req, res) => {
    const b = req.body || {};
    for (const k of Object.keys(fixed)) if (Array.isArray(b[k])) fixed[k].push(...b[k]);
    res.json({ status: 200 });
  });
  // {path, status?, body}: the path's next reply exactly as given (a text goes as HTML).
  app.post('/bingojokertest/canned', (req, res) => {
    const b = req.body || {};
    if (!canned.has(b.path)) canned.set(b.path, []);
    canned.get(b.path).push({ status: b.status, body: b.body });
    res.json({ status: 200 });
  });
  // {path, on}: the path holds every request open without a reply.
  app.post('/bingojokertest/silent', (req, res) => {
    const b = req.body || {};
    if (b.on === false) silent.delete(b.path); else silent.add(b.path);
    res.json({ status: 200 });
  });
  // {path, ms}: the path's requests are served at once and answered ms later (0: at once).
  app.post('/bingojokertest/late', (req, res) => {
    const b = req.body || {};
    const ms = Number(b.ms) || 0;
    if (ms > 0) late.set(b.path, ms); else late.delete(b.path);
    res.json({ status: 200 });
  });
  app.post('/bingojokertest/reset', (req, res) => {
    reset();
    res.json({ status: 200 });
  });
};
