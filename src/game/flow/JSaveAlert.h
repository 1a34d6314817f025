#pragma once
// Tells the player, with the game's own alert in the game's language, when
// the save store cannot write the save (the progress is kept and will be
// saved once there is space) and when it has been written after all. The
// store says each once per run of failures (JEvent::SAVE_FAILED and
// SAVE_WRITTEN on the bus); this only shows them.
namespace marbek {

class JSaveAlert {
public:
    JSaveAlert() = delete;

    // Subscribes the two alerts to the bus. Called once the texts are in
    // (the alerts read them), before any controller can save.
    static void listen();
};

}  // namespace marbek
