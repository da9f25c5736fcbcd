#pragma once
#include "ruv/v1_1/imappingfile.h"
#include "ruv/v1_1/types.h"

#include <string>
#include <vector>

// What the engine host tells its libraries about the installation.
namespace ruv::engine {

// The home directory RUV_ruvHome answers. Unset, it is the directory of the
// engine library itself, which is where an installation keeps it.
void setInstallationHome(std::string const& directory);
std::string installationHome();

void setResourceDirectories(ruv::v1_1::ResourceType type, std::vector<std::string> utf8Directories);

// The mapping file of the running translation, for the Python side.
void setCurrentMappingFile(ruv::v1_1::IMappingFile const* mappingFile);
ruv::v1_1::IMappingFile const* currentMappingFile();

} // namespace ruv::engine
