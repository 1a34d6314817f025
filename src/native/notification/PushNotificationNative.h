#pragma once
// The desktop stand-in for the notification extension
// ("com.brightfield.PushNotification"):
//  sendLocalNotification (message, fire time, title, recurrence[, id])
//      keeps the notification in a NotificationStore of the storage folder;
//  cancelLocalNotification ([id])  removes that one, or all of them;
//  registerPush (project id)       answers "TOKEN_FAIL": no push service here;
//  setBadgeNb, setIsAppInForeground, fetchStarterNotification
//      are remembered or do nothing (the game is never started by a notification).
// While the program runs, a notification that falls due is logged on standard
// error and reported to the open contexts as
// "NOTIFICATION_RECEIVED_WHEN_IN_FOREGROUND" with its data as JSON.
namespace marbek::native {

void registerPushNotificationNative();

}  // namespace marbek::native
