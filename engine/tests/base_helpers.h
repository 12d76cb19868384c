#pragma once
// Shared bits of the base-family tests: a fresh engine per test.
#include "engine/fixtures/bookfixture.h"
#include "engine/state.h"

#include <gtest/gtest.h>

namespace corvex::test {

class FreshEngine : public ::testing::Test {
 protected:
  void SetUp() override { resetEngine(); }
  void TearDown() override { resetEngine(); }
};

}  // namespace corvex::test
