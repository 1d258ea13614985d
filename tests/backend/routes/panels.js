// The lobby panels' traffic: sign-up ("/auth/signUp"), password recovery (outside /api, at
// "/Backend_code/bexel/WebServices/forgotPassword"), profile update, rank list, safe locker,
// shop purchase with a fake payment page ("/payment/pay", outside /api), the diamond offer
// check and list. Accounts are lobby.js's (ctx.accounts). No reply carries a password;
// what arrived is recorded with its secrets left out. "/paneltest/..." drives the tests.
'use strict';

// Stands in for the password columns of the account row, as lobby.js does.
const PASSWORD_COLUMN = '$2b$10$testserver.passwordcolumn.notasecret';
// The one-time code the recovery accepts (it reaches the user outside the client).
const RECOVERY_OTP = '246810';

const DEFAULT_OFFERS = [
  { diamond_id: 1, buy_amt: '100', qty: 50, image: 'http://127.0.0.1/diamond/1.png' },
  { diamond_id: 2, buy_amt: '250', qty: 140, image: 'http://127.0.0.1/diamond/2.png' },
  { diamond_id: 3, buy_amt: '500', qty: 310, image: 'http://127.0.0.1/diamond/3.png' },
];

module.exports = (ctx) => {
  const app = ctx.app;

  let seen;     // path -> [body without secrets]
  let canned;   // path -> [reply, ...]: the next replies, as given (text is sent as text)
  let orders;   // order id -> {order_id, user_id, amount, paid, claimed}
  let offer;    // {open, message, offers}
  let extra;    // account id -> {safe, profileId, mobile}

  const reset = () => {
    seen = {};
    canned = {};
    orders = new Map();
    offer = { open: true, message: 'Offer available', offers: DEFAULT_OFFERS };
    extra = new Map();
  };
  reset();

  const accounts = () => ctx.accounts;
  const byId = (id) => (accounts() ? accounts().byId(String(id === undefined ? '' : id)) : undefined);
  const byEmail = (email) => (accounts() ? accounts().byEmail(String(email || '')) : undefined);
  const more = (a) => {
    if (!extra.has(a.id)) extra.set(a.id, { safe: 0, profileId: 0, mobile: '' });
    return extra.get(a.id);
  };
  const body = (req) => req.body || {};
  const SECRETS = ['password', 'otp', 'pin', 'c_password'];
  const record = (path, b) => {
    const clean = {};
    for (const [k, v] of Object.entries(b)) {
      if (SECRETS.includes(k)) clean['has_' + k] = Boolean(v);
      else clean[k] = v;
    }
    (seen[path] = seen[path] || []).push(clean);
  };
  // A canned reply when one is queued, else the built one.
  const answer = (path, res, build) => {
    const queue = canned[path];
    if (queue && queue.length) {
      const next = queue.shift();
      if (typeof next === 'string') return void res.type('text').send(next);
      return void res.json(next);
    }
    res.json(build());
  };
  const envelope = (status, message, data) => ({ response: { status, message, data } });
  const whole = (v) => {
    const t = String(v === undefined || v === null ? '' : v).trim();
    return /^[+-]?\d+$/.test(t) ? Number(t) : NaN;
  };

  // JSON {username, email, password, phone, language, refer_id, device_id}.
  app.post('/auth/signUp', (req, res) => {
    const b = body(req);
    record('signUp', b);
    answer('signUp', res, () => {
      const mobile = String(b.email || '');
      if (!/^\d{10}$/.test(mobile)) return envelope(false, 'Invalid mobile number', null);
      if (!b.password) return envelope(false, 'Password required', null);
      if (byEmail('VQ' + mobile)) return envelope(false, 'Mobile number already registered', null);
      const ids = accounts().all().map((a) => Number(a.id));
      const a = { id: Math.max(0, ...ids) + 1, loginId: mobile, password: String(b.password), pin: '0000', balance: 0,
                  name: String(b.username || mobile) };
      accounts().add(a);
      more(a).mobile = mobile;
      return envelope(true, 'Register Successfully', {
        id: a.id, username: a.name, email: mobile, phone: b.phone, password: PASSWORD_COLUMN,
        c_password: PASSWORD_COLUMN, current_password: PASSWORD_COLUMN, refer_id: b.refer_id, profile_id: 0,
        cash_balance: 0, safe_balance: 0, device_id: b.device_id,
      });
    });
  });

  // JSON {mobile_number, password, language, otp}; status 1 on success, 0 otherwise.
  ctx.root.post('/Backend_code/bexel/WebServices/forgotPassword', (req, res) => {
    const b = body(req);
    record('forgotPassword', b);
    answer('forgotPassword', res, () => {
      const a = byEmail('VQ' + String(b.mobile_number || ''));
      if (!a) return envelope(0, 'Mobile number not registered', []);
      if (String(b.otp || '') !== RECOVERY_OTP) return envelope(0, 'Invalid OTP', []);
      if (!b.password) return envelope(0, 'Password required', []);
      a.password = String(b.password);
      return envelope(1, 'Password changed successfully', {
        id: a.id, user_id: a.id, name: a.name, chip_balance: a.balance, profile_id: more(a).profileId,
        refer_id: '', mobile_number: a.loginId,
      });
    });
  });

  // JSON {user_id, name, language, profile_id}: a name when one is given, else the avatar.
  app.post('/user/updateProfile', (req, res) => {
    const b = body(req);
    record('updateProfile', b);
    answer('updateProfile', res, () => {
      const a = byId(b.user_id);
      if (!a) return envelope(false, 'User not found', null);
      if (b.name) a.name = String(b.name);
      else more(a).profileId = Number(b.profile_id) || 0;
      // The real server sends the whole row, password column included.
      return envelope(true, 'Profile Updated', { id: a.id, name: a.name, profile_id: more(a).profileId,
                                                 password: PASSWORD_COLUMN });
    });
  });

  // JSON {user_id}: every account by balance, highest first.
  app.post('/user/myRank', (req, res) => {
    const b = body(req);
    record('myRank', b);
    answer('myRank', res, () => {
      if (!byId(b.user_id)) return envelope(false, 'User not found', []);
      const rows = [...accounts().all()].sort((x, y) => Number(y.balance) - Number(x.balance))
        .map((a, i) => ({ rank: i + 1, username: a.name, chip_balance: String(a.balance) }));
      return envelope(true, 'Rank list', rows);
    });
  });

  // JSON {user_id, action: DEPOSITE|TAKE, amount}: chips between the balance and the safe.
  app.post('/user/safeLocker', (req, res) => {
    const b = body(req);
    record('safeLocker', b);
    answer('safeLocker', res, () => {
      const a = byId(b.user_id);
      if (!a) return envelope(false, 'User not found', null);
      const m = more(a);
      const amount = whole(b.amount);
      const balances = () => ({ chip_balance: Number(a.balance), safe_balance: m.safe });
      if (!(amount >= 0)) return envelope(false, 'Invalid amount', balances());
      if (b.action === 'DEPOSITE') {
        if (amount > Number(a.balance)) return envelope(false, 'Insufficient balance', balances());
        a.balance = Number(a.balance) - amount;
        m.safe += amount;
      } else if (b.action === 'TAKE') {
        if (amount > m.safe) return envelope(false, 'Insufficient safe balance', balances());
        a.balance = Number(a.balance) + amount;
        m.safe -= amount;
      } else {
        return envelope(false, 'Unknown action', balances());
      }
      return envelope(true, 'Safe updated', balances());
    });
  });

  // The payment page: GET records the order and shows a pay button; the form confirms it.
  ctx.root.get('/payment/pay', (req, res) => {
    const q = req.query || {};
    const order = String(q.order_id || '');
    record('payment', { user_id: q.user_id, amount: q.amount, order_id: order });
    if (order && !orders.has(order)) {
      orders.set(order, { order_id: order, user_id: String(q.user_id || ''), amount: whole(q.amount), paid: false,
                          claimed: false });
    }
    res.type('html').send(`<!doctype html><title>Pay</title><p>Order ${order}: ${q.amount} chips</p>` +
      `<form method="post" action="/payment/confirm"><input type="hidden" name="order_id" value="${order}">` +
      '<button>Pay</button></form>');
  });
  ctx.root.post('/payment/confirm', (req, res) => {
    const o = orders.get(String(body(req).order_id || ''));
    if (!o) return void res.status(404).type('html').send('<p>No such order</p>');
    o.paid = true;
    res.type('html').send('<p>Payment complete. You may close this page.</p>');
  });

  // JSON {user_id, chip_amount, order_id}: credits what was paid on the page for that order,
  // whatever chip_amount says.
  app.post('/user/shop', (req, res) => {
    const b = body(req);
    record('shop', b);
    answer('shop', res, () => {
      const a = byId(b.user_id);
      if (!a) return envelope(false, 'User not found', null);
      const o = orders.get(String(b.order_id || ''));
      const total = () => ({ user_id: a.id, total_chip_balance: Number(a.balance) });
      if (!o || o.user_id !== String(a.id) || !o.paid || o.claimed || !(o.amount > 0)) {
        return envelope(false, 'No payment received for this order', total());
      }
      o.claimed = true;
      a.balance = Number(a.balance) + o.amount;
      return envelope(true, `Purchase complete: ${o.amount} chips added`, total());
    });
  });

  // JSON {user_id, diamond_id, free_fire_id}: the offer check (also the add-diamond request).
  app.post('/user/AddDiamond', (req, res) => {
    const b = body(req);
    record('AddDiamond', b);
    answer('AddDiamond', res, () => envelope(offer.open, offer.open ? offer.message : 'Offer closed', {}));
  });

  // JSON {user_id}: the offers.
  app.post('/user/DiamondOfferDatails', (req, res) => {
    const b = body(req);
    record('DiamondOfferDatails', b);
    answer('DiamondOfferDatails', res, () => envelope(true, 'Diamond offers', offer.offers));
  });

  // --- test controls ---
  app.get('/paneltest/state', (req, res) => {
    const safes = {};
    for (const [id, m] of extra) safes[id] = m.safe;
    res.json({ seen, orders: [...orders.values()], safes, offer });
  });
  app.post('/paneltest/reset', (req, res) => {
    reset();
    res.json({ ok: true });
  });
  // {path, reply}: the next reply of that route ("signUp", "safeLocker", ...), exactly as given.
  app.post('/paneltest/canned', (req, res) => {
    const b = body(req);
    (canned[String(b.path)] = canned[String(b.path)] || []).push(b.reply);
    res.json({ ok: true });
  });
  // {open?, message?, offers?}
  app.post('/paneltest/offer', (req, res) => {
    const b = body(req);
    if (b.open !== undefined) offer.open = Boolean(b.open);
    if (b.message !== undefined) offer.message = String(b.message);
    if (b.offers !== undefined) offer.offers = b.offers;
    res.json({ ok: true, offer });
  });
  // {order_id}: as the page's pay button does.
  app.post('/paneltest/pay', (req, res) => {
    const o = orders.get(String(body(req).order_id || ''));
    if (!o) return void res.status(404).json({ ok: false });
    o.paid = true;
    res.json({ ok: true });
  });
  // {user_id, safe}: the safe's balance, as given.
  app.post('/paneltest/safe', (req, res) => {
    const b = body(req);
    const a = byId(b.user_id);
    if (!a) return void res.status(404).json({ ok: false });
    more(a).safe = Number(b.safe);
    res.json({ ok: true });
  });
};
