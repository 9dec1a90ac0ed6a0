#pragma once
// For the tests that run on a real X server (see x11_main.cpp).

namespace lesson::testing {

// True when the tests run on the Xvfb that their main started.
bool OnRealXServer();

}  // namespace lesson::testing
