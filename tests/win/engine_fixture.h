#pragma once
// A test with a host window, the real engine and the recording hook double, on clean
// settings.
#include <gtest/gtest.h>

#include "test_host.h"

class EngineFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_NE(LoadHookDouble("hookdouble"), nullptr); }
    void SetUp() override {
        ClearSettings();
        ASSERT_TRUE(host_.Loaded());
    }
    void TearDown() override { ClearSettings(); }

    // Starts the engine and forgets what start-up produced.
    void Start() {
        host_.Init();
        host_.Pump();
        host_.events.clear();
    }

    TestHost host_;
};
