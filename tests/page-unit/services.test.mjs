// The service registry: names are checked, a later feature's service may be missing, any other
// missing service is a wiring fault.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  LATER_SERVICES, OPTIONAL_SERVICES, SERVICE_NAMES, provideService, useService, hasService,
} from '../../page/core/services.js';

test('every feature is built: no service may be missing any more, except those the build switches off', () => {
  assert.deepEqual([...LATER_SERVICES], []);
  for (const name of OPTIONAL_SERVICES) if (!hasService(name)) assert.equal(useService(name), null);
  for (const name of Object.keys(SERVICE_NAMES)) {
    if (!hasService(name) && !OPTIONAL_SERVICES.includes(name)) assert.throws(() => useService(name), new RegExp(`Service "${name}" is not installed`));
  }
  const clipboard = { paste: () => {} };
  const remove = provideService('clipboard', clipboard);
  assert.equal(useService('clipboard'), clipboard);
  remove();
  assert.throws(() => useService('clipboard'), /Service "clipboard" is not installed/);
});

test('asking for any other missing service, or an unknown name, throws with the name', () => {
  const remove = provideService('ticks', { redraw() {} });
  remove();
  assert.throws(() => useService('ticks'), /Service "ticks" is not installed/);
  assert.throws(() => useService('tick'), /Unknown service "tick"/);
  assert.throws(() => provideService('nonsense', {}), /Unknown service "nonsense"/);
});
