#pragma once

namespace tq5 {

// Where no D-Bus session bus is named (a machine without a desktop session), tells the D-Bus
// library there is none, before anything connects. Otherwise the web engine's media session
// and power-save clients try to autolaunch a bus each time playback starts, which keeps a
// thread busy for a few hundred milliseconds while columns are due. A named bus is left alone.
void refuseSessionBusAutolaunch();

}  // namespace tq5
