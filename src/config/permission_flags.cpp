/*
 * Reads a flag from only the first character of its entry, in either table, so "25" counts as 2.
 */
#include "config/permission_flags.h"

#include "platform/numbers.h"

namespace lesson {

double FlagValue(const std::string& entry) { return LeadingNumber(std::string_view(entry).substr(0, 1)); }

double GetFlag(const LessonStore& store, int n) { return FlagValue(store.PermissionFlags.at(n)); }

double GetTaskFlag(const LessonStore& store, int n) { return FlagValue(store.List_Un[4].at(n)); }

}  // namespace lesson
