#pragma once
// The framework's state that lives in statics (the configuration, the stored
// data texts and the tables built from them, the bus, the system manager and
// the trace console) goes back to its load values whenever the frame loop is
// reset (rt::Loop::resetForTests), as the runtime's own state does. A test
// therefore makes one call for a fresh framework.
//
// The handler is registered on first use of the framework (the first
// framework object made, the first data text stored); registering again does
// nothing. A new static of the framework adds its line to resetFramework();
// a higher layer registers its own statics with Loop::addResetHandler.
//
// What main installs (the game's entry points, the remote address, the HTTP
// transport) is left as it is: it is wiring, not state.
namespace marbek {

// Puts every framework static back to its load value.
void resetFramework();

// Makes rt::Loop::resetForTests() call resetFramework() (once per process).
void registerFrameworkReset();

}  // namespace marbek
