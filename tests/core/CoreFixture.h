#pragma once
// Core tests open whole scene documents written in the test.
#include "tests/support/EngineTest.h"

namespace nr::test {

class CoreTest : public EngineTest {
protected:
    Scene& open(const std::string& json) { return openText(json); }
};

}  // namespace nr::test
