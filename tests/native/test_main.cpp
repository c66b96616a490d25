#include <QCoreApplication>

#include <gtest/gtest.h>

// The bridge delivers events and answers through Qt's event loop, so tests run inside an
// application object.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
