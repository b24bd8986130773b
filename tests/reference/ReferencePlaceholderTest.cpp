/*
 * Proves only that the test program builds, links and runs.
 */
#include <gtest/gtest.h>

TEST(Reference, LibraryLinks) { SUCCEED(); }
