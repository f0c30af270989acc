#pragma once
// typeName: the readable name of a dynamic type without its namespaces, so
// records and dumps say "Scene" or "GalleryScene". Template names are kept
// whole.
#include <string>
#include <typeinfo>

namespace stage {

std::string typeName(const std::type_info& type);

}  // namespace stage
