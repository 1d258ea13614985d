// Test traffic of the game room link and the one-shot request wrapper: request events
// answered on their own name or on another, one answered only after a delay, one never
// answered. Every answer carries the request's body back, so a test can tell whose
// answer it is. The room basics ("RegisterPlayer", the "onleaveRoom" echo) are the
// server's own.
'use strict';

module.exports = (ctx) => {
  let answered = 0;  // answers sent, across clients: their order number

  const answer = (socket, name, data) => {
    answered += 1;
    socket.emit(name, { n: answered, echo: data === undefined ? null : data });
  };

  const onSocket = (socket) => {
    socket.on('roomtest.echo', (data) => answer(socket, 'roomtest.echo', data));
    socket.on('roomtest.ask', (data) => answer(socket, 'roomtest.answer', data));
    // Answers twice: only the first may reach a one-shot request.
    socket.on('roomtest.twice', (data) => {
      answer(socket, 'roomtest.twice', data);
      answer(socket, 'roomtest.twice', data);
    });
    socket.on('roomtest.slow', (data) => setTimeout(() => answer(socket, 'roomtest.slow', data), 150));
    socket.on('roomtest.silent', () => {});
  };
  if (typeof ctx.onConnection === 'function') ctx.onConnection(onSocket);
  else ctx.io.on('connection', onSocket);
};
