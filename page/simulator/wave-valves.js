// The 50 wave valves in front of the modules, index 0–49 from the left, each on or off.
export const VALVE_COUNT = 50;

export class WaveValves {
  constructor() {
    this.states = new Uint8Array(VALVE_COUNT);
  }

  /**
   * Indices outside 0–49 are ignored.
   * @param {number} index
   * @param {boolean} on
   */
  set(index, on) {
    if (Number.isInteger(index) && index >= 0 && index < VALVE_COUNT) this.states[index] = on ? 1 : 0;
  }

  /**
   * @param {number} index
   * @returns {boolean}
   */
  isOn(index) {
    return this.states[index] === 1;
  }

  allOff() {
    this.states.fill(0);
  }
}
