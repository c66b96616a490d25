/*
 * Checks refuseSessionBusAutolaunch against the session bus variable: unset or empty becomes
 * disabled:, while a named address is left as it is. The fixture records the variable's value and
 * whether it existed in SetUp, then restores both in TearDown, so the tests leave the process
 * environment as they found it.
 */
#include "app/session_bus.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

namespace {

// Restores the variable as it was when the test began.
class SessionBusVariable : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        // Recorded on its own because qgetenv gives an empty array for both an unset variable and
        // an empty one.
        hadValue_ = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    }
    void TearDown() override {
        if (hadValue_) qputenv("DBUS_SESSION_BUS_ADDRESS", saved_);
        else qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

private:
    QByteArray saved_;
    bool hadValue_ = false;
};

TEST_F(SessionBusVariable, AMissingOrEmptyBusBecomesAnAddressThatLaunchesNothing) {
    for (const bool empty : {false, true}) {
        if (empty) qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray());
        else qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        tq5::refuseSessionBusAutolaunch();
        EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("disabled:")) << (empty ? "empty" : "unset");
    }
}

TEST_F(SessionBusVariable, ANamedBusIsLeftAlone) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=/run/user/1000/bus"));
    tq5::refuseSessionBusAutolaunch();
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("unix:path=/run/user/1000/bus"));
}

}  // namespace
