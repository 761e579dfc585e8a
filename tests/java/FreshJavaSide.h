// FreshJavaSide — test fixture: an empty simulated Java side for every test.
#pragma once

#include "platform/java/Registry.h"

#include <gtest/gtest.h>

class FreshJavaSide : public ::testing::Test {
protected:
    void SetUp() override { java::Registry::reset(); }
    void TearDown() override { java::Registry::reset(); }
};
