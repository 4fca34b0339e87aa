/*
 * Gives the marker component its type name and registers no fields.
 */
#include "engine/ui/LabelShield.hpp"

namespace engine {

void LabelShield::Describe(TypeBuilder<LabelShield>& type) { type.Name("LabelShield"); }

}  // namespace engine
