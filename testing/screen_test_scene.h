#pragma once
// The inline scene of the screens' tests (and benchmarks): every element the main screen binds.
#include <string>

namespace zeko::screentest {

std::string TestSceneYaml();

} // namespace zeko::screentest
