/*
 * Runs the tests in a temporary home, set before the application object exists.
 */
#include "tests/support/temp_home.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    test_support::isolateHome();
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
