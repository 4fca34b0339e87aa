#pragma once
// What a scene author can set on each registered component type: its fields with their kinds
// and code defaults, the operations a button can bind, and the records its fields hold. `juiceyard --describe-components`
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

// A plain record that fields hold (an order line, an animator state), with its own fields.
struct RecordDescription {
  std::string name;
  std::vector<FieldDescription> fields;
};

ComponentDescription DescribeComponent(const TypeInfo& type);
// Every record a field of the registry's types holds, or a field of such a record, by name.
std::vector<RecordDescription> DescribeRecords(const TypeRegistry& registry);
// Every type of the registry, by name, as one Markdown document.
std::string ComponentGuideMarkdown(const TypeRegistry& registry);

}  // namespace engine
