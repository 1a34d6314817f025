#include "native/NativeStandIns.h"

#include "native/common/CommonLibNative.h"

namespace marbek {

void registerNativeStandIns() {
    // One line per native side, in the order of their extension ids.
    native::registerCommonLibNative();
}

}  // namespace marbek
