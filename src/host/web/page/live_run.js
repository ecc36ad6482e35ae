// The live run, wherever the sound is rendered (the audio worklet, or the
// page's own clock when there is no Web Audio): each block of sound lets
// the machine's time run by as much, every tick at its exact sample, and a
// foreground paused at its frame wait is resumed once a tick has come, so
// that it draws the next frame. Nothing drifts: the sound is the clock.
export class LiveRun {
  constructor(machine) {
    this.machine = machine;
    this.ticksAtPause = 0;
  }

  // Runs the start-up until the first frame wait.
  start() {
    this.machine.configure({ live: true, midi: this.machine.hasMidi });
    this.resume();
  }

  resume() {
    this.machine.run();
    this.ticksAtPause = this.machine.ticks();
  }

  // Renders the next left.length frames as floats.
  render(left, right) {
    const pcm = this.machine.renderSound(left.length);
    for (let i = 0; i < left.length; ++i) {
      left[i] = pcm[2 * i] / 32768;
      right[i] = pcm[2 * i + 1] / 32768;
    }
    if (!this.machine.stoppedFor && this.machine.ticks() !== this.ticksAtPause) this.resume();
  }
}
