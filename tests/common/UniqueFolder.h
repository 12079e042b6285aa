#pragma once

#include <string>

// The two steps every scratch folder of the tests takes, in plain C++ so that they also serve
// before the framework exists (see TestHome).
namespace uniquefolder
{
// Creates parent/prefix-XXXXXX with mkdtemp, which picks the name and creates the folder in one
// step and never reuses a folder that exists: no other test, in this process or another, can be
// handed the same folder. The folder's path, or empty (errno says why) when it failed.
std::string create(const std::string& parent, const std::string& prefix);

// Removes path and everything in it. Tests leave folders read-only on purpose: those are opened
// up again first. Links are removed, never followed.
void remove(const std::string& path);
} // namespace uniquefolder
