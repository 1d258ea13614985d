// Endpoints for the HTTP layer's end-to-end tests: echoes, an HTTP 500, a reply
// that never comes, a dropped link, hit counters, the offline notice and a game's
// form POST.
'use strict';

module.exports = (ctx) => {
  const app = ctx.app;
  const hits = new Map();         // name -> requests seen
  const offline = [];             // emails of "/user/SetplayerOffline"
  const count = (name) => hits.set(name, (hits.get(name) || 0) + 1);

  app.all('/httptest/echo', (req, res) => {
    count(req.query.name || 'echo');
    res.json({ method: req.method, contentType: req.headers['content-type'] || '', body: req.body || {} });
  });

  app.all('/httptest/status500', (req, res) => {
    count(req.query.name || 'status500');
    res.status(500).type('html').send('<html><body><h1>500 Internal Server Error</h1></body></html>');
  });

  // Holds the request open; the client's time-out has to end it.
  app.all('/httptest/slow', (req, res) => {
    count(req.query.name || 'slow');
    const t = setTimeout(() => res.status(504).send('too late'), 120000);
    req.on('close', () => clearTimeout(t));
  });

  // Reads the request, then cuts the link without a reply.
  app.all('/httptest/drop', (req, res) => {
    count(req.query.name || 'drop');
    req.socket.destroy();
  });

  app.get('/httptest/hits/:name', (req, res) => res.json({ count: hits.get(req.params.name) || 0 }));

  app.post('/user/SetplayerOffline', (req, res) => {
    offline.push((req.body && req.body.email) || '');
    res.json({ status: 200, message: 'offline' });
  });
  app.get('/httptest/offline', (req, res) => res.json({ emails: offline }));

  // A game's win request: 200 with the win for a known player, 404 otherwise.
  app.post('/user/httptestWin', (req, res) => {
    const b = req.body || {};
    if (b.playerId === 'VQ1234567890' && b.game_id === '7')
      res.json({ status: 200, message: 'ok', data: { Winamount: 450 } });
    else
      res.json({ status: 404, message: 'player not found', data: { Winamount: 0 } });
  });
};
