// A pool of particle records held as typed arrays, one array per field (structure of arrays).
// Live particles occupy positions 0 … activeCount − 1 in no particular order; removal moves
// the last live particle into the freed position, so it costs the same whatever the count.
// The records beyond activeCount are the spares that later emissions reuse. The first six
// float fields of every family are x, y, vx, vy, life, age, the record the GPU path exchanges.

const INITIAL_CAPACITY = 256;

export class ParticlePool {
  /**
   * fields: { name: TypedArrayConstructor }; defaults: { name: value } for fresh records.
   * @param {Record<string, Float32ArrayConstructor | Float64ArrayConstructor | Uint8ArrayConstructor
   *   | Int32ArrayConstructor>} fields
   * @param {{ maxSize: number, defaults?: Record<string, number> }} options
   */
  constructor(fields, { maxSize, defaults = {} }) {
    this.fieldNames = Object.keys(fields);
    this.fieldTypes = fields;
    this.defaults = this.fieldNames.map((name) => defaults[name] ?? 0);
    this.maxSize = maxSize;
    this.activeCount = 0;
    // Changes on every acquire, release and clear: a batch taken at one generation still
    // matches the live records only while the generation is the same.
    this.generation = 0;
    this.capacity = 0;
    this.allocate(Math.min(INITIAL_CAPACITY, Math.max(1, maxSize)));
  }

  /**
   * Storage for `capacity` records; the live records are kept.
   * @param {number} capacity
   */
  allocate(capacity) {
    this.arrays = this.fieldNames.map((name) => {
      const array = new this.fieldTypes[name](capacity);
      if (this[name]) array.set(this[name].subarray(0, Math.min(this.activeCount, capacity)));
      this[name] = array;
      return array;
    });
    this.capacity = capacity;
  }

  get spareCount() {
    return this.capacity - this.activeCount;
  }

  /**
   * Takes a record for a new live particle, filled with the defaults, and returns its index.
   * Field arrays may be replaced while growing: read them again after acquiring.
   * @returns {number}
   */
  acquire() {
    if (this.activeCount === this.capacity) this.allocate(Math.max(16, this.capacity * 2));
    const index = this.activeCount++;
    this.generation++;
    const { arrays, defaults } = this;
    for (let f = 0; f < arrays.length; f++) arrays[f][index] = defaults[f];
    return index;
  }

  /**
   * Removes live particle i. The caller walking the live list must not advance past i, since
   * i now holds the particle that was last.
   * @param {number} index
   */
  release(index) {
    const last = --this.activeCount;
    this.generation++;
    if (index !== last) {
      const { arrays } = this;
      for (let f = 0; f < arrays.length; f++) arrays[f][index] = arrays[f][last];
    }
  }

  // Every live record becomes a spare; storage beyond maxSize spares is given back.
  clear() {
    this.activeCount = 0;
    this.generation++;
    if (this.capacity > this.maxSize) this.allocate(Math.max(1, this.maxSize));
  }
}
