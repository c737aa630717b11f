#pragma once
// The asset key: the 32-character text every protected asset and record of this build is
// enciphered under. It is a build setting (TUK_ASSET_KEY) and lives in one translation unit;
// never write it to a file or the log.

#include <string>

namespace host {

const std::string& assetKey();

} // namespace host
