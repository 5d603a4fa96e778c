#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

// The state files under var/macsim/, as the Qt tools keep them: one JSON object
// per file, written whole and atomically.
namespace StateFile {

// The object in var/macsim/<name>.json; an empty one when the file is missing or broken.
nlohmann::json load(const std::string &root, const std::string &name);

// Changes the state under the file's exclusive lock (var/macsim/<name>.lock), the
// same lock the Qt tools take, so that concurrent runs never lose a change.
// False when the new state could not be written.
bool update(const std::string &root, const std::string &name, const std::function<void(nlohmann::json &)> &change);

} // namespace StateFile
