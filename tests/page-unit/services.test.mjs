// The service registry: names are checked, a later feature's service may be missing, any other
// missing service is a wiring fault.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { LATER_SERVICES, SERVICE_NAMES, provideService, useService, hasService } from '../../page/core/services.js';

test('the services of features not built yet answer null until installed; they are exactly these', () => {
  assert.deepEqual([...LATER_SERVICES].sort(), ['clipboard', 'lyricsHelper', 'markers']);
  for (const name of LATER_SERVICES) {
    assert.ok(Object.hasOwn(SERVICE_NAMES, name), name);
    if (!hasService(name)) assert.equal(useService(name), null, name);
  }
  const markers = { list: () => [] };
  const remove = provideService('markers', markers);
  assert.equal(useService('markers'), markers);
  remove();
  assert.equal(useService('markers'), null);
});

test('asking for any other missing service, or an unknown name, throws with the name', () => {
  const remove = provideService('ticks', { redraw() {} });
  remove();
  assert.throws(() => useService('ticks'), /Service "ticks" is not installed/);
  assert.throws(() => useService('tick'), /Unknown service "tick"/);
  assert.throws(() => provideService('nonsense', {}), /Unknown service "nonsense"/);
});
