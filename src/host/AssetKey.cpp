#include "host/AssetKey.h"

// Generated at configure time from TUK_ASSET_KEY; included here and nowhere else.
#include "host/AssetKeyBytes.h"

namespace host {

const std::string& assetKey() {
    static const char bytes[] = {TUK_ASSET_KEY_BYTES};
    static const std::string key(bytes, sizeof bytes);
    return key;
}

} // namespace host
