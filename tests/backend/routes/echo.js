// "echo": sends the event straight back, for round-trip measurements.
'use strict';

module.exports = (ctx) => {
  ctx.onConnection((socket) => {
    socket.on('echo', (data) => {
      if (data === undefined) socket.emit('echo');
      else socket.emit('echo', data);
    });
  });
};
