#pragma once
// What a scene author can set on each registered component type: its fields with their kinds
// and code defaults, and the operations a button can bind. `juiceyard --describe-components`
// prints it; engine/data/COMPONENTS.md is that output.
#include <string>
#include <vector>

#include "engine/core/TypeInfo.hpp"

namespace engine {

struct FieldDescription {
  std::string name;
  std::string type;
  // The value the code sets, as a scene would write it; empty for a type the guide cannot make.
  std::string defaultValue;
  // What the field accepts beyond its kind (a range, a set of names); empty when nothing more.
  std::string limits;
};

struct ComponentDescription {
  std::string name;
  std::vector<FieldDescription> fields;
  std::vector<std::string> operations;
};

ComponentDescription DescribeComponent(const TypeInfo& type);
// Every type of the registry, by name, as one Markdown document.
std::string ComponentGuideMarkdown(const TypeRegistry& registry);

}  // namespace engine
