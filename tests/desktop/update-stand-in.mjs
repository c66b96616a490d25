// A stand-in update endpoint on loopback for desktop sessions, so that no session's update check
// reaches the network. It answers "no later release" until a test gives it another answer.
import { createServer } from 'node:http';

export const UPDATE_ENDPOINT_SETTING = 'update.endpoint';
const SAME_RELEASE = JSON.stringify({ version: '0.80.0', platforms: {} });

export async function startUpdateStandIn() {
  let answer = { status: 200, body: SAME_RELEASE, hold: false };
  const requests = [];
  const held = new Set();
  const server = createServer((request, response) => {
    requests.push(request.url);
    if (answer.hold) {
      held.add(response);
      return;
    }
    response.writeHead(answer.status, { 'Content-Type': 'application/json' }).end(answer.body);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    endpoint: `http://127.0.0.1:${server.address().port}/update/latest.json`,
    requests,
    // The next answers: an HTTP status and body, or `hold` to never answer.
    answerWith(status, body, { hold = false } = {}) {
      answer = { status, body: typeof body === 'string' ? body : JSON.stringify(body), hold };
    },
    close() {
      for (const response of held) response.destroy();
      server.closeAllConnections?.();
      return new Promise((done) => server.close(done));
    },
  };
}
