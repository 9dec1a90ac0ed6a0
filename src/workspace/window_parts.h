#pragma once
// What the windows' files share: owning their controls, texts in Windows-1251 (W) and numbers.

#include "platform/control_owner.h"
#include "platform/cp1251.h"
#include "platform/numbers.h"
#include "platform/toolkit.h"
