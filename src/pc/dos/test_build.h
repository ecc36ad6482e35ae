// Hooks of the DOS machine's test builds, compiled in by one of
//   -DPC_DOS_DUMP_FRAME=N       after frame N, write the four planes and the
//                               collision map to DUMP.BIN, then press a key;
//   -DPC_DOS_RATE_FIRST_FRAMES=A,B,... -DPC_DOS_RATE_FRAMES=N
//                               count the ticks that frames A to A + N take,
//                               B to B + N and so on (in rising order, N
//                               apart at least), write them to RATE.TXT,
//                               then press a key.
// Frame k ends with the k-th read of the keyboard buffer's tail word.
// The normal build compiles both hooks to nothing.
#pragma once

namespace pc::dos {

#if defined(PC_DOS_DUMP_FRAME) || defined(PC_DOS_RATE_FIRST_FRAMES)
void on_keyboard_poll();
void on_tick();
#else
inline void on_keyboard_poll() {}
inline void on_tick() {}
#endif

}  // namespace pc::dos
