#pragma once
// The desktop stand-in for the share-sheet extension ("com.corvid.ane.social",
// context type "SocialUI"). Each context prepares one sheet: buildComposeView,
// addImage (a copy of the bitmap), addURL, setMessage and clear answer true;
// launch shows a ComposeSheetView over the game. "Post" records the share as
// one JSON line in "shares.jsonl" of the storage folder (service, text, link,
// the picture's size) and answers "MessageDialogFinishedEvent"; "Cancel"
// answers "MessageDialogCancelledEvent". A sheet stays up, and a post is
// still recorded, when the share object that launched it has gone.
namespace marbek::native {

void registerSocialNative();

}  // namespace marbek::native
