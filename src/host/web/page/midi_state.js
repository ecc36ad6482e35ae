// What a synthesizer that joins a running intro must be told first: the
// system-exclusive settings and, for each channel, its program, its
// controllers and its pitch bend, as the messages so far left them. Notes
// are not kept: the synthesizer joins at the next one.
const kMostSettings = 64;

export class MidiState {
  constructor() {
    this.reset();
  }

  reset() {
    this.settings = [];
    this.channels = Array.from({ length: 16 }, () => ({ program: null, controllers: new Map(), bend: null }));
  }

  // One whole message, as the module hands it over.
  note(bytes) {
    const status = bytes[0];
    if (status === 0xff) {
      // A system reset: the module sends its settings again after it.
      this.reset();
      return;
    }
    if (status === 0xf0) {
      if (this.settings.length < kMostSettings) this.settings.push(bytes.slice());
      return;
    }
    const channel = this.channels[status & 0x0f];
    switch (status & 0xf0) {
      case 0xb0:
        // A reset of all controllers forgets the ones before it.
        if (bytes[1] === 121) channel.controllers.clear();
        else if (bytes[1] < 120) channel.controllers.set(bytes[1], bytes[2]);
        break;
      case 0xc0:
        channel.program = bytes[1];
        break;
      case 0xe0:
        channel.bend = [bytes[1], bytes[2]];
        break;
      default:
        break;
    }
  }

  // The messages that bring a new synthesizer to this state.
  replay() {
    const messages = this.settings.map((bytes) => bytes.slice());
    this.channels.forEach((channel, number) => {
      if (channel.program !== null) messages.push(Uint8Array.of(0xc0 | number, channel.program));
      for (const [controller, value] of channel.controllers) messages.push(Uint8Array.of(0xb0 | number, controller, value));
      if (channel.bend) messages.push(Uint8Array.of(0xe0 | number, ...channel.bend));
    });
    return messages;
  }
}
