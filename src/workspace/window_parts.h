#pragma once
// What the windows' files share: owning their controls, texts in Windows-1251 (W) and numbers.

#include "control_owner.h"
#include "cp1251.h"
#include "numbers.h"
#include "toolkit.h"
