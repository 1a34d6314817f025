#pragma once
// The desktop stand-in for the messaging extension ("so.vemb.platform.wechat").
// There is no messaging app here, so this side plays one that is installed and
// always accepts: registration and the installed and interface checks answer
// true; each message sent is recorded as one JSON line in "wechat.jsonl" of
// the storage folder (kind, scene, title, text, link or image path, and for a
// local image whether the file exists), answers true, and is followed by
// "onSendResult" with the level "0" (success). Sign-in and payment are not
// available: they answer false and record nothing.
namespace marbek::native {

void registerWeChatNative();

}  // namespace marbek::native
