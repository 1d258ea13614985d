// Hostile replies on demand: a test stages, for one API path, what its next replies carry
// (raw text, or a reply nested thousands of levels deep), served before any other route
// answers that path.
'use strict';

module.exports = (ctx) => {
  const staged = new Map();  // "/auth/login" -> {body, times}

  // {path, body} or {path, deep: levels, status}; times (default 1) replies in a row;
  // httpStatus (default 200) is the reply's HTTP status.
  ctx.app.post('/hostiletest/stage', (req, res) => {
    const b = req.body || {};
    let text = String(b.body || '');
    if (b.deep) {
      const n = Number(b.deep);
      text = `{"status":${JSON.stringify(String(b.status || '200'))},"data":` + '['.repeat(n) + ']'.repeat(n) + '}';
    }
    staged.set(String(b.path || ''), { body: text, times: Number(b.times || 1), http: Number(b.httpStatus || 200) });
    res.json({ ok: true, bytes: text.length });
  });

  ctx.app.use((req, res, next) => {
    const s = staged.get(req.path);
    if (!s) return next();
    if (--s.times <= 0) staged.delete(req.path);
    res.status(s.http).type('application/json').send(s.body);
  });
};
