#pragma once
// Running a shell command as another account, for tests that run as root and must see what a user
// without root's rights sees.

#include <cstdint>
#include <string>
#include <vector>

namespace lesson::testing {

// Runs `command` with /bin/sh under user and group `id` and the supplementary `groups` (as root; as
// another user it runs as that user); gives the exit status, or -1 when it did not end normally.
int RunShellAs(std::uint32_t id, const std::vector<std::uint32_t>& groups, const std::string& command);

// Whether `program` can be run under user and group `id`: every folder on its path lets that account
// through. A build in a folder closed to others (root's home) does not, and the tests that need it say
// so and are skipped.
bool MayRunAs(std::uint32_t id, const std::string& program);

}  // namespace lesson::testing
