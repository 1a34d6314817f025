#pragma once
// The desktop stand-in for the common extension ("so.vemb.platform.commonlib"):
//  airshowNativeAlert (number, title, message, button1[, button2])
//      shows an AlertView over the game; a tapped button removes it and
//      answers "ALERT_CLICK" with "<number>_<button>" (button 0 or 1).
//  aircanOpenURL (url)     true for http and https URLs.
//  airopenAppDetail (id)   logged; there is no store here.
//  the five keychain functions, over a KeychainStore in the storage folder.
namespace marbek::native {

void registerCommonLibNative();

}  // namespace marbek::native
