#include "native/NativeStandIns.h"

namespace marbek {

void registerNativeStandIns() {
    // One line per native side, in the order of their extension ids.
}

}  // namespace marbek
