#pragma once
// One application object per test, with the manual clock where a test asks for it.
#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"

class VclTest : public ::testing::Test {
protected:
  void SetUp() override { app = std::make_unique<TApplication>(); }
  void TearDown() override { app.reset(); }
  TManualTimeSource& ManualClock() {
    auto clock = std::make_unique<TManualTimeSource>(1000);
    TManualTimeSource* raw = clock.get();
    app->SetTimeSource(std::move(clock));
    return *raw;
  }
  std::unique_ptr<TApplication> app;
};
