#pragma once
// Registers the game-flow components with the document loader.

namespace engine {
class ComponentRegistry;
}

namespace reef {

void RegisterGameFlowTypes(engine::ComponentRegistry& registry);

}  // namespace reef
