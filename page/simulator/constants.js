// Fixed numbers of the simulated fountain: the logical drawing surface, gravity, the maths
// constants looked up once, the default level of detail and the fixture table shared by
// every water formation. Units: px, px/s, px/s², s.

export const SURFACE_WIDTH = 1600;
export const SURFACE_HEIGHT = 450;

export const MODULE_GRAVITY = 1800;
export const PEACOCK_GRAVITY = 800;

export const MATH_CONSTANTS = Object.freeze({
  PI: Math.PI,
  DEG_TO_RAD: Math.PI / 180,
  TWO_PI: 2 * Math.PI,
  HALF_PI: Math.PI / 2,
  SQRT2: Math.SQRT2,
  MAX_DT: 0.033,
  ONE_FIFTH: 1 / 5,
  ONE_TWENTIETH: 1 / 20,
  ONE_HALF: 1 / 2,
});

export const LOD_DEFAULTS = Object.freeze({
  particleSize: 1.0,
  lodMultiplier: 1.0,
  particleSizeMultiplier: 1.0,
  simplifiedLighting: false,
  baseSpawnRate: 150,
  userSpawnRate: 150,
});

export const MODULE_COUNT = 7;

// Fixture constants. Particle limits and emission rates are the full-detail values.
export const FIXTURES = Object.freeze({
  modules: Object.freeze({
    ringMaxHeights: Object.freeze([100, 200, 250, 350]), // rings 1, 3, 4, 5
    ringNozzleCounts: Object.freeze([16, 9, 5, 1]),
    sweepMaxHeight: 200,
    candelabraMaxHeight: 235,
    candelabraNozzleHeights: Object.freeze([235, 212, 186, 166, 133]),
    candelabraTiltsDeg: Object.freeze([20, 24, 28, 33, 37]),
    ringNozzleSpacing: 10,
    fitLimit: 1600,
  }),
  peacock: Object.freeze({
    nozzles: 13,
    arcFromDeg: 15,
    arcToDeg: 165,
    arcRadius: 50,
    levelHeights: Object.freeze([0, 75, 150, 225, 300, 375]),
    nozzleOffsetsDeg: Object.freeze([45, 69, 94, 118, 141, 162, 180, 198, 219, 240, 266, 291, 315]),
    maxParticles: 3000,
    emissionPerSecond: 1200,
  }),
  helix: Object.freeze({
    nozzles: 4,
    maxHeight: 350,
    width: 70,
    turnsPerSecond: 0.5,
    levelHeights: Object.freeze([0, 70, 140, 210, 280, 350]),
    maxParticles: 1000,
    emissionPerSecond: 400,
  }),
  spout: Object.freeze({
    maxHeight: 580,
    levelHeights: Object.freeze([0, 116, 232, 348, 464, 580]),
    maxParticles: 2000,
    lineWidth: 4.0,
  }),
  doves: Object.freeze({
    nozzlesPerUnit: 7,
    units: 2,
    fanAngleDeg: 30,
    maxHeight: 250,
    levelHeights: Object.freeze([0, 50, 100, 150, 200, 250]),
    maxParticles: 1500,
    emissionPerSecond: 800,
    baseOffset: 5,
  }),
  bazookas: Object.freeze({
    maxHeight: 530,
    defaultAngleDeg: 30,
    emissionPerSecond: 600,
    maxParticles: 800,
  }),
  curtain: Object.freeze({
    valves: 50,
    maxHeight: 250,
    peakHeight: 240,
    baseEmission: 140,
    gravity: 1800,
    lineWidth: 3.0,
  }),
});
