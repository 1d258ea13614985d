// A server that answers with a redirect: the HTTP layer's tests send a login-like body
// to /httptest/redirect?code=307&to=<address> and check where it ends up.
'use strict';

module.exports = (ctx) => {
  ctx.app.all('/httptest/redirect', (req, res) => {
    const code = Number(req.query.code || 307);
    res.redirect(code, String(req.query.to || '/'));
  });
};
