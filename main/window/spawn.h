// Starting the loader and the help viewer.
#pragma once

#include <string>
#include <vector>

class QObject;

namespace trellane {

// Starts `program` with `args` in the folder `folder`, in a session of its
// own, as a child of this program; false when it cannot be started. While
// `owner` lives, the child is waited for when it ends, so that a finished
// program never stays behind as a zombie; it outlives this program all the
// same.
bool spawnprogram(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
                  QObject* owner);

}  // namespace trellane
