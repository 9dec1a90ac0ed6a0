#pragma once
// Why a file or folder could not be made, entered or written, in the user's words.

#include <string>

namespace lesson::places {

// UTF-8, Bulgarian, for an errno value; "системна грешка N" for one without words of its own.
std::string ErrorReason(int errnoValue);

}  // namespace lesson::places
