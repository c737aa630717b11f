#pragma once
// The life of the game configuration file outside its parser. At start-up init() makes sure a
// copy of the shipped (protected) configuration lies in the writable folder, stamped with the
// shipped file's version in the stored settings; at the splash screen's login patch() reads the
// shipped file, deciphers it with the asset key and hands it to the configuration parser.
//
// Nothing is lost on damaged text: a shipped file that cannot be read leaves the copy and its
// stored version as they are; one that does not decipher or parse leaves the previous
// configuration in place (patch() then says false). The stored version changes only after the
// copy was written.
//
// A lazily created singleton. Main thread only.

#include "engine/base/Singleton.h"

#include <functional>
#include <string>

class PatchManager : public engine::Singleton<PatchManager> {
    friend class engine::Singleton<PatchManager>;

public:
    struct AppVersion {
        std::string version;
        std::string url;
    };
    using OnAppVersion = std::function<void(const AppVersion&)>;
    using OnGameConfig = std::function<void(const std::string& version, const std::string& text)>;

    static constexpr const char* kConfigFile = "config/game_config.json";
    static constexpr const char* kCopyFileName = "game_config.json";
    static constexpr const char* kConfigVersion = "1.0.0";
    static constexpr const char* kVersionKey = "EXTERNAL_GAME_CONFIG_FILE_VERSION";

    // The key the shipped file is enciphered with; set before patch(). Never logged.
    void setAssetKey(const std::string& key) { m_assetKey = key; }

    void init() { copyConfigFile(); }
    // Writes the shipped text to the writable copy unless the copy exists with a stored version
    // of at least kConfigVersion (compared byte by byte).
    void copyConfigFile();
    // Parses the shipped configuration; false (logged) when it is missing, does not decipher or
    // is refused by the parser, the previous configuration then staying in force.
    [[nodiscard]] bool patch();

    static std::string getExternalConfigFileVersion();
    // Stores and flushes.
    static void setExternalConfigFileVersion(const std::string& version);
    // Where the copy goes.
    static std::string getCopyPath();

    virtual OnAppVersion getOnAppVersion() const { return m_onAppVersion; }
    virtual void setOnAppVersion(OnAppVersion callback) { m_onAppVersion = std::move(callback); }
    virtual OnGameConfig getOnGameConfig() const { return m_onGameConfig; }
    virtual void setOnGameConfig(OnGameConfig callback) { m_onGameConfig = std::move(callback); }

    PatchManager(const PatchManager&) = delete;
    PatchManager& operator=(const PatchManager&) = delete;

private:
    PatchManager() = default;
    virtual ~PatchManager() = default;

    OnAppVersion m_onAppVersion;
    OnGameConfig m_onGameConfig;
    std::string m_assetKey;
};
