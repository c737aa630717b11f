#pragma once
// The shared JSON reader's property in either mode: what it accepts writes back as a text it
// reads again and writes back byte for byte the same (numbers exact, strings whole).

#include "FuzzSupport.h"
#include "engine/base/JsonText.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace fuzz {

inline void jsonRoundTrip(const std::uint8_t* data, std::size_t size, engine::JsonEncoding encoding) {
    rapidjson::Document document;
    std::string why;
    if (!engine::parseJsonText(text(data, size), document, why, encoding)) {
        require(!why.empty(), "a refusal says why");
        return;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    require(document.Accept(writer), "an accepted document writes");
    const std::string written(buffer.GetString(), buffer.GetSize());
    rapidjson::Document again;
    require(engine::parseJsonText(written, again, why, encoding), "a written document reads back");
    rapidjson::StringBuffer secondBuffer;
    rapidjson::Writer<rapidjson::StringBuffer> secondWriter(secondBuffer);
    require(again.Accept(secondWriter), "a document read back writes");
    require(written == std::string(secondBuffer.GetString(), secondBuffer.GetSize()),
            "a document reads back equal");
}

} // namespace fuzz
