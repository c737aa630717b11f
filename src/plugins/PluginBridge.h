#pragma once
// The names the plugin facades and the app's Java side share: class paths, method names and JNI
// signatures of every static method the facades call. The facades call them through the engine's
// Java-call registry; the desktop host registers its answers under the same names. Answers come
// back through the static native methods of AdsManagerNative and ConsentFormNative.

namespace zanfir::bridge {

constexpr const char* kVoid = "()V";
constexpr const char* kBoolResult = "()Z";
constexpr const char* kFloatResult = "()F";
constexpr const char* kStringResult = "()Ljava/lang/String;";
constexpr const char* kOneString = "(Ljava/lang/String;)V";
constexpr const char* kTwoStrings = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kThreeStrings = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kFourStrings =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kStringAndInt = "(Ljava/lang/String;I)V";
constexpr const char* kBoolArgument = "(Z)V";

namespace consent {
constexpr const char* kClass = "com/zanfir/consent/ConsentForm";
constexpr const char* kShow = "show"; // (title, message, policy page address), kThreeStrings
// The same texts ahead of "show", for a side that readies the dialog beforehand; optional.
constexpr const char* kPrepare = "prepare";
} // namespace consent

namespace ads {
constexpr const char* kClass = "com/zanfir/plugins/ads/AdsManager";
constexpr const char* kInitAd =
    "initAd"; // (app id, banner, interstitial, rewarded video unit ids), kFourStrings
constexpr const char* kLoadBanner = "loadBanner";
constexpr const char* kLoadInterstitial = "loadInterstitial";
constexpr const char* kLoadRewardedVideo = "loadRewardedVideo";
constexpr const char* kShowBanner = "showBanner";
constexpr const char* kHideBanner = "hideBanner";
constexpr const char* kShowInterstitial = "showInterstitial";
constexpr const char* kShowRewardedVideo = "showRewardedVideo";
constexpr const char* kIsBannerVisible = "isBannerVisible";
constexpr const char* kIsBannerLoaded = "isBannerLoaded";
constexpr const char* kIsInterstitialLoaded = "isInterstitialLoaded";
constexpr const char* kIsRewardedVideoLoaded = "isRewardedVideoLoaded";
constexpr const char* kGetBannerWidth = "getBannerWidth";   // kFloatResult, screen pixels
constexpr const char* kGetBannerHeight = "getBannerHeight"; // kFloatResult, screen pixels
} // namespace ads

namespace analytics {
constexpr const char* kClass = "com/zanfir/plugins/firebase/Analytics";
constexpr const char* kSetScreenName = "setScreenName"; // (screen name, screen class), kTwoStrings
constexpr const char* kLogEvent = "logEvent";           // (event name, JSON object text or ""), kTwoStrings
} // namespace analytics

namespace games {
constexpr const char* kClass = "com/zanfir/plugins/gps/GameHelper";
constexpr const char* kSignIn = "signIn"; // kBoolArgument
constexpr const char* kIsSignedIn = "isSignedIn";
constexpr const char* kSignOut = "signOut";
constexpr const char* kShowAllLeaderboards = "showAllLeaderboards";
constexpr const char* kShowAchievements = "showAchievements";
constexpr const char* kShowLeaderboard = "showLeaderboard";           // (id), kOneString
constexpr const char* kUnlockAchievement = "unlockAchievement";       // (id), kOneString
constexpr const char* kSubmitScore = "submitScore";                   // (id, score), kStringAndInt
constexpr const char* kIncrementAchievement = "incrementAchievement"; // (id, amount), kStringAndInt
constexpr const char* kGetPlayerId = "getPlayerId";                   // kStringResult
} // namespace games

} // namespace zanfir::bridge
