// Plays a decoded song through the audio context. The web view's media player refuses some
// files that its decoder reads (Ogg Vorbis streams that start at a negative time, for one);
// such a song plays from its decoded samples instead. Answers the part of the media element
// that the song's player uses: play, pause, currentTime, playbackRate, duration, paused,
// readyState, error and onended. A rate other than 1 changes the pitch too.
const HAVE_ENOUGH_DATA = 4;

export class DecodedPlayer {
  // `output` is the node the song plays into (the context's destination unless routed).
  constructor(context, buffer, output = context.destination) {
    this.context = context;
    this.buffer = buffer;
    this.output = output;
    this.source = null;
    this.offset = 0;
    this.startedAt = 0;
    this.rate = 1;
    this.onended = null;
  }

  get duration() {
    return this.buffer.duration;
  }

  get readyState() {
    return HAVE_ENOUGH_DATA;
  }

  get error() {
    return null;
  }

  get paused() {
    return this.source === null;
  }

  get currentTime() {
    if (this.source === null) return this.offset;
    return Math.min(this.duration, this.offset + (this.context.currentTime - this.startedAt) * this.rate);
  }

  set currentTime(t) {
    const playing = this.source !== null;
    this.stopSource();
    this.offset = Math.min(Math.max(0, Number(t) || 0), this.duration);
    if (playing) this.startSource();
  }

  get playbackRate() {
    return this.rate;
  }

  set playbackRate(rate) {
    this.offset = this.currentTime;
    this.startedAt = this.context.currentTime;
    this.rate = rate;
    if (this.source !== null) this.source.playbackRate.value = rate;
  }

  async play() {
    if (this.source === null) this.startSource();
  }

  pause() {
    if (this.source === null) return;
    this.offset = this.currentTime;
    this.stopSource();
  }

  // Stops for good: the song is replaced.
  release() {
    this.onended = null;
    this.pause();
  }

  startSource() {
    // Like the media element, playing at the end starts again from the beginning.
    if (this.offset >= this.duration) this.offset = 0;
    const source = this.context.createBufferSource();
    source.buffer = this.buffer;
    source.playbackRate.value = this.rate;
    source.connect(this.output);
    source.onended = () => {
      if (this.source !== source) return; // stopped by a pause or a seek
      this.source = null;
      this.offset = this.duration;
      source.disconnect();
      this.onended?.();
    };
    this.source = source;
    this.startedAt = this.context.currentTime;
    source.start(0, this.offset);
  }

  stopSource() {
    const source = this.source;
    if (source === null) return;
    this.source = null;
    try {
      source.stop();
    } catch {
      // it had ended already
    }
    source.disconnect();
  }
}
