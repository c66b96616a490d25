#include "app/session_bus.h"

#include <QByteArray>
#include <QtGlobal>

namespace tq5 {
namespace {

constexpr char kSessionBusVariable[] = "DBUS_SESSION_BUS_ADDRESS";
// An address of no known transport: every connection fails at once, none is launched.
constexpr char kNoSessionBus[] = "disabled:";

}  // namespace

void refuseSessionBusAutolaunch() {
    if (qEnvironmentVariableIsEmpty(kSessionBusVariable)) qputenv(kSessionBusVariable, QByteArray(kNoSessionBus));
}

}  // namespace tq5
